// The gallery's pictures of its graphic group "gr_gallery", drawn by name at their size:
// centred on (x, y) or from their top-left corner there, in a colour and a blend.
//
//   if (!DrawGalleryImage("t_accg_ed_00.hip", x, y, colour, kBlendNormal, layer, true)) ...
#pragma once
#include <cstdint>

// Answers whether the group holds the image (nothing is drawn when it does not).
bool DrawGalleryImage(const char* name, float x, float y, uint32_t colour, uint32_t blend, uint32_t layer,
                      bool centred);
