// The legion screens' images for "legion/legion_cmn.pac": map lines, node icons, member
// plates (seven 96-pixel rows: levels 0 to 5 and conquered), the marker and cursor ring,
// the node panel's rank marks, portraits, frames and turn marks, the roster page's panel,
// labels and bar cover, and the phase screens' captions. Simple generated art: coloured
// shapes with dot letters.
#pragma once
#include <vector>

#include "tools/kit/pac.h"

namespace kit {

std::vector<PacEntry> LegionImages();

}  // namespace kit
