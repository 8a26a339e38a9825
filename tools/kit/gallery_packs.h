// Writes the visual gallery's sample items: image packs ("data/gallery/<item>.pac", a
// compressed archive of 1280 x 768 pages) for the illustrations an arcade clear unlocks,
// one item turned by hand over two pages, one animated over three, and the gallery's
// opening movie ("data/movie/ksopening175.wmv").
#pragma once
#include <cstdint>
#include <string>

#include "tools/kit/byte_writer.h"

namespace kit {

// The colour a sample page shows at its middle, for tests that tell pages apart.
uint32_t GalleryPageColour(uint32_t item, uint32_t page);
// A gallery image pack of `pages` sample pages of the item number.
Bytes WriteGalleryImagePack(uint32_t item, uint32_t pages, uint32_t width = 1280, uint32_t height = 768);
bool WriteSampleGallery(const std::string& dataRoot);

}  // namespace kit
