// Texture lists of one image per fighter, taken by name from a pack: the screens that show
// portraits, emblems or backgrounds by fighter register four copies of such a list (one
// per side and display entry) and pick the image by the fighter's index.
#pragma once
#include <cstdint>

#include "engine/core/pac_archive.h"

// Four lists of `fighters` images named prefix + code + ".hip" (fighter 19 takes the code
// "q1", the alternate version of fighter 11; the pack's first image stands in for any it
// lacks), registered on the scene layer under the four names. Nothing for an empty pack.
void GAME_BuildFighterImageLists(const VX_PacArchive& pack, const char* prefix, int32_t fighters,
                                 const char* const (&names)[4]);
