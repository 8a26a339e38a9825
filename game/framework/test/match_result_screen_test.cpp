// The network result screen in the real program on the sample data, drawn by the real
// renderer (the offscreen video driver's GL on llvmpipe). No network match can be played
// offline, so the test ends the booted program's first screen and puts the result screen in
// its place over a hand-made room: this machine hosts and fought side 0 of a ranked room
// and won with two round wins, a perfect and three first attacks against a level-100
// player. The platform refuses every online operation here, so the screen passes its
// uploads and counts down over the two panels; a second after its build the whole screen,
// shrunk by 4, matches the expected picture (KS_WRITE_EXPECTED=1 writes it from this run).
// Without a working offscreen GL the test is skipped.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/application.h"
#include "engine/render/device_renderer.h"
#include "game/framework/game_main.h"
#include "game/framework/game_work.h"
#include "game/framework/steam_system_manager.h"
#include "game/framework/test/png_fixture.h"
#include "game/framework/test/sample_tree_fixture.h"
#include "Scene/Consumer/cons_MsgWindow.h"
#include "game/online/match_result_scene.h"
#include "game/online/net_sequence.h"
#include "game/online/network_server.h"
#include "game/online/replay_data.h"
#include "game/online/network_session.h"
#include "game/online/player_levels.h"
#include "host/app/window.h"

namespace {

constexpr uint32_t kResultMaxFrames = 3000;
constexpr uint32_t kResultFramePhase = 8;
constexpr int32_t kResultShownFrames = 60;
// The screen's frames drawn before the picture; the boot and the screen's first frames are
// only built.
constexpr int32_t kResultDrawnFrames = 30;

class MatchResultScreenTest : public SampleTreeTest {
 protected:
  void SetUp() override {
    if (!OffscreenGlWorks()) GTEST_SKIP() << "no GL context on the offscreen video driver: the result is not checked";
    SampleTreeTest::SetUp();
    DrawWithoutAntiAliasing();
  }
  void Run(uint32_t frames) {
    for (uint32_t i = 0; i < frames; ++i) {
      host::QuitAfterIdlePasses(1);
      ASSERT_EQ(app->MainLoop(), 0);
    }
  }
  VX_TaskNode* CurrentScene() const {
    return app->TaskList().Find(VX_TaskSerchEngine_PriorityEqual(SCENE_CBase::kPriority));
  }
  const SCENE_CMatchResult* Result() const { return dynamic_cast<const SCENE_CMatchResult*>(CurrentScene()); }

  // The room of a finished ranked match: members 0 (this machine, side 0) and 1.
  static void MakeFinishedMatch() {
    GAME_CNetworkSession* session = GAME_GetNetworkSession();
    session->Reinitialise();
    GAME_CRoomBlock& room = session->room;
    room.state = GAME_CRoomBlock::kInRoom;
    const char* names[2] = {"Kestrel", "Marlin"};
    const int levels[2] = {1, 100};
    for (int m = 0; m < 2; ++m) {
      room.members[m].presence = GAME_CMemberRecord::kPresent;
      std::snprintf(room.members[m].profile.name, sizeof room.members[m].profile.name, "%s", names[m]);
      room.profiles[m].block.MakeFresh(1600000000);
      room.profiles[m].block.SetPoints(GetPointsForLevel(levels[m]));
      room.profiles[m].block.UpdateChecksum();
    }
    room.host = 0, room.self = 0;
    room.fighter[0] = 0, room.fighter[1] = 1;
    room.settings.roomFlags = 1;
    session->match.choice.side[0].character = 3;
    session->match.choice.side[1].character = 8;
    GAME_CNetworkModeWork* network = GAME_GetNetworkModeWork();
    network->SetLastWinner(0);
    network->sideResults[0].roundRecord.rounds = 2;
    network->sideResults[0].roundRecord.perfects = 1;
    network->sideResults[1].roundRecord.rounds = 1;
    network->sideResults[0].firstHits = 3;
  }

  // Boots, replaces the first screen by the result screen and reads the screen back.
  void Shoot(PngPicture* screen) {
    ::setenv("KS_UNPACED", "1", 1);
    const int started = GAME_Startup(0);
    ::unsetenv("KS_UNPACED");
    ASSERT_EQ(started, 1);
    app = GAME_GetPlatformManager()->application;
    VXSTEAM_CRenderer* renderer = VXSTEAM_CRenderer::Get();
    renderer->SetDrawOnDemand(1);
    uint32_t frames = 0;
    while (frames < kResultMaxFrames && GAME_GetGameWork().SceneFrameCount == 0) Run(1), ++frames;
    Run(30);
    ASSERT_NE(CurrentScene(), nullptr);
    MakeFinishedMatch();
    CurrentScene()->Kill();
    SCENE_CMatchResultFactory factory;
    app->TaskList().AddTask(&factory, SCENE_CBase::kPriority);
    while (frames < kResultMaxFrames && !(Result() && Result()->phase == kResultFramePhase)) Run(1), ++frames;
    ASSERT_NE(Result(), nullptr) << "the result screen did not run in " << frames << " frames";
    while (frames < kResultMaxFrames && Result() && Result()->frameCounter < kResultShownFrames - kResultDrawnFrames)
      Run(1), ++frames;
    renderer->SetDrawOnDemand(0);
    while (frames < kResultMaxFrames && Result() && Result()->frameCounter < kResultShownFrames) Run(1), ++frames;
    ASSERT_NE(Result(), nullptr) << "the result screen ended early";
    const std::string shot = PathOf("result.png");
    ASSERT_EQ(renderer->GetDevice()->SaveSurfaceToPng(renderer->OffscreenTarget(), shot), host::gfx::Result::Ok);
    ASSERT_TRUE(ReadPng(shot, screen));
    if (const char* keep = std::getenv("KS_KEEP_SCREENS")) std::filesystem::copy_file(shot, std::string(keep) + "/result.png", std::filesystem::copy_options::overwrite_existing);
  }

  VXWin_CApplication* app = nullptr;
};

TEST_F(MatchResultScreenTest, TheWinnerSeesBothPanelsCountingDown) {
  PngPicture screen;
  Shoot(&screen);
  ASSERT_FALSE(HasFailure());
  const SCENE_CMatchResult* result = Result();
  EXPECT_EQ(result->state, SCENE_CMatchResult::kCountdown) << "the refused uploads are done";
  EXPECT_EQ(result->localSide, 0);
  // 198 for a level-1 winner over level 100, 2 x 5 + 10 + 3 x 5 in bonuses.
  EXPECT_EQ(result->records[0].pointsGained, 233u);
  EXPECT_EQ(result->records[1].pointsGained, 15u);
  EXPECT_EQ(result->secondsShown, 20);
  GAME_Shutdown();
  // What the screen leaves in the process-wide records goes back for the next boot.
  GAME_GetGameWork().TopModeLock = 0;
  MsgWindow_ResetAll();
  GAME_GetNetworkServer()->Initialise();
  GAME_GetNetSequence()->Reset();
  GetReplayData()->Reset();
  GAME_GetNetworkSession()->Reinitialise();
  *GAME_GetNetworkModeWork() = GAME_CNetworkModeWork();
  ExpectLikeExpectedPicture(ShrinkPicture(screen, {0, 0, screen.width, screen.height}, 4),
                            std::string(KS_TEST_SOURCE_DIR) + "/data/match_result_panels.png", 3.0);
}

}  // namespace
