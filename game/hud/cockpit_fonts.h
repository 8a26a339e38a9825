// The HUD's bitmap fonts: each texture is a grid of equal cells, one glyph per cell. The
// HUD script registers a font by id (opcode 279), which makes it through
// KS_CFontFactory_Cockpit; labels then name the font by that id. In a cell the glyph
// starts `margin` texels in and is drawn over cell - 2 x margin texels; the next cell
// starts cell - margin texels after the drawn glyph's left edge.
#pragma once
#include <cstdint>

#include "engine/asset/cell_font.h"

// The cell metrics and character tables the seven fonts share.
class KS_CFontCockpitCells : public KS_CFontBase {
 public:
  enum class Table { Beat, GagePoint, Digits };

  KS_CFontCockpitCells(const KS_CellGrid& grid, Table table, uint32_t margin)
      : KS_CFontBase(grid), table_(table), margin_(margin) {}

  uint32_t CharToCell(uint32_t character) const override;
  int32_t GetBearing(uint32_t) const override { return int32_t(margin_); }
  // The drawn width.
  int32_t GetAdvance(uint32_t) const override { return int32_t(Grid().cellWidth - 2 * margin_); }
  // From the drawn glyph's left edge to the next cell.
  int32_t GetCellWidth(uint32_t) const override { return int32_t(Grid().cellWidth - margin_); }

 private:
  Table table_;
  uint32_t margin_;
};

class KS_CFont_BEAT : public KS_CFontCockpitCells {
 public:
  KS_CFont_BEAT() : KS_CFontCockpitCells({256, 256, 32, 32, 8}, Table::Beat, 3) {}
};

class KS_CFont_GagePoint : public KS_CFontCockpitCells {
 public:
  KS_CFont_GagePoint() : KS_CFontCockpitCells({256, 64, 32, 32, 8}, Table::GagePoint, 1) {}
};

class KS_CFont_Score : public KS_CFontCockpitCells {
 public:
  KS_CFont_Score() : KS_CFontCockpitCells({256, 16, 16, 16, 10}, Table::Digits, 0) {}
};

class KS_CFont_Time : public KS_CFontCockpitCells {
 public:
  KS_CFont_Time() : KS_CFontCockpitCells({512, 128, 64, 64, 5}, Table::Digits, 12) {}
};

class KS_CFont_Combo : public KS_CFontCockpitCells {
 public:
  KS_CFont_Combo() : KS_CFontCockpitCells({512, 256, 96, 96, 5}, Table::Digits, 0) {}
};

class KS_CFont_GagePoint15 : public KS_CFontCockpitCells {
 public:
  KS_CFont_GagePoint15() : KS_CFontCockpitCells({256, 32, 16, 32, 11}, Table::GagePoint, 0) {}
};

class KS_CFont_SparringTime : public KS_CFontCockpitCells {
 public:
  KS_CFont_SparringTime() : KS_CFontCockpitCells({256, 128, 32, 64, 8}, Table::Digits, 0) {}
};

// Makes the font of its id: 0 BEAT, 1 GagePoint, 2 Score, 3 Time, 4 and 5 Combo,
// 6 GagePoint15, 7 SparringTime; null for any other id. The caller owns the font.
class KS_CFontFactory_Cockpit : public VX_CFontBaseFactory {
 public:
  explicit KS_CFontFactory_Cockpit(uint32_t id) : id_(id) {}
  VX_CFontBase* Create() override;

 private:
  uint32_t id_;
};
