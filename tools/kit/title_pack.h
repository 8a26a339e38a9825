// The sample title: "etc/title.pac" (a logo and a title image, one ranking-font sheet, a
// ranking background, their layouts and a script with the title's entries), the title
// music "sound/bgm/02_title.pac" and, when the movie encoders exist, the opening movie.
#pragma once
#include <string>

#include "tools/kit/byte_writer.h"

namespace kit {

Bytes WriteSampleTitlePack();
// The sample's script and layout with 4 x 4 images, two backgrounds, not compressed: small
// enough for the fuzzer to change every part.
Bytes WriteTitleFuzzSeed();
bool WriteSampleTitle(const std::string& dataRoot);

}  // namespace kit
