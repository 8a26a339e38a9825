#include "tools/kit/gallery_grid_images.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "tools/kit/boot_packs.h"
#include "tools/kit/dot_sheet.h"
#include "tools/kit/gallery_packs.h"

namespace kit {

namespace {

constexpr uint32_t kThumbW = kGalleryThumbWidth, kThumbH = kGalleryThumbHeight;
// The groups' colours in the order of their tag numbers ("gallery_tag_col00.hip" to "07"):
// arcade illustrations, arcade endings, story illustrations, illustrations for sale,
// special illustrations, movies, extra content, artworks.
constexpr uint32_t kGroupColours[8] = {0xEBE389, 0xBFFFAD, 0x70FBFF, 0xA062BD, 0x85BDFF, 0xEC89C1, 0xFF6579, 0xBB6B1E};
constexpr uint32_t kMovieTag = 5, kEndingTag = 1;

HipImage Blank(uint32_t width, uint32_t height, uint32_t argb = 0) {
  HipImage image;
  image.width = width;
  image.height = height;
  image.pixels.assign(size_t(width) * height, argb);
  return image;
}

uint32_t& Pixel(HipImage& image, uint32_t x, uint32_t y) { return image.pixels[size_t(y) * image.width + x]; }

uint32_t Scaled(uint32_t rgb, float level, uint32_t alpha = 0xFF) {
  uint32_t out = alpha << 24;
  for (int shift : {0, 8, 16}) out |= uint32_t(std::min(255.0f, float((rgb >> shift) & 0xFF) * level)) << shift;
  return out;
}

// A card for an item that plays (a movie, a staff roll, an arcade ending): its group's
// colour washed dark to light, a lighter frame and a white play mark in the middle.
HipImage PlayCard(uint32_t rgb) {
  HipImage card = Blank(kThumbW, kThumbH);
  for (uint32_t y = 0; y < kThumbH; ++y)
    for (uint32_t x = 0; x < kThumbW; ++x) {
      const bool frame = x < 2 || y < 2 || x >= kThumbW - 2 || y >= kThumbH - 2;
      Pixel(card, x, y) =
          frame ? Scaled(rgb, 1.0f) : Scaled(rgb, 0.25f + 0.35f * float(x + y) / float(kThumbW + kThumbH));
      // The play mark: a triangle pointing right, 24 high.
      const float dx = float(x) - 52.0f, dy = std::fabs(float(y) - 33.5f);
      if (dx >= 0 && dx <= 20 && dy <= 12.0f * (1.0f - dx / 20.0f)) Pixel(card, x, y) = 0xFFFFFFFFu;
    }
  return card;
}

// The locked cell's shade: grey with faint stripes, which the kind's tint colours.
HipImage LockedShade() {
  HipImage shade = Blank(kThumbW, kThumbH);
  for (uint32_t y = 0; y < kThumbH; ++y)
    for (uint32_t x = 0; x < kThumbW; ++x) Pixel(shade, x, y) = (x + y) % 12 < 6 ? 0xFF404040u : 0xFF4A4A4Au;
  return shade;
}

// The locked cell's frame, added over the shade: a bright edge and a glow inside it.
HipImage LockedFrame() {
  HipImage frame = Blank(kThumbW, kThumbH);
  for (uint32_t y = 0; y < kThumbH; ++y)
    for (uint32_t x = 0; x < kThumbW; ++x) {
      const uint32_t edge = std::min({x, y, kThumbW - 1 - x, kThumbH - 1 - y});
      const uint32_t level = edge < 2 ? 0xFF : edge < 10 ? 0x90 - edge * 14 : 0;
      Pixel(frame, x, y) = 0xFF000000u | level * 0x010101u;
    }
  return frame;
}

// A padlock: the shackle's arch over the body, a dark keyhole.
HipImage LockIcon() {
  HipImage lock = Blank(24, 28);
  for (uint32_t y = 0; y < 28; ++y)
    for (uint32_t x = 0; x < 24; ++x) {
      const float dx = float(x) - 11.5f, dy = float(y) - 10.0f, r = std::sqrt(dx * dx + dy * dy);
      const bool shackle = y <= 12 && r >= 5.5f && r <= 8.5f;
      const bool body = y >= 12 && y <= 26 && x >= 2 && x <= 21;
      const bool keyhole = x >= 10 && x <= 13 && y >= 16 && y <= 22;
      if (shackle || body) Pixel(lock, x, y) = keyhole ? 0xFF303030u : 0xFFF0F0F0u;
    }
  return lock;
}

// The new mark: a badge with "NEW" at the thumbnail's top-left corner, clear elsewhere.
HipImage NewMark() {
  HipImage mark = Blank(kThumbW, kThumbH);
  for (uint32_t y = 2; y < 22; ++y)
    for (uint32_t x = 2; x < 46; ++x)
      Pixel(mark, x, y) = y == 2 || y == 21 || x == 2 || x == 45 ? 0xFFFFF0A0u : 0xFFE03020u;
  HipImage letters = Blank(kThumbW, kThumbH);
  DrawDotText(letters, u"NEW", 7, 5, 2);
  for (size_t i = 0; i < letters.pixels.size(); ++i)
    if (letters.pixels[i] >> 24) mark.pixels[i] = letters.pixels[i];
  return mark;
}

// The cursor: a bright frame just outside the thumbnail, its corners stronger.
HipImage CursorFrame() {
  constexpr uint32_t kW = kThumbW + 12, kH = kThumbH + 12;
  HipImage cursor = Blank(kW, kH);
  for (uint32_t y = 0; y < kH; ++y)
    for (uint32_t x = 0; x < kW; ++x) {
      const uint32_t edge = std::min({x, y, kW - 1 - x, kH - 1 - y});
      const bool corner = (x < 16 || x >= kW - 16) && (y < 16 || y >= kH - 16);
      if (edge < 3 || (corner && edge < 6)) Pixel(cursor, x, y) = edge < 3 ? 0xFFA0F0FFu : 0xC060C0FFu;
    }
  return cursor;
}

// The header band, drawn over the group's tag and centred on it (its left edge at screen
// x -404): it starts at x 36, inside the grid's frame and just before the tag, and runs
// past the group's title: a faint shade with a light rule along its foot, fading out
// toward the right.
HipImage HeaderBand() {
  constexpr uint32_t kInsideFrame = 440;
  HipImage band = Blank(1000, 30);
  for (uint32_t y = 0; y < 30; ++y)
    for (uint32_t x = kInsideFrame; x < 1000; ++x) {
      const float fade = x < 850 ? 1.0f : float(1000 - x) / 150.0f;
      const bool rule = y >= 27;
      Pixel(band, x, y) = uint32_t(fade * (rule ? 255.0f : 64.0f)) << 24 | (rule ? 0xC0D0E0u : 0x182838u);
    }
  return band;
}

// A group's tag: a slanted chip of its colour at the band's left.
HipImage GroupTag(uint32_t rgb) {
  HipImage tag = Blank(150, 30);
  for (uint32_t y = 3; y < 27; ++y)
    for (uint32_t x = 30 + (27 - y) / 2; x < 140 - y / 2; ++x) Pixel(tag, x, y) = Scaled(rgb, y < 8 ? 1.0f : 0.8f);
  return tag;
}

// An arrow of the scroll bar, pointing up or down.
HipImage Arrow(bool up) {
  HipImage arrow = Blank(20, 14);
  for (uint32_t y = 0; y < 14; ++y)
    for (uint32_t x = 0; x < 20; ++x) {
      const float row = float(up ? y : 13 - y), half = row * 10.0f / 13.0f;
      if (std::fabs(float(x) - 9.5f) <= half) Pixel(arrow, x, y) = 0xFFE0E8F0u;
    }
  return arrow;
}

// The bar: a dark track with a groove in its middle, where the knob runs (4 wide, drawn
// from 6 pixels in); its height is the bar's length.
HipImage Bar() {
  HipImage bar = Blank(16, 292);
  for (uint32_t y = 0; y < 292; ++y)
    for (uint32_t x = 0; x < 16; ++x) Pixel(bar, x, y) = x >= 5 && x <= 10 ? 0xFF101820u : 0x80405060u;
  return bar;
}

}  // namespace

NamedHips GalleryGridImages() {
  NamedHips images;
  const std::vector<GallerySampleItem> items = GallerySampleItems();
  for (uint32_t i = 0; i < items.size(); ++i)
    images.push_back({"t_" + items[i].name + ".hip", GallerySamplePage(i, 0, kThumbW, kThumbH)});
  for (const char* movie : {"ksopening175", "didirazizavez", "acstaffroll", "vrstaffroll", "vlstaffroll"})
    images.push_back({std::string("t_") + movie + ".hip", PlayCard(kGroupColours[kMovieTag])});
  for (const char* code : kRosterCodes)
    images.push_back({std::string("t_") + code + ".hip", PlayCard(kGroupColours[kEndingTag])});
  for (uint32_t tag = 0; tag < 8; ++tag) {
    char name[32];
    std::snprintf(name, sizeof name, "gallery_tag_col%02u.hip", tag);
    images.push_back({name, GroupTag(kGroupColours[tag])});
  }
  images.push_back({"gallery_tag_00.hip", HeaderBand()});
  images.push_back({"kuro.hip", LockedShade()});
  images.push_back({"1.hip", LockedFrame()});
  images.push_back({"icon00.hip", LockIcon()});
  images.push_back({"new.hip", NewMark()});
  images.push_back({"2.hip", CursorFrame()});
  images.push_back({"arrow_2.hip", Arrow(true)});
  images.push_back({"arrow_3.hip", Arrow(false)});
  images.push_back({"bow_1.hip", Bar()});
  images.push_back({"bow_2.hip", Blank(4, 11, 0xFFF0F4F8u)});
  return images;
}

}  // namespace kit
