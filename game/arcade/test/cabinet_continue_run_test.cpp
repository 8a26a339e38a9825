// A lost arcade run continued on the cabinet: the booted program on the simulated board
// (one device, two players, two coin slots) and the offscreen renderer, unpaced, on a save
// of one 30-second round. The board's switches are the only keys: player 1 takes Arcade
// and fighter 2 the way a person does, then stands; the computer wins. In the continue
// count a coin restarts the count at its top (a picture of the count shown again against
// an expected one) and start continues on that credit: the character select follows and
// the run goes on. KS_WRITE_EXPECTED=1 writes the expected picture instead of comparing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/device_renderer.h"
#include "game/arcade/credit_task.h"
#include "game/arcade/test/cabinet_program_fixture.h"
#include "game/framework/test/png_fixture.h"
#include "tools/kit/config_files.h"

namespace {

// The count's digit on which the coin goes in: "Count_08".
constexpr int32_t kCoinBelowFrames = 8 * WinnerState::kFramesPerDigit;

class CabinetContinueRunTest : public CabinetProgramTest {
 protected:
  void SetUp() override {
    if (!OffscreenGlWorks()) GTEST_SKIP() << "no GL context on the offscreen video driver";
    CabinetProgramTest::SetUp();
    kit::DisplaySettings settings;
    settings.width = 640;
    settings.height = 360;
    settings.window = true;
    settings.antiAliasing = settings.lightBloom = false;
    ASSERT_TRUE(kit::WriteDisplaySettings(PathOf("Documents"), settings));
    ASSERT_NO_FATAL_FAILURE(StartOnCabinet("1"));
  }
};

TEST_F(CabinetContinueRunTest, ACoinInTheCountRestartsItAndStartContinuesToTheCharacterSelect) {
  // Frames are drawn from the coin on: the picture is of the count shown again.
  VXSTEAM_CRenderer* renderer = VXSTEAM_CRenderer::Get();
  renderer->SetDrawOnDemand(1);
  ASSERT_TRUE(ReachTheMainMenu()) << "the main menu did not take keys: " << Trace();
  TakeArcade();
  ASSERT_NO_FATAL_FAILURE(ChooseFighter2());

  const WinnerState& winner = GAME_CETCManager::GetInstance()->winnerState;
  ASSERT_TRUE(RunUntil([&] {
    return Scene() == "Winner" && winner.state == WinnerState::kContinueMain && winner.countIndex >= 1 &&
           winner.countIndex <= 10 && winner.countFrames < kCoinBelowFrames;
  })) << "no continue count: " << Trace();
  EXPECT_EQ(winner.result, WinnerState::kLost);
  GAME_CCreditTask* credits = GAME_CCreditTask::Get();
  ASSERT_NE(credits, nullptr);
  EXPECT_EQ(credits->GetCredits(0), 0);
  renderer->SetDrawOnDemand(0);
  plan_.insert({frame_, "coin 1 1"});
  ASSERT_TRUE(RunUntil([&] { return credits->IsCoinInserted(0) != 0; })) << "the coin was not counted";
  EXPECT_EQ(winner.countFrames, WinnerState::kCoinCountFrames) << "the coin did not restart the count";
  // The count shown again from its top.
  ASSERT_TRUE(RunUntil([&] { return winner.countFrames <= WinnerState::kCoinCountFrames - 30; }));
  const std::string shot = PathOf("count.png");
  ASSERT_EQ(renderer->GetDevice()->SaveSurfaceToPng(renderer->OffscreenTarget(), shot), host::gfx::Result::Ok);
  PngPicture count;
  ASSERT_TRUE(ReadPng(shot, &count));
  ExpectLikeExpectedPicture(ShrinkPicture(count, {0, 0, count.width, count.height}, count.width / 160),
                            std::string(KS_TEST_SOURCE_DIR) + "/data/continue_count_after_coin.png", 3.0);

  // Start continues on the credit.
  Tap(kStart, 10);
  ASSERT_TRUE(RunUntil([&] { return Scene() == "CharSelect"; })) << "the continue did not lead on: " << Trace();
  std::vector<std::string> run;
  for (const Shown& s : scenes_) run.push_back(s.scene);
  const std::vector<std::string> expected = {"TitleLoop", "MainMenu", "CharSelect", "Profile", "StageInfo",
                                             "VSInfo",    "Battle",   "Winner",     "CharSelect"};
  EXPECT_EQ(run, expected);
  EXPECT_EQ(credits->GetCredits(0), 0) << "the continue took the credit";
  EXPECT_EQ(GAME_GetGameWork().PlayerRecord[0].State, uint32_t(GAME_CCreditTask::kPlaying));
}

}  // namespace
