// The visual gallery's grid cells: one Thumbnail per cell of the content array, fading in
// one after another, gliding to its row when the grid scrolls, lit while selected and
// dimmed above and below the visible rows, with the locked frame, the price or level, and
// the pulsing new mark. The ThumbnailManager holds them, the top row and the shown flag
// every thumbnail follows.
#pragma once
#include <cstdint>
#include <vector>

#include "game/modes/gallery_content.h"
#include "game/modes/gallery_item_base.h"

class Thumbnail : public ItemBase {
 public:
  Thumbnail(const GalleryContentRecord* record, int32_t cell, int32_t columns);
  int Init() override;
  void Update() override;
  void Draw() override;
  bool IsItem() const;
  // The y the cell glides to: its row under the row offset.
  float TargetY() const;

  const GalleryContentRecord* record;
  uint32_t unlocked = 0;
  uint32_t isNew = 0;
  uint32_t selected = 0;
  float homeX, homeY;
  float x, y;
  float alpha;
  float highlight = 0.65f;
  float newPhase = 1.0f;
  int32_t rowOffset = -1;
  uint32_t dimmed = 0;
  int32_t cell;
  uint32_t levelTooHigh = 0;
  int32_t columns;
};

class ThumbnailManager : public ItemBase {
 public:
  static constexpr float kDimAbove = 185.0f, kDimBelow = 616.0f;

  ThumbnailManager(const GalleryContentRecord* cells, int32_t cellCount, int32_t columns, int32_t rows);
  ~ThumbnailManager() override;
  ThumbnailManager(const ThumbnailManager&) = delete;
  ThumbnailManager& operator=(const ThumbnailManager&) = delete;
  // One thumbnail per cell, unlocked and new from the save's flags; 0 when one fails.
  int Init() override;
  void Update() override;
  void Draw() override;
  // The grid's top row; every thumbnail's row offset follows it.
  void SetTopRow(int32_t row);
  // The thumbnail of a cell; null out of range.
  Thumbnail* At(int32_t cell) const;

  const GalleryContentRecord* cells;
  int32_t cellCount;
  int32_t columns;
  int32_t topRows;  // top-row positions: ceil(cells / columns) - rows + 1
  int32_t topRow = 1;
  std::vector<Thumbnail*> thumbnails;
};
