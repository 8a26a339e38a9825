// The table of a person's walks (program/test/person_controls.h): every row by keyboard and
// by pad. The default run keeps one short keyboard row (person_controls_run_test.cpp).
#include "program/test/person_controls.h"

namespace {

using namespace person_controls;

class KeyboardWalkOn : public PersonControlsTest, public ::testing::WithParamInterface<Row> {};
class PadWalk : public PersonControlsTest, public ::testing::WithParamInterface<Row> {};

TEST_P(KeyboardWalkOn, ReachesTheScreenAndComesBack) { Play(GetParam(), kKeyboard); }
TEST_P(PadWalk, ReachesTheScreenAndComesBack) { Play(GetParam(), kPad); }

// The menus answer the player who started at the title: player 2's keys, once Tab started
// the game, move the main menu and enter and leave the gallery.
TEST_F(PersonControlsTest, ThePlayerWhoStartedWorksTheMenus) {
  Play({"SecondPlayersGallery", SecondPlayersGallery, {"scene MainMenu", "scene GALLERY", "gallery sounds", "scene MainMenu"}},
       kKeyboard2);
}

std::vector<Row> AllRows() {
  std::vector<Row> rows = TitleAndBattleRows();
  for (const auto& more : {ScreenRows(), MoreRows()}) rows.insert(rows.end(), more.begin(), more.end());
  rows.push_back(StartAndBackRow());
  return rows;
}

std::string NameOf(const ::testing::TestParamInfo<Row>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(Rows, KeyboardWalkOn, ::testing::ValuesIn(AllRows()), NameOf);
INSTANTIATE_TEST_SUITE_P(Rows, PadWalk, ::testing::ValuesIn(AllRows()), NameOf);

}  // namespace
