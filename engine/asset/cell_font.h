// Fixed-cell bitmap fonts: every character maps to a cell of a grid on one texture. The
// derived font gives the character-to-cell table and the per-character bearing, advance
// and cell width; the system font is the one the start-up loads with the font images.
#pragma once
#include "engine/asset/font.h"

struct KS_CellGrid {
  uint32_t textureWidth = 256;
  uint32_t textureHeight = 256;
  uint32_t cellWidth = 20;
  uint32_t cellHeight = 24;  // also the line height
  uint32_t cellsPerRow = 12;
};

class KS_CFontBase : public VX_CFontBase {
 public:
  explicit KS_CFontBase(const KS_CellGrid& grid) : grid_(grid) {}

  float GetHeight() const override { return static_cast<float>(grid_.cellHeight); }
  const void* GetGlyph(const void* text, VX_GlyphInfo* out, uint32_t flags) const override;

  virtual uint32_t CharToCell(uint32_t character) const = 0;
  virtual int32_t GetBearing(uint32_t character) const = 0;
  virtual int32_t GetAdvance(uint32_t character) const = 0;
  virtual int32_t GetCellWidth(uint32_t character) const = 0;

  const KS_CellGrid& Grid() const { return grid_; }

 protected:
  int32_t LineHeight(int32_t lineExtra) const override { return static_cast<int32_t>(grid_.cellHeight) - lineExtra; }

 private:
  KS_CellGrid grid_;
};

class KS_CFont_SystemFont : public KS_CFontBase {
 public:
  using KS_CFontBase::KS_CFontBase;
  uint32_t CharToCell(uint32_t character) const override;
  int32_t GetBearing(uint32_t) const override { return 0; }
  int32_t GetAdvance(uint32_t) const override { return static_cast<int32_t>(Grid().cellWidth); }
  int32_t GetCellWidth(uint32_t) const override { return static_cast<int32_t>(Grid().cellWidth); }
};

class KS_CFontFactory_SystemFont : public VX_CFontBaseFactory {
 public:
  explicit KS_CFontFactory_SystemFont(const KS_CellGrid& grid = KS_CellGrid()) : grid_(grid) {}
  VX_CFontBase* Create() override { return new KS_CFont_SystemFont(grid_); }

 private:
  KS_CellGrid grid_;
};
