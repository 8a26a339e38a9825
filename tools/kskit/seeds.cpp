#include "tools/kskit/seeds.h"

#include "tools/kit/atf.h"
#include "tools/kit/tool_font.h"

namespace kit {

bool WriteFuzzSeeds(const std::string& root) {
  bool ok = true;
  ok &= WriteFile(root + "/atf_fuzz/captions.atf", WriteAtf({{"A", u"alpha"}, {"B", u"beta"}, {"", u""}}));
  for (uint32_t type : {4u, 5u, kToolFontTag})
    ok &= WriteFile(root + "/tool_font_fuzz/font" + std::to_string(type) + ".bin",
                    WriteToolFont(MakeToolFont(type, u"AB .!", 8, 12).font));
  return ok;
}

}  // namespace kit
