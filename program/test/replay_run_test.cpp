#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "program/test/replay_run_fixture.h"

namespace {

// The record's layout, by hand: rounds to win, round time, round block 0's two seeds and
// its recorded frame count.
constexpr size_t kRecordSize = 361960;
constexpr size_t kRoundsToWin = 536, kRoundTime = 540, kSeedA = 760, kSeedB = 764, kFrameCount = 768;

uint32_t Word(const std::vector<uint8_t>& bytes, size_t at) {
  uint32_t value = 0;
  std::memcpy(&value, bytes.data() + at, 4);
  return value;
}

// A person and the computer fight a battle under the record switch; a second process plays
// the record back: both logs hold the same hashes from the battle's frame 0 to its end.
TEST_F(ReplayRunTest, AComputerBattleAndItsPlaybackInAnotherProcessGiveTheSameHashLog) {
  ASSERT_EQ(RunWith("computers.txt", "recorded.txt", "KS_REPLAY_RECORD=match.rec"), 0);
  ASSERT_EQ(Log(), "");
  const std::vector<uint8_t> record = Get("match.rec");
  ASSERT_EQ(record.size(), kRecordSize);
  EXPECT_EQ(Word(record, kRoundsToWin), 1u);
  EXPECT_EQ(Word(record, kRoundTime), 30u);
  EXPECT_NE(Word(record, kSeedA) | Word(record, kSeedB), 0u) << "the game draws each round's seeds";
  EXPECT_GT(Word(record, kFrameCount), kShortestBattle);
  const std::vector<std::string> recorded = Lines("recorded.txt");
  ASSERT_GT(recorded.size(), kShortestBattle);
  // Each step after frame 0 counts one frame of its round in the record.
  size_t steps = 0;
  for (size_t round = 0; round < 10; ++round) steps += Word(record, kFrameCount + 36112 * round);
  ASSERT_EQ(recorded.size(), 1 + steps) << "the log is of another battle than the record (the last one was cut)";

  ASSERT_EQ(RunWith("computers.txt", "played.txt", "KS_REPLAY_PLAY=match.rec"), 0);
  ASSERT_EQ(Log(), "");
  EXPECT_EQ(Difference(recorded, Lines("played.txt")), "");
}

// One record played back by two people (their sides stand on the record's empty words) and
// by a person with the computer: seeded alike, the battles start from the same frame 0 and
// part once the computer plays.
TEST_F(ReplayRunTest, PeopleAndComputersOnOneRecordStartAlikeAndPartWhenTheComputersPlay) {
  std::vector<uint8_t> record(kRecordSize, 0);
  const uint32_t words[][2] = {{kRoundsToWin, 1}, {kRoundTime, 30}, {kSeedA, 1234567}, {kSeedB, 7654321}};
  for (const auto& [at, value] : words) std::memcpy(record.data() + at, &value, 4);
  Put("still.rec", record);
  ASSERT_EQ(RunWith("people.txt", "people.log", "KS_REPLAY_PLAY=still.rec"), 0);
  ASSERT_EQ(RunWith("computers.txt", "computers.log", "KS_REPLAY_PLAY=still.rec"), 0);
  EXPECT_EQ(Log(), "");
  const std::vector<std::string> people = Lines("people.log"), computers = Lines("computers.log");
  ASSERT_GT(people.size(), kShortestBattle);
  ASSERT_GT(computers.size(), kShortestBattle);
  EXPECT_EQ(people[0], computers[0]) << "frame 0 comes from the record, not the clock";
  EXPECT_NE(Difference(people, computers), "") << "people who stand and a computer who fights";
}

TEST_F(ReplayRunTest, ARecordOfAnotherSizeStopsTheStartWithItsName) {
  Put("short.rec", std::vector<uint8_t>(kRecordSize - 1, 0));
  EXPECT_NE(RunWith("computers.txt", "none.txt", "KS_REPLAY_PLAY=short.rec"), 0);
  EXPECT_EQ(Log(), "KS_REPLAY_PLAY: short.rec is not a replay record of 361960 bytes\n");
}

}  // namespace
