// Writes the visual gallery's sample items: image packs ("data/gallery/<item>.pac", a
// compressed archive of 1280 x 768 pages) for every arcade illustration (those an arcade
// clear unlocks; the first has two pages), one item for sale with two pages, one animated
// over three, the two movies a new save opens ("data/movie/ksopening175.wmv" and
// "didirazizavez.wmv") and the gallery's own graphic group (its grid's pictures,
// gallery_grid_images.h, and its sound page's).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "tools/kit/byte_writer.h"
#include "tools/kit/front_end_packs.h"

namespace kit {

struct GallerySampleItem {
  std::string name;
  uint32_t pages;
};
// The items the sample set has image packs of, in the order their page colours follow.
std::vector<GallerySampleItem> GallerySampleItems();

// The colour a sample page shows at its middle, for tests that tell pages apart.
uint32_t GalleryPageColour(uint32_t item, uint32_t page);
// A page of the item number at a size: a diagonal wash of the page colour, a lighter disc
// in the middle and a frame.
HipImage GallerySamplePage(uint32_t item, uint32_t page, uint32_t width, uint32_t height);
// A gallery image pack of `pages` sample pages of the item number (its place in the list).
Bytes WriteGalleryImagePack(uint32_t item, uint32_t pages, uint32_t width = 1280, uint32_t height = 768);
// The sound page's images of "gr_gallery": the plate's shade, the plate, its frame and the
// row cursor.
NamedHips GallerySoundPageImages();
// The image packs, the movie and the "gr_gallery" group under dataRoot.
bool WriteSampleGallery(const std::string& dataRoot);

}  // namespace kit
