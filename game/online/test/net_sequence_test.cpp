// The loopback sequencer: scripted arrival of the other side's inputs, the hold and
// pending words while a frame's input is missing, requests once per input delay and the
// spectator's catch-up steps.
#include "game/online/net_sequence.h"

#include <gtest/gtest.h>

namespace {

class NetSequenceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    net = GAME_GetNetSequence();
    net->Reset();
  }
  void TearDown() override { net->Reset(); }

  // One wall frame of a fighter: dispatch, check, push the local word, advance.
  // Answers whether the battle stepped.
  bool Frame(int localSide, uint16_t word) {
    net->DispatchMessages();
    net->CheckRemoteInput(1);
    if (net->holdFlag) return false;
    net->PushLocalInput(localSide, word);
    net->AdvanceFrame();
    return true;
  }

  GAME_CNetSequence* net = nullptr;
};

TEST_F(NetSequenceTest, FighterHoldsUntilTheScheduledWordsArrive) {
  net->SetRole(GAME_CNetSequence::kFighter0, 1);
  net->StartRoundSync(0, 2);  // frames 0 and 1 are there from the start
  GAME_CNetLoopback& loop = net->Loopback();
  for (uint32_t f = 0; f < 10; ++f) loop.remote[0][1][f] = static_cast<uint16_t>(0x10 + f);
  // Frames up to 3 arrive on wall frame 5, up to 6 on wall frame 9.
  loop.deliveries = {{5, 0, 1, 0, 4}, {9, 0, 1, 0, 7}};
  std::vector<uint32_t> stepped;
  for (uint32_t wall = 0; wall < 12; ++wall)
    if (Frame(0, 5)) stepped.push_back(wall);
  // Frames 0, 1 at once; 2 and 3 once delivered; then 4 to 6 after the second message.
  EXPECT_EQ(stepped, (std::vector<uint32_t>{0, 1, 5, 6, 9, 10, 11}));
  EXPECT_EQ(net->Exchange().currentFrame, 7u);
  // Stalled on wall frames 2-4 and 7-8: asked at the start of each stall; the next ask
  // would come only after the delay of 2 had run out.
  EXPECT_EQ(loop.requests[1], 2u);
  // The exchanged words of the other side carry the schedule's words.
  net->Exchange().currentFrame = 3;
  EXPECT_EQ(net->GetRemoteInput(1), 0x13);
  EXPECT_EQ(net->GetRemoteInput(0), 5);
}

TEST_F(NetSequenceTest, FlagBitsAreStrippedAndAWrongRoundIsIgnored) {
  net->SetRole(GAME_CNetSequence::kFighter1, 0);
  net->StartRoundSync(3, 1);
  GAME_CNetLoopback& loop = net->Loopback();
  loop.remote[3][0][1] = 0x4000 | 0x26;
  loop.remote[2][0][2] = 0x77;
  loop.deliveries = {{0, 2, 0, 0, 3}, {0, 3, 0, 0, 2}};
  net->DispatchMessages();
  EXPECT_EQ(net->Exchange().receivedCount[net->Exchange().slot][0], 2u) << "round 2's message is dropped";
  net->Exchange().currentFrame = 1;
  EXPECT_EQ(net->GetRemoteInput(0), 0x26);
  EXPECT_EQ(net->Exchange().easeMark, 1u);
}

TEST_F(NetSequenceTest, SpectatorJoinsWithCatchUpStepsAndRequestsOnlyOnDrawnSteps) {
  net->SetRole(GAME_CNetSequence::kSpectator, 0);
  GAME_CNetLoopback& loop = net->Loopback();
  net->TakeRoundStart(1, {{1, 0}, {2, 3}, {1, 1}, 0x8});
  net->TakeRoundStart(4, {});
  EXPECT_EQ(net->catchUpRequest, 2u);
  EXPECT_EQ(net->RoundState().marksLeft[1], 3) << "the first round start holds";
  EXPECT_EQ(net->Exchange().roundId[net->Exchange().slot], 1);

  net->Exchange().currentFrame = 1;  // past the one frame a new slot holds
  net->CheckRemoteInput(0);  // a catch-up step: held, nothing asked
  EXPECT_EQ(net->holdFlag, 1u);
  EXPECT_EQ(loop.requests[2], 0u);
  net->CheckRemoteInput(1);
  EXPECT_EQ(loop.requests[2], 1u);

  // The host's batches: one with mark 1 leaves one extra step, mark 0 none.
  loop.deliveries = {{0, 1, 2, 1, 40}, {1, 1, 2, 0, 80}};
  net->DispatchMessages();
  EXPECT_EQ(net->catchUpRequest, 1u);
  net->DispatchMessages();
  EXPECT_EQ(net->catchUpRequest, 0u);
  net->CheckRemoteInput(1);
  EXPECT_EQ(net->holdFlag, 0u);
}

TEST_F(NetSequenceTest, NewRoundSwitchesSlotAndClearsIt) {
  net->SetRole(GAME_CNetSequence::kFighter0, 1);
  net->StartRoundSync(0, 4);
  const uint8_t first = net->Exchange().slot;
  net->PushLocalInput(0, 9);
  net->StartRoundSync(0, 4);
  EXPECT_EQ(net->Exchange().slot, first) << "same round id: nothing happens";
  net->StartRoundSync(1, -1);
  EXPECT_NE(net->Exchange().slot, first);
  EXPECT_EQ(net->Exchange().inputDelay, 3u);  // half of 4, plus one
  EXPECT_EQ(net->Exchange().currentFrame, 0u);
  EXPECT_EQ(net->framePending, 1u);
  EXPECT_EQ(net->PushLocalInput(0, 9), 0) << "pending until the next dispatch";
}

}  // namespace
