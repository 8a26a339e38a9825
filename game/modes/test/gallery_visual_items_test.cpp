// The picture page's cursor and thumbnails frame by frame, against numbers worked out by
// hand from the browser's rules: the cursor's third-of-the-way glide and its snap, the
// trail drawn out along a scroll, the pulse and the hidden fade; the cells' staggered
// fade-in, highlight levels, dimming outside the visible band, the new mark and the
// unlock state taken from the save.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "game/framework/save_data_manager.h"
#include "game/modes/gallery_content.h"
#include "game/modes/gallery_cursor.h"
#include "game/modes/gallery_thumbnails.h"
#include "game/online/player_levels.h"

namespace {

TEST(GalleryCursor, GlidesAThirdOfTheWayAndSnapsWithinAPixel) {
  Cursor cursor(7, 4);
  ASSERT_EQ(cursor.Init(), 1);
  cursor.Jump(0);
  cursor.MoveTo(1, 0);
  EXPECT_EQ(cursor.moveSound, 1);
  cursor.Update();
  EXPECT_EQ(cursor.moveSound, 0) << "the move sounds once";
  EXPECT_FLOAT_EQ(cursor.x, 203.0f + 135.0f / 3.0f);
  // 135 * (2/3)^12 is just above a pixel, (2/3)^13 below.
  for (int frame = 2; frame <= 12; ++frame) cursor.Update();
  EXPECT_EQ(cursor.moving, 1);
  EXPECT_EQ(cursor.previous, 0);
  cursor.Update();
  EXPECT_EQ(cursor.moving, 0);
  EXPECT_EQ(cursor.x, 338.0f);
  EXPECT_EQ(cursor.previous, 1);
}

TEST(GalleryCursor, AScrollDrawsTheTrailOutAlongIt) {
  Cursor cursor(7, 4);
  cursor.Init();
  cursor.Jump(22);  // the last visible row, y 555
  cursor.MoveTo(22, +1);
  cursor.Update();
  for (int k = 0; k < Cursor::kTrail; ++k) EXPECT_FLOAT_EQ(cursor.trailY[k], 555.0f + 48.0f - 16.0f * float(k)) << k;
  EXPECT_EQ(cursor.scrollDirection, 0);
  cursor.Jump(1);  // the first row, y 318
  cursor.MoveTo(1, -1);
  cursor.Update();
  for (int k = 0; k < Cursor::kTrail; ++k) EXPECT_FLOAT_EQ(cursor.trailY[k], 318.0f - 48.0f + 16.0f * float(k)) << k;
}

TEST(GalleryCursor, PulsesWhileShownAndFadesWhenHidden) {
  Cursor cursor(7, 4);
  cursor.Init();
  cursor.Jump(0);
  for (int frame = 0; frame < 15; ++frame) cursor.Update();
  EXPECT_EQ(cursor.pulse, 30);
  EXPECT_NEAR(cursor.alpha, 0.5f, 1e-5f) << "a quarter of the 60-frame pulse";
  EXPECT_FLOAT_EQ(cursor.trailAlpha[0], cursor.alpha);
  cursor.SetShown(0);
  cursor.Update();
  EXPECT_NEAR(cursor.alpha, 0.35f, 1e-5f);
  for (int frame = 0; frame < 10; ++frame) cursor.Update();
  EXPECT_EQ(cursor.alpha, 0.0f) << "0 below 0.01";
}

class GalleryThumbnailsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    save = CSaveDataManager::GetInstance();
    save->ResetAndDefaults();
    cells.resize(kGalleryCells);
    GalleryContent::BuildCells(cells.data());
  }
  void TearDown() override { save->ResetAndDefaults(); }
  std::unique_ptr<ThumbnailManager> Manager() {
    auto manager = std::make_unique<ThumbnailManager>(cells.data(), kGalleryCells, 7, 4);
    EXPECT_EQ(manager->Init(), 1);
    manager->SetTopRow(1);
    manager->SetShown(1);
    return manager;
  }

  CSaveDataManager* save = nullptr;
  std::vector<GalleryContentRecord> cells;
};

TEST_F(GalleryThumbnailsTest, TheManagerCountsEightyTopRowsAndTakesTheFlagsFromTheSave) {
  const uint64_t points = GetPointsForLevel(9);
  save->SetExperience(uint32_t(points), uint32_t(points >> 32));
  save->MarkSeen(0);  // cell 7, new
  save->MarkSeen(1);  // cell 8, seen
  save->MarkOld(1);
  save->MarkSeen(46);  // cell 63, the first arcade ending
  const auto manager = Manager();
  EXPECT_EQ(manager->topRows, 80);
  const struct {
    int cell;
    uint32_t unlocked, isNew, levelTooHigh;
  } cases[] = {
      {0, 0, 0, 0},    // a header is never unlocked
      {7, 1, 1, 0},    {8, 1, 0, 0},   {9, 0, 0, 0}, {63, 1, 1, 0},
      {224, 0, 0, 1},  // iccg_00 wants level 10
      {229, 0, 0, 0},  // iccg_05 wants 7
  };
  for (const auto& c : cases) {
    const Thumbnail* t = manager->At(c.cell);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->unlocked, c.unlocked) << c.cell;
    EXPECT_EQ(t->isNew, c.isNew) << c.cell;
    EXPECT_EQ(t->levelTooHigh, c.levelTooHigh) << c.cell;
  }
  EXPECT_EQ(manager->At(580), nullptr);
}

TEST_F(GalleryThumbnailsTest, CellsFadeInOneAfterAnother) {
  const auto manager = Manager();
  // Start alpha -0.025 x cell, +0.15 a frame.
  manager->Update();
  EXPECT_FLOAT_EQ(manager->At(0)->alpha, 0.15f);
  EXPECT_FLOAT_EQ(manager->At(7)->alpha, -0.175f + 0.15f);
  manager->Update();
  EXPECT_GT(manager->At(7)->alpha, 0.0f);
  EXPECT_LT(manager->At(20)->alpha, 0.0f) << "cell 20 starts at -0.5";
  for (int frame = 0; frame < 20; ++frame) manager->Update();
  EXPECT_EQ(manager->At(34)->alpha, 1.0f);
  manager->SetShown(0);
  manager->Update();
  EXPECT_FLOAT_EQ(manager->At(34)->alpha, 0.9f);
}

TEST_F(GalleryThumbnailsTest, RowsGlideToTheTopRowAndDimOutsideTheVisibleBand) {
  const auto manager = Manager();
  for (int frame = 0; frame < 30; ++frame) manager->Update();
  EXPECT_EQ(manager->At(7)->y, 318.0f) << "row 1 at the top";
  EXPECT_EQ(manager->At(0)->y, 239.0f) << "the header row above it";
  EXPECT_EQ(manager->At(0)->dimmed, 0u);
  EXPECT_EQ(manager->At(35)->y, 634.0f);
  EXPECT_EQ(manager->At(35)->dimmed, 1u) << "below 616";
  EXPECT_FLOAT_EQ(manager->At(35)->highlight, 0.2f);
  EXPECT_FLOAT_EQ(manager->At(28)->highlight, 0.65f);
  manager->SetTopRow(2);
  manager->Update();
  EXPECT_FLOAT_EQ(manager->At(7)->y, 318.0f - 79.0f / 3.0f) << "a third of the way";
  for (int frame = 0; frame < 30; ++frame) manager->Update();
  EXPECT_EQ(manager->At(7)->y, 239.0f);
  EXPECT_EQ(manager->At(0)->dimmed, 1u) << "160 is above 185";
}

TEST_F(GalleryThumbnailsTest, TheSelectedCellLightsUpAndTheNewMarkPulses) {
  const auto manager = Manager();
  Thumbnail* t = manager->At(10);
  for (int frame = 0; frame < 30; ++frame) manager->Update();
  t->selected = 1;
  const float levels[] = {0.75f, 0.85f, 0.95f, 1.0f};
  for (float level : levels) {
    manager->Update();
    EXPECT_NEAR(t->highlight, level, 1e-5f);
  }
  t->selected = 0;
  manager->Update();
  EXPECT_FLOAT_EQ(t->highlight, 0.65f) << "back to rest at once";
  // The phase falls 0.02 a frame and starts over at 1 below 0.01: 50 frames a pulse.
  const float phase = t->newPhase;
  for (int frame = 0; frame < 50; ++frame) manager->Update();
  EXPECT_NEAR(t->newPhase, phase, 1e-3f);
}

}  // namespace
