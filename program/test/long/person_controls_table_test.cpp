// The rest of the table of a person's walks (program/test/person_controls.h): by keyboard
// the battle modes, and the character select of every mode that reaches it, which the
// default run leaves out; by pad every row.
#include "program/test/person_controls.h"

namespace {

using namespace person_controls;

class KeyboardWalkOn : public PersonControlsTest, public ::testing::WithParamInterface<Row> {};
class PadWalk : public PersonControlsTest, public ::testing::WithParamInterface<Row> {};

TEST_P(KeyboardWalkOn, ReachesTheScreenAndComesBack) { Play(GetParam(), kKeyboard); }
TEST_P(PadWalk, ReachesTheScreenAndComesBack) { Play(GetParam(), kPad); }

std::vector<Row> AllRows() {
  std::vector<Row> rows = LeanBattleRows();
  for (const auto& more : {LeanScreenRows(), MoreRows()}) rows.insert(rows.end(), more.begin(), more.end());
  return rows;
}

std::string NameOf(const ::testing::TestParamInfo<Row>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(Rows, KeyboardWalkOn, ::testing::ValuesIn(MoreRows()), NameOf);
INSTANTIATE_TEST_SUITE_P(Rows, PadWalk, ::testing::ValuesIn(AllRows()), NameOf);

}  // namespace
