// The waiting battle's matchmaking, signed in on a hub on 127.0.0.1 so that the player
// counts as signed on; the server's results are scripted into the sequencer's status word
// as in the other step tests, and no scene runs (the steps start none without a system
// manager).
#include <gtest/gtest.h>

#include "Scene/Consumer/cons_MsgWindow.h"
#include "engine/core/net_packet_queue.h"
#include "game/framework/game_env.h"
#include "game/framework/game_work.h"
#include "game/framework/save_block.h"
#include "game/framework/save_data_manager.h"
#include "game/framework/shared_services.h"
#include "game/online/net_sequence.h"
#include "game/online/network_mode.h"
#include "game/online/network_server.h"
#include "game/online/network_session.h"
#include "game/online/network_steps_ranked.h"
#include "game/online/network_ui.h"
#include "host/online/platform.h"
#include "host/online/test/hub_test_util.h"

namespace {

using namespace hubtest;
using W = GAME_CNetworkModeWork;
using S = GAME_CRankedSearch;

// The one is widened to 64 bits before the shift, so bit numbers from 32 up still land in the
// status word; bit 3 gives 8.
uint64_t WaitBit(uint32_t bit) { return uint64_t(1) << bit; }

// The mode work, the UI state, the session, the sequencer and the server are process-wide, so the
// fixture resets them on both sides of a test. The step is driven directly, with no network task.
class RankWaitHubTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(hubtest::StartHubAndSignIn(&hub_, "alba"));
    ASSERT_EQ(VX_NetPacketQueue::Get()->Init(0x20000, 0x20000, 0), 1);
    ASSERT_EQ(VX_NetPacketQueue::Get()->InitResend(7, 1024), 1);
    work = GAME_GetNetworkModeWork();
    *work = W();
    *GetNetworkUIState() = NetworkUIState();
    GAME_GetNetworkSession()->Reinitialise();
    net = GAME_GetNetSequence();
    net->Reset();
    GAME_GetNetworkServer()->ClearStates();
    GAME_GetTextTable()->SetNetDefaults();
    MsgWindow_ResetAll();
  }
  // The no-delay parameter and the game mode are globals too. Left set, they would change the
  // delay and the mode that a later test starts from.
  void TearDown() override {
    MsgWindow_ResetAll();
    SetGlobalParam(GAME_CNetworkModeStep_RankBattleWait::kNoDelayParameter, 0);
    GAME_GetGameWork().GameMode = 0;
    GAME_GetNetworkServer()->AbortAll();
    GAME_GetNetworkServer()->ClearStates();
    net->Reset();
    GAME_GetNetworkSession()->Reinitialise();
    *work = W();
    *GetNetworkUIState() = NetworkUIState();
    VX_NetPacketQueue::Free();
    host::online::ShutdownPlatform();
  }
  // The status word is replaced on each call, so a scripted bit lasts one frame unless it is
  // passed again. The default 0 is a frame with no news from the server.
  void Run(GAME_CNetworkModeStep& step, uint64_t status = 0) {
    net->statusWord = status;
    step.RunPhase();
  }
  // Enters a step by hand: the id is written, the change mark is cleared because no task is here
  // to take it, and Enter prepares the first phase.
  void Start(GAME_CNetworkModeStep& step, uint32_t id) {
    work->ChangeStep(id);
    work->stepChanged = 0;
    step.Enter();
  }

  hub::Hub hub_;
  W* work = nullptr;
  GAME_CNetSequence* net = nullptr;
};

class RankBattleWaitTest : public RankWaitHubTest {
 protected:
  // Leaves the step in phase 1 with its start delay drawn. The match kind goes in before Start
  // because it decides the mode and the delay range, and two runs are needed because the first
  // stays in phase 0.
  void Waiting(uint32_t kind) {
    work->matchKind = kind;
    Start(step, W::kRankBattleWait);
    // A fixed seed makes the search's random choices repeat from one test run to the next.
    step.search.SeedGenerator(9);
    Run(step);
    Run(step);
    ASSERT_EQ(step.phase, 1u);
  }
  GAME_CNetworkModeStep_RankBattleWait step;
};

TEST_F(RankBattleWaitTest, TheWaitingBattleTakesItsModeAndItsDelayByMatchKind) {
  // Kind 1 trains and waits 600 to 900, kind 2 plays arcade and waits 1800 to 5400, and the
  // parameter forces the delay to 0. Network side 2 puts the player on side 1; 0 and 1 both give
  // side 0.
  const struct {
    uint32_t kind, mode;
    int32_t lo, hi;
    bool noDelay;
    uint32_t networkSide;  // the save's network option
    int32_t localSide;
  } cases[] = {{1, kModeTraining, 600, 900, false, 2, 1},
               {2, kModeArcade, 1800, 5400, false, 0, 0},
               {2, kModeArcade, 0, 0, true, 1, 0},
               {1, kModeTraining, 600, 900, false, 1, 0},
               {2, kModeArcade, 1800, 5400, false, 2, 1}};
  for (const auto& c : cases) {
    SetGlobalParam(GAME_CNetworkModeStep_RankBattleWait::kNoDelayParameter, c.noDelay ? 1 : 0);
    CSaveDataManager::GetSaveData()->SetU32(kSaveNetworkOption0, c.networkSide);
    GAME_GetGameWork().ControllingPad = 1;
    // Stale flags go in on purpose: the pause choice must be gone after the first run and the
    // whole word must be 0 after the second.
    work->battleFlags = 0x300000 | W::kSignedOff;
    work->matchKind = c.kind;
    Start(step, W::kRankBattleWait);
    Run(step);
    EXPECT_EQ(work->battleFlags & W::kPauseChoiceMask, 0u);
    EXPECT_EQ(step.phase, 0u) << "the battle starts on the next call";
    Run(step);
    EXPECT_EQ(step.phase, 1u);
    EXPECT_EQ(GAME_GetGameWork().GameMode, c.mode);
    EXPECT_GE(step.search.startDelay, c.lo);
    EXPECT_LE(step.search.startDelay, c.hi);
    EXPECT_EQ(GAME_GetGameWork().CurrentSide, c.localSide) << "network side " << c.networkSide;
    EXPECT_EQ(GAME_GetGameWork().PadOfSide[c.localSide], 1) << "the local pad plays it";
    // The exclusive or picks the other side: local side 1 gives 0 and local side 0 gives 1. With
    // pad 1 in control, that side is left with pad 0.
    EXPECT_EQ(GAME_GetGameWork().PadOfSide[c.localSide ^ 1], 0);
    EXPECT_EQ(work->battleFlags, 0u);
  }
}

TEST_F(RankBattleWaitTest, TheFirstSearchWaitsForTheDelayAndOnlyWhileTheBattleRuns) {
  Waiting(1);
  // A short delay replaces the drawn one. Five frames without a battle leave it at 3, three frames
  // with one bring it to 0 while the search is still idle, and the fourth starts the search.
  step.search.startDelay = 3;
  for (int frame = 0; frame < 5; ++frame) Run(step);
  EXPECT_EQ(step.search.startDelay, 3) << "no waiting battle runs yet";
  work->battleFlags |= W::kWaitBattleRuns;
  for (int frame = 0; frame < 3; ++frame) Run(step);
  EXPECT_EQ(step.search.startDelay, 0);
  EXPECT_EQ(step.search.searchState, uint32_t(S::kSearchIdle));
  Run(step);
  EXPECT_EQ(step.search.searchState, uint32_t(S::kSearching));
  // A failed search starts over silently.
  Run(step, WaitBit(kNetSearchFailed));
  EXPECT_EQ(step.search.searchState, uint32_t(S::kSearchIdle));
  EXPECT_EQ(work->pendingError, 0u);
  EXPECT_EQ(step.phase, 1u);
}

TEST_F(RankBattleWaitTest, AMatchFoundWithoutAWaitingBattleIsGivenUp) {
  Waiting(2);
  // The search is put straight into the state of a join under way, so a single status bit
  // completes the match.
  step.search.searchState = S::kWaitingOnRoom;
  step.search.joining = 1;
  Run(step, WaitBit(kNetJoinDone));
  EXPECT_EQ(step.phase, 1u);
  EXPECT_EQ(step.search.joining, 0u);
  EXPECT_EQ(work->battleFlags & W::kOpponentFound, 0u);

  // With the battle running the same match ends it: the scene leaves, then the room.
  work->battleFlags |= W::kWaitBattleRuns;
  // Giving up the first match cleared this mark, so it is raised again before the same bit is
  // repeated.
  step.search.joining = 1;
  Run(step, WaitBit(kNetJoinDone));
  EXPECT_EQ(step.phase, 2u);
  EXPECT_NE(work->battleFlags & W::kOpponentFound, 0u);
  // Phase 2 holds until the scene reports that the battle was left. The exit request and the
  // change to the room step then come in the same call.
  Run(step);
  EXPECT_EQ(work->exitRequest, 0u) << "the battle has not been left yet";
  work->battleFlags |= W::kWaitBattleLeft;
  Run(step);
  EXPECT_EQ(work->exitRequest, 1u);
  EXPECT_EQ(work->stepId, W::kReturnRankRoom);
}

TEST_F(RankBattleWaitTest, QuittingWith65StartsANewWaitingBattleOtherQuitsGoBack) {
  // With flags 0 the code decides the way out, through phase 4. Once matchmaking has stopped the
  // step goes through phase 3, and being signed off as well turns the ranked top into a
  // disconnect.
  const struct {
    uint32_t code, flags;
    uint32_t next;
  } cases[] = {{65, 0, W::kRankBattleWait}, {66, 0, W::kReturnRankTop}, {67, 0, W::kReturnRankTop},
               {66, W::kMatchmakingStopped, W::kReturnRankTop},
               {66, W::kMatchmakingStopped | W::kSignedOff, W::kDisconnect}};
  for (const auto& c : cases) {
    // Starting the step again clears the battle flags, so those raised for one case do not reach
    // the next.
    Waiting(1);
    work->battleFlags |= c.flags;
    work->PushEvent(c.code, -1, -1);
    Run(step);
    EXPECT_EQ(step.phase, c.flags ? 3u : 4u) << c.code;
    Run(step);
    EXPECT_EQ(work->exitRequest, 1u);
    Run(step);
    if (c.code == 65) {
      EXPECT_EQ(step.phase, 0u) << "a fresh waiting battle";
      EXPECT_EQ(work->stepChanged, 0u);
      // No draw for kind 1 gives -1, so finding at least 600 two calls later proves that the
      // restarted step drew its delay again.
      step.search.startDelay = -1;
      Run(step);
      Run(step);
      EXPECT_GE(step.search.startDelay, 600) << "with a new start delay";
    } else {
      EXPECT_EQ(work->stepId, c.next) << c.code;
    }
  }
}

}  // namespace
