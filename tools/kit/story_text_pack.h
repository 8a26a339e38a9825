// The story text pack: a glyph sheet, a tagged tool font of every character its texts use
// (the space inks nothing) and the ATF table of message keys with their "CHID_" (speaker
// code) and "NAME_" (name shown) companions.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "tools/kit/atf.h"
#include "tools/kit/hip.h"
#include "tools/kit/tool_font.h"

namespace kit {

ToolFontKit StoryTextFont(const std::vector<AtfEntry>& entries, uint32_t cellWidth, uint32_t cellHeight);
// The font's glyph sheet with each glyph drawn as a readable dot letter (dot_sheet.h).
HipImage DotLetterSheet(const ToolFontKit& tool, uint32_t cellWidth, uint32_t cellHeight);
// Entries: the sheet (HIP, dot letters), the font, the table.
Bytes StoryTextPack(const std::vector<AtfEntry>& entries, uint32_t cellWidth = 16, uint32_t cellHeight = 24);
// Seeds of the story text fuzz target (marked-up messages) and of the lip pack target.
bool WriteStoryTextFuzzSeeds(const std::string& root);

}  // namespace kit
