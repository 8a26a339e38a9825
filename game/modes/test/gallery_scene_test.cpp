// The gallery scene stepped frame by frame, pad 0 held by the test: decide on locked and
// unlocked cells, the purchase window, cancel held by an open window, and the exit record
// an ending or a story scene leaves behind for the next visit.
#include <gtest/gtest.h>

#include <memory>

#include "Scene/Consumer/cons_MsgWindow.h"
#include "Scene/Consumer/cons_UIFocusStack.h"
#include "game/framework/achievement_queue.h"
#include "game/framework/game_work.h"
#include "game/framework/key_config.h"
#include "game/framework/save_data_manager.h"
#include "game/framework/test/scripted_menu_keys.h"
#include "game/modes/gallery_scene.h"
#include "game/modes/gallery_sound_task.h"
#include "game/online/player_levels.h"

namespace {

class GallerySceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GAME_CGameWork& work = GAME_GetGameWork();
    work.CurrentSide = 0;
    work.PadOfSide[0] = 0;
    MsgWindow_ResetAll();
    *GetUIExclusiveNameStack() = UIExclusiveNameStack();
    save = CSaveDataManager::GetInstance();
    save->ResetAndDefaults();
    GetGalleryExitRecord() = GalleryExitRecord{};
    scene = std::make_unique<SCENE_CGallery>();
  }
  void TearDown() override {
    keys.Hold(0);
    MsgWindow_ResetAll();
    *GetUIExclusiveNameStack() = UIExclusiveNameStack();
    save->ResetAndDefaults();
    GetAchievementManager()->Clear();
    GetGalleryExitRecord() = GalleryExitRecord{};
  }
  void Step() {
    scene->Step();
    GetMessageWindow(0)->Update();
  }
  void Press(uint32_t button) {
    keys.Hold(GAME_GetButtonMask(button, 0));
    Step();
    keys.Hold(0);
    Step();
  }
  void OnCell(int cell) {
    scene->grid.top = cell / 7 - 1;
    scene->grid.cursor = cell % 7 + 7;
  }
  void Afford(int level, uint32_t money) {
    const uint64_t points = GetPointsForLevel(level);
    save->SetExperience(uint32_t(points), uint32_t(points >> 32));
    save->SpendMoney(save->GetMoney());
    save->AddMoney(money);
  }
  static const char* WindowText() {
    const MsgWindow* w = GetMessageWindow(0);
    return w->open ? w->request.text.text : "";
  }

  static constexpr uint32_t kDecide = 3, kCancel = 4;
  ScriptedMenuKeys keys;
  CSaveDataManager* save = nullptr;
  std::unique_ptr<SCENE_CGallery> scene;
};

TEST_F(GallerySceneTest, ABoughtItemIsPaidOnTheFirstButtonOnly) {
  Afford(10, 1000);
  OnCell(224);  // iccg_00: 500 at level 10
  Press(kDecide);
  EXPECT_STREQ(WindowText(), "GV_ConfirmBuyImage");
  EXPECT_EQ(scene->state, SCENE_CGallery::kConfirm);
  GetMessageWindow(0)->Answer(2);
  Step();
  EXPECT_EQ(scene->state, SCENE_CGallery::kBrowse);
  EXPECT_EQ(save->GetMoney(), 1000u);
  EXPECT_EQ(save->IsSeen(187), 0);
  Press(kDecide);
  GetMessageWindow(0)->Answer(1);
  Step();
  EXPECT_EQ(scene->state, SCENE_CGallery::kBrowse);
  EXPECT_EQ(save->GetMoney(), 500u);
  EXPECT_EQ(save->IsSeen(187), 1);
}

TEST_F(GallerySceneTest, RefusalsByLevelMoneyAndPriceZero) {
  const struct {
    int cell, level;
    uint32_t money;
    const char* window;
  } cases[] = {
      {224, 9, 9999, "GV_NotEnoughLevel"},
      {224, 10, 499, "GV_NotEnoughMoney"},
      {7, 20, 9999, ""},  // an arcade illustration is not for sale: no window
  };
  for (const auto& c : cases) {
    Afford(c.level, c.money);
    OnCell(c.cell);
    Press(kDecide);
    EXPECT_STREQ(WindowText(), c.window) << c.cell << " " << c.level;
    if (*c.window) {
      GetMessageWindow(0)->Answer(1);
      Step();
    }
    EXPECT_EQ(scene->state, SCENE_CGallery::kBrowse);
    EXPECT_EQ(save->GetMoney(), c.money);
  }
}

TEST_F(GallerySceneTest, CancelIsHeldByAnOpenWindowAndLeavesForTheMainMenuOtherwise) {
  Afford(10, 500);
  OnCell(224);
  Press(kDecide);
  ASSERT_STREQ(WindowText(), "GV_ConfirmBuyImage");
  Press(kCancel);
  EXPECT_NE(scene->state, SCENE_CGallery::kLeaving) << "the window holds cancel";
  GetMessageWindow(0)->Answer(2);
  Step();
  ASSERT_EQ(scene->state, SCENE_CGallery::kBrowse);
  Press(kCancel);
  EXPECT_EQ(scene->state, SCENE_CGallery::kLeaving);
  EXPECT_EQ(save->GetMoney(), 500u);
  EXPECT_EQ(GetGalleryExitRecord().exitKind, GalleryExitRecord::kMainMenu);
}

TEST_F(GallerySceneTest, EndingsAndStoryScenesLeaveTheirRecordAndTheNextVisitComesBack) {
  const struct {
    int cell, flag;
    int32_t kind, argument;
    const char* sceneName;
    int32_t scenario;
  } cases[] = {
      {63, 46, GalleryExitRecord::kArcadeEnding, 0, "", 0},       // "DV"
      {81, 64, GalleryExitRecord::kArcadeEnding, 18, "", 0},      // "OD"
      {440, 382, GalleryExitRecord::kStaffRoll1, 0, "", 0},
      {442, 384, GalleryExitRecord::kStaffRoll3, 0, "", 0},
      {422, 364, GalleryExitRecord::kStoryScene, 0, "EntryMovie00", 0},
      {428, 370, GalleryExitRecord::kStoryScene, 0, "EntryMovie06", 19},
  };
  for (const auto& c : cases) {
    scene = std::make_unique<SCENE_CGallery>();
    save->MarkSeen(c.flag);
    OnCell(c.cell);
    Press(kDecide);
    ASSERT_EQ(scene->state, SCENE_CGallery::kLeaving) << c.cell;
    const GalleryExitRecord& record = GetGalleryExitRecord();
    EXPECT_EQ(record.exitKind, c.kind) << c.cell;
    EXPECT_EQ(record.exitArgument, c.argument) << c.cell;
    EXPECT_STREQ(record.sceneName, c.sceneName) << c.cell;
    EXPECT_EQ(record.scenarioNumber, c.scenario) << c.cell;
    EXPECT_EQ(save->IsNewMarkOld(c.flag), 1) << "opened once: no longer new";
    GalleryGrid next;
    next.Restore(record.cursor, record.topRow);
    EXPECT_EQ(next.Cell(), c.cell);
  }
}

TEST_F(GallerySceneTest, ThePageKeysReachTheSoundPageWhichHoldsCancelWhileAPackIsRead) {
  constexpr uint32_t kPageKey = 15, kOtherPageKey = 16, kDown = 8;
  scene->sound = CreateSoundTask();
  ASSERT_NE(scene->sound, nullptr);
  EXPECT_FALSE(scene->sound->IsActive()) << "the grid is shown first";
  Press(kPageKey);
  EXPECT_EQ(scene->activeTask, SCENE_CGallery::kSoundTask);
  EXPECT_TRUE(scene->sound->IsActive());
  const GalleryGrid grid = scene->grid;
  Press(kDown);
  EXPECT_EQ(scene->grid.Cell(), grid.Cell()) << "the grid takes no input under the sound page";
  EXPECT_EQ(scene->sound->row, 1);

  // A pack being read holds both cancel and the page switch.
  scene->sound->records[SoundPlayer::kCharaVoice].pending = 1;
  Press(kCancel);
  EXPECT_EQ(scene->state, SCENE_CGallery::kBrowse);
  Press(kOtherPageKey);
  EXPECT_EQ(scene->activeTask, SCENE_CGallery::kSoundTask);
  scene->sound->records[SoundPlayer::kCharaVoice].pending = 0;
  Press(kOtherPageKey);
  EXPECT_EQ(scene->activeTask, SCENE_CGallery::kVisualTask);
  EXPECT_FALSE(scene->sound->IsActive());

  // Cancel on the sound page leaves for the main menu.
  Press(kPageKey);
  ASSERT_EQ(scene->activeTask, SCENE_CGallery::kSoundTask);
  Press(kCancel);
  EXPECT_EQ(scene->state, SCENE_CGallery::kLeaving);
  EXPECT_EQ(GetGalleryExitRecord().exitKind, GalleryExitRecord::kMainMenu);
}

}  // namespace
