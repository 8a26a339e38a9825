// The damaged-file table's cases the default run leaves out: the localisation pack and the
// replay cut in half, and the battle's packs with every break but the default run's few.
#include "program/test/damaged_file_fixture.h"

namespace {

TEST_P(DamagedFileRunTest, TheRunGoesOnAndTheLogNamesTheFileOnce) { RunCase(); }

INSTANTIATE_TEST_SUITE_P(StartUpAndReplay, DamagedFileRunTest,
                         ::testing::ValuesIn(DamagedCases({Reader::kStartUp, Reader::kReplay}, false)), CaseName);
INSTANTIATE_TEST_SUITE_P(BattlePacks, DamagedFileRunTest,
                         ::testing::ValuesIn(DamagedCases({Reader::kBattle, Reader::kBattleNeeds}, false)), CaseName);

}  // namespace
