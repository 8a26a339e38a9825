/*
 * Moves a cursor over a cell array larger than the screen, keeping a top row and a visible index
 * whose sum gives the cell. The private steps move by one row or column, scrolling or wrapping at
 * the edges; the public moves repeat a step until it lands on an item. Group jumps are built from
 * those moves, so they too pass over headers and filler.
 */
#include "game/modes/gallery_grid.h"

#include "game/modes/gallery_content.h"

namespace {

constexpr int kLastTop = GalleryGrid::kTopRows - 1;
// 580 - 1 - 79 * 7 = 26: the visible index of cell 579 when the last top row is shown.
constexpr int kLastVisible = kGalleryCells - 1 - kLastTop * kGalleryColumns;  // 26
// More single steps than the array has cells never find an item: a guard, not a rule.
constexpr int kStepLimit = 2 * kGalleryCells;

}  // namespace

bool GalleryGrid::OnItem() const {
  const GalleryContentRecord* record = GalleryContent::GetCell(Cell());
  return record && GalleryContent::GetGroup(record->kind) != kGalleryNoGroup;
}

int GalleryGrid::Group() const {
  const GalleryContentRecord* record = GalleryContent::GetCell(Cell());
  return record ? GalleryContent::GetGroup(record->kind) : kGalleryNoGroup;
}

void GalleryGrid::StepUp() {
  if (cursor >= kGalleryColumns) {
    cursor -= kGalleryColumns;
  } else if (top - 1 >= 0) {
    --top;
    scroll = -1;
  } else {
    // Wraps to the bottom row in the same column; from column 6 that gives cell 553 + 27 = 580,
    // past the end, so it backs up to 579.
    cursor += (kRows - 1) * kGalleryColumns;
    top = kLastTop;
    if (Cell() >= kGalleryCells) cursor = kLastVisible;
  }
}

void GalleryGrid::StepDown() {
  if (cursor + kGalleryColumns < kVisible) {
    cursor += kGalleryColumns;
  } else if (top + 1 <= kLastTop) {
    ++top;
    scroll = 1;
  } else {
    cursor %= kGalleryColumns;
    top = 1;
  }
  // The last row is one cell short: a move below its end stops on the last cell.
  if (Cell() >= kGalleryCells) cursor = kLastVisible;
}

void GalleryGrid::StepRight() {
  if (Cell() >= kGalleryCells - 1) {
    cursor = 0;
    // Row 0 is left out of the wrap, so the cursor restarts at cell 7.
    top = 1;
  } else if (cursor == kVisible - 1) {
    ++top;
    scroll = 1;
    // One row down and six columns back is one cell on: with top 1, cell 34 becomes 2 * 7 + 21 =
    // 35.
    cursor = kVisible - kGalleryColumns;
  } else {
    ++cursor;
  }
}

void GalleryGrid::StepLeft() {
  if (Cell() <= 0) {
    top = kLastTop;
    cursor = kLastVisible;
  } else if (cursor == 0) {
    --top;
    scroll = -1;
    cursor = kGalleryColumns - 1;
  } else {
    --cursor;
  }
}

void GalleryGrid::Up() {
  // The i == 0 test forces one step even when the cursor already stands on an item.
  for (int i = 0; i < kStepLimit && (i == 0 || !OnItem()); ++i) StepUp();
}
void GalleryGrid::Down() {
  for (int i = 0; i < kStepLimit && (i == 0 || !OnItem()); ++i) StepDown();
}
void GalleryGrid::Left() {
  for (int i = 0; i < kStepLimit && (i == 0 || !OnItem()); ++i) StepLeft();
}
void GalleryGrid::Right() {
  for (int i = 0; i < kStepLimit && (i == 0 || !OnItem()); ++i) StepRight();
}

void GalleryGrid::GroupBack() {
  const int start = Group();
  const GalleryContentRecord* before = GalleryContent::GetCell(Cell() - 1);
  const bool firstOfGroup = !before || GalleryContent::GetGroup(before->kind) != start;
  // Each pass ends on the last item of the group before. Starting on a first item takes two
  // passes, so the walk right below ends on the previous group's first item; otherwise one pass
  // leads back to the current group's.
  for (int pass = firstOfGroup ? 2 : 1; pass > 0; --pass) {
    const int from = Group();
    for (int i = 0; i < kGalleryCells && Group() == from; ++i) Left();
  }
  const int from = Group();
  for (int i = 0; i < kGalleryCells && Group() == from; ++i) Right();
}

void GalleryGrid::GroupNext() {
  const int from = Group();
  for (int i = 0; i < kGalleryCells && Group() == from; ++i) Right();
}

void GalleryGrid::Restore(int32_t savedCursor, int32_t savedTop) {
  top = savedTop <= 0 ? 1 : savedTop > kLastTop ? kLastTop : savedTop;
  cursor = savedCursor < 0 || savedCursor >= kVisible ? 0 : savedCursor;
  scroll = 0;
  // Also catches top 79 with cursor 27, cell 580: the lookup gives null and the step right wraps
  // to cell 7.
  if (!OnItem()) Right();
}
