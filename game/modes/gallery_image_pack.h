// The pages of a gallery image pack ("data/gallery\<item>.pac", a plain packed archive once
// the file layer has unpacked a compressed one): its entries in order, at most ten. The
// pack is outside data: a pack that is no archive, has no entries or holds an empty entry
// is refused with its reason; entries past the tenth are not shown.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr int kGalleryMaxPages = 10;

struct GalleryImagePages {
  int count = 0;
  const uint8_t* data[kGalleryMaxPages] = {};
  uint32_t size[kGalleryMaxPages] = {};
  // Null for a readable pack, else why it was refused (a static text).
  const char* refused = nullptr;
};

// Fills `out` from the pack bytes; answers false (count 0, refused set) for a refused pack.
bool ReadGalleryImagePages(const uint8_t* bytes, size_t size, GalleryImagePages* out);
