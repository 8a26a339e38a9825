// The replay record: its byte layout (fixtures written from the record's table), recording
// under forced recording and in a network match, playback in mode 8 and its limits.
#include "game/online/replay_data.h"

#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/random.h"
#include "game/framework/game_work.h"
#include "game/framework/key_controler.h"
#include "game/framework/shared_services.h"
#include "game/framework/system_manager.h"
#include "game/framework/test/mask_keys.h"
#include "game/modes/training_mode_info.h"
#include "game/online/net_sequence.h"

namespace {

constexpr int kForcedParam = 289;

class FakeBattle : public ReplayBattleLink {
 public:
  uint32_t* BurstMarks() override { return marks; }
  uint32_t RoundsWon(int player) override { return wins[player]; }
  uint32_t BurstMarkCount(int player) override { return count[player]; }
  uint32_t FlagWord() override { return flags; }
  int32_t RoundNumber() override { return roundNumber; }
  uint32_t marks[8] = {};
  uint32_t wins[2] = {};
  uint32_t count[2] = {};
  uint32_t flags = 0;
  int32_t roundNumber = 1;
};

void Put16(uint8_t* at, uint16_t v) {
  at[0] = static_cast<uint8_t>(v);
  at[1] = static_cast<uint8_t>(v >> 8);
}
void Put32(uint8_t* at, uint32_t v) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(v >> (8 * i));
}
uint32_t Get32(const uint8_t* at) { return at[0] | at[1] << 8 | at[2] << 16 | uint32_t(at[3]) << 24; }
uint16_t Get16(const uint8_t* at) { return static_cast<uint16_t>(at[0] | at[1] << 8); }

class ReplayDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    VX_Random::CreateGenerators(2);
    VX_SystemManager* system = VX_GetSystemManager();
    for (int pad = 0; pad < 2; ++pad) system->battleKey[pad] = &keys[pad];
    GAME_CGameWork& work = GAME_GetGameWork();
    work.PadOfSide[0] = 0;
    work.PadOfSide[1] = 1;
    work.ControllingPad = 0;
    GAME_GetNetSequence()->Reset();
    SetReplayBattleLink(&battle);
    replay = GetReplayData();
    replay->Reset();
  }
  void TearDown() override {
    SetReplayBattleLink(nullptr);
    for (int pad = 0; pad < 2; ++pad) VX_GetSystemManager()->battleKey[pad] = nullptr;
    SetGlobalParam(kForcedParam, 0);
    GetBattlePauseMenu()->active = 0;
    GAME_GetGameWork().GameMode = 0;
    GAME_GetNetworkSession()->Reinitialise();
  }

  static uint8_t* Block(ReplayData* r, int round) { return r->image + 760 + round * 36112; }
  static uint8_t* Word(ReplayData* r, int round, int side, int frame) {
    return r->image + 772 + round * 36112 + side * 18000 + frame * 2;
  }
  // The mask FeedInput gave the pad's controller, and whether it was raised.
  uint32_t Injected(int pad) {
    EXPECT_EQ(keys[pad].injectionPending, 1u) << pad;
    keys[pad].injectionPending = 0;
    return keys[pad].injectedMask;
  }

  MaskKeys keys[2];
  FakeBattle battle;
  ReplayData* replay = nullptr;
};

TEST_F(ReplayDataTest, ObjectLayoutAndFirstUse) {
  EXPECT_EQ(ReplayData::kFileSize, 361960u);
  EXPECT_EQ(offsetof(ReplayData, frameInRound), 361960u);
  EXPECT_EQ(offsetof(ReplayData, playbackState), 361968u);
  replay->playbackState = 2;
  replay->seekRequest = 1;
  replay->seekTarget = 3;
  replay->hudHidden = replay->overlayHidden = 1;
  replay->image[500] = 7;
  replay->ResetPlaybackControls();
  EXPECT_EQ(replay->playbackState + replay->seekRequest + replay->seekTarget + replay->hudHidden + replay->overlayHidden,
            0u);
  EXPECT_EQ(replay->image[500], 7) << "the record itself is kept";
}

// A record written byte by byte from the table plays back in mode 8: seeds, burst marks,
// the words of both sides, the limits of the round table.
TEST_F(ReplayDataTest, HandWrittenRecordPlaysBack) {
  uint8_t* b1 = Block(replay, 1);
  Put32(b1 + 0, 0x1234567u);   // seed A
  Put32(b1 + 4, 0x89ABCDEFu);  // seed B
  Put32(b1 + 8, 3);            // frame count
  for (int i = 0; i < 8; ++i) Put32(b1 + 36016 + 4 * i, i % 3);
  const uint16_t side0[3] = {0x5, 0x16, 0x23};
  const uint16_t side1[3] = {0x4, 0x9, 0x1F5};
  for (int f = 0; f < 3; ++f) {
    Put16(b1 + 12 + 2 * f, side0[f]);
    Put16(b1 + 18012 + 2 * f, side1[f]);
  }
  Put16(Word(replay, 1, 1, 8999), 0x6);
  Put32(replay->image + 536, 2);
  Put32(replay->image + 540, 4);
  EXPECT_EQ(replay->GetRoundsToWin(), 2);
  EXPECT_EQ(replay->GetRoundTime(), 4);

  GAME_GetGameWork().GameMode = kModeReplay;
  keys[0].injectedMask = 0xFFFF;
  keys[0].ResetHistory();
  replay->StartRound(1);
  EXPECT_EQ(replay->roundIndex, 1u);
  EXPECT_EQ(replay->frameInRound, 0u);
  VX_MTRandom a, b;
  a.Seed(0x1234567u);
  b.Seed(0x89ABCDEFu);
  EXPECT_EQ(VX_Random::GetTable()[0].Next32(), a.Next32());
  EXPECT_EQ(VX_Random::GetTable()[1].Next32(), b.Next32());
  for (int i = 0; i < 8; ++i) EXPECT_EQ(battle.marks[i], uint32_t(i % 3)) << "restored mark " << i;

  for (int f = 0; f < 3; ++f) {
    EXPECT_EQ(replay->FeedInput(0), 1);
    EXPECT_EQ(replay->FeedInput(1), 1);
    EXPECT_EQ(Injected(0), GAME_BuildDirectionMask(0, side0[f], 0)) << f;
    EXPECT_EQ(Injected(1), GAME_BuildDirectionMask(1, side1[f], 0)) << f;
    EXPECT_EQ(replay->FeedInput(2), 0) << "only players 0 and 1 play back";
    replay->AdvanceFrame();
  }
  EXPECT_EQ(replay->frameInRound, 3u);
  EXPECT_EQ(Get32(b1 + 8), 3u) << "playback leaves the recorded count alone";

  replay->frameInRound = 8999;
  replay->FeedInput(1);
  EXPECT_EQ(Injected(1), GAME_BuildDirectionMask(1, 0x6, 0));
  // Past the table the word is 0, never a byte of the next block.
  Put16(Block(replay, 2), 0x9);
  Put16(Word(replay, 1, 0, 0) + 18000, 0x9);
  for (uint32_t frame : {9000u, 9001u, 20000u}) {
    replay->frameInRound = frame;
    EXPECT_EQ(replay->FeedInput(1), 1);
    EXPECT_EQ(Injected(1), GAME_BuildDirectionMask(1, 0, 0)) << frame;
  }
  Put16(Word(replay, 9, 0, 0), 0x8);
  replay->StartRound(10);  // past the tenth round
  EXPECT_EQ(replay->FeedInput(0), 1);
  EXPECT_EQ(Injected(0), GAME_BuildDirectionMask(0, 0, 0));
}

// Side 1's word of frame 100 in round 2 lies at byte 772 + 2 x 36,112 + 18,000 + 200.
TEST_F(ReplayDataTest, Round2Side1Frame100IsByte91196) {
  Put16(replay->image + 91196, 0x36);
  Put16(replay->image + 91194, 0x14);  // its neighbours: frame 99, and side 0's frame 100
  Put16(replay->image + 91196 - 18000, 0x1);
  EXPECT_EQ(replay->GetInput(2, 1, 100), 0x36);
  GAME_GetGameWork().GameMode = kModeReplay;
  replay->StartRound(2);
  replay->frameInRound = 100;
  EXPECT_EQ(replay->FeedInput(1), 1);
  EXPECT_EQ(Injected(1), GAME_BuildDirectionMask(1, 0x36, 0));
  EXPECT_EQ(replay->FeedInput(0), 1);
  EXPECT_EQ(Injected(0), GAME_BuildDirectionMask(0, 0x1, 0));
}

TEST_F(ReplayDataTest, ForcedRecordingStoresBothSidesAndPlaysThemBack) {
  GAME_GetGameWork().GameMode = kModeVersus;
  SetGlobalParam(kForcedParam, 1);
  replay->SetSeeds(0, 11, 22);
  const uint32_t marks[8] = {1, 1, 2, 0, 1, 2, 2, 0};
  std::memcpy(battle.marks, marks, sizeof marks);
  keys[0].held = 0xAA;
  keys[0].UpdateHistory();
  replay->StartRound(0);
  EXPECT_EQ(keys[0].Newest()->mask, 0u) << "histories cleared";
  for (int i = 0; i < 8; ++i) EXPECT_EQ(Get32(Block(replay, 0) + 36016 + 4 * i), marks[i]);

  const uint32_t pad0[4] = {kMaskRight, kMaskDown | 0x10, 0, kMaskLeft | kMaskUp};
  const uint32_t pad1[4] = {kMaskLeft, 0x20, kMaskUp, 0};
  uint16_t words[2][4];
  for (int f = 0; f < 4; ++f) {
    keys[0].rawMask = pad0[f] | (1u << 24);  // the start key has no place in a word
    keys[1].rawMask = pad1[f];
    GetBattlePauseMenu()->active = f == 2;
    for (int pad = 0; pad < 2; ++pad) replay->RecordInput(pad);
    words[0][f] = f == 2 ? 0 : static_cast<uint16_t>(GAME_BuildDirectionFromMask(0, pad0[f], 0));
    words[1][f] = f == 2 ? 0 : static_cast<uint16_t>(GAME_BuildDirectionFromMask(1, pad1[f], 0));
    // The record feeds nothing outside playback and network matches; the recorded battle's
    // pads take the words recorded, as its playback will, not the pads' whole masks.
    for (int pad = 0; pad < 2; ++pad) {
      EXPECT_EQ(replay->FeedInput(pad), 0) << f;
      EXPECT_EQ(keys[pad].injectionPending, 0u) << f;
      EXPECT_EQ(replay->PassRecordedWord(pad), 1) << f;
      EXPECT_EQ(Injected(pad), GAME_BuildDirectionMask(pad, words[pad][f], 0)) << f;
    }
    replay->AdvanceFrame();
    EXPECT_EQ(replay->PassRecordedWord(0), 0) << "no word taken since the frame advanced";
  }
  for (int f = 0; f < 4; ++f)
    for (int s = 0; s < 2; ++s) EXPECT_EQ(Get16(Word(replay, 0, s, f)), words[s][f]) << s << "," << f;
  EXPECT_EQ(replay->GetFrameCount(0), 4u);

  // Frames past 8,999 are neither stored nor counted past 9,000, and the pad still plays.
  Put32(Block(replay, 0) + 8, 8999);
  for (uint32_t frame : {8999u, 9000u, 9001u}) {
    replay->frameInRound = frame;
    keys[0].rawMask = kMaskRight;
    replay->RecordInput(0);
    EXPECT_EQ(replay->PassRecordedWord(0), 1) << frame;
    EXPECT_EQ(Injected(0), GAME_BuildDirectionMask(0, GAME_BuildDirectionFromMask(0, kMaskRight, 0), 0)) << frame;
    replay->AdvanceFrame();
  }
  EXPECT_EQ(Get16(Block(replay, 1)), 0u);
  EXPECT_EQ(replay->GetFrameCount(0), 9000u);
  Put32(Block(replay, 0) + 8, 4);

  // Played back with the forced parameter still on: the record is read, not rewritten.
  uint8_t before[ReplayData::kFileSize];
  std::memcpy(before, replay->image, sizeof before);
  GAME_GetGameWork().GameMode = kModeReplay;
  battle.marks[0] = 9;
  replay->StartRound(0);
  EXPECT_EQ(battle.marks[0], 1u);
  for (int f = 0; f < 4; ++f) {
    keys[0].rawMask = kMaskUp;
    replay->RecordInput(0);
    EXPECT_EQ(replay->PassRecordedWord(0), 0) << "playback takes no pad";
    replay->FeedInput(0);
    replay->FeedInput(1);
    EXPECT_EQ(Injected(0), GAME_BuildDirectionMask(0, words[0][f], 0));
    EXPECT_EQ(Injected(1), GAME_BuildDirectionMask(1, words[1][f], 0));
    replay->AdvanceFrame();
  }
  EXPECT_EQ(std::memcmp(before, replay->image, sizeof before), 0);
}

TEST_F(ReplayDataTest, NetworkMatchRecordsTheExchangedWords) {
  GAME_CGameWork& work = GAME_GetGameWork();
  work.GameMode = kModeNetwork;
  GAME_CNetSequence* net = GAME_GetNetSequence();
  net->SetRole(GAME_CNetSequence::kFighter0, 1);
  battle.wins[0] = 1;
  battle.count[0] = battle.count[1] = 3;
  const uint32_t marks[8] = {1, 2, 0, 0, 1, 1, 0, 0};
  std::memcpy(battle.marks, marks, sizeof marks);
  battle.flags = 0x40;
  replay->StartRound(0);
  // Delay 1 (half of 0, plus one): the first frame's words are there from the start.
  EXPECT_EQ(net->Exchange().inputDelay, 1u);
  const GAME_CNetRoundState& state = net->RoundState();
  EXPECT_EQ(state.wins[0], 1);
  EXPECT_EQ(state.marksLeft[0], 2);
  EXPECT_EQ(state.marksLeft[1], 3);
  EXPECT_EQ(state.marksAvailable[0], 1);
  EXPECT_EQ(state.marksAvailable[1], 2);
  EXPECT_EQ(state.flags, 0x40u);

  // The other fighter's input message brings its words of frames 1 and 0; the pause menu
  // is open here.
  GAME_CNetworkSession* session = GAME_GetNetworkSession();
  GAME_CMemberRecord& other = session->room.members[1];
  other.presence = GAME_CMemberRecord::kPresent;
  other.st.flags = GAME_CMemberState::kMember | GAME_CMemberState::kFighter | GAME_CMemberState::kSide;
  other.address = VX_NetAddress::FromId(0x4400000002ull);
  session->room.fighter[1] = 1;
  const uint8_t inputs[14] = {14, 0, 0x29, 0, 2, 0, 0, 1, 2, 0, 0x26, 0, 0, 0};
  net->OnInputs(inputs, sizeof inputs, other.address);
  GetBattlePauseMenu()->active = 1;
  keys[0].rawMask = kMaskRight;
  for (int frame = 0; frame < 2; ++frame) {
    net->DispatchMessages();
    EXPECT_EQ(replay->CheckRemoteInput(1), 1);
    ASSERT_EQ(net->holdFlag, 0u) << frame;
    replay->RecordInput(0);
    replay->RecordInput(1);
    EXPECT_EQ(replay->FeedInput(1), 1);
    EXPECT_EQ(Injected(1), GAME_BuildDirectionMask(1, frame == 1 ? 0x26 : 0, 0));
    replay->AdvanceFrame();
  }
  EXPECT_EQ(Get16(Word(replay, 0, 1, 1)), 0x26) << "the exchanged word, not the paused 0";
  EXPECT_EQ(Get16(Word(replay, 0, 0, 1)), 0u) << "the local word handed over was 0 while paused";
  EXPECT_EQ(replay->GetFrameCount(0), 2u);
  EXPECT_EQ(net->Exchange().currentFrame, 2u);
  EXPECT_EQ(GetNetHoldFlag(), 0u);
  work.GameMode = kModeVersus;
  EXPECT_EQ(replay->CheckRemoteInput(1), 0);
}

// A recorded battle draws its rounds' seeds from generator 0 into a fresh record; it then
// starts, as its playback and a network match do, from round 0's seeds with empty key
// histories, so that the state before its first step is the same in all of them.
TEST_F(ReplayDataTest, ABattleStartsFromRoundZerosSeedsAndARecordingDrawsThem) {
  GAME_GetGameWork().GameMode = kModeVersus;
  SetGlobalParam(kForcedParam, 1);
  Put32(Block(replay, 3) + 8, 77);  // a frame count and a word left by an earlier battle
  Put16(Word(replay, 0, 1, 5), 0x16);
  replay->roundIndex = 4;
  replay->frameInRound = 50;
  VX_Random::GetTable()[0].Seed(99);
  VX_MTRandom expected;
  expected.Seed(99);
  keys[0].held = 0x3;
  keys[0].UpdateHistory();
  replay->StartBattle();
  for (int r = 0; r < 10; ++r) {
    const uint32_t seedA = expected.Next32();
    EXPECT_EQ(Get32(Block(replay, r) + 0), seedA) << r;
    EXPECT_EQ(Get32(Block(replay, r) + 4), expected.Next32()) << r;
  }
  EXPECT_EQ(Get32(Block(replay, 3) + 8), 0u);
  EXPECT_EQ(Get16(Word(replay, 0, 1, 5)), 0u);
  VX_MTRandom a, b;
  a.Seed(Get32(Block(replay, 0)));
  b.Seed(Get32(Block(replay, 0) + 4));
  EXPECT_EQ(VX_Random::GetTable()[0].Next32(), a.Next32());
  EXPECT_EQ(VX_Random::GetTable()[1].Next32(), b.Next32());
  EXPECT_EQ(keys[0].Newest()->mask, 0u);
  EXPECT_EQ(keys[0].pressedMask, 0u) << "the press that started the battle is gone";
  EXPECT_EQ(replay->roundIndex, 0u);
  EXPECT_EQ(replay->frameInRound, 0u);
  replay->SetLocalRules(2, 45);
  EXPECT_EQ(replay->GetRoundsToWin(), 2);
  EXPECT_EQ(replay->GetRoundTime(), 45);

  // Playback keeps the record's seeds and starts from them alike.
  uint8_t before[ReplayData::kFileSize];
  std::memcpy(before, replay->image, sizeof before);
  GAME_GetGameWork().GameMode = kModeReplay;
  keys[0].UpdateHistory();
  replay->StartBattle();
  replay->SetLocalRules(1, 30);
  EXPECT_EQ(std::memcmp(before, replay->image, sizeof before), 0);
  VX_MTRandom again;
  again.Seed(Get32(Block(replay, 0) + 4));
  EXPECT_EQ(VX_Random::GetTable()[1].Next32(), again.Next32());
  EXPECT_EQ(keys[0].Newest()->mask, 0u);
}

// A local battle under forced recording leaves a whole record: its settings, which side the
// computer played and at which level, the header and both checksums; one that Verify
// accepts also when a round outlasted the record's 9,000 frames or the match its ten rounds.
// Played back, the computer's side is the computer's again.
TEST_F(ReplayDataTest, ALocalRecordIsWholeAndPlaysBackWithItsComputer) {
  GAME_CGameWork& work = GAME_GetGameWork();
  work.GameMode = kModeVersus;
  SetGlobalParam(kForcedParam, 1);
  work.StageId = 33;
  work.MusicId = 22;
  work.BattleSlot[0].Fighter = 2;
  work.BattleSlot[0].Colour = 3;
  work.BattleSlot[1].Fighter = 4;
  work.BattleSlot[1].Colour = 5;
  work.BattleSlot[1].IntroVariant = 1;
  replay->StartBattle();
  replay->SetLocalRules(1, 30);
  const int32_t computers[2] = {-1, 40};
  replay->SetLocalSides(computers);
  replay->StartRound(0);
  Put32(Block(replay, 0) + 8, 8998);
  for (int f = 0; f < 3; ++f) replay->AdvanceFrame();
  battle.roundNumber = 12;
  replay->FinalizeLocal(1);

  const uint8_t* r = replay->image;
  EXPECT_TRUE(replay->Verify()) << replay->Refusal();
  EXPECT_EQ(Get32(r + 768), 9000u);
  EXPECT_EQ(Get32(r + 361880), 9u) << "the last round the record holds";
  EXPECT_EQ(Get32(r + 544), 33u);
  EXPECT_EQ(Get32(r + 548), 22u);
  EXPECT_EQ(Get32(r + 552 + 8), 2u);
  EXPECT_EQ(Get32(r + 552 + 20), 3u);
  EXPECT_EQ(Get32(r + 552 + 24), 0u) << "a person";
  EXPECT_EQ(Get32(r + 656 + 8), 4u);
  EXPECT_EQ(Get32(r + 656 + 16), 1u);
  EXPECT_EQ(Get32(r + 656 + 24), 41u) << "the computer's level + 1";
  EXPECT_EQ(Get32(r + 8 + 144), 1u) << "side 1 won";
  EXPECT_EQ(Get32(r + 8 + 212), 2u);
  EXPECT_EQ(Get32(r + 8 + 216), 4u);
  EXPECT_EQ(Get32(r + 8 + 396), 3u);
  EXPECT_EQ(Get32(r + 8 + 8), 1u) << "valid";

  work.BattleSlot[0].Fighter = work.BattleSlot[1].Fighter = 7;
  work.PlayerRecord[0].State = work.PlayerRecord[1].State = 1;
  work.GameMode = kModeReplay;
  replay->ApplySettings();
  EXPECT_EQ(work.BattleSlot[0].Fighter, 2);
  EXPECT_EQ(work.BattleSlot[1].Fighter, 4);
  EXPECT_EQ(work.PlayerRecord[0].State, 1u) << "a person's side";
  EXPECT_EQ(work.PlayerRecord[1].State, 0u) << "the computer's side";
  EXPECT_EQ(replay->GetComputerLevel(1), 40);
  EXPECT_EQ(replay->GetComputerLevel(0), -1);
}

// A network match goes on past a round's 9,000 recorded frames with the words both sides
// exchanged, which the record has no room for.
TEST_F(ReplayDataTest, ANetworkMatchPastTheRecordsRoomFeedsTheExchangedWord) {
  GAME_GetGameWork().GameMode = kModeNetwork;
  replay->frameInRound = 9000;
  replay->frameWords[1].word = 0x16;
  replay->frameWords[1].taken = 1;
  EXPECT_EQ(replay->FeedInput(1), 1);
  EXPECT_EQ(Injected(1), GAME_BuildDirectionMask(1, 0x16, 0));
  replay->frameInRound = 8999;
  Put16(Word(replay, 0, 1, 8999), 0x19);
  EXPECT_EQ(replay->FeedInput(1), 1);
  EXPECT_EQ(Injected(1), GAME_BuildDirectionMask(1, 0x19, 0)) << "inside the record the record's word";
}

TEST_F(ReplayDataTest, ABattleNeitherRecordedNorReplayedKeepsItsGeneratorsAndKeys) {
  GAME_GetGameWork().GameMode = kModeVersus;
  VX_Random::GetTable()[0].Seed(5);
  VX_MTRandom expected;
  expected.Seed(5);
  keys[0].held = 0x3;
  keys[0].UpdateHistory();
  replay->StartBattle();
  replay->SetLocalRules(2, 45);
  EXPECT_EQ(VX_Random::GetTable()[0].Next32(), expected.Next32());
  EXPECT_EQ(keys[0].Newest()->mask, 0x3u);
  EXPECT_EQ(replay->GetRoundsToWin(), 0);
  EXPECT_EQ(Get32(Block(replay, 0)), 0u) << "nothing drawn into the record";
}

}  // namespace
