/*
 * Draws the legion screens' pictures in memory and returns them as pack entries. Blank, Fill,
 * Border and Caption are the basic steps on an image; the plate, disc, triangle and bar builders
 * combine them or set pixels directly. LegionImages collects pairs of name and picture, first from
 * a fixed list and then from loops over ranks, team sizes and roster codes. Encoding comes last,
 * in one pass over the whole collection.
 */
#include "tools/kit/legion_art.h"

#include <cstdio>
#include <string>

#include "tools/kit/dot_sheet.h"
#include "tools/kit/hip.h"

namespace kit {

namespace {

// Roster codes in file-name case.
const char* const kLegionCodes[] = {"dv", "kd", "vs", "im", "pk", "gb", "sm", "qr", "ts", "os",
                                    "zk", "iv", "mi", "vg", "ys", "rp", "gh", "tw", "od"};

HipImage Blank(uint32_t width, uint32_t height, uint32_t colour = 0) {
  HipImage image;
  image.width = width;
  image.height = height;
  image.pixels.assign(size_t(width) * height, colour);
  return image;
}

// Clips at the right and bottom edges, so a rectangle may run past the image.
void Fill(HipImage& image, uint32_t x0, uint32_t y0, uint32_t w, uint32_t h, uint32_t colour) {
  for (uint32_t y = y0; y < y0 + h && y < image.height; ++y)
    for (uint32_t x = x0; x < x0 + w && x < image.width; ++x) image.pixels[size_t(y) * image.width + x] = colour;
}

// A border `thick` pixels wide round the whole image.
void Border(HipImage& image, uint32_t thick, uint32_t colour) {
  for (uint32_t y = 0; y < image.height; ++y)
    for (uint32_t x = 0; x < image.width; ++x)
      if (x < thick || y < thick || x >= image.width - thick || y >= image.height - thick)
        image.pixels[size_t(y) * image.width + x] = colour;
}

// Text centred on (cx, cy) in dot letters.
void Caption(HipImage& image, const std::string& text, uint32_t cx, uint32_t cy, uint32_t dot) {
  // A letter takes 6 by 7 dots. "EX" with dot 4 is 48 by 28 pixels, so on a 64-pixel plate it
  // starts at (8, 18). Text too large for its centre starts at 0, because the unsigned subtraction
  // would wrap.
  const uint32_t w = uint32_t(text.size()) * 6 * dot, h = 7 * dot;
  DrawDotText(image, std::u16string(text.begin(), text.end()), cx > w / 2 ? cx - w / 2 : 0, cy > h / 2 ? cy - h / 2 : 0,
              dot);
}

HipImage Plate(uint32_t width, uint32_t height, uint32_t colour, const std::string& text, uint32_t dot) {
  // Background, border and caption go on in this order, so the letters lie over the border where
  // they meet.
  HipImage image = Blank(width, height, colour);
  Border(image, 3, 0xFFFFFFFFu);
  Caption(image, text, width / 2, height / 2, dot);
  return image;
}

// A disc of `inner` colour with an `outer` rim (radius r, rim width rim), centred.
HipImage Disc(uint32_t side, uint32_t inner, uint32_t outer, uint32_t rim) {
  HipImage image = Blank(side, side);
  // The radius stops one pixel short of the edge. With side 80 and rim 6 it is 39: the inner
  // colour reaches 33 from the centre and the rim fills the rest.
  const float c = float(side) / 2.0f, r = c - 1.0f;
  for (uint32_t y = 0; y < side; ++y)
    for (uint32_t x = 0; x < side; ++x) {
      const float dx = float(x) + 0.5f - c, dy = float(y) + 0.5f - c, d2 = dx * dx + dy * dy;
      // Pixels outside the disc keep the zero from Blank. An inner colour of 0 gives a plain ring
      // in the same way.
      if (d2 > r * r) continue;
      image.pixels[size_t(y) * side + x] = d2 > (r - float(rim)) * (r - float(rim)) ? outer : inner;
    }
  return image;
}

// A downward (or rightward) triangle.
HipImage Triangle(uint32_t width, uint32_t height, uint32_t colour, bool right) {
  HipImage image = Blank(width, height);
  for (uint32_t y = 0; y < height; ++y)
    for (uint32_t x = 0; x < width; ++x) {
      // Compares cross products, which avoids division. For the 32 by 48 arrow the middle row (y =
      // 24) is filled across and row 0 only at x = 0, so the tip is on the right. The inner choice
      // takes the distance from the middle without going below zero.
      const bool inside = right ? x * height <= width * (height - 2 * (y > height / 2 ? y - height / 2 : height / 2 - y))
                                : y * width <= height * (width - 2 * (x > width / 2 ? x - width / 2 : width / 2 - x));
      if (inside) image.pixels[size_t(y) * width + x] = colour;
    }
  return image;
}

// A bar with lighter middle rows, stretched along a line between nodes.
HipImage LineBar(uint32_t colour, uint32_t light) {
  HipImage image = Blank(64, 10);
  // Colours rows 1 to 8, then rows 4 and 5 again in the lighter tone; rows 0 and 9 stay empty.
  Fill(image, 0, 1, 64, 8, colour);
  Fill(image, 0, 4, 64, 2, light);
  return image;
}

// Seven rows of 128 x 96: a band with the member count's dots and the level (or "WON").
HipImage MemberPlates(int members) {
  static constexpr uint32_t kRowColours[7] = {0xFF406040u, 0xFF607030u, 0xFF806020u, 0xFF904020u,
                                              0xFFA02020u, 0xFF800060u, 0xFF2050A0u};
  HipImage sheet = Blank(128, 96 * 7);
  for (uint32_t row = 0; row < 7; ++row) {
    const uint32_t top = row * 96 + 30;
    Fill(sheet, 8, top, 112, 36, kRowColours[row]);
    for (int m = 0; m < members; ++m) Fill(sheet, 16 + uint32_t(m) * 10, top + 6, 6, 6, 0xFFFFFFFFu);
    const std::string text = row == 6 ? "WON" : "LV" + std::to_string(row);
    Caption(sheet, text, 64, top + 24, 2);
  }
  return sheet;
}

uint32_t LegionShade(size_t fighter) {
  // Red rises and blue falls by 9 for each fighter: index 0 gives 0x40 and 0xBF, index 18 gives
  // 0xE2 and 0x1D. Index 21 is the last whose value fits in a byte.
  const uint32_t s = 0x40 + uint32_t(fighter) * 9;
  return 0xFF000000u | s << 16 | 0x70 << 8 | (0xFF - s);
}

// Expects exactly two lower-case letters, as in the roster codes.
std::string LegionUpper(const char* code) { return {char(code[0] - 'a' + 'A'), char(code[1] - 'a' + 'A')}; }

}  // namespace

std::vector<PacEntry> LegionImages() {
  std::vector<std::pair<std::string, HipImage>> images = {
      {"line_red.hip", LineBar(0xFFB02020u, 0xFFFF6060u)},
      {"line_blue.hip", LineBar(0xFF2040C0u, 0xFF80A0FFu)},
      {"enemy_a.hip", Disc(80, 0xFF902020u, 0xFFFF8080u, 6)},
      {"enemy_b.hip", Disc(80, 0x00000000u, 0xFFFFC0C0u, 3)},
      {"enemy02_a.hip", Disc(80, 0x00000000u, 0xFFFFC0FFu, 3)},
      {"enemy02_b.hip", Disc(80, 0xFF701070u, 0xFFE080E0u, 6)},
      {"ally_a.hip", Disc(80, 0xFF203090u, 0xFF80A0FFu, 6)},
      {"ally_b.hip", Disc(80, 0x00000000u, 0xFFC0D0FFu, 3)},
      {"select_29.hip", Triangle(40, 28, 0xFFFFE040u, false)},
      {"ring.hip", Disc(116, 0x00000000u, 0xFFFFFFFFu, 4)},
      {"ch_none.hip", Plate(64, 64, 0xFF303030u, "--", 3)},
      {"ch_ex_on.hip", Plate(64, 64, 0xFFB08020u, "EX", 4)},
      {"ch_frame.hip", [] {
         HipImage f = Blank(72, 72);
         Border(f, 4, 0xFFE0E0E0u);
         return f;
       }()},
      {"enemy_plate.hip", Plate(128, 24, 0xFF601818u, "ENEMY", 2)},
      {"bonus.hip", Plate(96, 32, 0xFF207030u, "BONUS", 3)},
      {"timer.hip", Plate(100, 40, 0xFF202838u, "TURN", 3)},
      {"timer_big.hip", Blank(22, 34, 0xFFFFFFFFu)},
      {"timer_small.hip", Blank(14, 20, 0xFFFFFFFFu)},
      {"ally_legion01.hip", [] {
         HipImage p = Blank(820, 560, 0xE0101830u);
         Border(p, 4, 0xFF6080C0u);
         return p;
       }()},
      {"ally_legion02.hip", Plate(360, 40, 0xFF203060u, "ROSTER", 3)},
      {"arrow.hip", Triangle(32, 48, 0xFFFFFFFFu, true)},
      {"c_k_1.hip", Plate(96, 32, 0xFF404850u, "NORMAL", 2)},
      {"ex.hip", Plate(96, 32, 0xFF806020u, "EX", 3)},
      {"unlimited.hip", Plate(96, 32, 0xFF802060u, "UNLTD", 2)},
      {"hp_cover.hip", [] {
         HipImage c = Blank(180, 24);
         Border(c, 2, 0xFFFFFFFFu);
         return c;
       }()},
      {"carsol.hip", Blank(300, 90, 0xA0000000u)},
      {"vs_sentaku.hip", [] {
         HipImage s = Blank(120, 120);
         Border(s, 5, 0xFFFFE040u);
         return s;
       }()},
      {"versus.hip", Plate(640, 160, 0xFFA01818u, "VERSUS", 14)},
      {"conquest.hip", Plate(720, 160, 0xFF1840A0u, "CONQUEST", 12)},
      {"gameover.hip", Plate(720, 160, 0xFF401010u, "GAME OVER", 10)},
      {"retreat.hip", Plate(720, 160, 0xFF404040u, "RETREAT", 12)},
  };
  static constexpr const char* kRanks[6] = {"d", "c", "b", "a", "s", "ss"};
  // The longest caption, "RANK SS", takes 126 of the plate's 140 pixels.
  for (const char* rank : kRanks) {
    std::string upper;
    for (const char* c = rank; *c; ++c) upper += char(*c - 'a' + 'A');
    images.push_back({std::string("comrank_") + rank + ".hip", Plate(140, 48, 0xFF302040u, "RANK " + upper, 3)});
  }
  static constexpr const char* kPlateNames[5] = {"one", "two", "three", "four", "five"};
  // The index counts from 0, so "team_one" gets one dot and "team_five" five.
  for (int m = 0; m < 5; ++m) images.push_back({std::string("team_") + kPlateNames[m] + ".hip", MemberPlates(m + 1)});
  for (size_t f = 0; f < std::size(kLegionCodes); ++f) {
    const std::string code = kLegionCodes[f];
    // Both portraits of a fighter share one shade. File names keep the lower-case code, while the
    // picture shows it in capitals.
    images.push_back({"ch_" + code + "_on.hip", Plate(64, 64, LegionShade(f), LegionUpper(kLegionCodes[f]), 4)});
    images.push_back({"vs_ch_" + code + ".hip", Plate(96, 96, LegionShade(f), LegionUpper(kLegionCodes[f]), 6)});
  }
  std::vector<PacEntry> entries;
  for (const auto& [name, image] : images) entries.push_back({name, WriteHip(image)});
  return entries;
}

}  // namespace kit
