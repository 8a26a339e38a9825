// The six bitmap fonts of the ranking pages, made from the title pack's font images by
// KS_CFontFactory_Ranking: each maps a character to a cell of its grid and gives the glyph's
// left inset in the cell; a glyph is drawn over cell - 2 x inset texels and the next one
// starts cell - inset texels on (font 3 draws and advances whole cells).
#pragma once
#include <cstdint>

#include "engine/asset/cell_font.h"

class KS_CFontRankingCells : public KS_CFontBase {
 public:
  enum class Map { Digits, SmallDigits, Full, Letters };

  KS_CFontRankingCells(const KS_CellGrid& grid, Map map, uint32_t inset, bool wholeCells = false)
      : KS_CFontBase(grid), map_(map), inset_(inset), wholeCells_(wholeCells) {}

  uint32_t CharToCell(uint32_t character) const override;
  int32_t GetBearing(uint32_t character) const override;
  // The drawn width.
  int32_t GetAdvance(uint32_t character) const override;
  // From the drawn glyph's left edge to the next cell.
  int32_t GetCellWidth(uint32_t character) const override;

 private:
  Map map_;
  uint32_t inset_;
  bool wholeCells_;
};

class KS_CFont_RankingFont0 : public KS_CFontRankingCells {
 public:
  KS_CFont_RankingFont0() : KS_CFontRankingCells({128, 64, 16, 32, 8}, Map::Digits, 0) {}
};

class KS_CFont_RankingFont1 : public KS_CFontRankingCells {
 public:
  KS_CFont_RankingFont1() : KS_CFontRankingCells({128, 128, 16, 32, 8}, Map::SmallDigits, 0) {}
};

class KS_CFont_RankingFont2 : public KS_CFontRankingCells {
 public:
  KS_CFont_RankingFont2() : KS_CFontRankingCells({512, 512, 32, 32, 12}, Map::Full, 3) {}
};

class KS_CFont_RankingFont3 : public KS_CFontRankingCells {
 public:
  KS_CFont_RankingFont3() : KS_CFontRankingCells({256, 256, 32, 64, 8}, Map::Letters, 0, true) {}
};

class KS_CFont_RankingFont4 : public KS_CFontRankingCells {
 public:
  KS_CFont_RankingFont4() : KS_CFontRankingCells({128, 128, 16, 32, 8}, Map::Letters, 0) {}
};

class KS_CFont_RankingFont7 : public KS_CFontRankingCells {
 public:
  KS_CFont_RankingFont7() : KS_CFontRankingCells({512, 512, 32, 32, 12}, Map::Full, 5) {}
};

// Makes the font of its id: 0 to 4 RankingFont0 to 4, 5 RankingFont7, any other id
// RankingFont0. The caller owns the font; null when it cannot be allocated.
class KS_CFontFactory_Ranking : public VX_CFontBaseFactory {
 public:
  explicit KS_CFontFactory_Ranking(uint32_t id) : id_(id) {}
  VX_CFontBase* Create() override;

 private:
  uint32_t id_;
};
