#include "tools/kskit/seeds.h"

#include "tools/kit/atf.h"

namespace kit {

bool WriteFuzzSeeds(const std::string& root) {
  bool ok = true;
  ok &= WriteFile(root + "/atf_fuzz/captions.atf", WriteAtf({{"A", u"alpha"}, {"B", u"beta"}, {"", u""}}));
  return ok;
}

}  // namespace kit
