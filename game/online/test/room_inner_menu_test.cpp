// The player-match room's menus by hand from their rules: the seat and rule rows, what
// decide, cancel and the other buttons post or ask in each kind of room, the answers to
// the room's questions, the member card window, chat balloons and the message list.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Scene/Consumer/cons_MenuTextRecord.h"
#include "Scene/Consumer/cons_MsgWindow.h"
#include "Scene/Consumer/test/menu_harness_fixture.h"
#include "game/framework/game_env.h"
#include "game/framework/menu_key_context.h"
#include "game/online/network_mode.h"
#include "game/online/network_room_inner_menus.h"
#include "game/online/network_session.h"
#include "game/online/network_ui.h"
#include "game/online/networker_steam.h"

namespace {

using Keys = ScriptedMenuKeys;
using Event = std::vector<int32_t>;  // code, arg1, arg2
using State = GAME_CMemberState;

// The network menus, their UI state and the session are shared objects that outlive a test, so
// each test starts and ends by resetting them. Nothing here carries out the posted events: a test
// plays the answer by changing the room's fields itself.
class RoomInner : public MenuHarness {
 protected:
  // Every test begins with the host "Aki" alone on record 0, idle and not yet a fighter, in a
  // player-match room for four.
  void SetUp() override {
    MenuHarness::SetUp();
    Reset();
    session = GAME_GetNetworkSession();
    session->Reinitialise();
    GAME_CRoomBlock& room = session->room;
    room.state = GAME_CRoomBlock::kInRoom;
    std::strcpy(room.settings.name, "Den");
    room.settings.memberMax = 4;
    room.settings.catalogVersion = 3;
    room.settings.roomFlags = GAME_CNetworkSession::kPlayerMatchRoom;
    room.host = 0;
    AddMember(0, "Aki", State::kHost | State::kPlayerSeat);
    room.self = 0;
  }
  void TearDown() override {
    // The menus close before the state and session behind them are wiped, and the harness goes
    // down last, the reverse of SetUp.
    CloseAllNetworkMenus();
    Reset();
    session->Reinitialise();
    MenuHarness::TearDown();
  }
  static void Reset() {
    *GetNetworkUIState() = NetworkUIState{};
    GAME_GetNetworkModeWork()->ClearEvents();
  }
  // Call it once per record: each call raises the member count, and for a spectator seat the
  // spectator count too, without checking whether the record was taken. The player id is 100 plus
  // the index, so record 2 gets 102.
  void AddMember(int n, const char* name, uint16_t flags) {
    GAME_CMemberRecord& m = session->room.members[n];
    m.presence = GAME_CMemberRecord::kPresent;
    std::strcpy(m.profile.name, name);
    m.profile.playerId = 100 + uint64_t(n);
    m.st.state = kMemberIdle;
    m.st.flags = flags;
    ++session->room.memberCount;
    if (flags & State::kSpectatorSeat) ++session->room.spectatorSeats;
  }
  // The host on side 0 and a guest on side 1, both fighters; the own seat as given.
  void TwoFighters(int self) {
    GAME_CRoomBlock& room = session->room;
    room.members[0].st.flags |= State::kFighter;
    AddMember(1, "Bo", State::kPlayerSeat | State::kFighter | State::kSide);
    // The table must name the same members as the fighter flags: the index is the side, the value
    // is the record.
    room.fighter[0] = 0, room.fighter[1] = 1;
    room.self = int8_t(self);
  }
  // Takes the events out of the queue, so each check sees only what was posted since the last one.
  // An unused argument shows as -1.
  static std::vector<Event> Events() {
    std::vector<Event> out;
    GAME_CNetworkUIEvent e;
    while (GAME_GetNetworkModeWork()->PopEvent(&e)) out.push_back({int32_t(e.code), e.arg1, e.arg2});
    return out;
  }
  void Open() {
    GetNetworkUIState()->OpenMenu(NetworkUIState::kOpenRoomInnerMenu, -1, -1);
    // The menu is run past its first input frame so that a key pressed next is taken; the sounds
    // of the opening are then dropped, leaving later cue checks with the test's own.
    Frames(CMenuItemManager::kFirstInputFrame + 1);
    TakeCues();
  }
  // A closed window counts as no question, whatever text its last request left in it.
  static const char* Asked() {
    const MsgWindow* window = GetMessageWindow(0);
    return MsgWindow_IsOpen(window) ? window->request.text.text : "";
  }
  // Yes to the open question; the menu reads it in the next frame.
  void AnswerYes() {
    GetMessageWindow(0)->Answer(1);
    Frame();
  }

  CPlayerMatchRoomInnerMenu* menu = GetPlayerMatchRoomInnerMenu();
  GAME_CNetworkSession* session = nullptr;
};

TEST_F(RoomInner, SevenRowsWrapThroughTheRuleRowAtTheirPlaces) {
  ASSERT_EQ(menu->itemCount, 8);
  for (int seat = 0; seat < 6; ++seat) {
    const CMenuItem& row = menu->rows[seat];
    EXPECT_EQ(std::string(row.label.text), "PMRI_Slot0" + std::to_string(seat));
    // Seats are 52 apart: row 0 at 293, row 5 at 553.
    EXPECT_EQ(row.y, 52 * seat + 293);
    EXPECT_EQ(row.x, -10);
    EXPECT_EQ(row.width, 1300);
    EXPECT_EQ(row.height, 44);
    EXPECT_EQ(row.max, 2);
  }
  // The rule row has the last index but stands above the seats, at 203 against 293, so up from
  // seat 0 leads to row 6 and down from row 6 leads back to seat 0.
  EXPECT_EQ(menu->rows[0].linkUp, 6);
  EXPECT_EQ(menu->rows[5].linkDown, 6);
  EXPECT_EQ(menu->rows[6].linkUp, 5);
  EXPECT_EQ(menu->rows[6].linkDown, 0);
  EXPECT_EQ(menu->rows[6].y, 203);
  EXPECT_EQ(menu->rows[6].height, 42);
  EXPECT_STREQ(menu->rows[6].label.text, " ");
  EXPECT_FALSE(menu->rows[7].TestFlags(CMenuItem::kShown)) << "the spare item";
  EXPECT_EQ(menu->priority, 1000);
  EXPECT_STREQ(menu->cursorImage.text, "akawaku.hip");
  EXPECT_EQ(NetworkMenuTable()[kPlayerMatchRoomInnerMenuEntry], menu);
  EXPECT_EQ(NetworkMenuTable()[kPlayerMatchMessageListMenuEntry], GetPlayerMatchMessageListMenu());
}

TEST_F(RoomInner, OpeningPutsTheCursorOnTheOwnSeatAndTheRoomsCatalogInForce) {
  TwoFighters(1);
  // The catalog index and the lock start with values other than those expected, so the checks
  // below show that opening the menu wrote them.
  GAME_GetGameEnv()->RoomSettingsIndexB = 0;
  GetNetworkUIState()->inputLock = 1;
  Open();
  EXPECT_EQ(FindActiveNetworkMenu(), menu);
  EXPECT_EQ(menu->cursor, 1);
  EXPECT_EQ(GetNetworkUIState()->inputLock, 0u) << "opening a network menu releases the lock";
  EXPECT_EQ(GetNetworkUIState()->bannerPage, 3u);
  EXPECT_EQ(GAME_GetGameEnv()->RoomSettingsIndexB, 3);
  EXPECT_EQ(GAME_GetMenuKeyContext(), 17u);
  EXPECT_EQ(menu->mayFight, 2) << "the own row's fighting seat: player 2";
  CloseAllNetworkMenus();
  EXPECT_EQ(GAME_GetMenuKeyContext(), 0u);
}

TEST_F(RoomInner, TheHostAloneIsOfferedTrainingAndASecondFighterMakesDecideToggleReadiness) {
  Open();
  Press(Keys::kDecide);
  EXPECT_STREQ(Asked(), "NTWK_DoYouGoToTrainingRoom");
  // Decide posts nothing by itself; event 30 comes only with the yes.
  EXPECT_TRUE(Events().empty());
  AnswerYes();
  EXPECT_EQ(Events(), (std::vector<Event>{{30, -1, -1}}));
  EXPECT_EQ(GetNetworkUIState()->inputLock, 1u) << "going to training waits for the task";
  // No task runs here to release the lock, so the test does it before going on.
  GetNetworkUIState()->inputLock = 0;

  menu->cursor = 6;
  menu->Decide();
  EXPECT_STREQ(Asked(), "") << "not on the rule row";

  TwoFighters(0);
  menu->cursor = 0;
  // A frame runs after each change to the room, so that the menu sees the new state before Decide
  // is called directly instead of through a key.
  Frame();
  TakeCues();
  menu->Decide();
  EXPECT_EQ(Events(), (std::vector<Event>{{21, -1, -1}}));
  // Event 21 only asks for readiness. The mark is set by hand in place of the host's handling, and
  // the same button then posts 22 to withdraw it.
  session->room.flagByte = GAME_CRoomBlock::kSide0Ready;
  Frame();
  menu->Decide();
  EXPECT_EQ(Events(), (std::vector<Event>{{22, -1, -1}}));
  EXPECT_EQ(GetNetworkUIState()->inputLock, 0u) << "readiness is posted without the lock";
  Frame();
  EXPECT_EQ(TakeCues(), (std::vector<std::string>{"zmmse_00.wav", "zmmse_01.wav"}));
}

TEST_F(RoomInner, AMemberWithoutAFightingSeatIsRefused) {
  TwoFighters(0);
  AddMember(2, "Cy", State::kSpectatorSeat);
  // The own record is now the spectator's, so decide and button 11 each give the refusal sound
  // zmmse_08 and post nothing.
  session->room.self = 2;
  Open();
  menu->Decide();
  menu->OnButton11();
  Frame();
  EXPECT_EQ(TakeCues(), (std::vector<std::string>{"zmmse_08.wav", "zmmse_08.wav"}));
  EXPECT_TRUE(Events().empty());
}

TEST_F(RoomInner, CancelAsksTheGuestToLeaveTheHostToCloseAndOnlyWithdrawsReadiness) {
  TwoFighters(1);
  Open();
  Press(Keys::kCancel);
  EXPECT_STREQ(Asked(), "PMRI_RoomExitYesNo");
  EXPECT_EQ(FindActiveNetworkMenu(), menu) << "cancel does not close the room";
  AnswerYes();
  EXPECT_EQ(Events(), (std::vector<Event>{{23, -1, -1}}));
  EXPECT_EQ(GetNetworkUIState()->inputLock, 1u);
  GetNetworkUIState()->inputLock = 0;

  // The same room seen from the host: only the own index changes, and the question turns from
  // leaving the room to releasing it.
  session->room.self = 0;
  Frame();
  menu->Cancel();
  EXPECT_STREQ(Asked(), "PMRI_RoomReleaseYesNo");
  // Closed without an answer, so nothing is posted and the window cannot pass for a new question
  // in the next check.
  MsgWindow_Close(GetMessageWindow(0));

  // This is the mark of the host's own side. Cancel then posts 22, the event decide also uses to
  // withdraw.
  session->room.flagByte = GAME_CRoomBlock::kSide0Ready;
  Frame();
  menu->Cancel();
  EXPECT_STREQ(Asked(), "") << "a ready member is not asked";
  EXPECT_EQ(Events(), (std::vector<Event>{{22, -1, -1}}));
}

TEST_F(RoomInner, KickingIsOfferedOnlyToTheHostOnAnotherOccupiedSeat) {
  TwoFighters(0);
  Open();
  // Only the first case may ask. The others are the host on its own seat, the host on the empty
  // seat 3, and a guest pointing at the host.
  const struct {
    int self, cursor;
    bool asked;
  } cases[] = {{0, 1, true}, {0, 0, false}, {0, 3, false}, {1, 0, false}};
  for (const auto& c : cases) {
    session->room.self = int8_t(c.self);
    Frame();
    menu->cursor = c.cursor;
    menu->OnButton6();
    EXPECT_STREQ(Asked(), c.asked ? "PMRI_AskKick" : "") << c.self << " " << c.cursor;
    if (c.asked) {
      // The answer also ends the question, so the next case starts without one. The event carries
      // the seat row, here 1.
      AnswerYes();
      EXPECT_EQ(Events(), (std::vector<Event>{{27, c.cursor, -1}}));
      EXPECT_EQ(GetNetworkUIState()->inputLock, 0u) << "a kick is posted without the lock";
    }
  }
  Frame();
  // The sounds follow the order of the cases: zmmse_04 for the question, then one zmmse_08 for
  // each of the three refusals.
  EXPECT_EQ(TakeCues(), (std::vector<std::string>{"zmmse_04.wav", "zmmse_08.wav", "zmmse_08.wav", "zmmse_08.wav"}))
      << "the question's window opens once";
}

TEST_F(RoomInner, TheCardWindowSilencesTheOtherButtonsButNotTheKick) {
  TwoFighters(0);
  Open();
  menu->cursor = 1;
  menu->OnPage(1);
  EXPECT_EQ(menu->infoOpen, 1);
  EXPECT_STREQ(menu->card.name, "Bo");
  // The slide counter climbs to 20 and stays there, so 25 frames are enough to reach its end.
  // After the close a single frame brings it to 19.
  for (int i = 0; i < 25; ++i) Frame();
  EXPECT_EQ(menu->infoFrames, 20);
  TakeCues();
  // None of these seven calls may post, ask or open the message list while the card is up,
  // although button 17, for one, opens the list when no card is shown.
  menu->OnStart();
  menu->OnLeftPressed();
  menu->OnRightPressed();
  menu->OnButton11();
  menu->OnPage(0);
  menu->OnButton17();
  menu->OnButton18();
  EXPECT_TRUE(Events().empty());
  EXPECT_STREQ(Asked(), "");
  EXPECT_FALSE(GetPlayerMatchMessageListMenu()->active);
  menu->OnButton6();
  EXPECT_STREQ(Asked(), "PMRI_AskKick");
  MsgWindow_Close(GetMessageWindow(0));
  menu->Decide();
  EXPECT_EQ(menu->infoOpen, 0) << "decide closes the card";
  Frame();
  EXPECT_EQ(TakeCues(), (std::vector<std::string>{"zmmse_04.wav", "zmmse_06.wav"})) << "the kick's window, the close";
  EXPECT_EQ(menu->infoFrames, 19) << "the window slides away";

  menu->cursor = 4;
  menu->OnPage(1);
  EXPECT_EQ(menu->infoOpen, 0) << "no member on that seat";
  // The networker is shared between tests and Reset does not touch it, so its mode is put back
  // right after the call.
  VXSTEAM_CNetworker::Get()->localMode = 1;
  menu->cursor = 1;
  menu->OnPage(1);
  VXSTEAM_CNetworker::Get()->localMode = 0;
  EXPECT_EQ(menu->infoOpen, 0) << "no cards on the local network";
}

TEST_F(RoomInner, TheRuleRowChangesTheStyleAndTheTeamRule) {
  Open();
  menu->cursor = 6;
  // Left and right post 31 with 0 and 1. The page button, which opens a member's card on a seat
  // row, posts 32 on this one.
  menu->OnLeftPressed();
  menu->OnRightPressed();
  menu->OnPage(1);
  EXPECT_EQ(Events(), (std::vector<Event>{{31, 0, -1}, {31, 1, -1}, {32, -1, -1}}));
  // Clearing the flags takes the player-match flag away too; the same press that posted 31 above
  // now posts nothing.
  session->room.settings.roomFlags = 0;
  Frame();
  menu->OnRightPressed();
  EXPECT_TRUE(Events().empty()) << "a room that takes no team battles keeps its style";
}

TEST_F(RoomInner, TeamRoomsPostTheTeamAndAskToStartOnlyWhenTheTeamsMayFight) {
  TwoFighters(0);
  AddMember(2, "Cy", State::kPlayerSeat);
  AddMember(3, "Di", State::kPlayerSeat);
  session->room.teamMode = 1;
  // Choices 2 and 3 are the two teams and 1 is watching, so this is two against two and the start
  // may be asked for.
  const uint8_t choices[] = {2, 2, 3, 3};
  for (int n = 0; n < 4; ++n) session->room.members[n].st.teamChoice = choices[n];
  Open();
  menu->OnStart();
  EXPECT_STREQ(Asked(), "PMRI_AskGoToTeamBattle");
  AnswerYes();
  EXPECT_EQ(Events(), (std::vector<Event>{{33, -1, -1}}));
  menu->Decide();
  // In team mode the member's own team flags, not the room's side marks, tell whether it is ready:
  // decide posts 21 while the flag is clear and 22 once it is set, both times with team 2.
  session->room.members[0].st.teamFlags = 1;
  Frame();
  menu->Decide();
  EXPECT_EQ(Events(), (std::vector<Event>{{21, 2, -1}, {22, 2, -1}}));
  menu->OnButton11();
  EXPECT_TRUE(Events().empty()) << "no seat giving in team battles";

  // Two members remain on team 2 and one on team 3, so the start is refused with a sound and no
  // question.
  session->room.members[3].st.teamChoice = 1;  // three against one watcher: unequal
  Frame();
  TakeCues();
  menu->OnStart();
  EXPECT_STREQ(Asked(), "");
  Frame();
  EXPECT_EQ(TakeCues(), (std::vector<std::string>{"zmmse_08.wav"}));

  session->room.members[0].st.teamFlags = 0;
  session->room.settings.roomFlags |= 1u << 5;
  Frame();
  menu->cursor = 0;
  // Two presses to the right go from 0 to 1 and back to 0; one to the left then goes from 0 to 1.
  menu->OnRightPressed();
  menu->OnRightPressed();
  EXPECT_EQ(menu->selection, 0) << "two selections wrap";
  menu->OnLeftPressed();
  EXPECT_EQ(menu->selection, 1);
}

// A member who has not chosen yet picks its team with left and right on its own seat:
// decide asks for the team offered (team A, team B, watching), and the fourth offers none.
TEST_F(RoomInner, TheOwnSeatsSelectionIsTheTeamDecideAsksFor) {
  AddMember(1, "Bo", State::kPlayerSeat);
  session->room.self = 1;
  session->room.teamMode = 2;
  Open();
  ASSERT_EQ(menu->cursor, 1);
  // The steps add up, because the selection is kept from case to case: it runs 0, 1, 2, 3 and 0
  // again, giving teams 2, 3, 1, none and 2. The fourth decide therefore posts nothing and gives
  // the refusal sound.
  const struct {
    int steps;  // right presses before decide
    std::vector<Event> posted;
  } cases[] = {{0, {{21, 2, -1}}}, {1, {{21, 3, -1}}}, {1, {{21, 1, -1}}}, {1, {}}, {1, {{21, 2, -1}}}};
  for (const auto& c : cases) {
    for (int n = 0; n < c.steps; ++n) menu->OnRightPressed();
    menu->Decide();
    EXPECT_EQ(Events(), c.posted) << "selection " << menu->selection;
  }
  Frame();
  EXPECT_EQ(TakeCues(), (std::vector<std::string>{"zmmse_00.wav", "zmmse_00.wav", "zmmse_00.wav", "zmmse_08.wav",
                                                  "zmmse_00.wav"}));
  menu->OnLeftPressed();
  EXPECT_EQ(menu->selection, 3) << "left wraps back";
}

TEST_F(RoomInner, AChatBalloonStartsOnlyWhenAMessageFollowsNone) {
  TwoFighters(0);
  Open();
  GAME_CMemberRecord& guest = session->room.members[1];
  // The counter is 1 in the frame that first sees the signal and rises by one a frame: 101 after
  // 100 more, 111 after another 10, 359 after another 248, and then 0.
  guest.st.signal = 5;
  Frame();
  EXPECT_EQ(menu->balloons[1].counter, 1);
  EXPECT_EQ(menu->balloons[1].shown, 5);
  Frames(100);
  guest.st.signal = 7;  // still shown: no restart
  Frames(10);
  EXPECT_EQ(menu->balloons[1].counter, 111);
  EXPECT_EQ(menu->balloons[1].shown, 5);
  // Taking the signal away does not cut the balloon short. It supplies the gap without a message
  // that the next signal needs to start a new balloon.
  guest.st.signal = -1;
  Frames(248);
  EXPECT_EQ(menu->balloons[1].counter, 359);
  Frame();
  EXPECT_EQ(menu->balloons[1].counter, 0) << "after frame 359 the balloon ends";
  guest.st.signal = 7;
  Frame();
  EXPECT_EQ(menu->balloons[1].shown, 7);
  // Each member has a balloon of its own, so the guest's messages leave the host's counter at 0.
  EXPECT_EQ(menu->balloons[0].counter, 0);
}

TEST_F(RoomInner, TheMessageListSendsOneMessageAndCloses) {
  TwoFighters(1);
  Open();
  menu->OnButton17();
  CPlayerMatchMessageListMenu* list = GetPlayerMatchMessageListMenu();
  ASSERT_TRUE(list->active);
  EXPECT_TRUE(menu->active) << "the list opens over the room";
  EXPECT_EQ(list->itemCount, 49);
  EXPECT_STREQ(list->rows[48].label.text, "PMML_Message48");
  // The 49 messages are rows 0 to 48, so up from the first wraps to the last.
  EXPECT_EQ(list->rows[0].linkUp, 48);
  EXPECT_EQ(list->priority, 1050);
  // The list has a first input frame of its own, so the wait is repeated although the room menu
  // already took input.
  Frames(CMenuItemManager::kFirstInputFrame + 1);
  Press(Keys::kDown);
  Frame();
  // The cursor is set directly, so the row in event 70 does not depend on where the down key left
  // it.
  list->cursor = 2;
  Press(Keys::kDecide);
  EXPECT_EQ(Events(), (std::vector<Event>{{70, 2, -1}}));
  EXPECT_FALSE(list->active);
  EXPECT_EQ(GetNetworkUIState()->inputLock, 0u);

  // The room menu stayed active under the list, and its cursor is still on the own seat, row 1,
  // where opening put it.
  menu->OnButton18();
  EXPECT_EQ(Events(), (std::vector<Event>{{28, 1, -1}})) << "the invitation names the cursor row";
  GetNetworkUIState()->OpenMenu(NetworkUIState::kOpenMessageListMenu, -1, -1);
  EXPECT_EQ(FindActiveNetworkMenu(), list) << "command 26 opens the list alone";
}

}  // namespace
