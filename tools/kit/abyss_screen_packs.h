// The sample abyss screens: the "gr_abyss" group (course panels and art, the continue
// switch, the money bar, every fighter's portrait and health bar, the parameter window, the
// item icon sheet, the three digit fonts, the depth meter, pointer and purse, the elevator,
// the goal and result art) and the abyss texts of the sample languages.
#pragma once
#include <string>

#include "tools/kit/front_end_packs.h"

namespace kit {

NamedHips SampleAbyssScreenImages();
LocalizeEntries AbyssTexts();
// gr/gr_abyss_cmn.pac and an empty gr/gr_abyss_<code>.pac per language.
bool WriteSampleAbyssScreens(const std::string& dataRoot);

}  // namespace kit
