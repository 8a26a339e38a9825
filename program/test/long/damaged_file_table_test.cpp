// The battle's packs of the damaged-file table with the cases the default run leaves out:
// the other packs emptied, and every pack removed, cut in half and overwritten with garbage.
#include "program/test/damaged_file_fixture.h"

namespace {

TEST_P(DamagedFileRunTest, TheRunGoesOnAndTheLogNamesTheFileOnce) { RunCase(); }

const std::vector<Reader> kBattleReaders = {Reader::kBattle, Reader::kBattleNeeds};

INSTANTIATE_TEST_SUITE_P(Emptied, DamagedFileRunTest, ::testing::ValuesIn(DamagedCases(kBattleReaders, {Break::kEmpty}, 0)),
                         CaseName);
INSTANTIATE_TEST_SUITE_P(BattlePacks, DamagedFileRunTest,
                         ::testing::ValuesIn(DamagedCases(kBattleReaders, {Break::kRemoved, Break::kHalf, Break::kGarbage})),
                         CaseName);

}  // namespace
