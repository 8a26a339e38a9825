// The display settings' battle-HUD preview: the top bars, the bottom gauges and the two
// fighters the screen lays over its window while the HUD offsets are being set.
//
//   const NamedHips previews = HudPreviewImages();  // "bar_1.hip", "bar_2.hip", "dv_1.hip", "kd_1.hip"
#pragma once

#include "tools/kit/front_end_packs.h"

namespace kit {

NamedHips HudPreviewImages();

}  // namespace kit
