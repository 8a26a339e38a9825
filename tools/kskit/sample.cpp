/*
 * Writes one caption table with two entries and passes on whether that write succeeded.
 */
#include "tools/kskit/sample.h"

#include "tools/kit/atf.h"

namespace kit {

bool WriteSampleData(const std::string& root) {
  const std::string data = root + "/data";
  Bytes captions = WriteAtf({{"TITLE", u"KESTRION"}, {"PRESS_START", u"PRESS START"}});
  return WriteFile(data + "/sample/captions.atf", captions);
}

}  // namespace kit
