// The ending in the booted program, without a window or graphics device: once the main
// menu shows, the run is preset as a finished arcade run of fighter 2 (or a score-mode
// run) and the ending takes the menu's place; nobody presses anything. The kit's ending
// plays the fighter's text, its group's additional scene and the staff roll (the score
// mode its score line, the staff roll and the upload, which fails offline without a
// notice), then the winner screen's game over leads to the main menu. A damaged ending
// text shows no text and the run still ends in the main menu. On the real renderer, the
// ending text and the staff roll are checked against expected pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Scene/Consumer/cons_MainMenu.h"
#include "Scene/Consumer/cons_NoticeLine.h"
#include "engine/core/application.h"
#include "game/framework/game_main.h"
#include "game/framework/game_work.h"
#include "game/framework/steam_system_manager.h"
#include "game/framework/test/pad_script_run_fixture.h"
#include "game/framework/test/screen_shot_fixture.h"
#include "game/ui/ending_scene.h"
#include "game/ui/etc_manager.h"
#include "game/ui/winner_scene.h"
#include "host/app/window.h"

namespace {

constexpr uint32_t kFramePhase = 8;
constexpr uint32_t kMaxFrames = 8000;
constexpr int32_t kFighter = 2;

template <typename T>
T* FindRunningScene() {
  VX_TaskList& tasks = GAME_GetPlatformManager()->application->TaskList();
  for (VX_TaskNode* n = tasks.First(); n; n = VX_TaskList::Next(n))
    if (n->VX_TaskNode::state != VX_TaskNode::kDead)
      if (auto* t = dynamic_cast<T*>(n)) return t;
  return nullptr;
}

// Called after every program frame: replaces the first main menu by the ending of the
// preset run, then notes the ending's states while it runs (the finished state ends the
// scene in the same frame) and its texts, the winner screen's state and the
// main menu that follows.
struct EndingWatch {
  void Step() {
    GAME_CETCManager* ui = GAME_CETCManager::GetInstance();
    if (!injected) {
      SCENE_CMainMenu* menu = FindRunningScene<SCENE_CMainMenu>();
      if (!menu || menu->phase != kFramePhase) return;
      menu->Kill();
      GAME_CGameWork& work = GAME_GetGameWork();
      work.GameMode = mode;
      work.CurrentSide = 0;
      work.SetPlayerHuman(0);
      GAME_CPlayerRecord& record = work.PlayerRecord[0];
      record.RankingKind = mode;
      record.Fighter = kFighter;
      record.Stage = 10;
      record.Score.total = 1234567;
      SCENE_CEndingFactory factory;
      GAME_GetPlatformManager()->application->TaskList().AddTask(&factory, SCENE_CBase::kPriority);
      injected = true;
      return;
    }
    const SCENE_CEnding* ending = FindRunningScene<SCENE_CEnding>();
    if (ending && ending->phase == kFramePhase) {
      const int32_t state = ui->endingState.state;
      if (states.empty() || states.back() != state) states.push_back(state);
      for (GAME_CETCObjParam* o = ui->First(0); o; o = GAME_CETCManager::Next(o))
        if (!o->deleted && o->kind == Ending_CBase::kEndingText && o->textSlotCount) endingText = true;
      if (GetNoticeLine()->text.c_str()[0]) notices.push_back(GetNoticeLine()->text.c_str());
    }
    if (FindRunningScene<SCENE_CWinner>() && ui->winnerState.state == WinnerState::kGameOverMain) gameOver = true;
    if (gameOver && FindRunningScene<SCENE_CMainMenu>()) backInTheMenu = true;
  }

  uint32_t mode = kModeArcade;
  bool injected = false;
  std::vector<int32_t> states;
  bool endingText = false;
  std::vector<std::string> notices;
  bool gameOver = false;
  bool backInTheMenu = false;
};

class EndingFlowTest : public PadScriptRunTest {
 protected:
  // Presses through the start and the title, then lets the preset ending run untouched.
  void RunTheEnding() {
    // Button A every 40 frames gets through the start and the title; it never skips the
    // ending, which only start skips.
    std::ostringstream walk;
    for (uint32_t frame = 40; frame < 3000; frame += 40) walk << frame << " a\n" << frame + 2 << " -\n";
    ASSERT_NO_FATAL_FAILURE(Boot(walk.str()));
    for (uint32_t frame = 0; frame < kMaxFrames && !watch_.backInTheMenu; ++frame) {
      host::QuitAfterIdlePasses(1);
      ASSERT_EQ(app_->MainLoop(), 0);
      watch_.Step();
    }
    ASSERT_TRUE(watch_.injected) << "the main menu never showed";
  }

  EndingWatch watch_;
};

TEST_F(EndingFlowTest, AnArcadeRunShowsItsEndingTheStaffRollAndGameOverThenTheMainMenu) {
  RunTheEnding();
  EXPECT_EQ(watch_.states, (std::vector<int32_t>{0, 1, 2}));
  EXPECT_TRUE(watch_.endingText) << "the fighter's ending text was not shown";
  EXPECT_TRUE(watch_.gameOver);
  EXPECT_TRUE(watch_.backInTheMenu);
}

TEST_F(EndingFlowTest, AScoreRunShowsItsScoreAndTheOfflineUploadEndsWithoutANotice) {
  watch_.mode = kModeScoreAttack;
  RunTheEnding();
  EXPECT_EQ(watch_.states, (std::vector<int32_t>{0, 2, 5}));
  ASSERT_FALSE(watch_.notices.empty());
  EXPECT_EQ(watch_.notices.front(), "         1,234,567");
  for (const std::string& notice : watch_.notices) EXPECT_NE(notice, "RANKING_UPLOAD_DONE");
  EXPECT_TRUE(watch_.backInTheMenu);
}

TEST_F(EndingFlowTest, ADamagedEndingTextShowsNoTextAndTheRunStillEnds) {
  std::ofstream(PathOf("data/etc/text/eng/arcevevs05.pac"), std::ios::binary | std::ios::trunc) << "not a pack";
  RunTheEnding();
  EXPECT_FALSE(watch_.endingText);
  EXPECT_EQ(watch_.states, (std::vector<int32_t>{0, 1, 2}));
  EXPECT_TRUE(watch_.backInTheMenu);
}

// The ending as a person sees it, on the real renderer: the preset arcade run's ending text
// well after it has come in, and the staff roll under way; each picture matches the
// expected one, shrunk by 8, within a small mean difference (KS_WRITE_EXPECTED=1 writes
// them instead).
class EndingScreenTest : public ScreenShotTest {};

// From the first to the last light pixel of rows `top` to `bottom`, in pixels; 0 for none.
uint32_t InkSpan(const PngPicture& picture, uint32_t top, uint32_t bottom) {
  uint32_t left = picture.width, right = 0;
  for (uint32_t y = top; y < bottom && y < picture.height; ++y)
    for (uint32_t x = 0; x < picture.width; ++x)
      if ((picture.argb[size_t(y) * picture.width + x] & 0xC0C0C0u) == 0xC0C0C0u) {
        left = std::min(left, x);
        right = std::max(right, x + 1);
      }
  return right > left ? right - left : 0;
}

TEST_F(EndingScreenTest, TheEndingTextAndTheStaffRollAreDrawn) {
  struct Shot {
    int32_t state;
    const char* name;
  };
  constexpr uint32_t kShownAfterFrames = 120;
  // The state's frames drawn before the picture; the boot, the menus and the ending's
  // frames before are only built.
  constexpr uint32_t kDrawnFrames = 30;
  for (const Shot shot : {Shot{0, "ending_text.png"}, Shot{2, "ending_staff_roll.png"}}) {
    SCOPED_TRACE(shot.name);
    std::ostringstream walk;
    for (uint32_t frame = 40; frame < 3000; frame += 40) walk << frame << " a\n" << frame + 2 << " -\n";
    EndingWatch watch;
    uint32_t framesInState = 0;
    PngPicture picture;
    ASSERT_NO_FATAL_FAILURE(Shoot(
        walk.str(),
        [&] {
          watch.Step();
          if (!watch.states.empty() && watch.states.back() == shot.state) ++framesInState;
          return framesInState >= kShownAfterFrames;
        },
        shot.name, &picture, {},
        [&] {
          return !watch.states.empty() && watch.states.back() == shot.state &&
                 framesInState + kDrawnFrames >= kShownAfterFrames;
        }));
    if (shot.state == 0) {
      EXPECT_TRUE(watch.endingText) << "no ending text was drawn";
    } else {
      // "THANK YOU FOR PLAYING": 21 letters and spaces of 14 pixels each; a space that took
      // no room would leave the line 42 pixels short.
      EXPECT_GE(InkSpan(picture, 668, 692), 21u * 14u - 4u) << "the spaces of the staff roll took no room";
    }
    ExpectLikeExpectedPicture(ShrinkPicture(picture, {0, 0, picture.width, picture.height}, 8),
                              std::string(KS_TEST_SOURCE_DIR) + "/data/" + shot.name, 3.0);
  }
}

}  // namespace
