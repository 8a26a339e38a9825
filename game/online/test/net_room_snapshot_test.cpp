// Room snapshots: the offsets of each part by type (checked against hand-placed bytes),
// the host state that picks the type, a write and read that give the session's parts
// back, and the refusals of counts, modes, states and indices a peer could send.
#include "game/online/net_room_snapshot.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Checks the room snapshot writer and reader against a session filled with known values. SetUp
// resets the session that GAME_GetNetworkSession hands out and plants a distinct value in each
// part, and Written turns that session into the bytes of one snapshot type. The tests then compare
// those bytes with fixed offsets, read them back, or spoil one byte and expect a refusal. TearDown
// resets the session again, so no planted value reaches a later test.
class RoomSnapshot : public ::testing::Test {
 protected:
  void SetUp() override {
    s = GAME_GetNetworkSession();
    s->Reinitialise();
    s->room.memberCount = 2;
    s->room.teamMode = 1;
    s->room.flagByte = 0x59;  // side 0's mark, side 1 ready, locked, side 1's direct link
    // Slot 3 lies beyond the member count of 2, so the tests also show that member slots are sent
    // by position and not cut off at the count.
    GAME_CMemberRecord& m = s->room.members[3];
    m.presence = GAME_CMemberRecord::kPresent;
    m.profile.playerId = 0x0102030405060708ull;
    std::memcpy(m.profile.name, "Brisk", 5);
    m.profile.block[15] = 0xEE;  // never sent
    m.st.state = kMemberInBattle;
    m.st.flags = GAME_CMemberState::kFighter;
    m.st.wins = 0x1234;
    s->match.choice.side[0].character = 0x11;
    s->match.settings.stage1 = 0x0305;
    s->match.entries[5].orderPosition = 4;
    s->match.team.deciderMember[1] = 3;
  }
  void TearDown() override { s->Reinitialise(); }

  // The buffer is twice the largest snapshot in the size table (632 bytes) and is then trimmed to
  // the size the writer returns.
  std::vector<uint8_t> Written(uint16_t type) {
    std::vector<uint8_t> out(1264);
    out.resize(GAME_WriteRoomSnapshot(*s, type, out.data()));
    return out;
  }

  GAME_CNetworkSession* s = nullptr;
};

TEST_F(RoomSnapshot, PartsSitAtTheirOffsetsForEachType) {
  // The last four numbers are byte offsets, with -1 for a part the type does not carry. Parts
  // follow the 400-byte room: in type 0x03 the choice takes 400 to 413 and six entries of 11 bytes
  // run from 414 to 480. Some types leave a gap for alignment, as 0x13 does between 414 and 416.
  struct Case {
    uint16_t type, size;
    int choice, settings, entries, team;
  } const cases[] = {
      {0x02, 400, -1, -1, -1, -1},  {0x03, 480, 400, -1, 414, -1}, {0x04, 568, 488, 400, 502, -1},
      {0x05, 568, 488, 400, 502, -1}, {0x06, 624, 488, 400, 502, 568}, {0x07, 624, 488, 400, 502, 568},
      {0x08, 504, 488, 400, -1, -1}, {0x11, 400, -1, -1, -1, -1},  {0x12, 480, 400, -1, 414, -1},
      {0x13, 576, 400, 416, 504, -1}, {0x14, 576, 400, 416, 504, -1}, {0x15, 632, 400, 416, 504, 572},
      {0x16, 560, 488, 400, -1, 504},
  };
  for (const Case& c : cases) {
    const std::vector<uint8_t> m = Written(c.type);
    // Stops the test on a wrong size, since the checks below index up to the expected end.
    ASSERT_EQ(m.size(), c.size) << c.type;
    EXPECT_EQ(m[0] | m[1] << 8, c.size);
    EXPECT_EQ(m[2] | m[3] << 8, c.type);
    EXPECT_EQ(m[4], 2);  // member count, u32
    EXPECT_EQ(m[8], 1);  // team mode, u32
    EXPECT_EQ(m[12], 0) << "no probe";
    EXPECT_EQ(m[13], 0x59) << "the room flag byte";
    EXPECT_EQ(m[14], 1) << "marked as carried";
    // Member 3's profile at 16 + 48 x 3 and state at 304 + 16 x 3.
    EXPECT_EQ(m[16 + 144], 0x08);
    EXPECT_EQ(m[16 + 144 + 8], 'B');
    EXPECT_EQ(m[16 + 144 + 47], 0) << "the block's last byte is sent as 0";
    EXPECT_EQ(m[304 + 48], kMemberInBattle);
    // Low byte of the wins 0x1234, as numbers are sent little-endian.
    EXPECT_EQ(m[304 + 48 + 4], 0x34);
    if (c.choice >= 0) {
      EXPECT_EQ(m[c.choice], 0) << c.type;
      EXPECT_EQ(m[c.choice + 1], 0x11) << c.type;
    }
    if (c.settings >= 0) {
      EXPECT_EQ(m[c.settings + 2], 0x05) << c.type;
    }
    if (c.entries >= 0) {
      // Entry 5 is the last of six; in type 0x03 its order position is at 414 + 55 + 7 = 476.
      EXPECT_EQ(m[c.entries + 11 * 5 + 7], 4) << c.type;
    }
    if (c.team >= 0) {
      EXPECT_EQ(m[c.team + 8], 1) << c.type;   // team 1's order position
      EXPECT_EQ(m[c.team + 13], 3) << c.type;  // the second decider
    }
  }
  // An unknown type is reported as size 0.
  EXPECT_EQ(GAME_WriteRoomSnapshot(*s, 0x17, Written(0x02).data()), 0u);
}

TEST_F(RoomSnapshot, TheHostsStatePicksTheRoomStateType) {
  const uint16_t expected[16] = {0x02, 0x02, 0x03, 0x04, 0x05, 0x06, 0x02, 0x06,
                                 0x07, 0x04, 0x02, 0x04, 0x08, 0x02, 0x02, 0x06};
  // Only types 0x02 to 0x08 come from a state; 0x11 to 0x16 are never picked here.
  for (uint16_t state = 0; state < 16; ++state) EXPECT_EQ(GAME_RoomStateTypeOf(state), expected[state]) << state;
}

TEST_F(RoomSnapshot, AWrittenSnapshotReadsBackToTheSessionsParts) {
  // Type 0x15 carries all four parts and has alignment gaps before the settings and the team, so
  // the reader must skip both.
  const std::vector<uint8_t> m = Written(0x15);
  GAME_CRoomSnapshot read{};
  // The reader answers nullptr when it accepts a message and something else when it refuses.
  ASSERT_EQ(GAME_ReadRoomSnapshot(m.data(), uint32_t(m.size()), &read), nullptr);
  EXPECT_EQ(read.memberCount, 2u);
  EXPECT_EQ(read.profiles[3].playerId, 0x0102030405060708ull);
  EXPECT_EQ(read.profiles[3].block[15], 0);
  EXPECT_EQ(read.states[3].wins, 0x1234);
  EXPECT_TRUE(read.hasChoice && read.hasSettings && read.hasEntries && read.hasTeam);
  EXPECT_EQ(std::memcmp(&read.settings, &s->match.settings, sizeof read.settings), 0);
  EXPECT_EQ(std::memcmp(read.entries, s->match.entries, sizeof read.entries), 0);
  EXPECT_EQ(std::memcmp(read.team, &s->match.team, sizeof read.team), 0);
  EXPECT_TRUE(read.hasFlagByte);
  EXPECT_EQ(read.flagByte, 0x59);
  std::vector<uint8_t> plain = Written(0x02);
  // Reads into the same object as before, so the part flags set by type 0x15 must be cleared
  // again.
  ASSERT_EQ(GAME_ReadRoomSnapshot(plain.data(), uint32_t(plain.size()), &read), nullptr);
  EXPECT_FALSE(read.hasChoice || read.hasSettings || read.hasEntries || read.hasTeam);
  // A peer that leaves the reserved bytes unset carries no flag byte.
  plain[13] = plain[14] = 0;
  ASSERT_EQ(GAME_ReadRoomSnapshot(plain.data(), uint32_t(plain.size()), &read), nullptr);
  EXPECT_FALSE(read.hasFlagByte);
}

TEST_F(RoomSnapshot, HostileSnapshotsAreRefused) {
  // Each case overwrites the single byte at offset `at` in an otherwise valid message. For wider
  // fields it may be the high byte: 1 at offset 7 makes the count 0x01000002, and 0x04 at 568 + 1
  // makes the health at least 1024.
  struct Case {
    const char* name;
    uint16_t type;
    int at;
    uint8_t value;
  } const cases[] = {
      {"seven members", 0x02, 4, 7},
      {"a count in the high bytes", 0x02, 7, 1},
      {"team mode 3", 0x02, 8, 3},
      {"member state 16", 0x02, 304 + 16 * 2, 16},
      {"team choice 4", 0x02, 304 + 16 * 2 + 12, 4},
      {"order position 6", 0x03, 414 + 7, 6},
      {"decider member 6", 0x06, 568 + 12, 6},
      {"match list member 6", 0x07, 568 + 16 + 8 * 4 + 4, 6},
      {"team order position 7 (6: the team fought all five)", 0x16, 504 + 9, 7},
      {"room flag bit 7", 0x11, 13, 0x80},
      {"signal of no chat line", 0x02, 304 + 16 * 2 + 11, 49},
      {"fighter 19 in the choice", 0x03, 400 + 1, 19},
      {"colour 24 in the choice", 0x12, 400 + 7 + 2, 24},
      {"stage 41", 0x04, 400 + 2, 41},
      {"music past the table", 0x08, 400 + 5, 0x04},
      {"fighter 200 in a member entry", 0x13, 504 + 11 * 2 + 1, 200},
      {"carried health above 1000", 0x06, 568 + 1, 0x04},
  };
  GAME_CRoomSnapshot read{};
  for (const Case& c : cases) {
    std::vector<uint8_t> m = Written(c.type);
    m[size_t(c.at)] = c.value;
    EXPECT_NE(GAME_ReadRoomSnapshot(m.data(), uint32_t(m.size()), &read), nullptr) << c.name;
  }
  std::vector<uint8_t> m = Written(0x04);
  EXPECT_NE(GAME_ReadRoomSnapshot(m.data(), 400, &read), nullptr) << "size short of its type";
  // Changes only the type's low byte; the size field still matches the message length.
  m[2] = 0x17;
  EXPECT_NE(GAME_ReadRoomSnapshot(m.data(), uint32_t(m.size()), &read), nullptr) << "not a snapshot";
  EXPECT_NE(GAME_ReadRoomSnapshot(m.data(), 20, &read), nullptr) << "shorter than a room";
}

}  // namespace
