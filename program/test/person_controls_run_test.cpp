// A person at the keyboard reaches every screen, pauses a battle and finds the way back:
// the rows of the default run, walked with player 1's keys alone (the rest of the table,
// and the whole table with a pad's buttons, is the long test
// long/person_controls_table_test.cpp).
#include "program/test/person_controls.h"

namespace {

using namespace person_controls;

// Two suites, so that ctest runs them side by side.
class KeyboardWalk : public PersonControlsTest, public ::testing::WithParamInterface<Row> {};
class KeyboardWalkToScreens : public PersonControlsTest, public ::testing::WithParamInterface<Row> {};

TEST_P(KeyboardWalk, ReachesTheScreenAndComesBack) { Play(GetParam(), kKeyboard); }
TEST_P(KeyboardWalkToScreens, ReachesTheScreenAndComesBack) { Play(GetParam(), kKeyboard); }

std::string NameOf(const ::testing::TestParamInfo<Row>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(Rows, KeyboardWalk, ::testing::ValuesIn(LeanBattleRows()), NameOf);
INSTANTIATE_TEST_SUITE_P(Rows, KeyboardWalkToScreens, ::testing::ValuesIn(LeanScreenRows()), NameOf);

}  // namespace
