// The visual gallery's grid position: the top row of the 580-cell array on screen (7
// columns, 4 visible rows, 80 top-row positions) and the cursor's visible index 0 to 27.
// Moves skip header and filler cells and wrap around the array; group jumps land on the
// first item of a group.
#pragma once
#include <cstdint>

struct GalleryGrid {
  static constexpr int kRows = 4;
  static constexpr int kVisible = 28;
  static constexpr int kTopRows = 80;  // ceil(580 / 7) - 4 + 1

  int32_t top = 1;     // the first row of items at the top
  int32_t cursor = 0;  // 0..27 on the visible grid
  int32_t scroll = 0;  // -1, 0, +1: the last move scrolled the grid

  int Cell() const { return top * 7 + cursor; }
  // Moves until the cell under the cursor is an item cell.
  void Up();
  void Down();
  void Left();
  void Right();
  // To the first item of the current group, or of the previous one when already there.
  void GroupBack();
  // To the first item of the next group.
  void GroupNext();
  // Takes a saved position (top row 0 counts as 1), clamped to the grid.
  void Restore(int32_t savedCursor, int32_t savedTop);

 private:
  void StepUp();
  void StepDown();
  void StepLeft();
  void StepRight();
  bool OnItem() const;
  int Group() const;
};
