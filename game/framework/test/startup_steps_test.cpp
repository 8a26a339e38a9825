#include <gtest/gtest.h>

#include <cstdlib>
#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/fatal_error.h"
#include "engine/core/frame_timer.h"
#include "game/framework/game_main.h"
#include "game/framework/steam_system_manager.h"
#include "game/framework/test/sample_tree_fixture.h"
#include "engine/core/net_packet_queue.h"
#include "game/online/network_server.h"
#include "game/online/ranking_thread_manager.h"
#include "game/online/standalone_network_battle.h"
#include "host/app/dialog.h"
#include "host/app/window.h"

namespace {

std::vector<std::string> g_ran;
std::string g_failAt;

// The PC manager with every step recorded and one of them made to fail.
class ScriptedPlatform : public VXSTEAM_SystemManager {
 public:
#define KS_STEP(Name, Call)                        \
  if (Record(#Name)) return 0;                      \
  return VXSTEAM_SystemManager::Call;
  int InitApplication(const uint32_t* flag) override { KS_STEP(InitApplication, InitApplication(flag)) }
  int InitFileReader() override { KS_STEP(InitFileReader, InitFileReader()) }
  int InitRenderer(uint32_t windowed) override { KS_STEP(InitRenderer, InitRenderer(windowed)) }
  int InitInput() override { KS_STEP(InitInput, InitInput()) }
  int InitSystemKey() override { KS_STEP(InitSystemKey, InitSystemKey()) }
  int InitBattleKey() override { KS_STEP(InitBattleKey, InitBattleKey()) }
  int InitInputTask() override { KS_STEP(InitInputTask, InitInputTask()) }
  int InitNetwork() override { KS_STEP(InitNetwork, InitNetwork()) }
  int InitSound() override { KS_STEP(InitSound, InitSound()) }
  int InitParticle() override { KS_STEP(InitParticle, InitParticle()) }
  int InitFade() override { KS_STEP(InitFade, InitFade()) }
  int InitSystemFont() override { KS_STEP(InitSystemFont, InitSystemFont()) }
  int InitGameSystem() override { KS_STEP(InitGameSystem, InitGameSystem()) }
#undef KS_STEP

 private:
  // Notes the step; answers 1 when it is the one to fail.
  static int Record(const char* step) {
    g_ran.push_back(step);
    return g_failAt == step;
  }
};

class ScriptedPlatformFactory : public VX_Factory<VXSTEAM_SystemManager> {
 public:
  VXSTEAM_SystemManager* Create() override { return new ScriptedPlatform; }
};

// Every step of the PC manager in the order start-up runs them (the arcade manager's
// "InitCredit" runs between the file reader and the renderer and cannot fail).
const std::vector<std::string> kOrder = {"InitApplication", "InitFileReader", "InitRenderer", "InitInput",
                                         "InitSystemKey",   "InitBattleKey",  "InitInputTask", "InitNetwork",
                                         "InitSound",       "InitParticle",   "InitFade",      "InitSystemFont",
                                         "InitGameSystem"};

class StartupStepsTest : public SampleTreeTest, public ::testing::WithParamInterface<std::string> {
 protected:
  void SetUp() override {
    SampleTreeTest::SetUp();
    host::SetMessageBoxHook([](const char*, const char*) {});
    VX_ResetErrorLog();
    g_ran.clear();
    // A failed start-up of an earlier case left its quit message behind.
    for (host::Msg m; host::PeekMsg(m);) {
    }
  }
  void TearDown() override {
    GAME_Shutdown();
    host::SetMessageBoxHook(nullptr);
    SampleTreeTest::TearDown();
  }
  std::string Log() const {
    std::stringstream s;
    s << std::ifstream(PathOf("assert.txt")).rdbuf();
    return s.str();
  }
};

TEST_P(StartupStepsTest, AFailingStepEndsStartUpWithItsName) {
  g_failAt = GetParam();
  ScriptedPlatformFactory factory;
  const size_t failed = std::find(kOrder.begin(), kOrder.end(), GetParam()) - kOrder.begin();
  // The game main runs the first eight; the preload task runs the rest in the main loop.
  const bool early = failed < 8;
  EXPECT_EQ(GAME_Startup(0, &factory), early ? 0 : 1);
  if (!early) {
    host::QuitAfterIdlePasses(600);
    GAME_GetPlatformManager()->application->MainLoop();
  }
  EXPECT_EQ(g_ran, std::vector<std::string>(kOrder.begin(), kOrder.begin() + failed + 1));
  // A network start-up gives the room list its nodes.
  if (failed > 7) {
    EXPECT_EQ(GAME_GetNetworkServer()->NodeCount(), 20u);
  }
  const std::string log = Log();
  const std::string line = GetParam() + "\n";
  ASSERT_GE(log.size(), line.size()) << log;
  EXPECT_EQ(log.substr(log.size() - line.size()), line) << log;
}

INSTANTIATE_TEST_SUITE_P(EachStep, StartupStepsTest, ::testing::ValuesIn(kOrder),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

// The steps the game main runs itself (the preload task runs the rest in the main loop).
class GameMainTest : public StartupStepsTest {};

TEST_P(GameMainTest, TakesDownWhatAFailedStartUpBroughtUp) {
  g_failAt = GetParam();
  ScriptedPlatformFactory factory;
  EXPECT_EQ(GAME_Main(0, &factory), 1);
  EXPECT_EQ(GAME_GetPlatformManager(), nullptr);
}

// A standalone network battle fights in its tool's room: taking the game down leaves the
// tool's packet queue and its online work threads to the tool's next battle.
class StandaloneBattleShutdownTest : public StartupStepsTest {};

TEST_F(StandaloneBattleShutdownTest, LeavesTheToolsQueueAndOnlineThreads) {
  VX_NetPacketQueue* queue = VX_NetPacketQueue::Get();
  ASSERT_TRUE(queue->Init(0x1000, 0x1000, 0));
  ASSERT_EQ(VXSTEAM_CRankingThreadManager::Get()->Start(), 1);
  g_failAt.clear();
  GAME_SetStandaloneNetworkBattle(true);
  ScriptedPlatformFactory factory;
  EXPECT_EQ(GAME_Startup(0, &factory), 1);
  GAME_Shutdown();
  GAME_SetStandaloneNetworkBattle(false);
  const uint8_t message[4] = {4, 0, 1, 0};
  EXPECT_EQ(VX_NetPacketQueue::Get()->Push(message, VX_NetAddress::FromId(7)), 1) << "the queue keeps its room";
  EXPECT_NE(VXSTEAM_CRankingThreadManager::Get()->GetThread(0), nullptr) << "the online work threads run on";
  VXSTEAM_CRankingThreadManager::Get()->Stop();
  VX_NetPacketQueue::Free();
}

// The application step's seeding is the frame timer's first use, also when KS_SEED fixes the
// seeds: the first window starts there, not at the first frame after the later steps.
class FrameTimerStartTest : public StartupStepsTest {};

TEST_F(FrameTimerStartTest, TheApplicationStepStartsTheFrameTimerUnderAFixedSeed) {
  setenv("KS_SEED", "7", 1);
  g_failAt = "InitFileReader";
  ScriptedPlatformFactory factory;
  EXPECT_EQ(GAME_Startup(0, &factory), 0);
  unsetenv("KS_SEED");
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_GE(VX_FrameTimer::Get().Timer().Elapsed(), 20000u) << "the timer was first used only now";
  EXPECT_EQ(VX_FrameTimer::Get().FramesCounted(), 0u);
}

INSTANTIATE_TEST_SUITE_P(EarlyStep, GameMainTest, ::testing::ValuesIn(kOrder.begin(), kOrder.begin() + 8),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
