#include "tools/kit/gallery_packs.h"

#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

#include "tools/kit/boot_packs.h"
#include "tools/kit/hip.h"
#include "tools/kit/movie.h"
#include "tools/kit/pac.h"

namespace kit {

namespace {

// A page: a diagonal wash of the page colour, a lighter disc in the middle and a frame.
HipImage SamplePage(uint32_t item, uint32_t page, uint32_t width, uint32_t height) {
  HipImage image;
  image.width = width;
  image.height = height;
  image.pixels.resize(size_t(width) * height);
  const uint32_t colour = GalleryPageColour(item, page);
  const float cx = float(width) / 2.0f, cy = float(height) / 2.0f, radius = float(height) / 4.0f;
  for (uint32_t y = 0; y < height; ++y)
    for (uint32_t x = 0; x < width; ++x) {
      const float dx = float(x) - cx, dy = float(y) - cy;
      const bool disc = dx * dx + dy * dy <= radius * radius;
      const bool frame = x < 16 || y < 16 || x >= width - 16 || y >= height - 16;
      const float shade = disc ? 1.0f : frame ? 0.9f : 0.35f + 0.4f * float(x + y) / float(width + height);
      uint32_t pixel = 0xFF000000u;
      for (int shift : {0, 8, 16}) pixel |= uint32_t(float((colour >> shift) & 0xFF) * shade) << shift;
      image.pixels[size_t(y) * width + x] = pixel;
    }
  return image;
}

}  // namespace

// Every arcade illustration (an arcade clear unlocks some of them, by the fighter), in the
// gallery's order; an item for sale with two pages and the special illustration that
// animates its three pages.
std::vector<GallerySampleItem> GallerySampleItems() {
  std::vector<GallerySampleItem> items;
  const auto lower = [](int fighter) {
    std::string code = kRosterCodes[fighter];
    for (char& c : code) c = char(std::tolower(uint8_t(c)));
    return code;
  };
  const auto add = [&](const std::string& stem, int number, uint32_t pages) {
    char name[32];
    std::snprintf(name, sizeof name, "%s_%02d", stem.c_str(), number);
    items.push_back({name, pages});
  };
  for (int i = 0; i <= 4; ++i) add("accg_ed", i, i == 0 ? 2 : 1);
  for (int f : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 15, 16, 17, 14}) {
    const int images = f == 1 || f == 2 ? 3 : f == 13 ? 1 : 2;
    for (int i = 0; i < images; ++i) add("accg_" + lower(f), i, 1);
  }
  add("accg_cmn", 1, 1);
  for (int i = 0; i <= 2; ++i) add("accg_" + lower(18), i, 1);
  items.push_back({"iccg_00", 2});
  items.push_back({"ex_spcg33", 3});
  return items;
}

uint32_t GalleryPageColour(uint32_t item, uint32_t page) {
  static constexpr uint32_t kColours[] = {0xF04040, 0x40C0F0, 0x60E060, 0xF0C040, 0xC060F0, 0xF08040, 0x40F0C0};
  return 0xFF000000u | kColours[(item * 3 + page) % std::size(kColours)];
}

Bytes WriteGalleryImagePack(uint32_t item, uint32_t pages, uint32_t width, uint32_t height) {
  std::vector<PacEntry> entries;
  for (uint32_t page = 0; page < pages; ++page)
    entries.push_back({"page" + std::to_string(page) + ".hip", WriteHip(SamplePage(item, page, width, height))});
  return WriteCompressedPac(WritePac(entries));
}

bool WriteSampleGallery(const std::string& dataRoot) {
  bool ok = true;
  const std::vector<GallerySampleItem> items = GallerySampleItems();
  for (uint32_t i = 0; i < items.size(); ++i)
    ok &= WriteFile(dataRoot + "/gallery/" + items[i].name + ".pac", WriteGalleryImagePack(i, items[i].pages));
  MovieShape shape;
  shape.width = 320;
  shape.height = 176;
  // Ten seconds: long enough to be seen, and skipped.
  shape.frames = 240;
  shape.fps = 24;
  const Bytes movie = WriteTinyMovie(shape);
  if (!movie.empty()) ok &= WriteFile(dataRoot + "/movie/ksopening175.wmv", movie);
  return ok;
}

}  // namespace kit
