// The quick fighter choice and the ranked pre-battle window by hand from their rules: the
// grid and its wrap-arounds, the held input after opening, what each choice stores and
// posts, the countdown, the room's marks with their sounds and the leave question.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Scene/Consumer/cons_MsgWindow.h"
#include "Scene/Consumer/test/menu_harness_fixture.h"
#include "game/framework/save_block.h"
#include "game/framework/save_data_manager.h"
#include "game/online/char_select_link.h"
#include "game/online/network_mode.h"
#include "game/online/network_ranked_menus.h"
#include "game/online/network_session.h"
#include "game/online/network_ui.h"

namespace {

using Keys = ScriptedMenuKeys;
using Event = std::vector<int32_t>;  // code, arg1, arg2
using State = GAME_CMemberState;

// The session, UI state, event queue and save block are process-wide, so the fixture puts them
// back both before and after each test. Without that, a lock or a queued event would leak into the
// next test.
class RankedMenus : public MenuHarness {
 protected:
  void SetUp() override {
    MenuHarness::SetUp();
    Reset();
    session = GAME_GetNetworkSession();
    session->Reinitialise();
    Save()->SetU32(kSaveQuickSelectFighter, 0);
    // With this option at 0 the pre-battle window posts event 59 at opening, which would upset the
    // event checks of the other tests.
    Save()->SetU32(kSaveNetworkOption1, 1);
  }
  void TearDown() override {
    // The menus are closed while the state they work on is still intact; only then are the UI
    // state and session reset, and the base fixture goes last.
    CloseAllNetworkMenus();
    Reset();
    session->Reinitialise();
    MenuHarness::TearDown();
  }
  static void Reset() {
    *GetNetworkUIState() = NetworkUIState{};
    GAME_GetNetworkModeWork()->ClearEvents();
  }
  static CSaveDataBlock* Save() { return CSaveDataManager::GetSaveData(); }
  // Popping removes the events, so each call returns just what was posted since the previous one.
  // The checks below rely on this: a second call without new input yields an empty list.
  static std::vector<Event> Events() {
    std::vector<Event> out;
    GAME_CNetworkUIEvent e;
    while (GAME_GetNetworkModeWork()->PopEvent(&e)) out.push_back({int32_t(e.code), e.arg1, e.arg2});
    return out;
  }
  // A two-member ranked room: the host fights on side 0, the guest on side 1.
  void MatchedRoom(int self) {
    GAME_CRoomBlock& room = session->room;
    room.state = GAME_CRoomBlock::kInRoom;
    const char* names[2] = {"Aki", "Bo"};
    for (int n = 0; n < 2; ++n) {
      GAME_CMemberRecord& m = room.members[n];
      m.presence = GAME_CMemberRecord::kPresent;
      std::strcpy(m.profile.name, names[n]);
      m.st.state = kMemberIdle;
      m.st.flags = uint16_t(State::kPlayerSeat | State::kFighter | (n == 1 ? State::kSide : 0) | (n == 0 ? State::kHost : 0));
    }
    room.memberCount = 2;
    room.host = 0, room.fighter[0] = 0, room.fighter[1] = 1;
    room.self = int8_t(self);
  }
  void Open(int32_t command) {
    GetNetworkUIState()->OpenMenu(command, -1, -1);
    // Runs just past the frame from which menus accept input, then drops the opening sounds so
    // that later cue checks see only their own. Events posted at opening stay queued.
    Frames(CMenuItemManager::kFirstInputFrame + 1);
    TakeCues();
  }
  static const char* Asked() {
    const MsgWindow* window = GetMessageWindow(0);
    // The text is read only while the window is open, so one left from an earlier question cannot
    // pass for a new one.
    return MsgWindow_IsOpen(window) ? window->request.text.text : "";
  }

  GAME_CNetworkSession* session = nullptr;
  CQuickCharSelect* quick = GetQuickCharSelect();
  CRankedMatchPreBattleWindow* window = GetRankedMatchPreBattleWindow();
};

TEST_F(RankedMenus, TheGridHoldsNineteenFightersInSevenRowsThatWrapOverTheCellsThatExist) {
  Open(NetworkUIState::kOpenQuickCharSelect);
  ASSERT_EQ(quick->listed, 19);
  EXPECT_EQ(quick->rows, 7);
  EXPECT_EQ(quick->slideOffset, 0.0f) << "the window has slid in";
  const int32_t columnX[3] = {235, 540, 845};
  // Cells fill row by row: fighter 18 gives column 0 and row 6, so x is 235 and y is 200 + 360 =
  // 560. That last row holds a single cell.
  for (int32_t i = 0; i < 19; ++i) {
    EXPECT_EQ(quick->fighters[i], i);
    EXPECT_EQ(quick->slots[i].x, columnX[i % 3]) << i;
    EXPECT_EQ(quick->slots[i].y, 200 + 60 * (i / 3)) << i;
  }
  // The icons go by the lower-case file code, as the sample names them.
  EXPECT_STREQ(quick->slots[4].valueSlots[0].name.text, "icon2_pk_color.hip");
  EXPECT_STREQ(quick->slots[4].valueSlots[0].nameIdle.text, "icon2_pk_mono.hip");
  // The rating is a number drawn as it stands, never looked up as a text key.
  EXPECT_STREQ(quick->slots[4].valueSlots[3].name.text, std::to_string(GAME_GetLocalRating(4)).c_str());
  EXPECT_EQ(quick->slots[4].valueSlots[3].raw, 1);
  EXPECT_EQ(NetworkMenuTable()[kQuickCharSelectEntry], quick);
  EXPECT_EQ(NetworkMenuTable()[kRankedMatchPreBattleWindowEntry], window);

  Frames(CQuickCharSelect::kHeldFrames);
  // Vertical wraps land on a cell that exists: up from 1 would reach row 6, which has no middle
  // cell, so the cursor goes to 16 in row 5. Column 0 does reach row 6, so up from 0 gives 18.
  // Horizontal wraps stay within the row, as 0 to 2 shows.
  const struct {
    int32_t from;
    uint32_t key;
    int32_t to;
  } moves[] = {{18, Keys::kRight, 18}, {18, Keys::kLeft, 18}, {0, Keys::kLeft, 2},  {2, Keys::kRight, 0},
               {1, Keys::kUp, 16},     {16, Keys::kDown, 1},  {0, Keys::kUp, 18},  {18, Keys::kDown, 0},
               {15, Keys::kDown, 18},  {4, Keys::kDown, 7}};
  for (const auto& m : moves) {
    quick->cursor = m.from;
    Frames(MenuKeyRepeat::kAxisLock + 1);  // one axis shuts the other out for a while
    Press(m.key);
    EXPECT_EQ(quick->cursor, m.to) << m.from << " key " << m.key;
  }
  // Drops the sounds of the moves above, so the empty list below speaks for the last press alone.
  TakeCues();
  quick->cursor = 18;
  Press(Keys::kRight);
  EXPECT_TRUE(TakeCues().empty()) << "the last row's lone fighter wraps to itself without a move";
}

TEST_F(RankedMenus, TheChoiceWaitsFiftyFramesThenStoresTheFighterAndLocks) {
  Save()->SetU32(kSaveQuickSelectFighter, 9);
  GetNetworkUIState()->inputLock = 1;
  Open(NetworkUIState::kOpenQuickCharSelect);
  EXPECT_EQ(FindActiveNetworkMenu(), quick);
  EXPECT_EQ(GetNetworkUIState()->inputLock, 1u) << "opening the quick choice keeps the lock";
  EXPECT_EQ(quick->cursor, 9) << "on the stored fighter";
  // Open has run only the general menu delay, which is shorter than this menu's own hold, so the
  // press is lost instead of being kept for later.
  Press(Keys::kDecide);
  EXPECT_TRUE(Events().empty()) << "input is held for fifty frames after opening";

  Frames(CQuickCharSelect::kHeldFrames);
  // Moves from the stored 9 to 10 in the same row, so the stored value below shows that the choice
  // follows the cursor and not the old save.
  Press(Keys::kRight);
  Frame();
  Press(Keys::kDecide);
  EXPECT_EQ(Events(), (std::vector<Event>{{34, -1, -1}})) << "the lock does not stop this menu";
  EXPECT_EQ(Save()->GetI32(kSaveQuickSelectFighter), 10);

  // The lock is cleared first, so that the 1 found after cancelling must have been set by the
  // cancel itself.
  GetNetworkUIState()->inputLock = 0;
  quick->cursor = 3;
  Press(Keys::kCancel);
  EXPECT_EQ(Events(), (std::vector<Event>{{35, -1, -1}}));
  EXPECT_EQ(GetNetworkUIState()->inputLock, 1u);
  EXPECT_EQ(Save()->GetI32(kSaveQuickSelectFighter), 3) << "cancel stores the cursor's fighter too";
  EXPECT_EQ(FindActiveNetworkMenu(), quick) << "cancel leaves the menu to the network task";

  // The listed fighters are 0 to 18, so 77 has no cell. Opening must not write the save, or the
  // stored value would change without a choice.
  Save()->SetU32(kSaveQuickSelectFighter, 77);
  Open(NetworkUIState::kOpenQuickCharSelect);
  EXPECT_EQ(quick->cursor, 0) << "a fighter not listed starts on the first item";
  EXPECT_EQ(Save()->GetI32(kSaveQuickSelectFighter), 77) << "and is kept";
}

TEST_F(RankedMenus, TheCountdownShowsTwentyThenOneAndRunsOutOnce) {
  MatchedRoom(0);
  // Opened directly and not through Open, whose extra frames would already have used up part of
  // the countdown.
  GetNetworkUIState()->OpenMenu(NetworkUIState::kOpenPreBattleWindow, -1, -1);
  EXPECT_EQ(window->SecondsLeft(), 20);
  EXPECT_EQ(GetNetworkUIState()->bannerPage, 2u);
  // Twenty seconds are 1200 frames at 60 a second, and 1140 of them leave 60. The display rounds
  // up: 60 frames down to 1 frame show 1, and 0 appears only on the frame that posts event 58.
  Frames(1200 - 60);
  EXPECT_EQ(window->countdown, 60);
  EXPECT_EQ(window->SecondsLeft(), 1);
  Frames(59);
  EXPECT_EQ(window->SecondsLeft(), 1);
  EXPECT_TRUE(Events().empty());
  Frame();
  EXPECT_EQ(window->SecondsLeft(), 0);
  EXPECT_EQ(Events(), (std::vector<Event>{{58, -1, -1}}));
  EXPECT_EQ(GetNetworkUIState()->inputLock, 0u) << "time up is posted without the lock";
  Frames(30);
  Press(Keys::kDecide);
  EXPECT_TRUE(Events().empty()) << "no more 58, and decide after time up does nothing";
}

TEST_F(RankedMenus, TheMarksOfBothSidesSoundAsTheyChange) {
  MatchedRoom(1);
  Open(NetworkUIState::kOpenPreBattleWindow);
  EXPECT_EQ(window->ownSide, 1);
  EXPECT_STREQ(window->cards[0].name, "Aki");
  EXPECT_STREQ(window->cards[1].name, "Bo");
  // The steps build on each other, since a sound belongs to the change from the previous flag byte
  // and not to the value itself. The fourth step keeps the option mark, so only the ready sound
  // plays; the last one clears both marks at once and plays the option's sound before the ready
  // one.
  const struct {
    uint8_t flags;
    std::vector<std::string> cues;
  } steps[] = {{GAME_CRoomBlock::kSide0Ready, {"zmmse_00.wav"}},
               {0, {"zmmse_01.wav"}},
               {GAME_CRoomBlock::kSide1Option, {"chain_snap.wav"}},
               {GAME_CRoomBlock::kSide1Option | GAME_CRoomBlock::kSide1Ready, {"zmmse_00.wav"}},
               {0, {"electric_l.wav", "zmmse_01.wav"}}};
  for (const auto& step : steps) {
    session->room.flagByte = step.flags;
    Frame();
    EXPECT_EQ(TakeCues(), step.cues) << int(step.flags);
  }
}

TEST_F(RankedMenus, UploadRefusedIsPostedAtEveryOpenWhileTheOptionIsOff) {
  MatchedRoom(0);
  Save()->SetU32(kSaveNetworkOption1, 0);
  for (int open = 0; open < 2; ++open) {
    // No frame is run before the check, so the event comes from the opening itself, and reopening
    // posts it anew.
    GetNetworkUIState()->OpenMenu(NetworkUIState::kOpenPreBattleWindow, -1, -1);
    EXPECT_EQ(Events(), (std::vector<Event>{{59, -1, -1}})) << open;
    EXPECT_EQ(GetNetworkUIState()->inputLock, 0u);
  }
  Save()->SetU32(kSaveNetworkOption1, 1);
  GetNetworkUIState()->OpenMenu(NetworkUIState::kOpenPreBattleWindow, -1, -1);
  EXPECT_TRUE(Events().empty());
}

TEST_F(RankedMenus, DecideTogglesReadinessAndCancelAsksUnlessReady) {
  MatchedRoom(1);
  Open(NetworkUIState::kOpenPreBattleWindow);
  // The press only posts event 56; the room's flag byte is left as it was. That is why the cancel
  // that follows still finds the player not ready and asks.
  Press(Keys::kDecide);
  EXPECT_EQ(Events(), (std::vector<Event>{{56, -1, -1}}));
  EXPECT_EQ(GetNetworkUIState()->inputLock, 0u);

  Press(Keys::kCancel);
  EXPECT_STREQ(Asked(), "RMPB_AskCancel");
  EXPECT_TRUE(Events().empty());
  // Answer 2 is no and answer 1 is yes. The window acts on the answer in the next frame, so a
  // frame has to run before the events are read.
  GetMessageWindow(0)->Answer(2);
  Frame();
  EXPECT_TRUE(Events().empty()) << "no stays";
  // After the question closes, the menu ignores input for a while; a key pressed sooner would be
  // lost.
  Frames(CMenuItemManager::kRegainLockout + 1);

  // The local player sits on side 1, so this is the own ready mark. Cancel then posts 56, the same
  // event as decide, and takes readiness back instead of leaving.
  session->room.flagByte = GAME_CRoomBlock::kSide1Ready;
  Frame();
  Press(Keys::kCancel);
  EXPECT_STREQ(Asked(), "") << "a ready player is not asked";
  EXPECT_EQ(Events(), (std::vector<Event>{{56, -1, -1}}));

  session->room.flagByte = 0;
  Frame();
  Press(Keys::kCancel);
  GetMessageWindow(0)->Answer(1);
  Frame();
  EXPECT_EQ(Events(), (std::vector<Event>{{48, -1, -1}}));
  EXPECT_EQ(GetNetworkUIState()->inputLock, 1u) << "leaving waits for the task";
  EXPECT_EQ(FindActiveNetworkMenu(), window);
}

}  // namespace
