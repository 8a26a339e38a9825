// The real program booted on the sample data with its title pack damaged (removed, cut in
// half, zeroed, replaced by garbage), without a graphics device, unpaced, played with a
// scripted pad: the title comes up empty, reaches its menu and still takes a start to the
// main menu; the damage is one line of the error log, naming the file, however often the
// title is built on it. Without the main menu's graphic group and music pack the menu
// still opens, the missing files named.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Scene/Consumer/cons_MainMenu.h"
#include "engine/core/application.h"
#include "engine/core/fatal_error.h"
#include "engine/core/refusal_log.h"
#include "game/framework/game_main.h"
#include "game/framework/steam_system_manager.h"
#include "game/framework/test/garbage_bytes.h"
#include "game/framework/test/sample_tree_fixture.h"
#include "game/ui/etc_manager.h"
#include "game/ui/title_loop.h"
#include "host/app/window.h"
#include "host/gfx/device.h"
#include "host/input/input_system.h"
#include "host/input/scripted_input.h"

namespace {

constexpr char kTitlePack[] = "data/etc/title.pac";
constexpr uint32_t kFramePhase = 8;
constexpr int32_t kTitleMenu = 3;
// A run that reaches no goal in this many frames, and this long, has stalled (the movie
// keeps the clock's time).
constexpr uint32_t kStallFrames = 3000;
constexpr std::chrono::seconds kStallTime{20};

enum class Damage { kRemoved, kHalf, kZeroed, kGarbage };
const char* const kDamageNames[] = {"Removed", "CutInHalf", "Zeroed", "Garbage"};
void PrintTo(Damage damage, std::ostream* os) { *os << kDamageNames[int(damage)]; }

class TitleDamagedPackTest : public SampleTreeTest, public ::testing::WithParamInterface<Damage> {
 protected:
  void SetUp() override {
    SampleTreeTest::SetUp();
    ::setenv("KS_UNPACED", "1", 1);
    host::SelectBackend(host::Backend::Null);
    host::gfx::SelectDeviceBackend(host::gfx::DeviceBackend::Null);
    host::SelectInputBackend(host::InputBackend::Scripted);
  }
  void TearDown() override {
    if (app_) GAME_Shutdown();
    host::script::Reset();
    host::SelectInputBackend(host::InputBackend::Sdl);
    host::gfx::SelectDeviceBackend(host::gfx::DeviceBackend::Gl);
    host::SelectBackend(host::Backend::Sdl);
    ::unsetenv("KS_UNPACED");
    SampleTreeTest::TearDown();
  }

  void Boot() {
    host::script::Reset();
    pad_ = host::script::AttachPad("controller", host::PadGuid{}, 1);
    VX_ResetErrorLog();
    std::remove("assert.txt");
    ASSERT_EQ(GAME_Startup(0), 1);
    app_ = GAME_GetPlatformManager()->application;
  }

  // One program frame with the pad's buttons held; the main loop must not end.
  bool Run(uint16_t buttons = 0) {
    host::XPadState state;
    state.buttons = buttons;
    host::script::SetXPadState(pad_, state);
    host::QuitAfterIdlePasses(1);
    return app_->MainLoop() == 0;
  }
  void Press(uint16_t buttons) {
    for (uint16_t held : {buttons, buttons, uint16_t(0), uint16_t(0)}) ASSERT_TRUE(Run(held));
  }
  template <typename Done>
  bool RunUntil(Done done) {
    const auto start = std::chrono::steady_clock::now();
    for (uint32_t i = 0; !done() && (i < kStallFrames || std::chrono::steady_clock::now() - start < kStallTime); ++i)
      if (!Run()) return false;
    return done();
  }

  template <typename Scene>
  bool SceneShown() const {
    VX_TaskNode* scene = app_->TaskList().Find(VX_TaskSerchEngine_PriorityEqual(SCENE_CBase::kPriority));
    auto* shown = dynamic_cast<const Scene*>(scene);
    return shown && shown->phase == kFramePhase;
  }
  static bool TitleMenuShown() {
    return GAME_CETCManager::GetInstance()->titleLoopState.state == kTitleMenu;
  }

  static std::string Log() {
    std::ifstream in("assert.txt");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  static std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  static void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
  }

  VXWin_CApplication* app_ = nullptr;
  int32_t pad_ = -1;
};

// One damage a run: the program boots once per process.
TEST_P(TitleDamagedPackTest, AnEmptyTitleStillTakesStartAndNamesThePackOnce) {
  const std::string path = PathOf(kTitlePack);
  const std::string original = ReadFile(path);
  ASSERT_GT(original.size(), 64u);
  switch (GetParam()) {
    case Damage::kRemoved: std::filesystem::remove(path); break;
    case Damage::kHalf: WriteFile(path, original.substr(0, original.size() / 2)); break;
    case Damage::kZeroed: WriteFile(path, std::string(original.size(), '\0')); break;
    case Damage::kGarbage: {
      const std::vector<uint8_t> bytes = GarbageBytes(original.size());
      WriteFile(path, std::string(bytes.begin(), bytes.end()));
      break;
    }
  }
  Boot();
  ASSERT_TRUE(RunUntil([&] { return SceneShown<SCENE_CTitleLoop>() && TitleMenuShown(); }))
      << "the title menu never came";
  EXPECT_EQ(GAME_CETCManager::GetInstance()->titleLoopState.objectHandle, 0u) << "an empty title has no objects";

  Press(host::kXPadStart);
  ASSERT_TRUE(RunUntil([&] { return SceneShown<SCENE_CMainMenu>(); })) << "a start did not reach the main menu";
  // Back to the title, built on the same damaged pack again, once the menu takes keys.
  ASSERT_TRUE(RunUntil([&] { return GetMainMenuWork()->frameCounter > MainMenuWork::kFirstInputFrame; }));
  Press(host::kXPadB);
  ASSERT_TRUE(RunUntil([&] { return SceneShown<SCENE_CTitleLoop>() && TitleMenuShown(); }))
      << "the main menu did not lead back to the title";

  const std::string log = Log();
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
  EXPECT_EQ(log.rfind(std::string(kTitlePack) + ": ", 0), 0u) << log;
  EXPECT_GE(VX_RefusalCount(kTitlePack), 2u) << "each title build meets the damage";
}

// A missing "gr_mainmenu" and music pack are named and the menu opens and takes keys
// without them, instead of waiting for ever.
using MainMenuMissingPackTest = TitleDamagedPackTest;
TEST_F(MainMenuMissingPackTest, TheMenuOpensWithoutItsGroupAndMusicAndNamesThem) {
  for (const char* missing : {"data/gr/gr_mainmenu_cmn.pac", "data/sound/bgm/46_mainmenu.pac"})
    ASSERT_TRUE(std::filesystem::remove(PathOf(missing))) << missing;
  Boot();
  ASSERT_TRUE(RunUntil([&] { return SceneShown<SCENE_CTitleLoop>() && TitleMenuShown(); }));
  Press(host::kXPadStart);
  ASSERT_TRUE(RunUntil([&] { return GetMainMenuWork()->frameCounter > MainMenuWork::kFirstInputFrame; }))
      << "the menu waits for its missing files";
  Press(host::kXPadB);
  ASSERT_TRUE(RunUntil([&] { return SceneShown<SCENE_CTitleLoop>() && TitleMenuShown(); }))
      << "the menu takes no keys";
  const std::string log = Log();
  EXPECT_NE(log.find("gr_mainmenu_cmn.pac"), std::string::npos) << log;
  EXPECT_NE(log.find("data/sound/bgm/46_mainmenu.pac"), std::string::npos) << log;
}

INSTANTIATE_TEST_SUITE_P(Damages, TitleDamagedPackTest,
                         ::testing::Values(Damage::kRemoved, Damage::kHalf, Damage::kZeroed, Damage::kGarbage),
                         [](const ::testing::TestParamInfo<Damage>& info) {
                           return std::string(kDamageNames[int(info.param)]);
                         });

}  // namespace
