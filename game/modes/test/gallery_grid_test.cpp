// The visual gallery's grid moves at the array's ends, past headers and fillers, and the
// group jumps, from positions worked out by hand on the cell layout.
#include <gtest/gtest.h>

#include "game/modes/gallery_content.h"
#include "game/modes/gallery_grid.h"

namespace {

// Places a grid at a chosen top row and cursor, applies a move and compares where it lands. The
// cell is top * 7 + cursor, so both numbers have to be right for the position to count. One test
// checks moves worked out by hand, the next tries the six moves from the items at the reachable
// positions, and the last restores a saved position.
GalleryGrid At(int top, int cursor) {
  GalleryGrid g;
  g.top = top;
  g.cursor = cursor;
  return g;
}

// A case is checked on top and cursor separately, since the same cell can be shown at different
// scroll positions: 79 * 7 + 20 and 78 * 7 + 27 are both cell 573.
TEST(GalleryGridMoves, EndsWrapAndHeadersAreSkipped) {
  enum Move { kUp, kDown, kLeft, kRight, kBack, kNext };
  const struct {
    const char* what;
    int top, cursor;
    Move move;
    int wantTop, wantCursor;
  } cases[] = {
      {"right from the last cell: the first item, header row scrolled off", 79, 26, kRight, 1, 0},
      {"left from the first item wraps to the last cell", 1, 0, kLeft, 79, 26},
      {"up past the top wraps to the bottom", 1, 0, kUp, 79, 21},
      {"up from the top row's item in column 3", 1, 3, kUp, 79, 24},
      {"down past the end starts over on row 1", 79, 21, kDown, 1, 0},
      // Cell 573 (group 7, column 6) has no cell below it: 580 is past the array's end.
      {"down from cell 573 stops on the last cell", 79, 20, kDown, 79, 26},
      {"down from cell 573 scrolling stops on the last cell", 78, 27, kDown, 79, 26},
      {"right at the last visible cell scrolls", 1, 27, kRight, 2, 21},
      {"right over the group 0 fillers and group 4's header row", 4, 24, kRight, 6, 21},
      {"left at visible 0 scrolls up into the previous row", 3, 0, kLeft, 2, 6},
      {"down onto group 4's header row skips it", 4, 22, kDown, 6, 22},
      {"next group from group 0's middle", 1, 10, kNext, 6, 21},
      {"back from group 0's middle: its first item", 1, 10, kBack, 1, 0},
      {"back from group 4's first item: group 0's first", 9, 0, kBack, 1, 0},
  };
  // Example: "down onto group 4's header row" starts on cell 4 * 7 + 22 = 50. Cell 57 below it is
  // header, so the move goes on to 64, which is 6 * 7 + 22.
  for (const auto& c : cases) {
    GalleryGrid g = At(c.top, c.cursor);
    switch (c.move) {
      case kUp: g.Up(); break;
      case kDown: g.Down(); break;
      case kLeft: g.Left(); break;
      case kRight: g.Right(); break;
      case kBack: g.GroupBack(); break;
      case kNext: g.GroupNext(); break;
    }
    EXPECT_EQ(g.top, c.wantTop) << c.what;
    EXPECT_EQ(g.cursor, c.wantCursor) << c.what;
  }
}

TEST(GalleryGridMoves, EveryMoveFromEveryItemLandsOnAnItem) {
  for (int top = 0; top < GalleryGrid::kTopRows; ++top)
    for (int cursor = 0; cursor < GalleryGrid::kVisible; ++cursor) {
      const GalleryContentRecord* start = GalleryContent::GetCell(top * 7 + cursor);
      // Kinds from kGalleryHeader upwards are not items, so the cursor could not rest there and no
      // move starts from them.
      if (!start || start->kind >= kGalleryHeader) continue;
      for (int move = 0; move < 6; ++move) {
        GalleryGrid g = At(top, cursor);
        void (GalleryGrid::*const moves[6])() = {&GalleryGrid::Up,        &GalleryGrid::Down,
                                                 &GalleryGrid::Left,      &GalleryGrid::Right,
                                                 &GalleryGrid::GroupBack, &GalleryGrid::GroupNext};
        (g.*moves[move])();
        const GalleryContentRecord* r = GalleryContent::GetCell(g.Cell());
        // A fatal check, because the next line reads through the pointer.
        ASSERT_NE(r, nullptr) << top << " " << cursor << " " << move;
        EXPECT_LT(r->kind, kGalleryHeader) << top << " " << cursor << " " << move;
        EXPECT_GE(g.top, 0);
        EXPECT_LT(g.top, GalleryGrid::kTopRows);
      }
    }
}

TEST(GalleryGridMoves, ARestoredPositionKeepsItsCellAndTopRowZeroCountsAsOne) {
  GalleryGrid g;
  // Restore takes the cursor first and the top row second, the reverse of At.
  g.Restore(12, 31);
  EXPECT_EQ(g.Cell(), 31 * 7 + 12);
  g.Restore(3, 0);
  EXPECT_EQ(g.top, 1);
  EXPECT_EQ(g.cursor, 3);
}

}  // namespace
