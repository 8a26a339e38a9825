/*
 * Draws simple menu images in memory, gathers the menu texts, and writes both as archives below a
 * data root, with a second entry point for fuzz seeds. Box is the base of most of the drawing:
 * borders, letters, stripes and gradients are built from it, and it overwrites pixels, so later
 * shapes cover earlier ones. The image lists are pairs of file name and picture which
 * WriteGroupArchive packs in list order. WriteSampleFrontEnd joins the common images, the language
 * images and the texts into files; texts start from the English table, which the Japanese one
 * copies and changes.
 */
#include "tools/kit/front_end_packs.h"
#include "tools/kit/challenge_packs.h"
#include "tools/kit/training_texts.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>

#include "engine/core/dot_glyphs.h"
#include "tools/kit/abyss_screen_packs.h"
#include "tools/kit/boot_packs.h"
#include "tools/kit/byte_writer.h"
#include "tools/kit/char_select_pack.h"
#include "tools/kit/control_glyphs.h"
#include "tools/kit/dot_sheet.h"
#include "tools/kit/fighter_looks.h"
#include "tools/kit/gallery_texts.h"
#include "tools/kit/hud_preview_images.h"
#include "tools/kit/key_config_texts.h"
#include "tools/kit/legion_packs.h"
#include "tools/kit/lesson_packs.h"
#include "tools/kit/main_menu_packs.h"
#include "tools/kit/match_result_texts.h"
#include "tools/kit/option_menu_texts.h"
#include "tools/kit/pac.h"
#include "tools/kit/network_packs.h"
#include "tools/kit/ranking_screen_packs.h"
#include "tools/kit/screen_texts.h"
#include "tools/kit/story_select_pack.h"

namespace kit {

namespace {

// Colours are 32-bit words with alpha in the top byte, then red, green and blue. Alpha 0 makes
// this one fully transparent.
constexpr uint32_t kClearPixel = 0x00000000;

// Starting point of the drawing helpers. The width is widened to size_t before the product, so the
// pixel count is not cut to 32 bits. Pixels are stored row by row from the top, which is the
// layout Box indexes.
HipImage FrontEndBlank(uint32_t width, uint32_t height, uint32_t colour) {
  HipImage image;
  image.width = width;
  image.height = height;
  image.pixels.assign(size_t(width) * height, colour);
  image.scheme = HipScheme::RunA;
  return image;
}

// Clips at the right and bottom edges, so a box that reaches past the image is cut and one that
// starts beyond it draws nothing. Coordinates are unsigned, so there is no clipping for a start
// left of or above the image. Pixels are replaced, not blended: a half-transparent colour
// overwrites what was there.
void Box(HipImage& image, uint32_t x0, uint32_t y0, uint32_t w, uint32_t h, uint32_t colour) {
  for (uint32_t y = y0; y < y0 + h && y < image.height; ++y)
    for (uint32_t x = x0; x < x0 + w && x < image.width; ++x) image.pixels[size_t(y) * image.width + x] = colour;
}

void Border(HipImage& image, uint32_t x0, uint32_t y0, uint32_t w, uint32_t h, uint32_t thickness, uint32_t colour) {
  Box(image, x0, y0, w, thickness, colour);
  Box(image, x0, y0 + h - thickness, w, thickness, colour);
  Box(image, x0, y0, thickness, h, colour);
  Box(image, x0 + w - thickness, y0, thickness, h, colour);
}

// A character of the dot font, each dot a square of `dot` pixels.
void Letter(HipImage& image, char16_t c, uint32_t x0, uint32_t y0, uint32_t dot, uint32_t colour) {
  // Each row byte holds five dots, the leftmost in bit 0x10 and the rightmost in bit 0x01, so 0x11
  // lights columns 0 and 4. Unlit dots are skipped, which lets the ground already painted show
  // between the strokes.
  const uint8_t* rows = DotGlyphOf(c);
  for (uint32_t row = 0; row < kDotGlyphRows; ++row)
    for (uint32_t d = 0; d < 5; ++d)
      if (rows[row] & (0x10 >> d)) Box(image, x0 + dot * d, y0 + dot * row, dot, dot, colour);
}

// The menu font's atlas: 50 x 50 cells, 10 a row, in the font's glyph order.
HipImage MenuFontAtlas(bool glow) {
  // The position in this string decides a glyph's cell, so it has to keep the order the font's
  // reader expects; inserting a character moves each one after it. The 93 characters fill ten rows
  // of 50 pixels, 500 of the 512 available, and there is room for seven more.
  static const char kOrder[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789"
                               "!\"#$%&'()*+-./:;<=>?@[\\]^_`{|}~";
  HipImage image = FrontEndBlank(512, 512, kClearPixel);
  for (uint32_t g = 0; kOrder[g]; ++g) {
    // Column from the remainder, row from the quotient. The digit '0' has index 52, so its cell
    // starts at x = 2 * 50 = 100 and y = 5 * 50 = 250.
    const uint32_t x = (g % 10) * 50, y = (g / 10) * 50;
    // The glow is painted before the letter because Box overwrites; the other way round it would
    // wipe the letter out. It stays 10 pixels clear of the cell's sides and 5 of its top and
    // bottom, so it does not run into neighbouring glyphs.
    if (glow) Box(image, x + 10, y + 5, 30, 40, 0x40FFFF80);
    Letter(image, char16_t(kOrder[g]), x + 13, y + 8, 5, 0xFFFFFFFF);
  }
  return image;
}

// A frame image: a light border round a clear middle, for nine-patches.
HipImage FrameImage(uint32_t size, uint32_t border, uint32_t colour, uint32_t inside) {
  // Unlike FramedImage, the caller picks the border's thickness and colour and the inside apart,
  // so the middle can be left clear or half transparent.
  HipImage image = FrontEndBlank(size, size, inside);
  Border(image, 0, 0, size, size, border, colour);
  return image;
}

// One-pixel lines starting at row 0: a size of 64 with a step of 8 gives eight lines, at rows 0, 8
// and so on to 56. A step of 1 fills the whole image. The step must not be 0, or the loop would
// never advance.
HipImage Stripes(uint32_t size, uint32_t colour, uint32_t every) {
  HipImage image = FrontEndBlank(size, size, kClearPixel);
  for (uint32_t y = 0; y < size; y += every) Box(image, 0, y, size, 1, colour);
  return image;
}

// Blends from the top colour on the first row to the bottom colour on the last, both reached
// exactly because t runs from 0 to 1 over height - 1 steps. For a height of 1 the divisor becomes
// 1 instead of 0, and the single row takes the top colour.
HipImage FrontEndGradient(uint32_t width, uint32_t height, uint32_t top, uint32_t bottom) {
  HipImage image = FrontEndBlank(width, height, top);
  for (uint32_t y = 0; y < height; ++y) {
    const float t = float(y) / float(height > 1 ? height - 1 : 1);
    uint32_t c = 0;
    // Each byte is blended by itself, alpha included, so one channel cannot carry into the next.
    // The result is cut to a whole number: with alpha 0xC0 over 0x40 in 24 rows, row 0 has 192,
    // row 12 has 192 - 128 * 12 / 23 = 125 and row 23 has 64.
    for (int shift = 0; shift < 32; shift += 8) {
      const float a = float((top >> shift) & 0xFF), b = float((bottom >> shift) & 0xFF);
      c |= uint32_t(a + (b - a) * t) << shift;
    }
    Box(image, 0, y, width, 1, c);
  }
  return image;
}

// The border goes on after the gradient, since it would otherwise be painted over. Both are
// opaque, so nothing under a window shows through its back.
HipImage WindowBack() {
  HipImage image = FrontEndGradient(256, 256, 0xFF142448, 0xFF060C18);
  Border(image, 0, 0, 256, 256, 2, 0xFFB0C0E8);
  return image;
}

// The cursor row's frame stands 4 of its 32 lines inside its row at the top and bottom:
// the last row's frame, and its bounce on a move, keep clear of the window's lower border.
HipImage RowCursorFrame() {
  HipImage image = FrontEndBlank(32, 32, kClearPixel);
  Box(image, 0, 4, 32, 24, 0x40FFE080);
  Border(image, 0, 4, 32, 24, 3, 0xFFFFE080);
  return image;
}

// A side band's crest, tiled over the band's end: a faint diamond in the middle of each
// tile, level with a one-row band's middle (19 rows down), and nothing at the tiles' edges,
// so the tiling draws no lines that read as a second, broken frame inside the band's own.
HipImage Crest() {
  // Signed, because the distances from the centre go negative before std::abs. Centre and radius
  // put the diamond in columns 22 to 42 and rows 9 to 29, well away from the tile's edges; a
  // larger radius must keep that margin.
  constexpr int32_t kSize = 64, kCentreX = 32, kCentreY = 19, kRadius = 10;
  HipImage image = FrontEndBlank(kSize, kSize, kClearPixel);
  for (int32_t y = 0; y < kSize; ++y)
    for (int32_t x = 0; x < kSize; ++x)
      if (std::abs(x - kCentreX) + std::abs(y - kCentreY) <= kRadius) image.pixels[size_t(y * kSize + x)] = 0x40FFFFFF;
  return image;
}

// Black throughout but for a soft edge two pixels deep: stretched round a window one row high
// or many rows wide, it veils evenly whatever lower window peeks out round the upper one.
HipImage Veil() {
  constexpr uint32_t kSize = 128;
  HipImage image = FrontEndBlank(kSize, kSize, kClearPixel);
  for (uint32_t y = 0; y < kSize; ++y)
    for (uint32_t x = 0; x < kSize; ++x) {
      // Distance to the nearest of the four sides, 0 on the outermost pixels. The alpha is then
      // 0x55, 0xAA and, from the third pixel inward, 0xFF. The cap at 0xFF matters: a larger value
      // would lose its upper bits in the shift by 24 and leave holes in the veil. The colour bits
      // stay 0, which is black.
      const uint32_t edge = std::min(std::min(x, kSize - 1 - x), std::min(y, kSize - 1 - y));
      image.pixels[y * kSize + x] = std::min((edge + 1) * 0x55u, 0xFFu) << 24;
    }
  return image;
}

// The help line's tag before the news: "NEWS" on an amber chip.
HipImage TopicsTag() {
  // The frame is 24 / 8 = 3 pixels thick here, so the text's start at 9, 5 lies inside it.
  HipImage image = FramedImage(64, 24, 0xFFC08020);
  DrawDotText(image, u"NEWS", 9, 5, 2);
  return image;
}

// A white frame two pixels thick, 80 x 32: the quick fighter choice draws it round a
// rating, as wide as four digits; the option windows stretch it round their gauges.
HipImage RatingBox() {
  HipImage image = FrontEndBlank(80, 32, kClearPixel);
  Border(image, 0, 0, 80, 32, 2, 0xFFFFFFFF);
  return image;
}

// The cast to uint8_t keeps the argument of std::tolower within its allowed range, since a plain
// char may be negative. The string is taken by value, so the caller's copy is unchanged.
std::string FrontEndLower(std::string s) {
  for (char& c : s) c = char(std::tolower(uint8_t(c)));
  return s;
}

// The HipImage serves just as a canvas; its pixels are turned into bytes for the single level
// stored. The 2-pixel border lies within the given size, so the row does not grow by it.
DdsImage DdsRow(uint32_t width, uint32_t height, uint32_t fill, uint32_t border) {
  HipImage image = FrontEndBlank(width, height, fill);
  Border(image, 0, 0, width, height, 2, border);
  DdsImage dds;
  dds.width = width;
  dds.height = height;
  dds.levels.push_back(ArgbBytes(image.pixels));
  return dds;
}

}  // namespace

// An eighth of the shorter side, rounded down, but at least 1 so that small images keep a frame:
// 64 x 24 gives 3, 16 x 16 gives 2, and 4 x 4 gives 0, raised to 1.
uint32_t FrameWidth(uint32_t width, uint32_t height) { return std::max(1u, std::min(width, height) / 8); }

// The border is the fill with alpha made opaque and the top bit of each colour channel set, so it
// is never darker than the fill. 0x8040A0FF gets the border 0xFFC0A0FF. An opaque fill whose
// channels all have that bit already, such as white, comes out as a flat block with no visible
// edge.
HipImage FramedImage(uint32_t width, uint32_t height, uint32_t colour) {
  HipImage image = FrontEndBlank(width, height, colour);
  Border(image, 0, 0, width, height, FrameWidth(width, height), colour | 0xFF808080);
  return image;
}

// Two archives nested in an outer one. Both inner entries are written even when a list is empty,
// so a reader finds "dds.pac" in a language archive that has no such images. Entries keep the
// order of the lists, and names are not checked for duplicates.
Bytes WriteGroupArchive(const NamedHips& hips, const NamedDds& dds) {
  std::vector<PacEntry> hipEntries, ddsEntries;
  for (const auto& [name, image] : hips) hipEntries.push_back({name, WriteHip(image)});
  for (const auto& [name, image] : dds) ddsEntries.push_back({name, WriteDds(image)});
  return WritePac({{"hip.pac", WritePac(hipEntries)}, {"dds.pac", WritePac(ddsEntries)}});
}

// Builds the whole common list in steps: a literal table, the numbered pads, the menu images, the
// fighter icons, and then the lists of other modules. Everything is appended, so the order here is
// the order in the archive. A name that is added twice is stored twice, so check the other lists
// before adding one.
NamedHips SampleJohchuImages() {
  NamedHips images = {
      {"training_carsol3.hip", FramedImage(32, 32, 0xFFC040C0)},
      {"icon.hip", PadIconSheet()},
      {"iconsub.hip", SmallKeySheet()},
      {"iconbig.hip", WideKeySheet()},
      // The window's back covers what lies under it, and its edge is the window's frame:
      // the frame image is drawn inside it, over rows and title, so it stays clear.
      {"ks15haikei.hip", WindowBack()},
      {"ks15scrl.hip", Stripes(64, 0x20FFFFFF, 8)},
      {"ks15scrl2.hip", Stripes(64, 0x18A0C0FF, 16)},
      {"ks15moya.hip", FrontEndBlank(64, 64, 0x10A0C0FF)},
      {"ks15miniwaku.hip", FrontEndBlank(64, 64, kClearPixel)},
      {"ks15miniwaku_tips.hip", FrontEndGradient(64, 24, 0xC0000000, 0x40000000)},
      {"ks15dcode_back.hip", Stripes(64, 0x40FFFFFF, 4)},
      {"ks15dcode_top.hip", FrameImage(64, 2, 0xFFC0C0C0, 0x40202020)},
      {"ks15dcode_kanban.hip", FramedImage(128, 24, 0xFF604020)},
      {"ks15dcode_line.hip", FrameImage(32, 1, 0xFF8090A0, kClearPixel)},
      {"ks15dcode_gagefill.hip", Stripes(16, 0xFF40C040, 2)},
      {"ks15dcode_gageface.hip", FrameImage(32, 2, 0xFFFFFFFF, kClearPixel)},
      // A side band's frames keep their corners whole, half of each beyond the band's
      // rectangle: 16 pixels keep the frame on the band's back, so the control tips' box
      // clears the help line 43 pixels below it.
      {"ks15yokowaku.hip", FrameImage(16, 2, 0xFFE0C080, kClearPixel)},
      {"ks15yokowakugurade.hip", FrontEndGradient(128, 128, 0xC0203040, 0x40101820)},
      {"ks15yokowakumoyou.hip", Stripes(32, 0x30FFFFFF, 6)},
      {"ks15yokowakuhikari.hip", FrameImage(16, 3, 0x40FFFFC0, kClearPixel)},
      {"ks15yokowakunakakage.hip", FrameImage(16, 4, 0x80000000, kClearPixel)},
      {"ks15monsho.hip", Crest()},
      {"bow_1.hip", FrameImage(32, 3, 0xFFFFFFFF, 0x80303030)},
      {"training_p5.hip", FramedImage(16, 16, 0xFFFFC000)},
      {"ks15font0.hip", MenuFontAtlas(false)},
      {"ks15font0hikari.hip", MenuFontAtlas(true)},
      {"option_waku.hip", FrameImage(64, 3, 0xFFE0E8FF, 0xC0101828)},
      {"select_carsol.hip", FramedImage(64, 32, 0x8040A0FF)},
      {"carsol.hip", FramedImage(16, 16, 0xFFFFFFFF)},
      {"carsol_.hip", FramedImage(16, 16, 0xFFC0C0C0)},
      {"gage.hip", FrameImage(16, 2, 0xFFFFFFFF, kClearPixel)},
      {"win.hip", FramedImage(32, 16, 0xFF2060E0)},
      {"lose.hip", FramedImage(32, 16, 0xFFE02020)},
      {"draw.hip", FramedImage(32, 16, 0xFF808080)},
      {"vs.hip", FramedImage(32, 24, 0xFFE0A000)},
      {"tail_00.hip", FrontEndBlank(16, 16, 0xFF182838)},
      {"rp_waku.hip", FrameImage(32, 3, 0xFFE0E8FF, 0xC0101828)},
      {"rp_gage.hip", FramedImage(96, 24, 0xFF40A0E0)},
      {"rp_window.hip", FramedImage(96, 24, 0xFF60C060)},
      {"rp_pause.hip", FramedImage(96, 24, 0xFFE0C040)},
      {"icon2_dm_color.hip", FramedImage(32, 32, 0xFF606060)},
      // The mono set names the fighter with code IV by "lq".
      {"icon2_lq_mono.hip", FighterIcon("iv", 32, 32, true)},
  };
  // The small pad under a controller number, and the numbers 1 to 4 drawn over it.
  images.push_back({"ps3_mini_0.hip", FrameImage(32, 3, 0xFFE0E0E0, 0xC0203048)});
  for (int n = 1; n <= 4; ++n) {
    // Each number has a clear ground, so the pad image beneath stays visible around the digit. The
    // digit's character is u'0' + n, which holds for single digits; a count above 9 would need
    // another way to form the text.
    HipImage number = FrontEndBlank(32, 32, kClearPixel);
    DrawDotText(number, std::u16string(1, char16_t(u'0' + n)), 9, 6, 3);
    images.push_back({"ps3_mini_" + std::to_string(n) + ".hip", number});
  }
  // The menus' windows, rows, cursors, arrows and gauges, and the lines' boxes.
  const NamedHips menus = {
      // Drawn round an upper window, it veils what lies beside it.
      {"shadow.hip", Veil()},
      {"ks15shimashima.hip", Stripes(32, 0x30FFFFFF, 4)},
      {"ks15optioncursorwaku.hip", RowCursorFrame()},
      {"ks15hoshi.hip", FramedImage(24, 24, 0xFFFFD040)},
      {"ks15scrollbarfill.hip", FramedImage(12, 32, 0x80303040)},
      {"ks15scrollbar.hip", FramedImage(12, 32, 0xFFC0C0E0)},
      {"ks15option_fill.hip", Stripes(16, 0xFF40A0FF, 1)},
      {"ks15option_waku.hip", RatingBox()},
      {"ks15yajirushi.hip", FramedImage(16, 24, 0xFFFFFFFF)},
      {"ks15yajirushihikari.hip", FramedImage(16, 24, 0x40FFFF80)},
      {"ks15yajirushi_g.hip", FramedImage(16, 24, 0xFF606060)},
      {"hako2.hip", FrontEndGradient(64, 32, 0xC0203050, 0xC0101828)},
      {"black.hip", FrontEndBlank(16, 16, 0xFF000000)},
      {"white_1.hip", FrameImage(32, 2, 0xFFFFFFFF, kClearPixel)},
      {"white_2.hip", FrameImage(32, 4, 0xFFFFFFFF, kClearPixel)},
      {"frame_4.hip", FrameImage(32, 2, 0xFFFFC040, kClearPixel)},
      {"on_1.hip", FramedImage(32, 16, 0xFF40C040)},
      {"on_2.hip", FramedImage(32, 16, 0xFF206020)},
      {"off_1.hip", FramedImage(32, 16, 0xFFC04040)},
      {"off_2.hip", FramedImage(32, 16, 0xFF602020)},
      {"ks15dcode_rank.hip", FramedImage(160, 16, 0xFF305080)},
      {"ks15dcode_pm.hip", FramedImage(160, 16, 0xFF508030)},
      {"ks15topics00.hip", TopicsTag()},
      {"miniwaku.hip", FrameImage(64, 3, 0xFFE0E8FF, kClearPixel)},
  };
  images.insert(images.end(), menus.begin(), menus.end());
  // Both icon sets come from one drawing: 32 x 32 (quick choice, player cards, team windows)
  // and 64 x 32 (story slots, fighter switches, team battle info).
  for (int f = 0; f < kRosterFighters; ++f) {
    // Lower case is needed both for the file names and for the comparison with "iv" further down,
    // which would not match an upper-case code.
    const std::string code = FrontEndLower(kRosterCodes[f]);
    images.push_back({"icon2_" + code + "_color.hip", FighterIcon(code, 32, 32, false)});
    images.push_back({"icon2_" + code + "_mono.hip", FighterIcon(code, 32, 32, true)});
    // The 64-wide set names the fighter with code IV by "iw".
    const std::string icon3 = code == "iv" ? "iw" : code;
    // The colour picture is stored under the fighter's own code, and again under the other name
    // where the two differ. The mono picture goes under the other name alone, so "iv" yields
    // icon3_iv_color, icon3_iw_color and icon3_iw_mono. The drawing itself is always asked for by
    // the real code.
    images.push_back({"icon3_" + code + "_color.hip", FighterIcon(code, 64, 32, false)});
    if (icon3 != code) images.push_back({"icon3_" + icon3 + "_color.hip", FighterIcon(code, 64, 32, false)});
    images.push_back({"icon3_" + icon3 + "_mono.hip", FighterIcon(code, 64, 32, true)});
  }
  // Not taken from the roster loop. With these two greys the border formula of FramedImage returns
  // the fill itself, so both are flat blocks.
  images.push_back({"icon3_other_color.hip", FramedImage(64, 32, 0xFFA0A0A0)});
  images.push_back({"icon3_other_mono.hip", FramedImage(64, 32, 0xFF808080)});
  // The remaining lists come from their own modules and are copied in behind the rest; a new
  // module's images join the archive by the same two steps.
  const NamedHips previews = HudPreviewImages();
  images.insert(images.end(), previews.begin(), previews.end());
  const NamedHips training = TrainingImages();
  images.insert(images.end(), training.begin(), training.end());
  const NamedHips lessons = LessonFrameImages();
  images.insert(images.end(), lessons.begin(), lessons.end());
  return images;
}

// Half of 1040 is 520, which leaves 36 pixels beyond the contents on the left (484) and 27 on the
// right (493). The back and the white frame share one size so that they coincide; change both
// together. The frame's fill has alpha 0, so the row under it stays readable.
NamedDds SampleJohchuDds() {
  // A replay row's back and white frame are drawn centred on the row: as wide as its icons,
  // names and date (from 484 left of the centre to 493 right of it), so the frame goes
  // round the row, not across the second name.
  return {{"kurizi.dds", DdsRow(1040, 44, 0xC0182030, 0xFF405060)},
          {"sirowaku.dds", DdsRow(1040, 44, 0x00000000, 0xFFE0E0E0)},
          {"redcursorline.dds", DdsRow(128, 32, 0x40E02020, 0xFFE04040)}};
}

// The file name is the same for each language, so the colour tells which archive was loaded. Just
// "jpn" differs, with a red fill; any other code gets the blue one. The border comes out as the
// same grey 0xFF808080 for both, so the inside is the part to look at.
NamedHips SampleJohchuLanguageImages(const std::string& code) {
  // Each language archive holds an image of its own colour.
  const uint32_t mark = code == "jpn" ? 0xC0800000 : 0xC0000080;
  return {{"language_mark.hip", FramedImage(16, 16, mark)}};
}

// Pairs of text id and UTF-16 text. Codes such as ^mOK; and ^n; are stored as written, not
// expanded here. The table is the base of every language: an id added to it reaches the Japanese
// pack through the copy in SampleJapaneseTexts and the other packs because they hold the English
// texts.
LocalizeEntries SampleEnglishTexts() {
  LocalizeEntries texts = {
      {"KESTRION", u"KESTRION"},
      {"MAIN MENU", u"MAIN MENU"},
      {"CHARACTER SELECT", u"CHARACTER SELECT"},
      {"WINNER", u"WINNER"},
      {"STAGE INFORMATION", u"STAGE INFORMATION"},
      {"VS", u"VS"},
      {"ENDING", u"ENDING"},
      {"EXTRA", u"EXTRA"},
      {"STORY", u"STORY"},
      {"TUTORIAL", u"TUTORIAL"},
      {"LEGION", u"LEGION"},
      {"ABYSS", u"ABYSS"},
      // The hints stand 49 pixels apart under their buttons: signs, not words.
      {"RP_Komaokuri", u"+1"},
      {"RP_TempStop", u"||"},
      {"RP_Play", u">"},
      {"RP_FastPlay", u">>"},
      {"RP_SeekEnd", u">|"},
      {"RSLTPOP_SERVERACCESS", u"Communicating with the server..."},
      {"RSLTPOP_ASK_REPLAY_SAVE", u"Save the replay of this match?"},
      {"RSLTID_BasePoint", u"Base points"},
      {"RSLTID_Rate", u"Bonus"},
      {"RSLTID_RoundWin", u"Round win"},
      {"RSLTID_Perfect", u"Perfect"},
      {"RSLTID_AHFinish", u"Special finish"},
      {"RSLTID_FirstAttack", u"First attack"},
      {"RSLTID_DoubleDown", u"Double down"},
      {"RSLTID_ComboOver", u"Combo over"},
      {"RSLTID_GetMoney", u"Money"},
      {"RSLTID_GetPoint", u"Points"},
      {"RSLTID_TotalPoint", u"Total points"},
      {"RSLTID_NextPoint", u"To next level"},
      {"MatchResult_LV", u"Level"},
      {"RSLTCTRLTIPS_C", u"^mOK; Continue  (the replay button uploads the replay)"},
      {"RSLTCTRLTIPS_C2", u"^mOK; Continue"},
      {"RSLTTEXTTIPS_00", u"The results of this match"},
      {"REPLAY THEATER", u"REPLAY THEATER"},
      {"MSGW_OK", u"OK"},
      {"MSGW_NG", u"Cancel"},
      {"MSGW_SelectStorage", u"Select storage"},
      {"MSGW_AskGotoInvite", u"Join the game you were invited to?"},
      {"MSGW_InviteError", u"The invitation could not be followed."},
      {"MSGW_InviteErrorSessionDoing", u"Finish the current session first."},
      {"SVSQ_Null", u""},
      {"SVSQ_Checking", u"Checking the save data..."},
      {"SVSQ_Loading", u"Loading..."},
      {"SVSQ_LoadDone", u"Loaded."},
      {"SVSQ_Saving", u"Saving... Do not turn the power off."},
      {"SVSQ_SaveDone", u"Saved."},
      {"SVSQ_AskCancel", u"Play without saving?"},
      {"SVSQ_AskNewDataCreate", u"No save data was found.^n;Create new save data?"},
      {"SVSQ_AskRetry", u"The save data could not be written.^n;Try again?"},
      {"SVSQ_AskRetryOnLoadError", u"The save data could not be read.^n;Try again?"},
      {"SVSQ_AskWrite", u"Save now?"},
      {"SVSQ_AskWriteOnStorageChanged", u"The storage changed. Save here?"},
      {"SVSQ_DeviceSelecter", u"Select a storage device."},
      {"SVSQ_ReplayAskDelete", u"Delete this replay?"},
      {"SVSQ_ReplayAskSaveStop2", u"Stop saving the replay?"},
      {"SVSQ_ReplayAskWrite", u"Save the replay?"},
      {"SVSQ_ReplayChecking", u"Checking the replays..."},
      {"SVSQ_ReplayDeleteDone", u"The replay was deleted."},
      {"SVSQ_ReplayDeleteError", u"The replay could not be deleted."},
      {"SVSQ_ReplayDeleting", u"Deleting the replay..."},
      {"SVSQ_ReplayDeviceSelecter2", u"Select a storage device for replays."},
      {"SVSQ_ReplayHDDControl", u"Replay files"},
      {"SVSQ_ReplayLoadError", u"The replay could not be read."},
      {"SVSQ_ReplayLoading", u"Loading the replay..."},
      {"SVSQ_ReplaySaveDone", u"The replay was saved."},
      {"SVSQ_ReplaySaveError", u"The replay could not be saved."},
      {"SVSQ_ReplaySaving", u"Saving the replay..."},
      {"CTRL_TUT_Main", u"^mStart; Menu  ^mSelect; Demonstration"},
      {"CTRL_TUT_Sample", u"^mStart; Stop the demonstration"},
      {"CTRL_TUT_Teach", u"^mOK; Next"},
      {"CTRL_CLG_Main", u"^mStart; Menu  ^mSelect; Demonstration"},
      {"CTRL_CLG_Sample", u"^mStart; Stop the demonstration"},
      {"CTRL_UD_OK_Back", u"^mUpDown; Select  ^mOK; Decide  ^mNG; Back"},
      {"CTRL_UD_LR_Back", u"^mUpDown; Select  ^mLeftRight; Change  ^mNG; Back"},
      {"CTRL_UD_LR_OK_Back", u"^mUpDown; Select  ^mLeftRight; Change  ^mOK; Decide  ^mNG; Back"},
      {"CTRL_UD_OK", u"^mUpDown; Select  ^mOK; Decide"},
      {"CTRL_UD_LR", u"^mUpDown; Select  ^mLeftRight; Change"},
      {"CTRL_UD_Back", u"^mUpDown; Select  ^mNG; Back"},
      {"CTRL_TitleMenuTIPS", u"^mStart; Start  ^mSelect; Quit"},
      {"RANKING_CTRLTIPS_C", u"^mOK; Pause  ^mNG; Back"},
      {"MSG_AskQuit", u"Quit"},
      {"TITL_AskQuitApplication", u"Quit the game?"},
      {"MenuHideCancelSTEAM", u"^mOK; Show the menus again"},
      {"MenuHideCancel", u"^mNG; Show the menus again"},
      {"MSGW_Wait", u"Please wait..."},
      {"NTER_FileOpenErr", u"A file could not be opened."},
      {"NTER_FileBreakErr", u"A file is damaged."},
      {"NTER_FileReadErr", u"A file could not be read."},
      {"NTER_SignChange", u"The signed-in user has changed. Online play ends."},
      {"NTER_Unconnected", u"You are no longer signed in. Online play ends."},
      {"NTER_InitError", u"Online play could not be started."},
      {"NTER_RatingAge", u"Online play is not available for this account."},
      {"NTER_RankMatch_NotMatching", u"No opponent was found."},
      {"NTER_RankMatch_CreateError", u"The room could not be created."},
      {"NTER_RankMatch_SearchError", u"The search failed."},
      {"NTER_RankMatch_ConnectError", u"The room could not be joined."},
      {"NTER_RankMatch_DeleteError", u"The room could not be closed."},
      {"NTER_RankMatch_MemberFull", u"The room is full."},
      {"NTER_RankMatch_Started", u"The match in that room has already started."},
      {"NTER_RankMatch_LostBattler", u"The connection to your opponent was lost."},
      {"NTER_RankMatch_LeaveBattler", u"Your opponent has left."},
      {"NTER_PlayerMatch_SessionNameError", u"That room name cannot be used."},
      {"NTER_PlayerMatch_CreateError", u"The room could not be created."},
      {"NTER_PlayerMatch_SearchError", u"The search failed."},
      {"NTER_PlayerMatch_ConnectError", u"The room could not be joined."},
      {"NTER_PlayerMatch_MemberFull", u"The room is full."},
      {"NTER_PlayerMatch_Started", u"The match in that room has already started."},
      {"NTER_PlayerMatch_BreakUp", u"The room was closed."},
      {"NTER_PlayerMatch_HostLost", u"The connection to the room's host was lost."},
      {"NTER_PlayerMatch_Kicked", u"You were removed from the room."},
      {"NTER_PlayerMatch_LeaveBattler", u"Your opponent has left."},
      {"NTER_PlayerMatch_SpectateOver", u"The match you were watching has ended."},
      {"NTER_PlayerMatch_Reconnect_Cancel", u"Joining the room was cancelled."},
      {"NTER_PlayerMatch_FinishedBattle", u"The match has ended."},
      {"NTER_PlayerMatch_AppVerDisagrError", u"The room's game version differs from yours."},
      {"NTER_PlayerMatch_CatalogVerUnError", u"The room's character catalogue differs from yours."},
      {"NTER_PlayerMatch_TeamBtlContinueError", u"The team battle cannot go on."},
      {"NTER_Signout", u"You have signed out. Online play ends."},
      {"NTTSK_Initializing", u"Starting online play..."},
      {"NTTSK_UpdateDCodeDown", u"Reading your online profile..."},
      {"NTTSK_UpdateDCodeUp", u"Saving your online profile..."},
      {"NTTSK_UpdateDCodeAskCreate", u"No online profile was found. Create one?"},
      {"NTTSK_UpdateDCodeAskRetry", u"Your online profile could not be read. Try again?"},
      {"NTTSK_UpdateDCodeAskRecreate", u"Create a new online profile? The old one is replaced."},
      {"NTTSK_UpdateDCodeAskRestore", u"An online profile was found. Use it on this save?"},
      {"NTTSK_UpdateDCodeAskReturn", u"Leave online play?"},
      {"NTTSK_SelectMsgCreateNew", u"Create new"},
      {"NTWK_PlayerCome", u" joined the room."},
      {"NTWK_SpectatorCome", u" is watching."},
      {"NTWK_PlayerLeaved", u" left the room."},
      {"NTWK_PleaseGoBackRoom", u"Please go back to the room."},
      {"NTWK_InfomationError", u"The player's data could not be read."},
      {"NTTSK_Synchronizing", u"Synchronizing with the other player..."},
      {"NTTSK_Creating", u"Creating the room..."},
      {"NTTSK_Searching", u"Searching for rooms..."},
      {"NTTSK_Connecting", u"Joining the room..."},
      {"NTTSK_ReconnectingWait", u"The room is busy. Joining again shortly...^n;^mNG; Cancel"},
      {"NTTSK_BattleSettingWait", u"Waiting for the match's settings..."},
      {"NTTSK_Finishing", u"Leaving..."},
      {"NTTSK_NetChecking", u"Checking the connection..."},
      {"RPT2_CreateNewFile", u"Create a new file"},
      {"RPT2_ReplayDataEmpty", u"No replay is stored."},
      {"RPT2_ReplayVersionError", u"Another version recorded this replay.^n;It cannot be played."},
      {"RPT2_ReplayCatalogVersionTooLarge", u"This replay needs a newer update of the game."},
      {"MSG_CheckUseEasyMode", u"Use the easy input mode?^n;One button picks the next move for you."},
      {"MSG_Tips152Open", u"Tip 152 has opened."},
      {"MSG_Tips153Open", u"Tip 153 has opened."},
      {"MSG_Tips154Open", u"Tip 154 has opened."},
      {"MSG_Tips155Open", u"Tip 155 has opened."},
      {"MSG_Challenge20per", u"20% of the challenges are cleared!"},
      {"MSG_Challenge50per", u"50% of the challenges are cleared!"},
      {"MSG_Challenge100per", u"Every challenge is cleared!"},
      {"GShop_GetMoneyAndExp", u"Your plays have earned money and experience."},
      {"GShop_LiquidateControl", u"Confirm: collect"},
      {"GShop_GetActPD", u"P$"},
      {"GShop_GetActRP", u"XP"},
      {"GShop_GetActSum", u"Total"},
      {"GShop_GetAct00", u"Play record 00"},
      {"GShop_GetAct01", u"Play record 01"},
      {"GShop_GetAct02", u"Play record 02"},
      {"GShop_GetAct03", u"Play record 03"},
      {"GShop_GetAct04", u"Play record 04"},
      {"GShop_GetAct05", u"Play record 05"},
      {"GShop_GetAct06", u"Play record 06"},
      {"GShop_GetAct07", u"Play record 07"},
      {"GShop_GetAct08", u"Play record 08"},
      {"GShop_GetAct09", u"Play record 09"},
      {"GShop_GetAct10", u"A true ending"},
      {"GShop_GetAct11", u"Play record 11"},
      {"GShop_GetAct12", u"Astral finish"},
      {"GShop_GetAct13", u"Play record 13"},
      {"GShop_GetAct14", u"First hit of a round"},
      {"GShop_GetAct15", u"A 20-hit combo"},
      {"GShop_GetAct16", u"Double knock-out"},
      {"STRPOP_SAVECHECK", u"Save your progress?"},
      {"STRPOP_SAVEWRITECHECK", u"Overwrite this save?"},
      {"STRPOP_STORYSLOT_BROKEN", u"This story save cannot be loaded.^n;It does not fit this story."},
      {"SVID_NoSaveData", u"No save data"},
      {"STRSAVESLOT", u"Choose where to save."},
      {"STRSAVESLOT_C", u"Up/Down: choose   Confirm: save   Cancel: back"},
      {"S00_TITLE", u"The closed road"},
  };
  // From here on the tables of the other modules are appended, one after another. Nothing merges
  // or compares ids, so an id present in two tables appears twice in the list; keep ids unique
  // across the modules.
  const LocalizeEntries menu = MainMenuTexts();
  texts.insert(texts.end(), menu.begin(), menu.end());
  const LocalizeEntries options = OptionMenuTexts();
  texts.insert(texts.end(), options.begin(), options.end());
  const LocalizeEntries refusals = KeyConfigRefusalTexts();
  texts.insert(texts.end(), refusals.begin(), refusals.end());
  const LocalizeEntries training = TrainingTexts();
  texts.insert(texts.end(), training.begin(), training.end());
  const LocalizeEntries legion = LegionTexts();
  texts.insert(texts.end(), legion.begin(), legion.end());
  const LocalizeEntries gallery = GalleryTexts();
  texts.insert(texts.end(), gallery.begin(), gallery.end());
  const LocalizeEntries lessons = LessonTexts();
  texts.insert(texts.end(), lessons.begin(), lessons.end());
  const LocalizeEntries challenge = ChallengeTexts();
  texts.insert(texts.end(), challenge.begin(), challenge.end());
  const LocalizeEntries abyss = AbyssTexts();
  texts.insert(texts.end(), abyss.begin(), abyss.end());
  const LocalizeEntries story = StorySelectTexts();
  texts.insert(texts.end(), story.begin(), story.end());
  const LocalizeEntries network = NetworkTexts();
  texts.insert(texts.end(), network.begin(), network.end());
  const LocalizeEntries select = CharSelectNetworkTexts();
  texts.insert(texts.end(), select.begin(), select.end());
  const LocalizeEntries ranking = RankingScreenTexts();
  texts.insert(texts.end(), ranking.begin(), ranking.end());
  const LocalizeEntries result = MatchResultTexts();
  texts.insert(texts.end(), result.begin(), result.end());
  const LocalizeEntries screens = ScreenTexts();
  texts.insert(texts.end(), screens.begin(), screens.end());
  return texts;
}

// Starts from the full English list and replaces three texts, so both languages hold the same ids
// in the same order and an untranslated id still has a text.
LocalizeEntries SampleJapaneseTexts() {
  LocalizeEntries texts = SampleEnglishTexts();
  // The bindings are references, so assigning to text changes the list itself. A copy here would
  // leave the English texts in place.
  for (auto& [id, text] : texts) {
    if (id == "MAIN MENU") text = u"メインメニュー";
    if (id == "MSGW_OK") text = u"はい";
    if (id == "MSGW_NG") text = u"いいえ";
  }
  return texts;
}

// Writes 17 files: eight text packs, the common group archive, and eight language archives.
// Returns false if any write failed, but does not stop there: &= evaluates its right side
// regardless, so the other files are still attempted.
bool WriteSampleFrontEnd(const std::string& dataRoot) {
  static const char* const kCodes[8] = {"jpn", "eng", "chi", "kor", "fre", "ita", "ger", "spa"};
  // Packed once and reused for the seven languages other than Japanese, whose files are therefore
  // identical.
  const Bytes english = WriteLocalizePack(SampleEnglishTexts());
  bool ok = WriteFile(dataRoot + "/localize/jpn.pac", WriteLocalizePack(SampleJapaneseTexts()));
  ok &= WriteFile(dataRoot + "/gr/gr_johchu_cmn.pac", WriteGroupArchive(SampleJohchuImages(), SampleJohchuDds()));
  for (const char* code : kCodes) {
    // Wrapped in std::string so that the characters are compared; == on two char pointers would
    // compare addresses. "jpn" is skipped because its pack, with its own texts, is already written
    // above and would be overwritten.
    if (std::string(code) != "jpn") ok &= WriteFile(dataRoot + "/localize/" + code + ".pac", english);
    // No DDS images for a language, so the second list is empty; the archive still has its
    // "dds.pac" entry.
    ok &= WriteFile(dataRoot + "/gr/gr_johchu_" + code + ".pac", WriteGroupArchive(SampleJohchuLanguageImages(code), {}));
  }
  return ok;
}

// Writes four seed files for two fuzz targets, two for the text reader and two for the group
// archives. Each seed puts the size of its first part in front, so that the rest of the file can
// be told apart as the second part. All writes are attempted, and one failure makes the result
// false.
bool WriteFrontEndFuzzSeeds(const std::string& root) {
  // Two bytes giving the main text's size, the main text, then the append list.
  auto seed = [](const Bytes& main, const Bytes& list) {
    ByteWriter out;
    // The size field has 16 bits, so the main text must stay below 65,536 bytes. A longer one
    // would have its size cut, and the split between the two parts would land in the wrong place.
    out.U16(uint16_t(main.size()));
    out.Raw(main);
    out.Raw(list);
    return out.Take();
  };
  const Bytes sample = WriteLocalizeText(SampleEnglishTexts());
  // Takes the first 1200 bytes, which fits the 16-bit size and keeps the seed small. The cut goes
  // by bytes and pays no heed to entries, so the last one may end halfway. The std::min keeps the
  // end iterator inside a sample shorter than that.
  const Bytes head(sample.begin(), sample.begin() + std::min<size_t>(sample.size(), 1200));
  bool ok = WriteFile(root + "/localize_text_fuzz/sample_append.bin",
                      seed(head, WriteLocalizeText({{"MSGW_OK", u"Yes"}, {"NEW_ID", u"^mOK; new ^s0; ^d;"}})));
  // Covers the line forms: the main text uses LF, a line starting with #, a blank line and a last
  // id with no text after it, while the append list uses CR LF and repeats the id A with another
  // text.
  ok &= WriteFile(root + "/localize_text_fuzz/lf_comments.bin",
                  seed(WriteUtf16(u"#c\nA\none\n\nB\ntwo ^mCMD236; ^n;x\nC"), WriteUtf16(u"A\r\nuno\r\n")));
  // The common archive's size, the common archive, the language archive.
  const Bytes common = WriteGroupArchive({{"a.hip", FramedImage(4, 4, 0xFF00FF00)}, {"both.hip", FramedImage(4, 4, 0xFF0000FF)}},
                                         {{"row.dds", DdsImage{4, 4, 0, {Bytes(64, 0x40)}}}});
  // "both.hip" is in both archives with different pictures, 4 x 4 blue in the common one and 2 x 2
  // red here, so the two entries can be told apart after loading. "a.hip" and "row.dds" are in the
  // common archive alone.
  const Bytes language = WriteGroupArchive({{"both.hip", FramedImage(2, 2, 0xFFFF0000)}}, {});
  // Like the seed function above but with a 32-bit size, and for the first part alone; a second
  // part is appended by the caller.
  auto sized = [](const Bytes& first) {
    ByteWriter out;
    out.U32(uint32_t(first.size()));
    out.Raw(first);
    return out.Take();
  };
  Bytes group = sized(common);
  // The language archive follows without a size of its own: it is whatever remains after the
  // common one.
  group.insert(group.end(), language.begin(), language.end());
  ok &= WriteFile(root + "/resident_group_fuzz/group.bin", group);
  // The size in front is that of the compressed bytes, since they are what follows it. No language
  // archive is appended, so this seed also covers an empty second part.
  Bytes packed = sized(WriteCompressedPac(common));
  ok &= WriteFile(root + "/resident_group_fuzz/packed.bin", packed);
  return ok;
}

}  // namespace kit
