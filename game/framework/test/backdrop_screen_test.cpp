// A mode screen on the menu backdrop in the real program on the sample data, drawn by the
// real renderer (the offscreen video driver's GL on llvmpipe): the replay theater loads
// "gr_replaytheater_bg" and shows its list (the sample replay) over the animated backdrop. The backdrop
// counts frames from the screen's build, so a fixed number of frames later the whole
// screen, shrunk by 4, matches the expected picture (KS_WRITE_EXPECTED=1 writes it from
// this run). A missing or broken group is reported once in the error log and the screen
// goes on with gr_johchu's stand-in image. Without a working offscreen GL the tests are
// skipped.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "Scene/Consumer/cons_MainMenu.h"
#include "Scene/Consumer/cons_MenuBackdrop.h"
#include "Scene/Consumer/cons_MsgWindow.h"
#include "Scene/Consumer/cons_ResidentPack.h"
#include "engine/core/application.h"
#include "engine/render/device_renderer.h"
#include "game/framework/game_main.h"
#include "game/framework/game_work.h"
#include "game/framework/save_data_manager.h"
#include "game/framework/steam_system_manager.h"
#include "game/framework/test/png_fixture.h"
#include "game/modes/play_count_settle.h"
#include "game/framework/test/sample_tree_fixture.h"
#include "game/modes/mode_scenes.h"
#include "host/app/window.h"
#include "tools/kit/save_files.h"

namespace {

constexpr uint32_t kBackdropMaxFrames = 3000;
constexpr uint32_t kTopModeMainMenu = 2, kTopModeStory = 4, kTopModeReplay = 6;
constexpr uint32_t kFramePhase = 8;
// The entry animation and the screen's own fade-in are over; the rings still turn.
constexpr uint32_t kShownFrames = 40;
constexpr const char* kGroupPack = "data/gr/gr_replaytheater_bg_cmn.pac";

class BackdropScreenTest : public SampleTreeTest {
 protected:
  void SetUp() override {
    if (!OffscreenGlWorks()) GTEST_SKIP() << "no GL context on the offscreen video driver: the backdrop is not checked";
    SampleTreeTest::SetUp();
    DrawWithoutAntiAliasing();
  }

  void Run(uint32_t frames) {
    for (uint32_t i = 0; i < frames; ++i) {
      host::QuitAfterIdlePasses(1);
      ASSERT_EQ(app->MainLoop(), 0);
    }
  }
  template <typename Scene>
  const Scene* SceneOf() const {
    VX_TaskNode* scene = app->TaskList().Find(VX_TaskSerchEngine_PriorityEqual(SCENE_CBase::kPriority));
    return dynamic_cast<const Scene*>(scene);
  }
  const SCENE_CReplayTheater* Theater() const { return SceneOf<SCENE_CReplayTheater>(); }
  // Boots on the save and opens the top mode's screen; answers when its frames run. The
  // frames before are only built, the screen's own frames drawn.
  template <typename Scene>
  void Open(uint32_t topMode, const kit::Bytes& saveFile) {
    Put("Save/kssave.dat", saveFile);
    ::setenv("KS_UNPACED", "1", 1);
    const int started = GAME_Startup(0);
    ::unsetenv("KS_UNPACED");
    ASSERT_EQ(started, 1) << ErrorLog();
    app = GAME_GetPlatformManager()->application;
    VXSTEAM_CRenderer* renderer = VXSTEAM_CRenderer::Get();
    renderer->SetDrawOnDemand(1);
    uint32_t frames = 0;
    while (frames < kBackdropMaxFrames && GAME_GetGameWork().SceneFrameCount == 0) Run(1), ++frames;
    Run(60);
    GAME_GetGameWork().RequestedTopMode = topMode;
    while (frames < kBackdropMaxFrames && !(SceneOf<Scene>() && SceneOf<Scene>()->phase == kFramePhase)) Run(1), ++frames;
    renderer->SetDrawOnDemand(0);
    ASSERT_NE(SceneOf<Scene>(), nullptr) << "the screen did not open in " << frames << " frames";
  }
  // Opens the replay theater and reads the whole screen back after its frames.
  void Shoot(PngPicture* screen) {
    Open<SCENE_CReplayTheater>(kTopModeReplay, kit::WriteDefaultSave(0, 1));
    ASSERT_FALSE(HasFailure());
    Run(kShownFrames);
    const std::string shot = PathOf("theater.png");
    VXSTEAM_CRenderer* renderer = VXSTEAM_CRenderer::Get();
    ASSERT_EQ(renderer->GetDevice()->SaveSurfaceToPng(renderer->OffscreenTarget(), shot), host::gfx::Result::Ok);
    ASSERT_TRUE(ReadPng(shot, screen));
  }
  std::string ErrorLog() const {
    std::ifstream in(PathOf("assert.txt"));
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  static size_t Count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
  }

  // The theater opened on a group that cannot be used: the message once in the error
  // log, where every line names the pack first, and the screen still running a second later.
  void ExpectReportedOnceAndGoingOn(const std::string& message) {
    PngPicture screen;
    Shoot(&screen);
    ASSERT_FALSE(HasFailure());
    Run(60);
    EXPECT_NE(Theater(), nullptr) << "the screen goes on";
    GAME_Shutdown();
    const std::string log = ErrorLog();
    EXPECT_EQ(Count(log, message), 1u) << log;
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);)
      EXPECT_EQ(line.rfind(std::string(kGroupPack) + ": ", 0), 0u) << line;
  }

  VXWin_CApplication* app = nullptr;
};

TEST_F(BackdropScreenTest, TheReplayTheaterStandsOnItsAnimatedBackdrop) {
  PngPicture screen;
  Shoot(&screen);
  ASSERT_FALSE(HasFailure());
  const MenuBackdrop* backdrop = MenuBackdrop::Get();
  EXPECT_EQ(backdrop->group, GetResidentGroup("gr_replaytheater_bg"));
  EXPECT_EQ(backdrop->variant, 1);
  EXPECT_GE(backdrop->introFrames, int32_t(kShownFrames));
  EXPECT_GT(GetResidentGroup("gr_replaytheater_bg")->textureCount[CResidentPack::kCommon], 20);
  GAME_Shutdown();
  EXPECT_EQ(ErrorLog(), "");
  ExpectLikeExpectedPicture(ShrinkPicture(screen, {0, 0, screen.width, screen.height}, 4),
                            std::string(KS_TEST_SOURCE_DIR) + "/data/replay_theater_backdrop.png", 3.0);
}

TEST_F(BackdropScreenTest, AMissingGroupIsReportedOnceAndTheScreenGoesOn) {
  std::filesystem::remove(PathOf(kGroupPack));
  ExpectReportedOnceAndGoingOn("data/gr/gr_replaytheater_bg_cmn.pac: graphic group gr_replaytheater_bg cannot read it");
}

TEST_F(BackdropScreenTest, ABrokenGroupIsReportedOnceAndTheScreenGoesOn) {
  std::ofstream(PathOf(kGroupPack), std::ios::binary | std::ios::trunc) << std::string(4096, '\x5A');
  ExpectReportedOnceAndGoingOn("gr_replaytheater_bg_cmn.pac: not a packed archive: it does not begin with FPAC");
}

// A fresh save asks the easy-mode question on the story screen, once; the main menu of a
// save with play counters shows the money notice.
TEST_F(BackdropScreenTest, TheStoryScreenAsksTheEasyModeQuestionOfAFreshSave) {
  Open<SCENE_CStoryUI>(kTopModeStory, kit::WriteDefaultSave(0, 1));
  ASSERT_FALSE(HasFailure());
  Run(10);
  const MsgWindow* window = GetMessageWindow(0);
  EXPECT_EQ(window->open, 1);
  EXPECT_STREQ(window->request.text.text, "MSG_CheckUseEasyMode");
  EXPECT_EQ(MenuBackdrop::Get()->group, GetResidentGroup("gr_background"));
  EXPECT_EQ(CSaveDataManager::GetInstance()->HasFlag2(0x1), 1);
  MsgWindow_Close(GetMessageWindow(0));  // the windows outlive a run in this process
  GAME_Shutdown();
}

TEST_F(BackdropScreenTest, TheMainMenuOfASaveWithPlayCountersShowsTheMoneyNotice) {
  Open<SCENE_CMainMenu>(kTopModeMainMenu, kit::WriteDefaultSave(0, 1));
  ASSERT_FALSE(HasFailure());
  CSaveDataManager* save = CSaveDataManager::GetInstance();
  for (uint32_t kind : {8u, 11u, 14u}) save->CountPlay(kind, 0);
  Run(10);
  MsgWindow* window = GetMessageWindow(0);
  EXPECT_EQ(window->open, 1);
  EXPECT_STREQ(window->request.text.text, "GShop_GetMoneyAndExp");
  // Answered, the notice opens the earnings panel: three rows and their total.
  window->Answer(1);
  Run(30);
  EXPECT_EQ(GetPlayCountSettleRequest().active, 1u);
  const std::string shot = PathOf("settle.png");
  VXSTEAM_CRenderer* renderer = VXSTEAM_CRenderer::Get();
  ASSERT_EQ(renderer->GetDevice()->SaveSurfaceToPng(renderer->OffscreenTarget(), shot), host::gfx::Result::Ok);
  PngPicture screen;
  ASSERT_TRUE(ReadPng(shot, &screen));
  EXPECT_EQ(save->IsPlayCounted(), 1) << "settled only when the panel closes";
  GAME_Shutdown();
  GetPlayCountSettleRequest() = PlayCountSettleRequest{};
  ExpectLikeExpectedPicture(ShrinkPicture(screen, {0, 0, screen.width, screen.height}, 2),
                            std::string(KS_TEST_SOURCE_DIR) + "/data/play_count_settle_panel.png", 3.0);
}

}  // namespace
