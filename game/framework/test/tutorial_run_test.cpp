// A lesson in the booted program, without a window or graphics device and unpaced: a
// scripted pad takes Tutorial in the main menu and confirms on the tutorial screen, which
// starts class A's first lesson through the VS screen. The lesson has two steps: in each the
// coach types its guide, the player confirms it and strikes a standing attack; in the first
// the coach stands, in the second it acts from its demo and strikes too. The success box
// lights, both steps count, the ending's guide runs and the lesson's cleared mark is written.
// No file is missing on the way.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Scene/Battle/Object/Char/char_Base.h"
#include "Scene/Battle/battle_ObjectMngr.h"
#include "Scene/Battle/battle_scene.h"
#include "game/framework/game_main.h"
#include "game/framework/game_work.h"
#include "game/framework/save_block.h"
#include "game/framework/save_data_manager.h"
#include "game/framework/test/pad_script_run_fixture.h"
#include "game/modes/training_mode_info.h"
#include "host/app/window.h"

namespace {

constexpr uint32_t kMaxFrames = 20000;
// A battle frame by which the second step's coach has struck from its demo.
constexpr uint32_t kCoachStrikes = 700;

class TutorialRunTest : public PadScriptRunTest {};

TEST_F(TutorialRunTest, TheFirstLessonsTwoStepsTypeTheirGuidesMoveTheCoachAndClear) {
  std::ostringstream script;
  for (uint32_t frame = 40; frame < 400; frame += 40) script << frame << " a\n" << frame + 2 << " -\n";
  // Tutorial is the main menu's first entry; the tutorial screen's confirm (once its screen
  // has come in) starts the lesson.
  script << "sync menu\n9 a\n11 -\n";
  for (uint32_t frame = 60; frame < 260; frame += 40) script << frame << " a\n" << frame + 2 << " -\n";
  // In the battle: confirm now and then (each guide wants two presses: the first shows the
  // whole text, the second closes it), and the standing attack ("x") in between, except
  // while the second step's coach runs its lead-in and strikes (its fight starts near frame
  // 500, the coach's demo 120 fight frames later).
  script << "sync\n";
  for (uint32_t frame = 100; frame < 6000; frame += 60) {
    script << frame << " a\n" << frame + 2 << " -\n";
    if (frame + 30 < 460 || frame + 30 >= kCoachStrikes) script << frame + 30 << " x\n" << frame + 32 << " -\n";
  }
  ASSERT_NO_FATAL_FAILURE(Boot(script.str()));
  GAME_CMissionModeInfo* mission = GAME_CMissionModeInfo::GetInstance();
  CSaveDataBlock* save = CSaveDataManager::GetSaveData();
  std::vector<std::string> scenes;
  std::set<std::string> guides;
  uint32_t mostTyped = 0, stepsSeen = 0;
  int32_t mostCoachDemo = -1000;
  bool coachStruck = false;
  bool boxLit = false, iconLit = false, ending = false;
  for (uint32_t frame = 0; frame < kMaxFrames; ++frame) {
    host::QuitAfterIdlePasses(1);
    ASSERT_EQ(app_->MainLoop(), 0);
    const std::string scene = Scene();
    if (!scene.empty() && (scenes.empty() || scenes.back() != scene)) scenes.push_back(scene);
    if (scene != "Battle") continue;
    if (std::string(mission->guideText.text) != "dummy") {
      guides.insert(mission->guideText.text);
      if (uint32_t(mission->typedCount) > mostTyped) mostTyped = uint32_t(mission->typedCount);
    }
    boxLit = boxLit || mission->guideAlpha >= 1.0f;
    iconLit = iconLit || mission->flashIcons[0].lit != 0;
    if (mission->stepsDone > stepsSeen) stepsSeen = mission->stepsDone;
    // The second step's coach acts from its demo once its lead-in has run.
    const OBJ_CCharBase* coach = BATTLE_CObjectManager::GetInstance()->GetPlayer(1);
    if (mission->stepsDone == 1 && coach) {
      mostCoachDemo = std::max(mostCoachDemo, mission->coachDemoIndex);
      if (std::string(coach->actionName.text) == "NmlAtk5A") coachStruck = true;
    }
    ending = ending || std::string(mission->guideText.text) == "TUT01_00_ED_GUIDE";
    if (ending && (save->GetU8(kSaveLessonMarks) & GAME_CTutorialProgress::kCleared)) break;
  }
  const std::vector<std::string> run = {"TitleLoop", "MainMenu", "TUTORIAL", "VSInfo", "Battle"};
  EXPECT_EQ(scenes, run);
  EXPECT_EQ(GAME_GetGameWork().GameMode, kModeTutorial);
  EXPECT_EQ(GAME_GetGameWork().BattleSlot[0].Fighter, 2) << "class A lesson 0's fighter";
  EXPECT_EQ(GAME_GetGameWork().BattleSlot[1].Fighter, 8) << "the coach";
  EXPECT_EQ(guides, (std::set<std::string>{"TUT01_00_01_GUIDE", "TUT01_00_02_GUIDE", "TUT01_00_ED_GUIDE"}));
  EXPECT_GT(mostTyped, 10u) << "the guide is typed character by character";
  EXPECT_TRUE(boxLit);
  EXPECT_TRUE(iconLit) << "the coach demo lights the attack button's icon";
  EXPECT_EQ(stepsSeen, 2u) << "both steps pass";
  EXPECT_GT(mostCoachDemo, 20) << "the second step's coach reads its demo";
  EXPECT_TRUE(coachStruck) << "the coach strikes from its demo";
  EXPECT_TRUE(ending);
  EXPECT_EQ(save->GetU8(kSaveLessonMarks), GAME_CTutorialProgress::kCleared | GAME_CTutorialProgress::kStarted);
  std::ifstream log(PathOf("assert.txt"));
  for (std::string line; std::getline(log, line);) ADD_FAILURE() << line;
}

}  // namespace
