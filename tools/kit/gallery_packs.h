// Writes the visual gallery's sample items: image packs ("data/gallery/<item>.pac", a
// compressed archive of 1280 x 768 pages) for every arcade illustration (those an arcade
// clear unlocks; the first has two pages), one item for sale with two pages, one animated
// over three, and the gallery's opening movie ("data/movie/ksopening175.wmv").
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "tools/kit/byte_writer.h"

namespace kit {

struct GallerySampleItem {
  std::string name;
  uint32_t pages;
};
// The items the sample set has image packs of, in the order their page colours follow.
std::vector<GallerySampleItem> GallerySampleItems();

// The colour a sample page shows at its middle, for tests that tell pages apart.
uint32_t GalleryPageColour(uint32_t item, uint32_t page);
// A gallery image pack of `pages` sample pages of the item number (its place in the list).
Bytes WriteGalleryImagePack(uint32_t item, uint32_t pages, uint32_t width = 1280, uint32_t height = 768);
bool WriteSampleGallery(const std::string& dataRoot);

}  // namespace kit
