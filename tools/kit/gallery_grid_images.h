// The visual gallery's grid pictures in "gr_gallery": a thumbnail "t_<item>.hip" for each
// item the sample has content for (a small copy of an illustration's first page; a card
// with the play mark for a movie, a staff roll or an arcade ending), the group tags and
// the header band, the locked cell's shade and frame, the lock icon, the "NEW" mark, the
// cursor and the scroll bar's arrows, bar and knob.
#pragma once

#include "tools/kit/front_end_packs.h"

namespace kit {

// A thumbnail's size: it fills its cell of the grid (135 x 79 apart) but for a margin.
inline constexpr uint32_t kGalleryThumbWidth = 120, kGalleryThumbHeight = 68;

NamedHips GalleryGridImages();

}  // namespace kit
