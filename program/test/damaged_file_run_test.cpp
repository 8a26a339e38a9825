// One sample file broken at a time, the program run into what reads it (the table in
// damaged_file_fixture.h): the default run's few cases, each kind of refusal once for the
// localisation pack, a replay under KS_REPLAY_PLAY and the battle's packs; the table's other
// cases run as long tests.
#include "program/test/damaged_file_fixture.h"

namespace {

TEST_P(DamagedFileRunTest, TheRunGoesOnAndTheLogNamesTheFileOnce) { RunCase(); }

INSTANTIATE_TEST_SUITE_P(StartUp, DamagedFileRunTest, ::testing::ValuesIn(DamagedCases({Reader::kStartUp}, true)),
                         CaseName);
INSTANTIATE_TEST_SUITE_P(Replay, DamagedFileRunTest, ::testing::ValuesIn(DamagedCases({Reader::kReplay}, true)),
                         CaseName);
INSTANTIATE_TEST_SUITE_P(BattleGoesOn, DamagedFileRunTest, ::testing::ValuesIn(DamagedCases({Reader::kBattle}, true)),
                         CaseName);
INSTANTIATE_TEST_SUITE_P(BattleCannotStart, DamagedFileRunTest,
                         ::testing::ValuesIn(DamagedCases({Reader::kBattleNeeds}, true)), CaseName);

}  // namespace
