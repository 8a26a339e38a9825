// The character select's countdown font: two-digit seconds drawn from a 512 x 128 sheet of
// 64-pixel cells, eight a row ('1' to '9' in cells 0 to 8, '0' in cell 9, anything else
// cell 10), each glyph advancing a whole cell. Its factory makes it for font id 0 only.
#pragma once
#include <cstdint>

#include "engine/asset/cell_font.h"

class KS_CFont_CharSel_CntDown : public KS_CFontBase {
 public:
  KS_CFont_CharSel_CntDown() : KS_CFontBase({512, 128, 64, 64, 8}) {}
  uint32_t CharToCell(uint32_t character) const override;
  int32_t GetBearing(uint32_t) const override { return 0; }
  int32_t GetAdvance(uint32_t) const override { return 64; }
  int32_t GetCellWidth(uint32_t) const override { return 64; }
};

// The caller owns the font; null for another id or when it cannot be allocated.
class KS_CFontFactory_CharSelect : public VX_CFontBaseFactory {
 public:
  explicit KS_CFontFactory_CharSelect(uint32_t id) : id_(id) {}
  VX_CFontBase* Create() override;

 private:
  uint32_t id_;
};
