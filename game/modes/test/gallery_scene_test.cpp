// The gallery scene stepped frame by frame, pad 0 held by the test: decide on locked and
// unlocked cells, the purchase window, cancel held by an open window, the exit record an
// ending or a story scene leaves behind for the next visit, and the picture page's cursor
// and thumbnails frame by frame.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/render/test/command_fixture.h"
#include "Scene/Consumer/cons_MenuTextRecord.h"
#include "Scene/Consumer/cons_MsgWindow.h"
#include "Scene/Consumer/cons_UIFocusStack.h"
#include "game/framework/achievement_queue.h"
#include "game/framework/class_generator_steam.h"
#include "game/framework/game_work.h"
#include "game/framework/key_config.h"
#include "game/framework/menu_key_context.h"
#include "game/framework/save_data_manager.h"
#include "game/framework/test/scripted_menu_keys.h"
#include "game/modes/gallery_cursor.h"
#include "game/modes/gallery_grid.h"
#include "game/modes/gallery_scene.h"
#include "game/modes/gallery_sound_task.h"
#include "game/modes/gallery_thumbnails.h"
#include "game/modes/gallery_visual_task.h"
#include "game/online/player_levels.h"

namespace {

// Drives a whole gallery scene on the null render device, with the save data, exit record, message
// window and menu keys that it shares with the rest of the game. SetUp brings those to a known
// state before a scene is built, and TearDown puts them back. A test usually sets level and money,
// puts the cursor on a cell, presses a button and then reads the page state, window text, save
// data or exit record. Window answers are given directly and take effect on the next Step.
class GallerySceneTest : public CommandFixture {
 protected:
  void SetUp() override {
    Start(host::gfx::DeviceBackend::Null);
    GAME_CGameWork& work = GAME_GetGameWork();
    // Side 0 is read from pad 0, the same pad whose button masks Press holds down.
    work.CurrentSide = 0;
    work.PadOfSide[0] = 0;
    MsgWindow_ResetAll();
    *GetUIExclusiveNameStack() = UIExclusiveNameStack();
    save = CSaveDataManager::GetInstance();
    save->ResetAndDefaults();
    // Cleared before NewScene, so that the scene does not start from a position an earlier test
    // left.
    GetGalleryExitRecord() = GalleryExitRecord{};
    GAME_SetClassGenerator(&generator_);
    NewScene();
  }
  // A scene with both pages, the picture page entered.
  void NewScene() {
    // The save data and the exit record are left alone, so a second call acts as a later visit
    // with the same progress.
    scene = std::make_unique<SCENE_CGallery>();
    scene->CreateTasks();
    // These checks come before Step because Visual() dereferences the pointer. A fatal failure
    // here ends NewScene but not the test that called it.
    ASSERT_NE(scene->visual, nullptr);
    ASSERT_NE(scene->sound, nullptr);
    Step();
    ASSERT_EQ(Visual().state, VisualTask::kBrowse);
  }
  void TearDown() override {
    keys.Hold(0);
    // The scene goes while the class generator is still registered and the device still runs. The
    // global generator pointer is then cleared, because generator_ dies with the fixture.
    scene.reset();
    GAME_SetClassGenerator(nullptr);
    CommandFixture::TearDown();
    MsgWindow_ResetAll();
    *GetUIExclusiveNameStack() = UIExclusiveNameStack();
    save->ResetAndDefaults();
    GetAchievementManager()->Clear();
    GetGalleryExitRecord() = GalleryExitRecord{};
  }
  // The scene runs first and window 0 after it, so a window opened by the scene is updated in the
  // same frame.
  void Step() {
    scene->Step();
    GetMessageWindow(0)->Update();
  }
  // One frame with the button held and one with nothing held, so that the next Press of the same
  // button is a new press. Checks after Press therefore see the state two frames on.
  void Press(uint32_t button) {
    keys.Hold(GAME_GetButtonMask(button, 0));
    Step();
    keys.Hold(0);
    Step();
  }
  VisualTask& Visual() const { return *scene->visual; }
  // The cell on the cursor's second row (the first for group 0's first row), as a
  // returning visit puts it.
  void OnCell(int cell) {
    // Cell 224 is in row 32, so topRow is 31 and the cursor 224 - 217 = 7. Cell 7 gives topRow 1
    // and cursor 0. The cell must be at least 7, since a smaller one would give a negative cursor.
    GalleryExitRecord at;
    at.topRow = cell / 7 > 1 ? cell / 7 - 1 : 1;
    at.cursor = cell - at.topRow * 7;
    Visual().RestoreExitRecord(at);
  }
  void Afford(int level, uint32_t money) {
    // The experience total is 64 bits wide and is handed over as its low and high halves.
    const uint64_t points = GetPointsForLevel(level);
    save->SetExperience(uint32_t(points), uint32_t(points >> 32));
    // Spending the whole balance first makes the new balance exactly the given sum, whatever an
    // earlier case left.
    save->SpendMoney(save->GetMoney());
    save->AddMoney(money);
  }
  static const char* WindowText() {
    // A closed window reads as "", so a case can expect "no window" with the same string
    // comparison as a text.
    const MsgWindow* w = GetMessageWindow(0);
    return w->open ? w->request.text.text : "";
  }

  static constexpr uint32_t kDecide = 3, kCancel = 4;
  GAMESTEAM_CClassGenerator generator_;
  ScriptedMenuKeys keys;
  CSaveDataManager* save = nullptr;
  std::unique_ptr<SCENE_CGallery> scene;
};

TEST_F(GallerySceneTest, BuildingBindsTheGalleryKeysOnBothPadsAndClearsTheTipLines) {
  // Set to a value other than 0, so that the zeros checked below can come only from Build.
  GetHelpLine()->keepAlive = GetControlTipsLine()->keepAlive = 3;
  RebuildNotingMenuKeys pad0(0), pad1(1);
  // A scene of its own, beside the fixture's. Both key listeners exist before Build runs, and each
  // must note context 9 exactly once.
  SCENE_CGallery built;
  built.Build();
  EXPECT_EQ(pad0.contexts, std::vector<uint32_t>{9});
  EXPECT_EQ(pad1.contexts, std::vector<uint32_t>{9});
  EXPECT_EQ(GetHelpLine()->keepAlive, 0);
  EXPECT_EQ(GetControlTipsLine()->keepAlive, 0);
  GAME_RestoreMenuKeyContext();
}

TEST_F(GallerySceneTest, ABoughtItemIsPaidOnTheFirstButtonOnly) {
  Afford(10, 1000);
  OnCell(224);  // iccg_00: 500 at level 10
  Press(kDecide);
  EXPECT_STREQ(WindowText(), "GV_ConfirmBuyImage");
  EXPECT_EQ(Visual().state, VisualTask::kConfirm);
  // Button 2 declines: the page is back to browsing, the 1000 is untouched and flag 187, the one
  // for cell 224, stays unseen. The second round answers 1 and pays 500.
  GetMessageWindow(0)->Answer(2);
  Step();
  EXPECT_EQ(Visual().state, VisualTask::kBrowse);
  EXPECT_EQ(save->GetMoney(), 1000u);
  EXPECT_EQ(save->IsSeen(187), 0);
  Press(kDecide);
  GetMessageWindow(0)->Answer(1);
  Step();
  EXPECT_EQ(Visual().state, VisualTask::kBrowse);
  EXPECT_EQ(save->GetMoney(), 500u);
  EXPECT_EQ(save->IsSeen(187), 1);
}

// The level case has ample money and the money case exactly the needed level but 1 too little, so
// each refusal has a single cause.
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
    // A refusal window has to be answered before the next case, because all cases share one scene
    // and the next decide needs a browsing page.
    if (*c.window) {
      GetMessageWindow(0)->Answer(1);
      Step();
    }
    EXPECT_EQ(Visual().state, VisualTask::kBrowse);
    EXPECT_EQ(save->GetMoney(), c.money);
  }
}

TEST_F(GallerySceneTest, CancelIsHeldByAnOpenWindowAndLeavesForTheMainMenuOtherwise) {
  // Exactly the price at the needed level, so decide opens the purchase question and not a
  // refusal.
  Afford(10, 500);
  OnCell(224);
  Press(kDecide);
  ASSERT_STREQ(WindowText(), "GV_ConfirmBuyImage");
  Press(kCancel);
  EXPECT_EQ(scene->leaving, 0u) << "the window holds cancel";
  GetMessageWindow(0)->Answer(2);
  Step();
  ASSERT_EQ(Visual().state, VisualTask::kBrowse);
  Press(kCancel);
  EXPECT_EQ(scene->leaving, 1u);
  EXPECT_EQ(save->GetMoney(), 500u);
  EXPECT_EQ(GetGalleryExitRecord().exitKind, GalleryExitRecord::kMainMenu);
}

// The save flag is not the cell number, so each case names both: cell 63 goes with flag 46, cell
// 440 with flag 382.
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
    save->MarkSeen(c.flag);
    // A fresh scene for each case, since the one before it is already leaving.
    NewScene();
    OnCell(c.cell);
    Press(kDecide);
    ASSERT_EQ(scene->leaving, 1u) << c.cell;
    const GalleryExitRecord& record = GetGalleryExitRecord();
    EXPECT_EQ(record.exitKind, c.kind) << c.cell;
    EXPECT_EQ(record.exitArgument, c.argument) << c.cell;
    EXPECT_STREQ(record.sceneName, c.sceneName) << c.cell;
    EXPECT_EQ(record.scenarioNumber, c.scenario) << c.cell;
    EXPECT_EQ(save->IsOld(c.flag), 1) << "opened once: no longer new";
    GalleryGrid next;
    // The record must survive the round trip. Cell 440 is left with top row 61 and cursor 13, and
    // 61 * 7 + 13 is 440 again.
    next.Restore(record.cursor, record.topRow);
    EXPECT_EQ(next.Cell(), c.cell);
  }
}

TEST_F(GallerySceneTest, ThePageKeysReachTheSoundPageWhichHoldsCancelWhileAPackIsRead) {
  constexpr uint32_t kPageKey = 15, kOtherPageKey = 16, kDown = 8;
  EXPECT_FALSE(scene->sound->IsActive()) << "the grid is shown first";
  Press(kPageKey);
  EXPECT_EQ(scene->activeTask, SCENE_CGallery::kSoundTask);
  EXPECT_TRUE(scene->sound->IsActive());
  // Read after the switch, so the comparison below shows the effect of the down key alone. The
  // same key moves the sound page to row 1.
  const int32_t cell = Visual().Cell();
  Press(kDown);
  EXPECT_EQ(Visual().Cell(), cell) << "the grid takes no input under the sound page";
  EXPECT_EQ(Visual().state, VisualTask::kInactive);
  EXPECT_EQ(scene->sound->row, 1);

  // A pack being read holds both cancel and the page switch.
  scene->sound->records[SoundPlayer::kCharaVoice].pending = 1;
  // The pending mark is set by hand, so no file is read here. One record with the mark is enough
  // to hold the page.
  Press(kCancel);
  EXPECT_EQ(scene->leaving, 0u);
  Press(kOtherPageKey);
  EXPECT_EQ(scene->activeTask, SCENE_CGallery::kSoundTask);
  scene->sound->records[SoundPlayer::kCharaVoice].pending = 0;
  // The same key that was refused above now switches, with nothing changed but the pending mark.
  Press(kOtherPageKey);
  EXPECT_EQ(scene->activeTask, SCENE_CGallery::kVisualTask);
  EXPECT_FALSE(scene->sound->IsActive());
  EXPECT_TRUE(Visual().IsActive());

  // Cancel on the sound page leaves for the main menu.
  Press(kPageKey);
  ASSERT_EQ(scene->activeTask, SCENE_CGallery::kSoundTask);
  Press(kCancel);
  EXPECT_EQ(scene->leaving, 1u);
  EXPECT_EQ(GetGalleryExitRecord().exitKind, GalleryExitRecord::kMainMenu);
}

TEST_F(GallerySceneTest, ABoughtThumbnailIsUnlockedAndNewAndOpeningItOnceClearsTheMarkForGood) {
  Afford(10, 500);  // exactly the price
  OnCell(224);
  Press(kDecide);
  GetMessageWindow(0)->Answer(1);
  Step();
  EXPECT_EQ(save->GetMoney(), 0u);
  // Read from the same scene, so the purchase must update the thumbnail at once and not just on
  // the next visit.
  const Thumbnail* bought = Visual().thumbnails->At(224);
  EXPECT_EQ(bought->unlocked, 1u);
  EXPECT_EQ(bought->isNew, 1u);

  // An ending opened once: the new mark goes and stays gone in the next visit.
  save->MarkSeen(46);
  NewScene();
  EXPECT_EQ(Visual().thumbnails->At(63)->isNew, 1u);
  OnCell(63);
  Press(kDecide);
  EXPECT_EQ(Visual().thumbnails->At(63)->isNew, 0u);
  EXPECT_EQ(Visual().cursor->GetShown(), 0u) << "the grid hides while the gallery leaves";
  // The check before this saw the running scene. A rebuilt one takes the mark from the save data,
  // which shows that opening the ending was recorded there.
  NewScene();
  EXPECT_EQ(Visual().thumbnails->At(63)->unlocked, 1u);
  EXPECT_EQ(Visual().thumbnails->At(63)->isNew, 0u);
}

TEST_F(GallerySceneTest, ThePageKeysSwitchOnlyWhileTheGridBrowses) {
  Afford(10, 500);
  OnCell(224);
  Press(kDecide);
  ASSERT_EQ(Visual().state, VisualTask::kConfirm);
  // The key press is dropped, not kept for later: after the window is answered the key must be
  // pressed again to switch.
  Press(15);
  EXPECT_EQ(scene->activeTask, SCENE_CGallery::kVisualTask) << "a window is open";
  GetMessageWindow(0)->Answer(2);
  Step();
  Press(15);
  EXPECT_EQ(scene->activeTask, SCENE_CGallery::kSoundTask);
  EXPECT_EQ(Visual().state, VisualTask::kInactive);
  // Thirty frames are enough for the fade to end, and alpha must then be exactly 0, not merely
  // close to it.
  for (int frame = 0; frame < 30; ++frame) Step();
  EXPECT_EQ(Visual().thumbnails->At(224)->alpha, 0.0f) << "the grid fades out under the sound page";
  Press(16);
  // Press has already run two frames; this third one completes the return before browsing is
  // expected.
  Step();
  EXPECT_EQ(Visual().state, VisualTask::kBrowse) << "entered again";
  EXPECT_EQ(Visual().Cell(), 224) << "where it was";
}

}  // namespace
