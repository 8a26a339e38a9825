// The sample battle HUD: the battle UI pack ("cockpit.pac": its layouts and its script,
// with the HUD roots, the announcements and every element the sample HUD shows) and the
// pictures its layouts name (gauge bars, plates, marks and the bitmap-font textures of the
// clock, the combo counter and the captions), which go into the HUD image pack.
//
// The HUD: per side a plate with the life and barrier gauges, the win marks and the
// burst-mark row, the heat gauge at the bottom, the combo counter of the hits the other
// side receives, side messages and, in network matches and replays, the player name; the
// clock in the middle. Side 1's gauges are mirrored.
#pragma once
#include <vector>

#include "tools/kit/byte_writer.h"
#include "tools/kit/hip.h"
#include "tools/kit/pac.h"

namespace kit {

// The pack: "animations.pac" (CockpitAnimations) and "cockpit.etc" (CockpitScript).
Bytes WriteCockpitPack();
std::vector<PacEntry> CockpitAnimations();
Bytes CockpitScript();
// The pictures the animations name, as ".hip" entries of the plain-picture pack.
std::vector<PacEntry> CockpitPictures();
// The bitmap-font picture the script registers for HUD font id 0 (captions), 3 (clock) or
// 4 and 5 (combo count); any other id answers the combo's.
HipImage CockpitFontPicture(uint32_t font);

}  // namespace kit
