/*
 * Maps characters to glyph cells for the ranking fonts and works out each glyph's drawn width and
 * spacing. CharToCell hands the character to one of four maps, and each map sends characters it
 * lacks to a fixed cell of its own. The factory creates the font that its id selects.
 */
#include "game/ui/ranking_fonts.h"

#include <new>

namespace {

constexpr uint32_t kDigitsOther = 12;
constexpr uint32_t kLettersOther = 27;
constexpr uint32_t kFullOther = 119;
// The full map's punctuation from cell 70 on.
constexpr char kFullPunctuation[] = "+-*/%=:;.,<>()[]&@!?\"'#$\\_";

bool Between(uint32_t c, char low, char high) { return c >= uint32_t(low) && c <= uint32_t(high); }

uint32_t DigitsCell(uint32_t c) {
  if (Between(c, '0', '9')) return c - '0';
  if (c == ',') return 10;
  if (c == '.') return 11;
  return kDigitsOther;
}

uint32_t SmallDigitsCell(uint32_t c) {
  if (Between(c, '0', '9')) return c - '0';
  // Letters a to j take cells 16 to 25, so 'c' gives 18.
  if (Between(c, 'a', 'j')) return 16 + c - 'a';
  if (c == '-') return 10;
  if (c == '.') return 11;
  return kDigitsOther;
}

uint32_t LettersCell(uint32_t c) {
  if (Between(c, 'a', 'z')) return c - 'a';
  if (Between(c, 'A', 'Z')) return c - 'A';
  if (c == '\'') return 26;
  return kLettersOther;
}

uint32_t FullCell(uint32_t c) {
  if (Between(c, '0', '9')) return c - '0';
  if (Between(c, 'A', 'Z')) return 10 + c - 'A';
  if (Between(c, 'a', 'z')) return 36 + c - 'a';
  // Control codes fill the gaps around the punctuation: 16 to 23 take cells 62 to 69, and 24 to 29
  // take 96 to 101, straight after the 26 marks at 70 to 95.
  if (c >= 16 && c <= 23) return 62 + c - 16;
  if (c >= 24 && c <= 29) return 96 + c - 24;
  // The mark's place in the string is its cell: '/' at index 3 gives 73. Reordering the string
  // would therefore change the glyphs.
  for (uint32_t i = 0; kFullPunctuation[i]; ++i)
    if (c == uint32_t(kFullPunctuation[i])) return 70 + i;
  return kFullOther;
}

}  // namespace

uint32_t KS_CFontRankingCells::CharToCell(uint32_t c) const {
  switch (map_) {
    case Map::Digits: return DigitsCell(c);
    case Map::SmallDigits: return SmallDigitsCell(c);
    case Map::Full: return FullCell(c);
    case Map::Letters: return LettersCell(c);
  }
  return 0;
}

int32_t KS_CFontRankingCells::GetBearing(uint32_t c) const {
  // This map ignores inset_; only the period is inset.
  if (map_ == Map::SmallDigits) return c == '.' ? 5 : 0;
  return int32_t(inset_);
}

int32_t KS_CFontRankingCells::GetAdvance(uint32_t c) const {
  const int32_t cell = int32_t(Grid().cellWidth);
  // The inset is cut from both sides here but once in GetCellWidth: a cell of 32 with inset 3
  // draws 26 texels and moves on by 29.
  return wholeCells_ ? cell : cell - 2 * GetBearing(c);
}

int32_t KS_CFontRankingCells::GetCellWidth(uint32_t c) const {
  const int32_t cell = int32_t(Grid().cellWidth);
  return wholeCells_ ? cell : cell - GetBearing(c);
}

VX_CFontBase* KS_CFontFactory_Ranking::Create() {
  switch (id_) {
    case 1: return new (std::nothrow) KS_CFont_RankingFont1;
    case 2: return new (std::nothrow) KS_CFont_RankingFont2;
    case 3: return new (std::nothrow) KS_CFont_RankingFont3;
    case 4: return new (std::nothrow) KS_CFont_RankingFont4;
    case 5: return new (std::nothrow) KS_CFont_RankingFont7;
    default: return new (std::nothrow) KS_CFont_RankingFont0;
  }
}
