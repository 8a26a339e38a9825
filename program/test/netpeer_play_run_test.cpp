#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "program/test/netpeer_play_fixture.h"

// A namespace of its own: the unity build joins this file with the other replay runs.
namespace netpeer_play {

using namespace replay_layout;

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
