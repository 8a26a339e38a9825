// The glyph sheets of the keyword icons, so a control tip shows what to press: the pad's
// buttons on "icon.hip" (face buttons, shoulders, triggers, sticks, d-pad, Start and Back)
// and the keyboard's keys on "iconsub.hip" (small keys) and "iconbig.hip" (wide keys), each
// at the cell of its icon code. Cells without a glyph show their number in a box.
#pragma once

#include "tools/kit/hip.h"

namespace kit {

HipImage PadIconSheet();
HipImage SmallKeySheet();
HipImage WideKeySheet();

}  // namespace kit
