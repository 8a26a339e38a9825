/*
 * Builds the pack a story scene reads its words from, and seed inputs for two fuzz targets.
 * StoryTextPack runs the chain: StoryTextFont gathers the characters of the table's texts and has
 * a font laid out for them, DotLetterSheet draws letters at the places that font gives, and the
 * table is written beside the two. The font is passed from step to step, so its pixel positions
 * and the drawn sheet agree as long as both are given the same cell size.
 */
#include "tools/kit/story_text_pack.h"

#include <algorithm>

#include "tools/kit/dot_sheet.h"
#include "tools/kit/hip.h"
#include "tools/kit/lip_file.h"
#include "tools/kit/pac.h"

namespace kit {

ToolFontKit StoryTextFont(const std::vector<AtfEntry>& entries, uint32_t cellWidth, uint32_t cellHeight) {
  std::u16string characters;
  // Characters are kept in order of first appearance, a repeat being dropped by the search.
  // Speaker codes and shown names are entries too, so their letters also get glyphs.
  for (const AtfEntry& e : entries)
    for (char16_t c : e.text)
      if (c != u' ' && c != u'\n' && characters.find(c) == std::u16string::npos) characters += c;
  ToolFontKit tool = MakeToolFont(kToolFontTag, characters, cellWidth, cellHeight);
  // The space: a glyph of its own without ink, as wide as a letter (proportional text
  // advances by the width, fixed-pitch text by the advance).
  if (tool.font.codeMap.size() <= u' ') tool.font.codeMap.resize(size_t(u' ') + 1, 0);
  // The size is read before the push below, so it is the index the space is about to take.
  tool.font.codeMap[u' '] = static_cast<uint16_t>(tool.font.glyphs.size());
  ToolGlyph space;
  space.advance = static_cast<int16_t>(cellWidth);
  // A letter cell of 16 gives a width of 14. Cells of 2 or less keep their full width, so it does
  // not drop to zero or wrap.
  space.width = static_cast<int16_t>(cellWidth > 2 ? cellWidth - 2 : cellWidth);
  tool.font.glyphs.push_back(space);
  return tool;
}

HipImage DotLetterSheet(const ToolFontKit& tool, uint32_t cellWidth, uint32_t cellHeight) {
  HipImage sheet;
  sheet.width = tool.sheet.width;
  sheet.height = tool.sheet.height;
  sheet.pixels.assign(size_t(sheet.width) * sheet.height, 0);
  // Six dots across (a letter and its gap) and seven down, centred in the cell.
  const uint32_t dot = std::max(1u, std::min(cellWidth / 6, cellHeight / 9));
  for (size_t code = 0; code < tool.font.codeMap.size(); ++code) {
    const uint16_t glyph = tool.font.codeMap[code];
    // Index 0 stands for a code without a glyph, which is also what the resize for the space fills
    // in.
    if (!glyph || code == u' ' || glyph >= tool.font.glyphs.size()) continue;
    const ToolGlyph& g = tool.font.glyphs[glyph];
    // With 16 by 24 cells a dot is min(16 / 6, 24 / 9) = 2 pixels, so a letter takes 12 by 14 and
    // starts 2 right and 5 down from the glyph's corner.
    DrawDotText(sheet, std::u16string(1, char16_t(code)), uint32_t(g.pixels[0]) + (cellWidth - 6 * dot) / 2,
                uint32_t(g.pixels[2]) + (cellHeight - 7 * dot) / 2, dot);
  }
  return sheet;
}

Bytes StoryTextPack(const std::vector<AtfEntry>& entries, uint32_t cellWidth, uint32_t cellHeight) {
  const ToolFontKit tool = StoryTextFont(entries, cellWidth, cellHeight);
  return WritePac({{"storytext.hip", WriteHip(DotLetterSheet(tool, cellWidth, cellHeight))},
                   {"storytext.fnt", WriteToolFont(tool.font)},
                   {"storytext.atf", WriteAtf(entries)}});
}

bool WriteStoryTextFuzzSeeds(const std::string& root) {
  // Four bytes pick language, scenario, width and character limit; UTF-16 follows.
  auto text = [](const std::vector<uint8_t>& head, const std::u16string& t) {
    Bytes b(head.begin(), head.end());
    // The low byte goes first, so U+3001 becomes 01 30.
    for (char16_t c : t) b.push_back(uint8_t(c & 0xFF)), b.push_back(uint8_t(c >> 8));
    return b;
  };
  // A failed write makes the result false, but the later seeds are still attempted.
  bool ok = WriteFile(root + "/story_text_fuzz/english.bin",
                      text({1, 3, 20, 255}, u"a<color 255 0 0>bc</color> <size 500>X<ruby>yz</ruby>Y<LT><DQ"));
  ok &= WriteFile(root + "/story_text_fuzz/japanese.bin",
                  text({0, 14, 8, 40}, u"abc\u3001\u3002<color c0>XYZ</color>\n<click><italic>a</italic>"));
  ok &= WriteFile(root + "/lip_pack_fuzz/lips.pac",
                  WritePac({{"ev01.lip", WriteLip({0, 1, 0, 1})}, {"EV01_c1.lip", WriteLip({1})}}));
  return ok;
}

}  // namespace kit
