/*
 * Turns lists of IDs and texts into UTF-16 bytes and draws a letter font to go with them, then
 * bundles both into a pack. The lines are joined into one string and pass through WriteUtf16,
 * which sets the byte-order mark once and writes low bytes first. LetterCharacters decides what
 * the font holds, and MakeLetterFont puts character i into cell i + 1 of the sheet, the same
 * number its glyph and code map entry carry.
 */
#include "tools/kit/localize_pack.h"

#include <algorithm>

#include "engine/core/dot_glyphs.h"
#include "tools/kit/pac.h"

namespace kit {

namespace {

constexpr uint32_t kGlyphCellsPerRow = 32;
// Each glyph dot becomes a 3 x 3 block, so five dots span 15 of the 18-pixel letter width.
constexpr uint32_t kDot = 3;
constexpr uint32_t kGlyphTop = 4;
constexpr uint32_t kGlyphInk = 0xFFFFFFFF;
constexpr uint32_t kPaper = 0x00FFFFFF;

struct Kana {
  char16_t code;
  uint8_t rows[kDotGlyphRows];
};

// Five-dot rows, bit 4 leftmost, as the ASCII dot glyphs.
constexpr Kana kKanaGlyphs[] = {
    {u'メ', {0x01, 0x02, 0x0A, 0x04, 0x0A, 0x10, 0x00}},
    {u'イ', {0x01, 0x02, 0x06, 0x0A, 0x02, 0x02, 0x02}},
    {u'ン', {0x10, 0x09, 0x01, 0x02, 0x04, 0x18, 0x00}},
    {u'ニ', {0x00, 0x0E, 0x00, 0x00, 0x00, 0x1F, 0x00}},
    {u'ュ', {0x00, 0x00, 0x0E, 0x02, 0x02, 0x1F, 0x00}},
    {u'ー', {0x00, 0x00, 0x00, 0x1F, 0x00, 0x00, 0x00}},
    {u'は', {0x12, 0x17, 0x12, 0x12, 0x16, 0x15, 0x00}},
    {u'い', {0x00, 0x10, 0x11, 0x11, 0x10, 0x08, 0x00}},
    {u'え', {0x0C, 0x00, 0x1F, 0x02, 0x04, 0x0A, 0x13}},
    {u'。', {0x00, 0x00, 0x00, 0x0C, 0x12, 0x12, 0x0C}},
};

const uint8_t* RowsOf(char16_t c) {
  for (const Kana& k : kKanaGlyphs)
    if (k.code == c) return k.rows;
  return DotGlyphOf(c);
}

void Put(Bytes& out, char16_t unit) {
  out.push_back(uint8_t(unit & 0xFF));
  out.push_back(uint8_t(unit >> 8));
}

}  // namespace

Bytes WriteUtf16(const std::u16string& units) {
  Bytes out;
  // Sized up front: GCC 12 also reports a false out-of-bounds copy when the first pushes grow it.
  out.reserve(2 * (units.size() + 1));
  // The mark goes through Put like the text, so it comes out as FF FE, the sign of low byte first.
  Put(out, 0xFEFF);
  for (char16_t u : units) Put(out, u);
  return out;
}

Bytes WriteLocalizeText(const LocalizeEntries& entries, bool crlf) {
  std::u16string units;
  const std::u16string end = crlf ? u"\r\n" : u"\n";
  for (const auto& [id, text] : entries) {
    // The ID is widened char by char, which holds for ASCII only.
    units += std::u16string(id.begin(), id.end()) + end;
    units += text + end;
  }
  return WriteUtf16(units);
}

std::u16string LetterCharacters() {
  std::u16string out;
  for (char16_t c = 33; c < 127; ++c) out += c;
  for (const Kana& k : kKanaGlyphs) out += k.code;
  return out;
}

LetterFont MakeLetterFont(const std::u16string& characters) {
  LetterFont kit;
  ToolFontData& font = kit.font;
  font.type = kToolFontTag;
  font.height = float(kLetterHeight);
  const char16_t hi = characters.empty() ? u' ' : *std::max_element(characters.begin(), characters.end());
  // One entry per code up to the highest; codes outside the list stay 0 and so lead to the empty
  // glyph. An empty list leaves 33 zero entries.
  font.codeMap.assign(size_t(hi) + 1, 0);
  const uint32_t slots = uint32_t(characters.size()) + 1;
  HipImage& sheet = kit.sheet;
  sheet.width = kGlyphCellsPerRow * kLetterCellWidth;
  // Rounded up to whole rows: the 104 characters of LetterCharacters and the empty cell make 105
  // slots, hence 4 rows and 120 pixels.
  sheet.height = ((slots + kGlyphCellsPerRow - 1) / kGlyphCellsPerRow) * kLetterHeight;
  sheet.pixels.assign(size_t(sheet.width) * sheet.height, kPaper);
  sheet.scheme = HipScheme::RunA;
  font.glyphs.push_back(ToolGlyph{});  // glyph 0: none
  for (size_t i = 0; i < characters.size(); ++i) {
    const uint32_t slot = uint32_t(i) + 1;
    const uint32_t x = (slot % kGlyphCellsPerRow) * kLetterCellWidth, y = (slot / kGlyphCellsPerRow) * kLetterHeight;
    const uint8_t* rows = RowsOf(characters[i]);
    for (uint32_t row = 0; row < kDotGlyphRows; ++row)
      for (uint32_t dot = 0; dot < 5; ++dot)
        if (rows[row] & (0x10 >> dot))
          for (uint32_t dy = 0; dy < kDot; ++dy)
            for (uint32_t dx = 0; dx < kDot; ++dx)
              sheet.pixels[size_t(y + kGlyphTop + kDot * row + dy) * sheet.width + x + 1 + kDot * dot + dx] = kGlyphInk;
    ToolGlyph g;
    g.width = int16_t(kLetterWidth);
    g.advance = int16_t(kLetterWidth);
    g.pixels[0] = int32_t(x);
    g.pixels[1] = int32_t(x + kLetterWidth);
    g.pixels[2] = int32_t(y);
    g.pixels[3] = int32_t(y + kLetterHeight);
    g.leftU = float(x) / float(sheet.width);
    g.rightU = float(x + kLetterWidth) / float(sheet.width);
    g.topV = float(y) / float(sheet.height);
    g.bottomV = float(y + kLetterHeight) / float(sheet.height);
    font.glyphs.push_back(g);
    // A character listed twice keeps both glyphs, but the code map ends with the later one.
    font.codeMap[characters[i]] = uint16_t(slot);
  }
  return kit;
}

Bytes WriteLocalizePack(const LocalizeEntries& entries, bool crlf) {
  const LetterFont font = MakeLetterFont(LetterCharacters());
  // The dummy takes number 0, so font, sheet and text come to stand at 1, 2 and 3.
  return WritePac({{"dummy", Bytes(16, 0)},
                   {"font.bin", WriteToolFont(font.font)},
                   {"font.hip", WriteHip(font.sheet)},
                   {"text.txt", WriteLocalizeText(entries, crlf)}});
}

}  // namespace kit
