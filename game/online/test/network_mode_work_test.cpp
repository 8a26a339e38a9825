// The network-mode work as the menus and steps use it: the event ring, the carried-over
// health, the error message and the invitation and sign-off gates.
#include <gtest/gtest.h>

#include "Scene/Consumer/cons_MsgWindow.h"
#include "Scene/Consumer/cons_UIFocusStack.h"
#include "game/framework/game_work.h"
#include "game/online/network_mode.h"
#include "game/online/network_session.h"
#include "game/online/network_ui.h"

namespace {

using W = GAME_CNetworkModeWork;

// The tests act on the one process-wide work that GAME_GetNetworkModeWork returns, not on a copy.
// A fresh work is therefore assigned before and after each test, or events, a pending error or a
// step would carry over into the next one.
class NetworkModeWork : public ::testing::Test {
 protected:
  void SetUp() override {
    *GAME_GetNetworkModeWork() = W();
    // ShowError holds back while a message window is open, so one left open by an earlier test
    // would change what it does here.
    MsgWindow_ResetAll();
    GAME_GetGameWork().GameMode = 0;
    GAME_GetNetworkSession()->Reinitialise();
  }
  void TearDown() override {
    MsgWindow_ResetAll();
    GetUIInputState()->ResetUIState();
    *GAME_GetNetworkModeWork() = W();
  }
  // Bound when the fixture is constructed, before SetUp runs. SetUp assigns into the same object
  // instead of replacing it, so the reference stays valid and sees the fresh values.
  W& work = *GAME_GetNetworkModeWork();
};

TEST_F(NetworkModeWork, AFreshWorkIsAtStepNoneWithAnEmptyRingAndFullHealth) {
  EXPECT_EQ(work.stepId, 0u);
  EXPECT_EQ(work.stepChanged, 1u);
  // Code 72 marks a free entry. An event pushed with that code could not be told from an empty
  // slot.
  for (const GAME_CNetworkUIEvent& e : work.events) ASSERT_EQ(e.code, 72u);
  EXPECT_EQ(work.carriedHealth[0], 1000);
  EXPECT_EQ(work.carriedHealth[1], 1000);
  EXPECT_EQ(work.playerSearch.catalogVersion, -1);
  EXPECT_EQ(work.roomCreate.memberLimit, 2u);
  EXPECT_EQ(work.roomCreate.roundTime, 4u);
  EXPECT_EQ(work.roomCreate.unlimitedChars, 1u);
  EXPECT_NE(work.ranking, nullptr);
  for (const GAME_CNetworkSideResult& side : work.sideResults) {
    EXPECT_EQ(side.won, 0u);
    EXPECT_EQ(side.fullHealth, 1u);
    EXPECT_EQ(side.burstStat, 1u);
  }
}

TEST_F(NetworkModeWork, TheRingStores128EventsInOrderAndDropsThe129th) {
  // Codes stay within 0 to 69, clear of the free mark 72. They repeat (0 and 70 both give code 0),
  // so arg1, which carries i, is what proves the order.
  for (uint32_t i = 0; i < 128; ++i) ASSERT_TRUE(work.PushEvent(i % 70, int32_t(i), -1)) << i;
  EXPECT_FALSE(work.PushEvent(5, 500, 500)) << "the 129th has no room";
  // The 128th write wraps the index from 127 to 0, and the refused one leaves it there.
  EXPECT_EQ(work.writeIndex, 0u);
  GAME_CNetworkUIEvent e;
  for (uint32_t i = 0; i < 128; ++i) {
    ASSERT_TRUE(work.PopEvent(&e)) << i;
    EXPECT_EQ(e.code, i % 70);
    EXPECT_EQ(e.arg1, int32_t(i));
  }
  EXPECT_FALSE(work.PopEvent(&e)) << "the dropped event never arrives";
}

TEST_F(NetworkModeWork, PoppingAnEmptyRingLeavesBothIndices) {
  work.PushEvent(1, -1, -1);
  GAME_CNetworkUIEvent e;
  ASSERT_TRUE(work.PopEvent(&e));
  // Sentinel values, so that a failed pop which still wrote to its argument would show.
  e = GAME_CNetworkUIEvent{9, 9, 9};
  EXPECT_FALSE(work.PopEvent(&e));
  EXPECT_EQ(work.readIndex, 1u);
  EXPECT_EQ(work.writeIndex, 1u);
  EXPECT_EQ(e.code, 9u) << "nothing is copied out";
}

// The ring has no count: a writer that finds the entry at its index unread stops there,
// however many other entries are free.
TEST_F(NetworkModeWork, AWriteOntoAnUnreadEntryIsDroppedThoughOthersAreFree) {
  // The write index is back at 0 after these. The pop frees entry 0, event 128 takes it and moves
  // the index to 1, where the event with arg1 1 is still unread.
  for (int i = 0; i < 128; ++i) work.PushEvent(1, i, -1);
  GAME_CNetworkUIEvent e;
  work.PopEvent(&e);  // entry 0 free again
  ASSERT_TRUE(work.PushEvent(2, 128, -1)) << "into entry 0";
  EXPECT_FALSE(work.PushEvent(3, 129, -1)) << "entry 1 is still unread";
  work.ClearEvents();
  // Planted by hand to get one unread entry exactly at the write index in an otherwise empty ring.
  work.events[10] = GAME_CNetworkUIEvent{4, 0, 0};
  work.writeIndex = 10;
  EXPECT_FALSE(work.PushEvent(5, -1, -1)) << "127 entries free, the one at the write index not";
  EXPECT_EQ(work.writeIndex, 10u);
}

TEST_F(NetworkModeWork, ClearingFreesEveryEntryAndRewindsBothIndices) {
  // Forty writes and one pop leave the indices at 40 and 1, so rewinding either to 0 is a visible
  // change.
  for (int i = 0; i < 40; ++i) work.PushEvent(1, i, -1);
  GAME_CNetworkUIEvent e;
  work.PopEvent(&e);
  work.ClearEvents();
  EXPECT_EQ(work.readIndex, 0u);
  EXPECT_EQ(work.writeIndex, 0u);
  EXPECT_FALSE(work.PopEvent(&e));
  for (const GAME_CNetworkUIEvent& entry : work.events) ASSERT_EQ(entry.code, 72u);
}

// Only the upper bound is enforced: 1300 is stored as 1000, while -20 is stored as it is.
TEST_F(NetworkModeWork, CarriedHealthIsCappedAtAThousandAndNothingBelow) {
  const struct {
    int side;
    int32_t value, stored;
  } cases[] = {{0, 1300, 1000}, {1, 1000, 1000}, {1, 999, 999}, {0, 0, 0}, {1, -20, -20}, {0, 2147483647, 1000}};
  for (const auto& c : cases) {
    work.SetCarriedHealth(c.side, c.value);
    EXPECT_EQ(work.carriedHealth[c.side], c.stored) << c.value;
  }
}

TEST_F(NetworkModeWork, ShowErrorOpensWindowZeroOnlyWithAnErrorAndNoWindowOpen) {
  MsgWindow* window = GetMessageWindow(0);
  work.ShowError(1);
  EXPECT_FALSE(window->open) << "nothing pending";

  GAME_CMessageBoxParam other;
  other.text.Assign("SOMEONE_ELSE");
  MsgWindow_Open(window, other);
  work.pendingError = W::kUnconnected;
  work.ShowError(0);
  EXPECT_STREQ(window->request.text.text, "SOMEONE_ELSE") << "an open window is left alone";
  MsgWindow_Close(window);
  // Window 1 is open and window 0 closed here, which shows that ShowError looks at both before it
  // opens window 0.
  MsgWindow_Open(GetMessageWindow(1), other);
  work.ShowError(0);
  EXPECT_FALSE(window->open) << "while the other window asks, the error waits";
  MsgWindow_Close(GetMessageWindow(1));

  const struct {
    uint32_t error;
    const char* key;
  } keys[] = {{1, "NTER_SignChange"},
              {3, "NTER_InitError"},
              {4, "NTER_RatingAge"},
              {17, "NTER_PlayerMatch_ConnectError"},
              {27, "NTER_PlayerMatch_AppVerDisagrError"},
              {29, "NTER_PlayerMatch_TeamBtlContinueError"},
              {30, "NTER_Signout"}};
  for (const auto& k : keys) {
    MsgWindow_ResetAll();
    work.pendingError = k.error;
    work.ShowError(1);
    ASSERT_TRUE(window->open) << k.key;
    EXPECT_STREQ(window->request.text.text, k.key);
    EXPECT_EQ(work.IsErrorClosed(), 0) << "still open";
    window->Answer(1);
    // An answer counts only on the window that shows the error's own key. Once IsErrorClosed has
    // returned 1, pendingError is 0, so a caller that needs the code must read it earlier.
    EXPECT_EQ(work.IsErrorClosed(), 1);
    EXPECT_EQ(work.pendingError, 0u) << "answered, the error is gone";
  }
  // 30 is the last code with a key here; the next one yields an empty string, not a null pointer.
  EXPECT_STREQ(W::ErrorKey(31), "") << "past the table";
}

// The create menu's error keeps the menu under the message; every other step's closes
// the network menus first.
TEST_F(NetworkModeWork, ShowErrorClosesTheMenusOnlyWhenAsked) {
  for (const int closeMenus : {0, 1}) {
    MsgWindow_ResetAll();
    // A menu has to be open first, or closing and keeping it would look the same.
    GetNetworkUIState()->OpenMenu(NetworkUIState::kOpenPlayerMatchCreateMenu, -1, -1);
    ASSERT_NE(FindActiveNetworkMenu(), nullptr);
    work.pendingError = 15;  // the room could not be created
    work.ShowError(closeMenus);
    EXPECT_TRUE(GetMessageWindow(0)->open);
    EXPECT_EQ(FindActiveNetworkMenu() == nullptr, closeMenus == 1) << closeMenus;
    // With closeMenus 0 the menu is still up at this point and would reach the next round.
    CloseAllNetworkMenus();
  }
  *GetNetworkUIState() = NetworkUIState();
}

// Another window's answer is not the error's: the error waits for its own.
TEST_F(NetworkModeWork, AnotherQuestionsAnswerDoesNotCloseTheError) {
  MsgWindow* window = GetMessageWindow(0);
  GAME_CMessageBoxParam other;
  other.text.Assign("SOMEONE_ELSE");
  MsgWindow_Open(window, other);
  // Set without ShowError, so window 0 carries the other question's text when it is answered.
  work.pendingError = W::kInitError;
  window->Answer(1);
  EXPECT_EQ(work.IsErrorClosed(), 0);
  EXPECT_EQ(work.pendingError, uint32_t(W::kInitError));
}

// Bit 16 overrides bit 0: 0x10001 is neither waiting nor usable. Other bits don't count, as
// 0x20002 (bits 1 and 17) reads like 0.
TEST_F(NetworkModeWork, TheBattleFlagQueriesReadBitsZeroAndSixteen) {
  const struct {
    uint32_t flags;
    int waiting, usable;
  } cases[] = {{0, 0, 1}, {0x1, 1, 1}, {0x10001, 0, 0}, {0x10000, 0, 0}, {0x20002, 0, 1}};
  for (const auto& c : cases) {
    work.battleFlags = c.flags;
    EXPECT_EQ(work.IsWaitBattleRunning(), c.waiting) << std::hex << c.flags;
    EXPECT_EQ(work.IsNetworkUsable(), c.usable) << std::hex << c.flags;
  }
  for (uint32_t kind : {0u, 1u, 2u, 3u}) {
    work.matchKind = kind;
    EXPECT_EQ(work.lobbyBattle(), kind == 1 || kind == 2 ? 1u : 0u) << kind;
  }
}

TEST_F(NetworkModeWork, AnInvitationIsAcceptedOnlyFromTheQuietSteps) {
  EXPECT_EQ(GAME_CanAcceptInvitation(), 1) << "outside online play";
  GAME_GetGameWork().GameMode = 4;
  const struct {
    uint32_t step;
    int accepted;
  } steps[] = {{W::kTopmenu, 1},     {W::kRankTop, 1},    {W::kRankCharaSelect, 1}, {W::kPlayerTop, 1},
               {W::kPlayerCustom, 1}, {W::kPlayerCreate, 1}, {W::kRankingBoard, 1},   {W::kPlayerRoom, 0},
               {W::kCreateUI, 0},    {W::kFriendMatch, 0}, {W::kPlayerMatchBattle, 0}};
  for (const auto& s : steps) {
    work.stepId = s.step;
    EXPECT_EQ(GAME_CanAcceptInvitation(), s.accepted) << s.step;
  }
  // GameMode 4 applied the step test above; here GameMode is 0 again and match kind 3 alone keeps
  // it in force.
  GAME_GetGameWork().GameMode = 0;
  work.matchKind = 3;
  work.stepId = W::kPlayerRoom;
  EXPECT_EQ(GAME_CanAcceptInvitation(), 0) << "a match kind keeps the step test";
}

TEST_F(NetworkModeWork, TheSignOffCheckWaitsWhileTheNetworkUIIsRebuilt) {
  for (uint32_t id = 0; id <= 41; ++id) {
    work.stepId = id;
    // The middle range relies on the numeric order of the step ids: a step inserted between
    // kReturnRankTop and kReturnRankRoom would count as rebuilding too.
    const bool rebuilding = id == W::kCreateUI || (id >= W::kReturnRankTop && id <= W::kReturnRankRoom) ||
                            id == W::kInviteCreateUI;
    EXPECT_EQ(GAME_IsSignOffCheckAllowed(), rebuilding ? 0 : 1) << id;
  }
}

TEST_F(NetworkModeWork, TheLastWinnerIsWordZeroOfTheSideRecords) {
  // The order matters: 1 after 0 must clear side 0's mark, and -1 must clear side 1's, leaving no
  // winner.
  for (int winner : {0, 1, -1}) {
    work.SetLastWinner(winner);
    EXPECT_EQ(work.LastWinner(), winner);
    EXPECT_EQ(work.sideResults[0].won, winner == 0 ? 1u : 0u);
    EXPECT_EQ(work.sideResults[1].won, winner == 1 ? 1u : 0u);
  }
}

}  // namespace
