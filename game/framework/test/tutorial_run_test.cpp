// A lesson in the booted program, without a window or graphics device and unpaced: a
// scripted pad takes Tutorial in the main menu, class A in the class select, its first
// lesson in the lesson list and Start in the lesson options, which lead through the VS
// screen into the lesson battle. The lesson has two steps: in each the coach types its
// guide, the player confirms it and strikes a standing attack; in the first the coach
// stands, in the second it acts from its demo and strikes too. The success box lights, both
// steps count, the ending's guide runs and the lesson's cleared mark is written. The
// mission-end menu then takes the way back to the tutorial menu, whose class select shows
// again with the lesson cleared. No file is missing on the way.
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
#include "game/framework/test/menu_walk_script.h"
#include "game/framework/test/pad_script_run_fixture.h"
#include "game/modes/training_mode_info.h"
#include "game/modes/tutorial_menus.h"
#include "host/app/window.h"

namespace {

constexpr uint32_t kMaxFrames = 20000;
// A battle frame by which the second step's coach has struck from its demo.
constexpr uint32_t kCoachStrikes = 700;

class TutorialRunTest : public PadScriptRunTest {};

TEST_F(TutorialRunTest, TheFirstLessonsTwoStepsTypeTheirGuidesMoveTheCoachAndClear) {
  std::ostringstream script;
  // Tutorial is the main menu's first entry; each tutorial menu's first row then: class A,
  // its first lesson, Start.
  script << ToTheMainMenuEntry(0, 9);
  for (int menu = 0; menu < 3; ++menu) script << "sync menu\n5 a\n7 -\n";
  // In the battle: confirm now and then (each guide wants two presses: the first shows the
  // whole text, the second closes it), and the standing attack ("x") in between, except
  // while the second step's coach runs its lead-in and strikes (its fight starts near frame
  // 500, the coach's demo 120 fight frames later).
  script << "sync\n";
  for (uint32_t frame = 100; frame < 6000; frame += 60) {
    script << frame << " a\n" << frame + 2 << " -\n";
    if (frame + 30 < 460 || frame + 30 >= kCoachStrikes) script << frame + 30 << " x\n" << frame + 32 << " -\n";
  }
  // The mission-end menu: its second row, then OK (above the preselected NG) to the
  // question; then the class select of the tutorial menu comes back.
  script << "sync menu\n5 down\n7 -\n12 a\n14 -\n60 up\n62 -\n70 a\n72 -\nsync menu\n";
  ASSERT_NO_FATAL_FAILURE(Boot(script.str()));
  GAME_CMissionModeInfo* mission = GAME_CMissionModeInfo::GetInstance();
  CSaveDataBlock* save = CSaveDataManager::GetSaveData();
  std::vector<std::string> scenes;
  std::set<std::string> guides;
  uint32_t mostTyped = 0, stepsSeen = 0;
  int32_t mostCoachDemo = -1000;
  bool coachStruck = false;
  bool boxLit = false, iconLit = false, ending = false, endMenu = false;
  GAME_CTutorialProgress* progress = GAME_CTutorialProgress::GetInstance();
  for (uint32_t frame = 0; frame < kMaxFrames; ++frame) {
    host::QuitAfterIdlePasses(1);
    ASSERT_EQ(app_->MainLoop(), 0);
    const std::string scene = Scene();
    if (!scene.empty() && (scenes.empty() || scenes.back() != scene)) scenes.push_back(scene);
    if (scene == "TutorialUI" && ending && GetTutorialClassSelect()->HasFocus() &&
        GetTutorialClassSelect()->openFrames >= CMenuItemManager::kFirstInputFrame)
      break;
    if (scene != "Battle") continue;
    endMenu = endMenu || GetTutorialMissionEndMenu()->active;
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
  }
  const std::vector<std::string> run = {"TitleLoop", "MainMenu", "TutorialUI", "VSInfo", "Battle", "TutorialUI"};
  EXPECT_EQ(scenes, run);
  EXPECT_EQ(GAME_GetGameWork().GameMode, kModeTutorial);
  EXPECT_EQ(GAME_GetGameWork().BattleSlot[0].Fighter, 2) << "class A lesson 0's fighter";
  EXPECT_EQ(GAME_GetGameWork().BattleSlot[1].Fighter, 8) << "the coach";
  EXPECT_EQ(GAME_GetGameWork().StageId, 31);
  EXPECT_EQ(GAME_GetGameWork().MusicId, 18) << "the lesson options' first tune";
  EXPECT_TRUE(endMenu) << "the cleared mission opened the mission-end menu";
  EXPECT_EQ(progress->firstEntry, 0u);
  EXPECT_TRUE(IsTutorialLessonCleared(0, 0)) << "the lesson list marks it";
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
