#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "game/framework/save_checksum.h"
#include "program/test/netpeer_play_fixture.h"

// A namespace of its own: the unity build joins this file with the other replay runs.
namespace netpeer_play {

// The record's layout, by hand: its size, the header at 8 (528 bytes) with its valid flag,
// names, fighters, version and settings-record index; the match settings, the two side
// blocks of 104 bytes (fighter at 8, intro side at 16, colour at 20), the round blocks of
// 36,112 bytes from 760 (seeds, frame count, then 9,000 words a side), the last round
// index and the battle-started flag.
constexpr size_t kRecordSize = 361960, kHeader = 8, kHeaderSize = 528;
constexpr size_t kValid = kHeader + 8, kNames = kHeader + 148, kHeaderFighters = kHeader + 212;
constexpr size_t kVersion = kHeader + 396, kEnvironment = kHeader + 416;
constexpr size_t kRoundsToWin = 536, kRoundTime = 540, kSides = 552, kSideSize = 104;
constexpr size_t kRounds = 760, kRoundSize = 36112, kSideWords = 18000;
constexpr size_t kLastRound = 361880, kBattleStarted = 361884;
constexpr const char* kSampleReplay = "Save/Replay/replay0.dat";

void PutWord(std::vector<uint8_t>* bytes, size_t at, uint32_t value) { std::memcpy(bytes->data() + at, &value, 4); }

// Both checksums, the header's first, as saving a replay writes them.
void Seal(std::vector<uint8_t>* record) {
  SaveDataChecksum(record->data() + kHeader, kHeaderSize, 1);
  SaveDataChecksum(record->data(), kRecordSize, 1);
}

// One round to win of 30 seconds between the sample fighters (2 and 4) on stage 0: side 0
// walks forward and presses a button now and then, side 1 holds back (the direction words
// are numpad digits relative to facing, button bits from 0x10).
std::vector<uint8_t> HandWrittenReplay() {
  std::vector<uint8_t> record(kRecordSize, 0);
  PutWord(&record, kRoundsToWin, 1);
  PutWord(&record, kRoundTime, 30);
  const uint32_t fighters[2] = {2, 4}, colours[2] = {1, 2};
  for (uint32_t side = 0; side < 2; ++side) {
    PutWord(&record, kSides + kSideSize * side + 8, fighters[side]);
    PutWord(&record, kSides + kSideSize * side + 16, side);
    PutWord(&record, kSides + kSideSize * side + 20, colours[side]);
    PutWord(&record, kHeaderFighters + 4 * side, fighters[side]);
    std::memcpy(record.data() + kNames + 32 * side, side == 0 ? "Left hand" : "Right hand", 10);
  }
  constexpr uint32_t kFrames = 3000;
  for (uint32_t round = 0; round < 10; ++round) {
    const size_t block = kRounds + kRoundSize * round;
    PutWord(&record, block, 0x1234 + round);
    PutWord(&record, block + 4, 0x4321 + round);
  }
  PutWord(&record, kRounds + 8, kFrames);
  for (uint32_t f = 0; f < kFrames; ++f) {
    const uint16_t forward = (f % 90) < 6 ? 0x16 : 6, back = 4;
    std::memcpy(record.data() + kRounds + 12 + 2 * f, &forward, 2);
    std::memcpy(record.data() + kRounds + 12 + kSideWords + 2 * f, &back, 2);
  }
  PutWord(&record, kLastRound, 0);
  PutWord(&record, kBattleStarted, 1);
  PutWord(&record, kValid, 1);
  PutWord(&record, kVersion, 3);
  Seal(&record);
  return record;
}

// Without a file netpeer plays the sample data's replay, a battle of the sample fighters,
// to its end and quits; frame for frame it is the battle the theater plays from that file.
TEST_F(NetpeerPlayRunTest, TheSampleReplayPlaysAsTheTheaterPlaysIt) {
  ASSERT_EQ(Play("", "played.txt"), 0);
  EXPECT_EQ(Log(), "");
  const std::vector<std::string> played = Lines("played.txt");
  ASSERT_GT(played.size(), 2u * 30 * 60) << "two rounds to win of 30 seconds";
  PlayInTheTheater("theater.txt");
  EXPECT_EQ(played, Lines("theater.txt"));
}

// A record written from the layout by hand, named on the command line, plays as the theater
// plays it: its settings and fighters come from the record.
TEST_F(NetpeerPlayRunTest, AHandWrittenReplayPlaysAsTheTheaterPlaysIt) {
  Put("hand.dat", HandWrittenReplay());
  ASSERT_EQ(Play("hand.dat", "played.txt"), 0);
  EXPECT_EQ(Log(), "");
  const std::vector<std::string> played = Lines("played.txt");
  ASSERT_GT(played.size(), 30u * 60) << "a round of 30 seconds";
  Put(kSampleReplay, HandWrittenReplay());
  PlayInTheTheater("theater.txt");
  EXPECT_EQ(played, Lines("theater.txt"));
}

// Broken replay files are refused with the reason on stderr and a failing status; no battle
// is played (no hash log is written).
TEST_F(NetpeerPlayRunTest, BrokenReplayFilesAreRefusedAndNothingPlays) {
  const std::vector<uint8_t> sample = Get(kSampleReplay);
  ASSERT_EQ(sample.size(), kRecordSize);
  struct Case {
    const char* name;
    void (*breakIt)(std::vector<uint8_t>*);
    const char* reason;
  };
  const Case cases[] = {
      {"truncated", [](std::vector<uint8_t>* r) { r->pop_back(); },
       "it is not a replay record of 361960 bytes (it has 361959)"},
      {"longer", [](std::vector<uint8_t>* r) { r->push_back(0); },
       "it is not a replay record of 361960 bytes (it has 361961)"},
      {"empty", [](std::vector<uint8_t>* r) { r->clear(); }, "it is not a replay record of 361960 bytes (it has 0)"},
      {"an input changed", [](std::vector<uint8_t>* r) { (*r)[kRounds + 12 + 100] ^= 1; }, "its checksum does not hold"},
      {"a header name changed", [](std::vector<uint8_t>* r) { (*r)[kNames] ^= 1; },
       "its header's checksum does not hold"},
      {"fighter 200 on side 1",
       [](std::vector<uint8_t>* r) {
         PutWord(r, kSides + kSideSize + 8, 200);
         Seal(r);
       },
       "a fighter is not in the roster"},
      {"stage 9999",
       [](std::vector<uint8_t>* r) {
         PutWord(r, kSides - 8, 9999);
         Seal(r);
       },
       "its stage is not in the stage table"},
      {"round of 9001 frames",
       [](std::vector<uint8_t>* r) {
         PutWord(r, kRounds + 8, 9001);
         Seal(r);
       },
       "a round holds more than 9,000 frames"},
      {"version 2",
       [](std::vector<uint8_t>* r) {
         PutWord(r, kVersion, 2);
         Seal(r);
       },
       "its version is not 3"},
      {"a newer settings record",
       [](std::vector<uint8_t>* r) {
         PutWord(r, kEnvironment, 9);
         Seal(r);
       },
       "it was played on settings record 9, newer than this data's newest (1)"},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> broken = sample;
    c.breakIt(&broken);
    Put("broken.dat", broken);
    std::string errors;
    EXPECT_NE(Play("broken.dat", "none.txt", &errors), 0) << c.name;
    EXPECT_EQ(errors, std::string("netpeer: broken.dat is refused: ") + c.reason + "\n") << c.name;
    EXPECT_TRUE(Get("none.txt").empty()) << c.name << ": a battle was played";
  }
  std::string errors;
  EXPECT_NE(Play("missing.dat", "none.txt", &errors), 0);
  EXPECT_EQ(errors, "netpeer: missing.dat is refused: it cannot be read\n");
}

}  // namespace netpeer_play
