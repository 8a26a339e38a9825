// Legion mode in the booted program, without a window or graphics device and unpaced: a
// scripted pad takes Legion in the main menu (three above Tutorial), a new game on the
// road map, a fighter in the character select, travels to node 1 and sends an order of
// one against it. The legion battle follows its VS screen; the fighter walks in and
// attacks the level-0 computer until it falls, and the legion scene comes back with the
// node conquered, its member recruited and the map shown again.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "Scene/Battle/battle_scene.h"
#include "game/framework/test/menu_walk_script.h"
#include "game/framework/test/pad_script_run_fixture.h"
#include "game/modes/legion_info.h"
#include "game/modes/legion_scene.h"
#include "game/framework/sound_routing.h"
#include "host/app/window.h"
#include "tools/kit/save_files.h"

namespace {

constexpr uint32_t kLegionMaxFrames = 20000;
constexpr int32_t kRoadMap = 2;

class LegionRunTest : public PadScriptRunTest {
 protected:
  void SetUp() override {
    PadScriptRunTest::SetUp();
    ASSERT_TRUE(kit::WriteFile(PathOf("Save/kssave.dat"), kit::WriteDefaultSave(0, 1)));
    GAME_CLegionInfo::GetInstance()->ResetCampaign();
  }
  void TearDown() override {
    PadScriptRunTest::TearDown();
    GAME_CLegionInfo::GetInstance()->ResetCampaign();
  }
  // The top scene now; the legion scene sits two above the others when the character
  // select creates it.
  std::string TopScene() const {
    const std::string scene = Scene();
    if (!scene.empty()) return scene;
    VX_TaskNode* node = app_->TaskList().Find(VX_TaskSerchEngine_PriorityEqual(SCENE_CLegion::kPriority));
    auto* legion = dynamic_cast<SCENE_CBase*>(node);
    return legion ? legion->name : "";
  }
  // A press of `button` held for two frames at each of `frames`.
  static std::string Press(const char* button, std::initializer_list<uint32_t> frames) {
    std::ostringstream script;
    for (uint32_t frame : frames) script << frame << " " << button << "\n" << frame + 2 << " -\n";
    return script.str();
  }
};

TEST_F(LegionRunTest, ANewCampaignConquersItsFirstNodeAndComesBackToTheMap) {
  std::ostringstream script;
  script << ToTheMainMenuEntry(-3)
         // The legion title once it has faded in: new game; the map select after its slide:
         // right twice to the road, decide.
         << "sync menu\n" << Press("a", {20}) << "sync menu\n" << Press("right", {10, 16}) << Press("a", {24})
         // The character select: the second fighter.
         << "sync select\n1 left+up\n10 left\n16 -\n40 a\n42 -\n"
         // The map's introduction, then the map: right to node 1, decide; the order screen:
         // the roster, its first slot, and yes to the battle (the question starts on no).
         << "sync menu\nsync menu\n" << Press("right", {1}) << Press("a", {30})
         << "sync menu\n" << Press("a", {5, 15}) << Press("up", {35}) << Press("a", {45})
         // The VS screen and the battle: walk in and attack.
         << "sync\n";
  // Walk in, then attack with the three buttons in turn, still walking.
  script << "1 right\n";
  for (uint32_t frame = 20, n = 0; frame < 5000; frame += 12, ++n)
    script << frame << " right+" << "xya"[n % 3] << "\n" << frame + 3 << " right\n";
  // The node conquered: confirm, its first member, yes (the question starts on no), and
  // close the recruit's and the bonus's messages.
  script << "sync menu\n" << Press("a", {70, 90}) << Press("up", {130}) << Press("a", {150, 200, 250});
  ASSERT_NO_FATAL_FAILURE(Boot(script.str()));

  GAME_CLegionInfo& legion = *GAME_CLegionInfo::GetInstance();
  std::vector<std::string> scenes;
  std::vector<int32_t> phases;
  for (uint32_t frame = 0; frame < kLegionMaxFrames; ++frame) {
    host::QuitAfterIdlePasses(1);
    ASSERT_EQ(app_->MainLoop(), 0);
    const std::string scene = TopScene();
    if (!scene.empty() && (scenes.empty() || scenes.back() != scene)) scenes.push_back(scene);
    if (scene == "LEGION" && (phases.empty() || phases.back() != legion.phase)) phases.push_back(legion.phase);
    if (legion.phase == kLegionMap && legion.conquered[1]) break;
  }
  const std::vector<std::string> run = {"TitleLoop", "MainMenu", "LEGION", "CharSelect", "LEGION",
                                        "VSInfo",    "Battle",   "LEGION"};
  EXPECT_EQ(scenes, run);
  const std::vector<int32_t> shown = {kLegionTitle,         kLegionNewCampaign, kLegionMapIntro, kLegionMap,
                                      kLegionBattleOrder,   kLegionVersus,      kLegionBattle,   kLegionNodeConquered,
                                      kLegionMapIntro,      kLegionMap};
  EXPECT_EQ(phases, shown);
  EXPECT_EQ(legion.map, kRoadMap);
  EXPECT_EQ(legion.node, 1);
  EXPECT_EQ(legion.conquered[1], 1) << "the order beat the node's only member";
  EXPECT_EQ(legion.turn, 1);
  EXPECT_EQ(legion.stats[kLegionWins][legion.roster[0].fighter - 1], 1);
  EXPECT_NE(legion.roster[1].fighter, 0) << "the member recruited into the roster";
  EXPECT_EQ(IsMusicPlaying(), 1) << "the map's music";
}

}  // namespace
