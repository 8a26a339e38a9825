#include "tools/kit/story_text_pack.h"

#include "tools/kit/hip.h"
#include "tools/kit/pac.h"

namespace kit {

ToolFontKit StoryTextFont(const std::vector<AtfEntry>& entries, uint32_t cellWidth, uint32_t cellHeight) {
  std::u16string characters;
  for (const AtfEntry& e : entries)
    for (char16_t c : e.text)
      if (c != u' ' && c != u'\n' && characters.find(c) == std::u16string::npos) characters += c;
  ToolFontKit tool = MakeToolFont(kToolFontTag, characters, cellWidth, cellHeight);
  // The space: a glyph of its own that only advances.
  if (tool.font.codeMap.size() <= u' ') tool.font.codeMap.resize(size_t(u' ') + 1, 0);
  tool.font.codeMap[u' '] = static_cast<uint16_t>(tool.font.glyphs.size());
  ToolGlyph space;
  space.advance = static_cast<int16_t>(cellWidth);
  tool.font.glyphs.push_back(space);
  return tool;
}

Bytes StoryTextPack(const std::vector<AtfEntry>& entries, uint32_t cellWidth, uint32_t cellHeight) {
  ToolFontKit tool = StoryTextFont(entries, cellWidth, cellHeight);
  HipImage sheet;
  sheet.width = tool.sheet.width;
  sheet.height = tool.sheet.height;
  sheet.pixels = tool.sheet.pixels;
  return WritePac({{"storytext.hip", WriteHip(sheet)},
                   {"storytext.fnt", WriteToolFont(tool.font)},
                   {"storytext.atf", WriteAtf(entries)}});
}

}  // namespace kit
