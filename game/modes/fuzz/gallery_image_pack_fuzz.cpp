// A fuzzed gallery image pack: it is refused, or each of its at most ten pages lies inside
// the pack's bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "game/modes/gallery_image_pack.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  GalleryImagePages pages;
  const bool read = ReadGalleryImagePages(data, size, &pages);
  if (read != (pages.refused == nullptr) || pages.count < 0 || pages.count > kGalleryMaxPages) std::abort();
  if (!read && pages.count != 0) std::abort();
  uint32_t sum = 0;
  for (int i = 0; i < pages.count; ++i) {
    if (pages.data[i] < data || pages.data[i] + pages.size[i] > data + size) std::abort();
    for (uint32_t b = 0; b < pages.size[i]; ++b) sum += pages.data[i][b];
  }
  return sum == 0xFFFFFFFFu ? 1 : 0;
}
