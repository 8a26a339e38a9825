/*
 * Checks a bounded set of stale rectangles through adding, merging, area totals, the whole-surface
 * state and clearing, then checks clipping on its own. The first test runs on one accumulating
 * set, so its steps depend on their order.
 */
#include "host/gfx/stale_areas.h"

#include <gtest/gtest.h>

namespace host::gfx {
namespace {

TEST(StaleAreasTest, KeepsFewRectanglesAndMergesWhereTheyGrowLeast) {
  StaleAreas areas;
  EXPECT_TRUE(areas.Empty());
  areas.Add({10, 10, 10, 20});  // empty: nothing
  EXPECT_TRUE(areas.Empty());
  for (int32_t i = 0; i < int32_t(StaleAreas::kCapacity); ++i) areas.Add({i * 100, 0, i * 100 + 10, 10});
  EXPECT_EQ(areas.Count(), StaleAreas::kCapacity);
  areas.Add({302, 2, 308, 8});  // inside the fourth
  EXPECT_EQ(areas.Count(), StaleAreas::kCapacity);
  // The total needs a capacity of 6 to 10: index 5 is read below, and an eleventh square would
  // start at x = 1000, outside this surface.
  EXPECT_EQ(areas.Area(1000, 100), 100u * StaleAreas::kCapacity);
  // Joining the sixth adds 100 (20x10 less 10x10); joining the fifth, 400..410, would add 1100.
  areas.Add({512, 0, 520, 10});  // past the capacity: joins the sixth (500..510), the nearest
  EXPECT_EQ(areas.Count(), StaleAreas::kCapacity);
  EXPECT_EQ(areas[5].left, 500);
  EXPECT_EQ(areas[5].right, 520);
  EXPECT_EQ(areas.Area(1000, 100), 100u * StaleAreas::kCapacity + 100u);
  // Clipped to the surface.
  EXPECT_EQ(areas.Area(105, 5), 50u + 25u);
  areas.AddWhole();
  EXPECT_TRUE(areas.Whole());
  // Whole absorbs later rectangles, so the area is the full 8x4.
  areas.Add({0, 0, 1, 1});
  EXPECT_EQ(areas.Area(8, 4), 32u);
  StaleAreas other;
  other.Add({1, 1, 2, 2});
  other.AddAll(areas);
  EXPECT_TRUE(other.Whole());
  other.Clear();
  EXPECT_TRUE(other.Empty());
}

TEST(StaleAreasTest, ClipsRectanglesToTheSurface) {
  // Rectangles wholly outside collapse to zero width or height at the edge, never inverted: 70..80
  // becomes 64..64.
  const struct {
    Rect in, out;
  } cases[] = {{{-5, -5, 10, 10}, {0, 0, 10, 10}},
               {{60, 20, 70, 40}, {60, 20, 64, 32}},
               {{70, 0, 80, 10}, {64, 0, 64, 10}},
               {{10, 40, 20, 50}, {10, 32, 10, 32}}};
  for (const auto& c : cases) {
    const Rect r = ClipRect(c.in, 64, 32);
    EXPECT_EQ(r.left, c.out.left);
    EXPECT_EQ(r.top, c.out.top);
    EXPECT_EQ(r.right, c.out.right);
    EXPECT_EQ(r.bottom, c.out.bottom);
  }
}

}  // namespace
}  // namespace host::gfx
