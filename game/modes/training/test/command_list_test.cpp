// The command list built from hand-written localisation tables and stepped with a scripted
// pad: what each ID kind fills, the scroll and its wraps, switching fighters, closing with
// cancel (faded) and start (at once), and tables that break the usual order.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Scene/Consumer/cons_LocalizeText.h"
#include "Scene/Consumer/cons_UIFocusStack.h"
#include "game/framework/game_work.h"
#include "game/framework/key_config.h"
#include "game/framework/key_controler.h"
#include "game/framework/system_manager.h"
#include "game/modes/training/command_list.h"
#include "tools/kit/localize_pack.h"

namespace {

// Stands in for a real device, so it reports no button and has no bindings. The tests write
// pressedMask themselves, which makes each key press explicit.
class ListPad : public GAME_KeyControler {
 public:
  int TestDeviceButton(uint32_t) override { return 0; }
  void BindDefaults() override {}
};

using Entries = std::vector<std::pair<std::string, std::u16string>>;

// "CMDLIST_VS_NAME_<kind><n>" moves of fighter 2 ("VS"), each with its input.
Entries Moves(const std::string& code, int count) {
  // The name goes in before its input because an input joins the move most recently named. The
  // letter cycles with the index and the number keeps IDs unique: index 5 gives B5, index 24 gives
  // A24.
  Entries e;
  for (int i = 0; i < count; ++i) {
    const std::string n = std::string(1, "ABCD"[i % 4]) + std::to_string(i);
    e.push_back({"CMDLIST_" + code + "_NAME_" + n, u"move"});
    e.push_back({"CMDLIST_" + code + "_CMD_" + n, u"236A"});
  }
  return e;
}

class CommandListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    VX_SystemManager* system = VX_GetSystemManager();
    // The pad is a member of the fixture and dies with it, so the real pointer is kept for
    // TearDown to put back.
    saved = system->menuKey[0];
    system->menuKey[0] = &pad;
    GetUIInputState()->ResetUIState();
    GAME_GetGameWork().PadOfSide[0] = 0;
    GAME_GetGameWork().PadOfSide[1] = 1;
  }
  void TearDown() override {
    GetUIInputState()->ResetUIState();
    VX_GetSystemManager()->menuKey[0] = saved;
  }
  void Table(const Entries& entries) {
    // The tables point into the text: it stays for the program's life.
    static std::vector<std::unique_ptr<kit::Bytes>> kept;
    // Each table gets its own heap object, so growing the vector leaves the earlier tables where
    // the parsed text points.
    kept.push_back(std::make_unique<kit::Bytes>(kit::WriteLocalizeText(entries)));
    kit::Bytes& text = *kept.back();
    ASSERT_EQ(GetLocalizeText()->ParseMainText(reinterpret_cast<uint16_t*>(text.data()), uint32_t(text.size())), 1);
  }
  void Frame(uint32_t logical = 0) {
    // Logical button 0 stands for a frame without a key. The mask is cleared again after the
    // update, so one call is one press.
    pad.pressedMask = logical ? GAME_GetButtonMask(logical, 0) : 0;
    List()->Update();
    pad.pressedMask = 0;
  }
  static CCommandListManager* List() { return GetCommandListManager(); }
  // Opened by pad 0 on fighters 2 and 4, and run until it takes input.
  void Open() {
    // The loop is capped at 30 frames, so an opening that gets stuck fails the assertion instead
    // of hanging. A failed ASSERT returns from this helper alone; the test body goes on.
    List()->Open(0, 2, 4);
    for (int f = 0; f < 30 && List()->state != CCommandListManager::kOpen; ++f) Frame();
    ASSERT_EQ(List()->state, CCommandListManager::kOpen);
  }
  // The list is picked at the time of the call, so a kept reference does not follow a later switch
  // of fighter.
  const CCommandList& Active() { return List()->lists[List()->activeList]; }

  ListPad pad;
  GAME_KeyControler* saved = nullptr;
};

TEST_F(CommandListTest, EachIdKindFillsItsTextOfTheCurrentMove) {
  // The two names under the exact VS prefix give two moves. PK belongs to fighter 4 and lands in
  // list 1, and X0 has no move to join yet.
  Table({{"CMDLIST_VS_CMD_X0", u"before any name"},
         {"CMDLIST_VS_NAME_B1", u"Kick"},
         {"CMDLIST_VS_CMD_B1", u"2B"},
         {"CMDLIST_VS_ICON_B1", u"icon"},
         {"CMDLIST_VS_GAUGE_B1", u"50"},
         {"CMDLIST_VS_HELP_B1", u"help"},
         {"CMDLIST_PK_NAME_A1", u"other fighter"},
         {"CMDLIST_VS_NAME_Q2", u"no kind letter"},
         {"CMDLIST_VSX_NAME_D3", u"another prefix"}});
  Open();
  const CCommandList& vs = List()->lists[0];
  ASSERT_EQ(vs.count, 2) << "the ID before the first name is skipped; another prefix is not this fighter's";
  // The slots hold the text's ID, not the localised string, so the comparisons are against IDs.
  EXPECT_STREQ(vs.commands[0].texts[CCommand::kName].text, "CMDLIST_VS_NAME_B1");
  EXPECT_STREQ(vs.commands[0].texts[CCommand::kInput].text, "CMDLIST_VS_CMD_B1");
  EXPECT_STREQ(vs.commands[0].texts[CCommand::kIcon].text, "CMDLIST_VS_ICON_B1");
  EXPECT_STREQ(vs.commands[0].texts[CCommand::kGauge].text, "CMDLIST_VS_GAUGE_B1");
  EXPECT_STREQ(vs.commands[0].texts[CCommand::kDescription].text, "CMDLIST_VS_HELP_B1");
  // After "CMDLIST_VS_" comes "NAME_B1", whose sixth character is B, giving kind 1. Q is no kind
  // letter and falls back to 0.
  EXPECT_EQ(vs.commands[0].kind, 1) << "the sixth character after the prefix";
  EXPECT_EQ(vs.commands[1].kind, 0);
  EXPECT_EQ(vs.rows, 2);
  EXPECT_EQ(vs.maxFirstRow, 0) << "two moves: no scrolling";
  EXPECT_EQ(List()->lists[1].count, 1);
}

TEST_F(CommandListTest, SixMovesScrollAndWrapBothWays) {
  Table(Moves("VS", 6));
  Open();
  const CCommandList& list = Active();
  // Four rows show at once, so six moves leave 6 - 4 = 2 scroll positions past the first. The
  // selected move is firstRow plus cursor.
  ASSERT_EQ(list.rows, 4);
  ASSERT_EQ(list.maxFirstRow, 2);
  // Button 8 moves down. The cursor walks to the bottom row first; after that the page scrolls
  // under it until firstRow reaches 2, and the next press wraps.
  for (int i = 0; i < 3; ++i) Frame(8);
  EXPECT_EQ(list.cursor, 3);
  EXPECT_EQ(list.firstRow, 0);
  Frame(8);
  EXPECT_EQ(list.firstRow, 1) << "down from row 3 scrolls";
  Frame(8);
  EXPECT_EQ(list.firstRow, 2);
  Frame(8);
  EXPECT_EQ(list.firstRow, 0) << "then wraps to the top";
  EXPECT_EQ(list.cursor, 0);
  EXPECT_EQ(list.commands[5].scrollOffset, 0);
  Frame(7);
  EXPECT_EQ(list.firstRow, 2) << "up from the top wraps to the end";
  EXPECT_EQ(list.cursor, 3);
  // Each move's scroll offset is minus the first row, so it is -2 with the page at the end.
  EXPECT_EQ(list.commands[0].scrollOffset, -2);
  // Positions and alpha approach their targets over several frames, so they are checked after the
  // movement has settled. The selected move is then 2 + 3 = 5.
  for (int f = 0; f < 30; ++f) Frame();
  EXPECT_FLOAT_EQ(list.commands[2].y, 200.0f) << "move 2 stands on the first row";
  EXPECT_EQ(list.commands[0].alpha, 0.0f) << "moves above the page are hidden";
  EXPECT_EQ(list.commands[5].selected, 1u);
}

TEST_F(CommandListTest, SwitchingWhileOpeningLeavesBothAnimating) {
  Table(Moves("VS", 3));
  List()->Open(0, 2, 4);
  Frame();
  ASSERT_EQ(List()->lists[0].state, CCommandList::kOpening);
  // The state is forced because Open would wait until list 0 had finished fading in, and the case
  // needs the switch to come in the middle of that fade.
  List()->state = CCommandListManager::kOpen;  // input while list 0 still fades in
  Frame(10);
  // Taken after the switching frame, so the next frame must lower this value for the fade-out to
  // count as continuing.
  const float fade = List()->lists[0].fade;
  EXPECT_EQ(List()->activeList, 1u);
  EXPECT_EQ(List()->lists[0].state, CCommandList::kClosing);
  EXPECT_EQ(List()->lists[1].state, CCommandList::kOpening);
  EXPECT_EQ(List()->state, CCommandListManager::kOpening);
  Frame();
  EXPECT_LT(List()->lists[0].fade, fade) << "the left list fades out from where it was";
  EXPECT_GT(List()->lists[1].fade, 0.0f);
}

TEST_F(CommandListTest, CancelFadesOutAndStartClosesAtOnce) {
  Table(Moves("VS", 2));
  Open();
  EXPECT_TRUE(IsUIExclusiveName(VX_String32::Of("CmdList")));
  Frame(4);
  EXPECT_EQ(List()->state, CCommandListManager::kClosing);
  // The frames are counted to tell a fade from an immediate close, with 60 as the limit if the
  // list stays active.
  int frames = 0;
  while (List()->IsActive() && frames < 60) Frame(), ++frames;
  EXPECT_GT(frames, 3) << "cancel closes with the fade";
  EXPECT_FALSE(List()->IsActive());
  EXPECT_FALSE(IsUIExclusiveName(VX_String32::Of("CmdList")));
  // Opening again shows that a faded close leaves the manager ready for use, and it takes the
  // focus name once more for the start case.
  Open();
  Frame(5);
  EXPECT_FALSE(List()->IsActive()) << "start closes at once";
  EXPECT_EQ(List()->lists[0].fade, 0.0f);
  EXPECT_FALSE(IsUIExclusiveName(VX_String32::Of("CmdList")));
}

TEST_F(CommandListTest, PastTwentyFiveMovesTheFirstTwentyFiveStay) {
  Table(Moves("VS", 30));
  Open();
  const CCommandList& list = List()->lists[0];
  EXPECT_EQ(list.count, 25);
  // Index 24 is the last that fits, and 24 % 4 = 0 makes its letter A. Its input text must still
  // belong to it and not to one of the five dropped moves.
  EXPECT_STREQ(list.commands[24].texts[CCommand::kInput].text, "CMDLIST_VS_CMD_A24");
  // The test ends with the list open. The manager outlives the test, so it is reset and its focus
  // name released for the next one.
  List()->Reset();
  PopUIExclusiveName(VX_String32::Of("CmdList"));
}

TEST_F(CommandListTest, AFighterWithoutMovesGivesAnEmptyListOfOneRow) {
  Table({});
  // No frame is run, as the lists are filled during Open itself. Fighter 99 has no roster entry
  // and must give an empty list.
  List()->Open(0, 2, 99);
  EXPECT_EQ(List()->lists[0].count, 0);
  // An empty list still counts one row, so the row count is not zero even without moves.
  EXPECT_EQ(List()->lists[0].rows, 1);
  EXPECT_EQ(List()->lists[1].count, 0) << "a fighter outside the roster";
  List()->Reset();
  PopUIExclusiveName(VX_String32::Of("CmdList"));
}

}  // namespace
