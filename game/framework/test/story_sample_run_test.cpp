// The sample story under the real program, booted without a graphics device and unpaced,
// played with a pad and the keyboard as a person would: the title, the main menu's third
// entry, the story caption's confirm, the sample script's battle with its settings (one round,
// the opponent at 1 % health), the adventure scene's stand-in and back to the title.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>

#include "Scene/Battle/battle_ObjectMngr.h"
#include "Scene/Battle/battle_scene.h"
#include "Scene/Battle/Object/Char/char_Base.h"
#include "Scene/Consumer/cons_MainMenu.h"
#include "Scene/Consumer/cons_MsgWindow.h"
#include "engine/core/application.h"
#include "game/framework/game_main.h"
#include "game/framework/game_work.h"
#include "game/framework/steam_system_manager.h"
#include "game/framework/test/sample_tree_fixture.h"
#include "game/modes/mode_scenes.h"
#include "game/modes/story/adv_mode_info.h"
#include "game/ui/etc_manager.h"
#include "game/ui/title_loop.h"
#include "host/app/window.h"
#include "host/gfx/device.h"
#include "host/input/input_system.h"
#include "host/input/key_codes.h"
#include "host/input/scripted_input.h"

namespace {

constexpr uint32_t kStallFrames = 20000;
constexpr int32_t kTitleMenu = 3;
constexpr std::chrono::seconds kStallTime{60};
// Player 1's keyboard: attack A.
constexpr uint8_t kKeyAttackA = 0x47;

template <typename T>
T* FindTask(VX_TaskList& tasks) {
  for (VX_TaskNode* n = tasks.First(); n; n = VX_TaskList::Next(n))
    if (auto* t = dynamic_cast<T*>(n)) return t;
  return nullptr;
}

class StorySampleRunTest : public SampleTreeTest {
 protected:
  void SetUp() override {
    SampleTreeTest::SetUp();
    ::setenv("KS_UNPACED", "1", 1);
    host::SelectBackend(host::Backend::Null);
    host::gfx::SelectDeviceBackend(host::gfx::DeviceBackend::Null);
    host::SelectInputBackend(host::InputBackend::Scripted);
    pad_ = host::script::AttachPad("controller", host::PadGuid{}, 1);
    ASSERT_EQ(GAME_Startup(0), 1);
    app_ = GAME_GetPlatformManager()->application;
  }
  void TearDown() override {
    GAME_Shutdown();
    host::script::Reset();
    host::SelectInputBackend(host::InputBackend::Sdl);
    host::gfx::SelectDeviceBackend(host::gfx::DeviceBackend::Gl);
    host::SelectBackend(host::Backend::Sdl);
    ::unsetenv("KS_UNPACED");
    SampleTreeTest::TearDown();
  }

  void Frame(uint16_t buttons = 0) {
    host::XPadState state;
    state.buttons = buttons;
    host::script::SetXPadState(pad_, state);
    host::QuitAfterIdlePasses(1);
    app_->MainLoop();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  template <typename Done>
  bool RunUntil(Done done) {
    const auto start = std::chrono::steady_clock::now();
    for (uint32_t i = 0; !done() && (i < kStallFrames || std::chrono::steady_clock::now() - start < kStallTime); ++i)
      Frame();
    return done();
  }
  // The scene of that type has been built and runs; then the keys its menus ignore at
  // first have passed.
  template <typename Scene>
  bool Reach() {
    const bool running = RunUntil([&] {
      Scene* scene = FindTask<Scene>(app_->TaskList());
      return scene && scene->phase == 8;
    });
    Frames(30);
    return running;
  }
  void Press(uint16_t buttons) {
    for (uint16_t held : {buttons, buttons, uint16_t(0), uint16_t(0), uint16_t(0), uint16_t(0)}) Frame(held);
  }
  static bool TitleMenuShown() { return GAME_CETCManager::GetInstance()->titleLoopState.state == kTitleMenu; }
  static std::string Log() {
    std::ifstream in("assert.txt");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  VXWin_CApplication* app_ = nullptr;
  int32_t pad_ = -1;
};

TEST_F(StorySampleRunTest, TheMainMenusStoryPlaysTheSampleBattleAndReturnsToTheTitle) {
  // Presses skip the logo and the movie to the title menu.
  ASSERT_TRUE(Reach<SCENE_CTitleLoop>());
  int frame = 0;
  ASSERT_TRUE(RunUntil([&] {
    if (++frame % 20 == 0) Press(host::kXPadA);
    return TitleMenuShown();
  }));
  Frames(40);
  Press(host::kXPadStart);
  ASSERT_TRUE(Reach<SCENE_CMainMenu>());
  for (int entry = kMainMenuTutorial; entry < kMainMenuStory; ++entry) Press(host::kXPadDown);
  Press(host::kXPadA);
  ASSERT_TRUE(Reach<SCENE_CStoryUI>());
  // A fresh save asks the easy-mode question first; it is refused.
  ASSERT_TRUE(RunUntil([] { return MsgWindow_IsOpen(GetMessageWindow(0)) != 0; }));
  Frames(30);
  Press(host::kXPadB);
  ASSERT_TRUE(RunUntil([] { return MsgWindow_IsOpen(GetMessageWindow(0)) == 0; }));
  Frames(30);
  Press(host::kXPadA);

  GAME_CAdvModeInfo* story = GAME_CAdvModeInfo::GetInstance();
  BATTLE_CObjectManager* manager = BATTLE_CObjectManager::GetInstance();
  ASSERT_TRUE(RunUntil([&] { return manager->sequence.phase == BATTLE_CSequence::kFight; }));
  const GAME_CGameWork& work = GAME_GetGameWork();
  EXPECT_EQ(work.GameMode, uint32_t(kModeStory));
  EXPECT_EQ(work.BattleSlot[0].Fighter, 2);
  EXPECT_EQ(work.BattleSlot[1].Fighter, 4);
  EXPECT_EQ(manager->sequence.roundsToWin, 1);
  EXPECT_EQ((manager->sequence.timer + 59) / 60, 60);
  const OBJ_CCharBase* opponent = manager->GetPlayer(1);
  EXPECT_EQ(opponent->health, opponent->maxHealth / 100) << "the opponent starts at 1 %";
  EXPECT_EQ(story->active, 1u);

  // Walk in and jab until the battle is over and the adventure scene's stand-in shows.
  host::script::SetKey(host::kKeyRight, 1);
  frame = 0;
  const bool over = RunUntil([&] {
    host::script::SetKey(kKeyAttackA, (++frame / 4) % 2);
    SCENE_CAdv* adventure = FindTask<SCENE_CAdv>(app_->TaskList());
    return adventure && adventure->phase == 8;
  });
  host::script::SetKey(host::kKeyRight, 0);
  host::script::SetKey(kKeyAttackA, 0);
  ASSERT_TRUE(over);
  EXPECT_EQ(story->battle.battleResult, 1u);
  EXPECT_STREQ(story->battle.finishAction.text, "NmlAtk5A") << "a jab took the last 1 %";
  EXPECT_GE(story->localFlags.data[2], 1) << "the script's skill counter counted the jab";

  Frames(30);
  Press(host::kXPadA);
  ASSERT_TRUE(Reach<SCENE_CTitleLoop>());
  EXPECT_EQ(story->active, 0u) << "leaving for the title closes the story";
  EXPECT_EQ(Log(), "");
}

}  // namespace
