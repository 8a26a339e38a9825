#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "program/test/replay_run_fixture.h"

namespace {

using namespace replay_layout;

uint32_t Word(const std::vector<uint8_t>& bytes, size_t at) {
  uint32_t value = 0;
  std::memcpy(&value, bytes.data() + at, 4);
  return value;
}

// A person and the computer fight a battle under the record switch; its record is whole (the
// fighters, the side the computer played, both checksums): netpeer --play takes it, and a
// second process plays it under the play switch after a character select that chose two
// people. Both logs hold the recorded hashes from the battle's frame 0 to its end.
TEST_F(ReplayRunTest, AComputerBattlesRecordPlaysBackWithItsComputerWhateverTheSelectChose) {
  ASSERT_EQ(Record("computers.txt", "recorded.txt"), 0);
  ASSERT_EQ(Log(), "");
  const std::vector<uint8_t> record = Get("match.rec");
  ASSERT_EQ(record.size(), kRecordSize);
  EXPECT_EQ(Word(record, kRoundsToWin), 1u);
  EXPECT_EQ(Word(record, kRoundTime), 30u);
  EXPECT_NE(Word(record, kRounds) | Word(record, kRounds + 4), 0u) << "the game draws each round's seeds";
  EXPECT_EQ(Word(record, kSides + 8), 2u);
  EXPECT_EQ(Word(record, kSides + kSideSize + 8), 4u);
  EXPECT_EQ(Word(record, kSides + 24), 0u) << "a person played side 0";
  EXPECT_NE(Word(record, kSides + kSideSize + 24), 0u) << "the computer played side 1";
  EXPECT_EQ(Word(record, kVersion), 3u);
  EXPECT_GT(Word(record, kRounds + 8), kShortestBattle);
  const std::vector<std::string> recorded = Lines("recorded.txt");
  ASSERT_GT(recorded.size(), kShortestBattle);
  // Each step after frame 0 counts one frame of its round in the record.
  size_t steps = 0;
  for (size_t round = 0; round < 10; ++round) steps += Word(record, kRounds + 8 + kRoundSize * round);
  ASSERT_EQ(recorded.size(), 1 + steps) << "the log is of another battle than the record (the last one was cut)";

  std::string refusal;
  ASSERT_EQ(Play("match.rec", "netpeer.txt", &refusal), 0) << refusal;
  EXPECT_EQ(Difference(recorded, Lines("netpeer.txt")), "");
  ASSERT_EQ(RunWith("people.txt", "played.txt", "KS_REPLAY_PLAY=match.rec"), 0);
  ASSERT_EQ(Log(), "");
  EXPECT_EQ(Difference(recorded, Lines("played.txt")), "");
}

// Two people's battle, recorded, plays back to the same hashes after a character select
// that chose the computer for the second side: the record's people play.
TEST_F(ReplayRunTest, TwoPeoplesRecordPlaysBackWithPeopleWhateverTheSelectChose) {
  ASSERT_EQ(Record("people.txt", "recorded.txt"), 0);
  ASSERT_EQ(Log(), "");
  EXPECT_EQ(Word(Get("match.rec"), kSides + kSideSize + 24), 0u);
  const std::vector<std::string> recorded = Lines("recorded.txt");
  ASSERT_GT(recorded.size(), kShortestBattle);
  ASSERT_EQ(RunWith("computers.txt", "played.txt", "KS_REPLAY_PLAY=match.rec"), 0);
  ASSERT_EQ(Log(), "");
  EXPECT_EQ(Difference(recorded, Lines("played.txt")), "");
}

// One record written by hand, once with a person on side 1 (who holds back) and once with
// the computer there: seeded alike, the battles start from the same frame 0 and part once the
// computer plays.
TEST_F(ReplayRunTest, TheRecordSaysWhichSideTheComputerPlayed) {
  Put("person.rec", HandWrittenReplay());
  Put("computer.rec", HandWrittenReplay(50));
  ASSERT_EQ(RunWith("people.txt", "person.log", "KS_REPLAY_PLAY=person.rec"), 0);
  ASSERT_EQ(RunWith("people.txt", "computer.log", "KS_REPLAY_PLAY=computer.rec"), 0);
  EXPECT_EQ(Log(), "");
  const std::vector<std::string> person = Lines("person.log"), computer = Lines("computer.log");
  ASSERT_GT(person.size(), kShortestBattle);
  ASSERT_GT(computer.size(), kShortestBattle);
  EXPECT_EQ(person[0], computer[0]) << "frame 0 comes from the record, not the clock";
  EXPECT_NE(Difference(person, computer), "") << "a person who holds back and a computer who fights";
}

TEST_F(ReplayRunTest, ARecordOfAnotherSizeStopsTheStartWithItsName) {
  Put("short.rec", std::vector<uint8_t>(kRecordSize - 1, 0));
  EXPECT_NE(RunWith("computers.txt", "none.txt", "KS_REPLAY_PLAY=short.rec"), 0);
  EXPECT_EQ(Log(),
            "short.rec: KS_REPLAY_PLAY refuses it: it is not a replay record of 361960 bytes (it has 361959)\n");
}

}  // namespace
