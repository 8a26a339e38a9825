// The replay record's settings, finish and checks: what CaptureSettings takes from the
// session, what ApplySettings gives the game work, Finalize's header and checksums, the
// checks a loaded record must pass, and the header's summary. Fixtures are written from
// the record's tables byte by byte.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/core/save_util.h"
#include "engine/core/test/fixed_clock.h"
#include "game/framework/game_env.h"
#include "game/framework/game_work.h"
#include "game/framework/match_setup.h"
#include "game/framework/save_checksum.h"
#include "game/online/network_mode.h"
#include "game/online/network_session.h"
#include "game/online/replay_data.h"

namespace {

void PutLE32(uint8_t* at, uint32_t v) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(v >> (8 * i));
}
uint32_t LE32(const uint8_t* at) { return at[0] | at[1] << 8 | at[2] << 16 | uint32_t(at[3]) << 24; }
uint64_t LE64(const uint8_t* at) { return LE32(at) | uint64_t(LE32(at + 4)) << 32; }

class ReplaySettings : public ::testing::Test {
 protected:
  void SetUp() override {
    GAME_SetClock(&clock);
    session = GAME_GetNetworkSession();
    session->Reinitialise();
    replay = GetReplayData();
    replay->Reset();
    *GAME_GetNetworkModeWork() = GAME_CNetworkModeWork();
  }
  void TearDown() override {
    GAME_SetClock(nullptr);
    session->Reinitialise();
    *GAME_GetNetworkModeWork() = GAME_CNetworkModeWork();
    GAME_CGameWork& work = GAME_GetGameWork();
    work.GameMode = 0;
    work.ControllingPad = 0;
    work.PadOfSide[0] = 0;
    work.PadOfSide[1] = 1;
  }
  uint8_t* At(uint32_t offset) { return replay->image + offset; }
  uint8_t* Side(int side) { return At(552 + 104 * side); }
  // A record whose checksum holds; its fields are all in range.
  void Seal() { SaveDataChecksum(replay->image, ReplayData::kFileSize, 0x12345678); }

  FixedClock clock{1700000000};
  GAME_CNetworkSession* session = nullptr;
  ReplayData* replay = nullptr;
};

// Room, match settings and choices as a host fixes them; the record takes them as its
// table lays them out.
TEST_F(ReplaySettings, CaptureTakesTheMatchAndSidesFromTheSession) {
  GAME_GetGameWork().GameMode = kModeNetwork;
  GAME_GetGameEnv()->AppliedIndex = 6;
  session->room.settings.rounds = 3;
  session->room.settings.roundTime = 45;
  session->match.settings.stage1 = 0x0305;  // bits 8 and 9 are marks, not the stage
  session->match.settings.stage2 = 0x0211;
  for (int i = 0; i < 20; ++i) session->match.settings.seeds[i] = 100u + uint32_t(i);
  session->match.choice.side[0] = {1, 4, 7, 0x3, 9, 2, 1};
  session->match.choice.side[1] = {1, 12, 30, 0x0, 0, 0, 0};
  PutLE32(At(361884), 1);
  PutLE32(At(760 + 36112 * 4 + 8), 500);  // a frame count of an earlier match
  replay->CaptureSettings();

  EXPECT_EQ(LE32(At(361884)), 0u) << "not started";
  EXPECT_EQ(LE32(At(8 + 416)), 6u);
  EXPECT_EQ(LE32(At(536)), 3u);
  EXPECT_EQ(LE32(At(540)), 45u);
  EXPECT_EQ(LE32(At(544)), 0x05u);
  EXPECT_EQ(LE32(At(548)), 0x11u) << "no team room: the pair-music bit is only cleared";
  const uint32_t side0[6] = {0x3, 2, 4, 1, 1, 7}, side1[6] = {0x0, 0, 12, 0, 0, 30};
  const uint32_t offsets[6] = {0, 4, 8, 12, 16, 20};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(i == 0 ? Side(0)[0] : LE32(Side(0) + offsets[i]), side0[i]) << "side 0 field at " << offsets[i];
    EXPECT_EQ(i == 0 ? Side(1)[0] : LE32(Side(1) + offsets[i]), side1[i]) << "side 1 field at " << offsets[i];
  }
  for (int r = 0; r < 10; ++r) {
    EXPECT_EQ(LE32(At(760 + 36112 * r)), 100u + r);
    EXPECT_EQ(LE32(At(760 + 36112 * r + 4)), 110u + r);
    EXPECT_EQ(LE32(At(760 + 36112 * r + 8)), 0u);
  }
  // No profile in the session: the fighters' names and no ids.
  EXPECT_STREQ(reinterpret_cast<const char*>(At(8 + 148)), "PK");
  EXPECT_STREQ(reinterpret_cast<const char*>(At(8 + 180)), "MI");
  EXPECT_EQ(LE64(At(8 + 400)), 0u);
  GAME_GetGameEnv()->AppliedIndex = 0;
}

TEST_F(ReplaySettings, CaptureInATeamRoomPlaysOneRoundAndThePairsMusic) {
  GAME_GetGameWork().GameMode = kModeNetwork;
  session->room.settings.roomFlags = GAME_CNetworkSession::kPlayerMatchRoom;
  session->room.settings.rounds = 3;
  session->room.teamMode = 2;
  session->match.settings.stage2 = 0x0200;
  session->match.choice.side[0].character = 13;
  session->match.choice.side[1].character = 0;
  // The fighter of side 1 has a profile: its name and id stand in the header.
  GAME_CMemberRecord& m = session->room.members[1];
  m.presence = GAME_CMemberRecord::kPresent;
  session->room.fighter[1] = 1;
  GAME_CProfilePair& pair = session->room.profiles[1];
  pair.transfer.state = GAME_CProfileTransfer::kValid;
  pair.transfer.key.playerId = 0x1122334455667788ull;
  std::memcpy(pair.transfer.key.name, "Rowan", 6);
  replay->CaptureSettings();
  EXPECT_EQ(LE32(At(536)), 1u);
  EXPECT_EQ(LE32(At(548)), uint32_t(GAME_GetPairMusicId(13, 0)));
  EXPECT_STREQ(reinterpret_cast<const char*>(At(8 + 180)), "Rowan");
  EXPECT_EQ(LE64(At(8 + 408)), 0x1122334455667788ull);
  EXPECT_STREQ(reinterpret_cast<const char*>(At(8 + 148)), "VG") << "side 0 has no profile: its fighter's name";

  // Team mode 1 keeps the room's rounds.
  session->room.teamMode = 1;
  replay->CaptureSettings();
  EXPECT_EQ(LE32(At(536)), 3u);
}

TEST_F(ReplaySettings, ApplyGivesTheGameWorkTheRecordedSides) {
  GAME_CGameWork& work = GAME_GetGameWork();
  PutLE32(At(544), 17);
  PutLE32(At(548), 40);
  const uint32_t fields[2][6] = {{0x3, 1, 6, 1, 2, 5}, {0x1, 0, 11, 0, 1, 9}};
  for (int s = 0; s < 2; ++s) {
    Side(s)[0] = static_cast<uint8_t>(fields[s][0]);
    for (int i = 1; i < 6; ++i) PutLE32(Side(s) + 4 * i, fields[s][i]);
  }
  work.GameMode = kModeVersus;
  work.ControllingPad = 1;
  work.StageId = 3;
  replay->ApplySettings();
  EXPECT_EQ(work.StageId, 3) << "outside modes 4 and 8 only the pads are assigned";
  EXPECT_EQ(work.PadOfSide[0], 0);
  EXPECT_EQ(work.PadOfSide[1], 1);

  for (uint32_t mode : {kModeReplay, kModeNetwork}) {
    work.GameMode = mode;
    replay->ApplySettings();
    EXPECT_EQ(work.StageId, 17);
    EXPECT_EQ(work.MusicId, 40);
    for (int s = 0; s < 2; ++s) {
      const GAME_CBattleSlot& slot = work.BattleSlot[s];
      EXPECT_EQ(slot.Fighter, int32_t(fields[s][2]));
      EXPECT_EQ(slot.IntroVariant, int32_t(fields[s][4]));
      EXPECT_EQ(slot.Colour, int32_t(fields[s][5]));
      EXPECT_EQ(slot.Committed, 1u);
      EXPECT_EQ(slot.BossFlag, fields[s][3]);
      EXPECT_EQ(slot.VoiceEnglish, fields[s][1]);
      EXPECT_EQ(work.PlayerRecord[s].OpponentColour, int32_t(fields[s][0] & 2)) << "word 5 keeps bit 1 only";
    }
  }
}

TEST_F(ReplaySettings, ColoursOutsideThePaletteApplyApart) {
  struct Case {
    uint32_t side0, side1;
    int32_t applied0, applied1;
  };
  const Case cases[] = {
      {30, 30, 0, 1},  // both out: side 1 keeps apart from side 0's colour 0
      {5, 30, 5, 0},   // side 1 alone out
      {30, 4, 0, 4},   // side 0 alone out
      {23, 24, 23, 0},  // the last colour, and the first outside
      {0, 24, 0, 1},   // side 0 chose colour 0 itself
      {0xFFFFFFFF, 7, 0, 7},
  };
  GAME_CGameWork& work = GAME_GetGameWork();
  work.GameMode = kModeReplay;
  for (const Case& c : cases) {
    PutLE32(Side(0) + 20, c.side0);
    PutLE32(Side(1) + 20, c.side1);
    replay->ApplySettings();
    EXPECT_EQ(work.BattleSlot[0].Colour, c.applied0) << c.side0 << "/" << c.side1;
    EXPECT_EQ(work.BattleSlot[1].Colour, c.applied1) << c.side0 << "/" << c.side1;
  }
}

// The checksum of the record's table: the complement of the end-around sum, the time in
// bytes 4 to 7.
TEST_F(ReplaySettings, TheChecksumOfAnEmptyBlockStampedWithATime) {
  uint8_t block[8] = {0xAA, 0xBB, 0xCC, 0xDD, 0, 0, 0, 0};
  SaveDataChecksum(block, sizeof block, 0x12345678);
  const uint8_t expected[8] = {0x53, 0x97, 0x00, 0x00, 0x78, 0x56, 0x34, 0x12};
  EXPECT_EQ(std::memcmp(block, expected, 8), 0);
  EXPECT_EQ(SaveDataChecksumOK(block, sizeof block), 1);
}

TEST_F(ReplaySettings, FinalizeCompletesTheHeaderAndSealsBothBlocks) {
  GAME_GetGameWork().GameMode = kModeNetwork;
  PutLE32(Side(0) + 8, 4);
  PutLE32(Side(1) + 8, 12);
  session->playerId = 0xABCDEF0012345678ull;
  std::memcpy(session->name, "Ivo", 4);
  std::memset(At(8 + 420), 0x5A, 104);
  PutLE32(At(8 + 392), 9);
  GAME_GetNetworkModeWork()->SetLastWinner(1);
  // The battle of two rounds has ended: its round number moved on past the last one.
  struct Ended : ReplayBattleLink {
    uint32_t* BurstMarks() override { return marks; }
    uint32_t RoundsWon(int) override { return 0; }
    uint32_t BurstMarkCount(int) override { return 0; }
    uint32_t FlagWord() override { return 0; }
    int32_t RoundNumber() override { return 3; }
    uint32_t marks[8] = {};
  } battle;
  SetReplayBattleLink(&battle);
  SetReplayBattleLink(nullptr);
  replay->Finalize();

  const uint8_t* h = At(8);
  EXPECT_EQ(LE32(At(361880)), 2u);
  EXPECT_EQ(LE64(h + 16), 1700000000u) << "recording time";
  EXPECT_EQ(LE64(h + 80), 1700000000u) << "save time";
  EXPECT_EQ(LE32(h + 8), 1u);
  EXPECT_EQ(LE32(h + 144), 1u) << "side 1 won";
  EXPECT_EQ(LE32(h + 212), 4u);
  EXPECT_EQ(LE32(h + 216), 12u);
  EXPECT_EQ(LE64(h + 224), 0xABCDEF0012345678ull);
  EXPECT_STREQ(reinterpret_cast<const char*>(h + 232), "Ivo");
  for (uint32_t i = 264; i < 392; ++i) ASSERT_EQ(h[i], 0) << i;
  EXPECT_EQ(LE32(h + 392), 0u);
  EXPECT_EQ(LE32(h + 396), 3u);
  for (uint32_t i = 420; i < 524; ++i) ASSERT_EQ(h[i], 0) << i;
  EXPECT_EQ(LE32(h + 4), 1700000000u) << "the time, no generator draw";
  EXPECT_EQ(LE32(At(4)), 1700000000u);
  EXPECT_EQ(SaveDataChecksumOK(h, 528), 1);
  EXPECT_TRUE(replay->Verify());

  struct Outcome {
    int winner;
    uint32_t result;
  };
  for (const Outcome& o : {Outcome{0, 0}, Outcome{-1, 2}}) {
    GAME_GetNetworkModeWork()->SetLastWinner(o.winner);
    replay->Finalize();
    EXPECT_EQ(LE32(h + 144), o.result);
  }
}

// The save path stamps the header again (save time, valid word, its own checksum) and
// leaves the record's checksum as it was: a header that sums to 0xFFFF keeps it whole.
TEST_F(ReplaySettings, ARecordWhoseHeaderAloneWasRewrittenStillVerifies) {
  replay->Finalize();
  ASSERT_TRUE(replay->Verify());
  VX_DateTime later;
  VX_DateTimeFromTime(&later, 1800000000);
  later.time = 1800000000;
  PutLE32(At(8 + 8), 0);
  SaveUtil::StampReplay(replay->Header(), later);
  SaveDataChecksum(replay->Header(), 528, later.time);
  EXPECT_TRUE(replay->Verify());
  EXPECT_EQ(LE64(At(8 + 80)), 1800000000u);
  // A change outside the header is caught.
  At(20000)[0] ^= 1;
  EXPECT_FALSE(replay->Verify());
}

// A record whose sum holds is still refused when a field the battle indexes with lies
// outside its table; each field at its limit plays.
TEST_F(ReplaySettings, ARecordOutOfRangeIsRefusedThoughItsSumHolds) {
  struct Case {
    const char* field;
    uint32_t offset, limit, past;
  };
  const Case cases[] = {
      {"side 0 fighter", 552 + 8, 18, 19},
      {"side 1 fighter", 656 + 8, 18, 0xFFFFFFFF},
      {"stage", 544, 40, 41},
      {"music", 548, 84, 85},
      {"last round", 361880, 9, 10},
      {"round 0 frames", 760 + 8, 9000, 9001},
      {"round 9 frames", 760 + 9 * 36112 + 8, 9000, 0x80000000},
  };
  for (const Case& c : cases) {
    replay->Reset();
    PutLE32(At(c.offset), c.limit);
    Seal();
    EXPECT_TRUE(replay->Verify()) << c.field;
    PutLE32(At(c.offset), c.past);
    Seal();
    EXPECT_FALSE(replay->Verify()) << c.field;
    ASSERT_NE(replay->Refusal(), nullptr);
  }
  replay->Reset();
  EXPECT_FALSE(replay->Verify()) << "an all-zero record has no valid sum";
  EXPECT_STREQ(replay->Refusal(), "its checksum does not hold");
}

TEST_F(ReplaySettings, TheVersionWordMustBeThree) {
  uint8_t header[528] = {};
  EXPECT_FALSE(ReplayData::IsVersionValid(header));
  PutLE32(header + 396, 3);
  EXPECT_TRUE(ReplayData::IsVersionValid(header));
  PutLE32(header + 396, 0x103);
  EXPECT_FALSE(ReplayData::IsVersionValid(header));
}

TEST_F(ReplaySettings, ASummaryCarriesTheHeadersFieldsBothWays) {
  uint8_t header[528] = {};
  PutLE32(header + 16, 111), PutLE32(header + 20, 1);
  PutLE32(header + 80, 222);
  std::memcpy(header + 148, "Ada", 4);
  std::memset(header + 180, 'z', 32);  // a name from a file that fills its field
  PutLE32(header + 212, 7), PutLE32(header + 216, 18);
  PutLE32(header + 144, 2);
  PutLE32(header + 396, 3);
  PutLE32(header + 400, 0x55), PutLE32(header + 412, 0x66);
  GAME_CReplaySummary summary;
  std::memset(&summary, 0xEE, sizeof summary);
  GAME_CReplayHeader::ToSummary(&summary, header);
  const auto* s = reinterpret_cast<const uint8_t*>(&summary);
  EXPECT_EQ(LE64(s + 0), 111u | 1ull << 32);
  EXPECT_EQ(LE64(s + 8), 222u);
  EXPECT_STREQ(reinterpret_cast<const char*>(s + 16), "Ada");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(s + 48), 32), std::string(32, 'z'));
  EXPECT_EQ(s[80], 7);
  EXPECT_EQ(s[81], 18);
  EXPECT_EQ(s[82], 2);
  EXPECT_EQ(s[83], 3);
  EXPECT_EQ(LE32(s + 84), 0u);
  EXPECT_EQ(LE64(s + 88), 0x55u);
  EXPECT_EQ(LE64(s + 96), 0x66ull << 32);

  uint8_t back[528];
  std::memset(back, 0x77, sizeof back);
  GAME_CReplayHeader::FromSummary(back, summary);
  EXPECT_EQ(LE64(back + 16), 111u | 1ull << 32);
  EXPECT_EQ(LE64(back + 80), 222u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(back + 148), 32), std::string("Ada") + std::string(29, '\0'));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(back + 180), 32), std::string(31, 'z') + '\0')
      << "at most 31 bytes and a closing zero";
  EXPECT_EQ(LE32(back + 212), 7u);
  EXPECT_EQ(LE32(back + 216), 18u);
  EXPECT_EQ(LE32(back + 144), 2u);
  EXPECT_EQ(LE32(back + 396), 3u);
  EXPECT_EQ(LE64(back + 408), 0x66ull << 32);
  EXPECT_EQ(LE32(back + 8), 1u) << "both names: valid";
  summary.names[0][0] = 0;
  GAME_CReplayHeader::FromSummary(back, summary);
  EXPECT_EQ(LE32(back + 8), 0u) << "an empty name: not valid";
}

}  // namespace
