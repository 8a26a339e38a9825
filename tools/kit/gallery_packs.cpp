/*
 * Generates the visual gallery's sample data and writes it under a data root. WriteSampleGallery
 * drives the rest: it joins the sound page's and the grid's pictures into one group, writes a pack
 * for each listed item, and then saves one tiny movie under two names. An item's position in
 * GallerySampleItems is the number that picks its page colours, so inserting or moving an entry
 * recolours the ones after it. Failures gather in one flag and do not stop the later writes.
 */
#include "tools/kit/gallery_packs.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "tools/kit/boot_packs.h"
#include "tools/kit/front_end_packs.h"
#include "tools/kit/gallery_grid_images.h"
#include "tools/kit/hip.h"
#include "tools/kit/movie.h"
#include "tools/kit/pac.h"

namespace kit {

HipImage GallerySamplePage(uint32_t item, uint32_t page, uint32_t width, uint32_t height) {
  HipImage image;
  image.width = width;
  image.height = height;
  image.pixels.resize(size_t(width) * height);
  const uint32_t colour = GalleryPageColour(item, page);
  const float cx = float(width) / 2.0f, cy = float(height) / 2.0f, radius = float(height) / 4.0f;
  // At 768 rows the frame is 16 pixels thick; at 68 rows the division gives 1, so the floor of 2
  // applies.
  const uint32_t edge = std::max(2u, height / 48);
  for (uint32_t y = 0; y < height; ++y)
    for (uint32_t x = 0; x < width; ++x) {
      const float dx = float(x) - cx, dy = float(y) - cy;
      const bool disc = dx * dx + dy * dy <= radius * radius;
      const bool frame = x < edge || y < edge || x >= width - edge || y >= height - edge;
      // The disc wins over the frame, and the frame over the wash. Only the disc has shade 1, so
      // the page's centre holds exactly GalleryPageColour, while the wash climbs from 0.35 at the
      // top left to just under 0.75.
      const float shade = disc ? 1.0f : frame ? 0.9f : 0.35f + 0.4f * float(x + y) / float(width + height);
      uint32_t pixel = 0xFF000000u;
      // Each channel is scaled apart from the others. As the shade never exceeds 1, a channel
      // stays within its 8 bits and cannot spill into the next or into the alpha.
      for (int shift : {0, 8, 16}) pixel |= uint32_t(float((colour >> shift) & 0xFF) * shade) << shift;
      image.pixels[size_t(y) * width + x] = pixel;
    }
  return image;
}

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
  // The order is meaningful: fighter 14 follows 17, and 18 comes only after the common picture.
  // With 5 endings, 37 pictures here, 1 common and 3 for fighter 18, the item for sale gets number
  // 46 and the animated one 47.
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
  // Pages of an item take neighbouring colours and items step by 3, which shares no factor with
  // the 7 colours, so seven items in a row open with different ones. Item 46 gives 138 % 7 = 5 for
  // its first page and 6 for its second.
  return 0xFF000000u | kColours[(item * 3 + page) % std::size(kColours)];
}

Bytes WriteGalleryImagePack(uint32_t item, uint32_t pages, uint32_t width, uint32_t height) {
  std::vector<PacEntry> entries;
  for (uint32_t page = 0; page < pages; ++page)
    entries.push_back({"page" + std::to_string(page) + ".hip", WriteHip(GallerySamplePage(item, page, width, height))});
  return WriteCompressedPac(WritePac(entries));
}

NamedHips GallerySoundPageImages() {
  // The shade, the plate and its frame are the same size, so the plate sits on its shade.
  constexpr uint32_t kPlateW = 760, kPlateH = 360;
  HipImage black = BlankHip(kPlateW + 40, kPlateH + 40);
  for (uint32_t y = 0; y < black.height; ++y)
    for (uint32_t x = 0; x < black.width; ++x) {
      // The distance to the nearest border sets the alpha: 0 on the outermost pixels, 8 more for
      // each pixel inward, and the cap of 0xC0 from 24 pixels on.
      const uint32_t edge = std::min({x, y, black.width - 1 - x, black.height - 1 - y});
      black.pixels[size_t(y) * black.width + x] = std::min(edge * 8u, 0xC0u) << 24;
    }
  HipImage plate1 = BlankHip(kPlateW, kPlateH);
  for (uint32_t y = 0; y < kPlateH; ++y)
    for (uint32_t x = 0; x < kPlateW; ++x)
      plate1.pixels[size_t(y) * kPlateW + x] = 0xFF000000u | (0x10 + y * 0x18 / kPlateH) << 16 | 0x20 << 8 | 0x38;
  HipImage plate2 = BlankHip(kPlateW, kPlateH);
  for (uint32_t y = 0; y < kPlateH; ++y)
    for (uint32_t x = 0; x < kPlateW; ++x) {
      const bool border = x < 3 || y < 3 || x >= kPlateW - 3 || y >= kPlateH - 3;
      // The outer 6 pixels of each 24 x 24 corner square form an L-shaped bracket. It is tested
      // before the 3-pixel border and so paints over it; everything else stays transparent to let
      // the plate show.
      const bool corner = (x < 24 || x >= kPlateW - 24) && (y < 24 || y >= kPlateH - 24) && (x < 6 || y < 6 ||
                          x >= kPlateW - 6 || y >= kPlateH - 6);
      plate2.pixels[size_t(y) * kPlateW + x] = corner ? 0xFFF0D070u : border ? 0xFF8098C0u : 0u;
    }
  // The cursor bar: bright in the middle, fading toward both ends.
  HipImage cursor = BlankHip(720, 28);
  for (uint32_t y = 0; y < cursor.height; ++y)
    for (uint32_t x = 0; x < cursor.width; ++x) {
      // Measuring from 359.5, midway between the two central columns, keeps the bar symmetric and
      // the value above zero: about 0.001 at either end, which rounds down to alpha 0, and 0.999
      // in the middle.
      const float across = 1.0f - std::abs(float(x) - 359.5f) / 360.0f;
      const float edge = y < 2 || y >= cursor.height - 2 ? 1.0f : 0.55f;
      cursor.pixels[size_t(y) * cursor.width + x] = uint32_t(255.0f * across * edge) << 24 | 0x4070E0u;
    }
  return {{"black.hip", black}, {"plate1.hip", plate1}, {"plate2.hip", plate2}, {"select_carsor.hip", cursor}};
}

bool WriteSampleGallery(const std::string& dataRoot) {
  NamedHips group = GallerySoundPageImages();
  for (auto& image : GalleryGridImages()) group.push_back(std::move(image));
  bool ok = WriteFile(dataRoot + "/gr/gr_gallery_cmn.pac", WriteCompressedPac(WriteGroupArchive(group, {})));
  static const char* const kCodes[8] = {"jpn", "eng", "chi", "kor", "fre", "ita", "ger", "spa"};
  // Each language gets a group archive with no entries, and unlike the common group it is not
  // compressed.
  for (const char* code : kCodes) ok &= WriteFile(dataRoot + "/gr/gr_gallery_" + code + ".pac", WriteGroupArchive({}, {}));
  const std::vector<GallerySampleItem> items = GallerySampleItems();
  for (uint32_t i = 0; i < items.size(); ++i)
    ok &= WriteFile(dataRoot + "/gallery/" + items[i].name + ".pac", WriteGalleryImagePack(i, items[i].pages));
  MovieShape shape;
  shape.width = 320;
  shape.height = 176;
  // Ten seconds: long enough to be seen, and skipped.
  shape.frames = 240;
  shape.fps = 24;
  // An empty result skips both movie files and leaves the returned flag as it was.
  const Bytes movie = WriteTinyMovie(shape);
  // The two movies a new save opens.
  if (!movie.empty())
    for (const char* name : {"ksopening175", "didirazizavez"}) ok &= WriteFile(dataRoot + "/movie/" + name + ".wmv", movie);
  return ok;
}

}  // namespace kit
