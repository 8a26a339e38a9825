// One sample file broken at a time, the program run into what reads it (the table in
// damaged_file_fixture.h): the localisation pack and a replay under KS_REPLAY_PLAY with each
// break, and a sample of the battle's packs emptied (an empty file is refused as a missing
// one is); the table's other cases run as long tests.
#include "program/test/damaged_file_fixture.h"

namespace {

TEST_P(DamagedFileRunTest, TheRunGoesOnAndTheLogNamesTheFileOnce) { RunCase(); }

const std::vector<Break> kEveryBreak = {Break::kRemoved, Break::kHalf, Break::kEmpty, Break::kGarbage};

INSTANTIATE_TEST_SUITE_P(StartUp, DamagedFileRunTest, ::testing::ValuesIn(DamagedCases({Reader::kStartUp}, kEveryBreak)),
                         CaseName);
INSTANTIATE_TEST_SUITE_P(Replay, DamagedFileRunTest, ::testing::ValuesIn(DamagedCases({Reader::kReplay}, kEveryBreak)),
                         CaseName);
INSTANTIATE_TEST_SUITE_P(BattleGoesOn, DamagedFileRunTest,
                         ::testing::ValuesIn(DamagedCases({Reader::kBattle}, {Break::kEmpty}, 1)), CaseName);
INSTANTIATE_TEST_SUITE_P(BattleCannotStart, DamagedFileRunTest,
                         ::testing::ValuesIn(DamagedCases({Reader::kBattleNeeds}, {Break::kEmpty}, 1)), CaseName);

}  // namespace
