// The team-battle steps on a scripted room: this machine hosts, the members' messages are
// made by hand and the sequencer's status word is scripted frame by frame. Each step's
// transitions and errors, a winner-stays series whose carried health reaches the next
// fight's handicap, and a member who leaves before its match.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "Scene/Consumer/cons_MsgWindow.h"
#include "game/framework/game_work.h"
#include "game/online/net_room_snapshot.h"
#include "game/online/network_mode.h"
#include "game/online/network_steps_room.h"
#include "game/online/network_steps_team.h"
#include "game/online/room_membership.h"
#include "game/online/team_battle.h"
#include "game/online/test/scripted_room_fixture.h"
#include "game/ui/team_btl_info_state.h"

namespace {

using W = GAME_CNetworkModeWork;
using scriptedroom::Msg;

// Member n lives at the base id plus n, and 0 is this machine, so a member's index, address and
// name (M2 for 2) always agree.
VX_NetAddress TeamStepPeer(int n) { return VX_NetAddress::FromId(0x2400000000ull + uint64_t(n)); }
uint64_t TeamStatusBit(uint32_t bit) { return uint64_t(1) << bit; }

// The session, the server and the sequencer come from the scripted room. One object of each step
// lives as long as the test, so tests that play several rooms bring a step back to phase 0 through
// Start.
class TeamStepsTest : public ::testing::Test, protected scriptedroom::ScriptedRoom {
 protected:
  void SetUp() override {
    OpenRoomTransport(5);
    work = GAME_GetNetworkModeWork();
    *work = W();
    MsgWindow_ResetAll();
  }
  // Tests with several cases call TearDown and SetUp themselves between rooms. They end on a
  // SetUp, which the framework's own TearDown then matches.
  void TearDown() override {
    MsgWindow_ResetAll();
    *work = W();
    CloseRoomTransport();
  }
  // This machine hosts a team room of this mode; member n takes team choice teams[n] and
  // order position positions[n] (its fighter fixed already).
  void TeamRoom(uint8_t mode, std::initializer_list<uint8_t> teams, std::initializer_list<uint8_t> positions) {
    // The host's identity goes in before the room is built, because GAME_BuildHostRoom takes no
    // arguments and can only work from shared state.
    session->playerId = TeamStepPeer(0).Id();
    std::strcpy(session->name, "Host");
    server->roomSettings.ownSteamId = session->playerId;
    GAME_BuildHostRoom();
    // The host already holds index 0, so the size of the team list is the size of the room: three
    // teams add M1 and M2. Later lines address members by index, so AddMember has to return
    // exactly n.
    for (size_t n = 1; n < teams.size(); ++n) {
      GAME_JoinRequest r;
      r.playerId = r.steamId = TeamStepPeer(int(n)).Id();
      std::snprintf(r.name, sizeof r.name, "M%d", int(n & 7));
      ASSERT_EQ(GAME_GetSessionRoomView()->AddMember(r, GAME_CServerRoomView::kFlagPlayerSeat, TeamStepPeer(int(n))), int(n));
    }
    session->room.teamMode = mode;
    ASSERT_TRUE(session->IsTeamRoom());
    size_t n = 0;
    for (uint8_t team : teams) session->room.members[n++].st.teamChoice = team;
    n = 0;
    // An empty position list leaves the match entries untouched, as the room test needs, since
    // nobody has picked a fighter there.
    for (uint8_t position : positions) {
      GAME_CMemberEntry& e = session->match.entries[n];
      // The character is the index plus one, so it differs for each member and is never 0: the
      // host gets 1 and M1 gets 2.
      e.fixed = 1, e.character = uint8_t(n + 1), e.orderPosition = position;
      ++n;
    }
    // The room counts as locked from here on, as it does once a series was started. The room test
    // clears this byte again to begin with an open room.
    session->room.flagByte |= GAME_CRoomBlock::kLocked;
  }
  // Writes the state straight into the records, the host's included, in place of the orders and
  // answers that would bring the members there. Empty places are skipped.
  void AllIn(uint16_t state) {
    for (GAME_CMemberRecord& m : session->room.members)
      if (m.IsPresent()) m.st.state = state;
  }
  void Start(GAME_CNetworkModeStep& step, uint32_t id) {
    work->ChangeStep(id);
    work->stepChanged = 0;
    step.Enter();
  }
  // A status bit holds for this one call; the next Run overwrites it.
  void Run(GAME_CNetworkModeStep& step, uint64_t status = 0) {
    net->statusWord = status;
    step.RunPhase();
  }
  // Runs until the network UI scene has closed (without the scene nothing posts 63).
  void CloseUI(GAME_CNetworkModeStep& step) {
    Run(step);
    // The event is pushed only while the step still waits in phase 0. Pushed later, it would stay
    // queued for a phase that does not expect it.
    if (step.phase == 0) {
      work->PushEvent(63, -1, -1);
      Run(step);
    }
  }
  // Callers run the step once more after the call that raised the error, so that the window is
  // open by the time it is answered.
  void AnswerError() {
    ASSERT_TRUE(MsgWindow_IsOpen(GetMessageWindow(0)));
    GetMessageWindow(0)->Answer(1);
  }
  // Members 1.. are ready for the next match (their 0x23 reaches the host).
  void MembersReadyForNext() {
    // The host is skipped because the information step takes its readiness itself. That step must
    // therefore have run before this is called, or the host would not count as ready.
    for (const GAME_CMemberRecord& m : session->room.members)
      if (m.IsPresent() && m.index != 0) Receive(Msg(kNetTeamNextReady), TeamStepPeer(m.index));
    net->DispatchMessages();
  }
  GAME_CMemberRecord& Self() { return *session->Self(); }

  W* work = nullptr;
  GAME_CNetworkModeStep_TeamBtlChrSel chrSel;
  GAME_CNetworkModeStep_TeamBtlInfo info;
  GAME_CNetworkModeStep_TeamBtl battle;
};

TEST_F(TeamStepsTest, OutsideARoomEveryStepShowsTheBreakUpAndReturnsToPlayerTop) {
  GAME_CNetworkModeStep* steps[] = {&chrSel, &info, &battle};
  for (GAME_CNetworkModeStep* step : steps) {
    // No room was built, so the check for a missing room decides the outcome. The three steps can
    // share one id here.
    Start(*step, W::kTeamBtlChrSel);
    work->PushEvent(63, -1, -1);  // never taken outside a room
    Run(*step);
    EXPECT_EQ(work->pendingError, 20u);
    EXPECT_EQ(step->phase, 3u);
    Run(*step);
    EXPECT_EQ(work->exitRequest, 1u);
    AnswerError();
    Run(*step);
    EXPECT_EQ(work->stepId, W::kReturnPlayerTop);
    // Closes the answered window, so that the next step has to open its own before AnswerError
    // accepts it.
    MsgWindow_ResetAll();
  }
}

TEST_F(TeamStepsTest, TheRoomTakesTeamChoicesAndTheHostsStartOfTheSeries) {
  TeamRoom(1, {kTeamNone, kTeamNone, kTeamNone, kTeamNone}, {});
  // Undoes the lock that TeamRoom sets, since team choices and the start belong to an open room.
  session->room.flagByte = 0;
  AllIn(kMemberIdle);
  GAME_CNetworkModeStep_PlayerRoom room;
  Start(room, W::kPlayerRoom);
  Run(room);
  work->PushEvent(21, kTeam1, -1);
  Run(room);
  EXPECT_EQ(Self().st.teamChoice, kTeam1);
  work->PushEvent(22, kTeam1, -1);  // the same choice again withdraws it
  Run(room);
  EXPECT_EQ(Self().st.teamChoice, kTeamNone);
  EXPECT_EQ(Self().st.teamFlags, 0);
  // The host needs a team again after withdrawing. With the choices below, it and M1 form team 1
  // and M2 and M3 form team 2.
  work->PushEvent(21, kTeam1, -1);
  Run(room);
  const uint8_t choices[] = {kTeam1, kTeam2, kTeam2};
  for (int n = 1; n <= 3; ++n) Receive(Msg(kNetTeamChoice, {choices[n - 1], 0, 1, 0}), TeamStepPeer(n));
  net->DispatchMessages();
  // Throws away what was sent so far, so the count after the start covers only the orders it
  // causes: three, one for each member besides the host.
  Drain();
  work->PushEvent(33, -1, -1);
  Run(room);
  EXPECT_TRUE(session->IsMatchLocked());
  EXPECT_EQ(CountSent(Drain(), kNetOrderSelect), 3);
  Run(room);
  EXPECT_EQ(work->stepId, W::kPlayerRoom) << "the members have not taken the order yet";
  // The host's step follows the members: it stays in the room until their states show that they
  // took the order.
  AllIn(kMemberCharacterSelect);
  Run(room);
  EXPECT_EQ(work->stepId, W::kTeamBtlChrSel);
}

TEST_F(TeamStepsTest, CharacterSelectStartsTheSeriesFreshAndOrdersStageAndTeams) {
  TeamRoom(1, {kTeam2, kTeam1, kTeam1, kTeam2}, {255, 255, 255, 255});
  AllIn(kMemberCharacterSelect);
  // Leftovers of an earlier series: carried health, a match count and a member's battle word.
  // Entering the selection must bring them back to 1000, 0 and 0.
  work->carriedHealth[0] = 400, work->carriedHealth[1] = 500;
  Self().matchCount = 3;
  session->room.members[2].st.battleWord = 7;
  Start(chrSel, W::kTeamBtlChrSel);
  CloseUI(chrSel);
  ASSERT_EQ(chrSel.phase, 1u);
  EXPECT_EQ(work->carriedHealth[0], 1000);
  EXPECT_EQ(work->carriedHealth[1], 1000);
  EXPECT_EQ(Self().matchCount, 0);
  EXPECT_EQ(session->room.members[2].st.battleWord, 0);
  EXPECT_EQ(session->match.entries[1].fixed, 0) << "the match block starts afresh";
  GAME_CGameWork& game = GAME_GetGameWork();
  EXPECT_EQ(game.GameMode, uint32_t(kModeNetwork));
  EXPECT_EQ(game.PadOfSide[1], game.ControllingPad) << "team 2 plays side 1";

  // Once the last fighter is fixed, the next call picks the stage chooser and sends the stage
  // order.
  for (int n = 0; n < 4; ++n) session->match.entries[n].fixed = 1;
  Drain();
  Run(chrSel);
  // The host at entry 0 is on team 2, so the chooser is entry 1. This layout tells team 1's first
  // member apart from the first entry of the room.
  EXPECT_EQ(session->match.entries[1].stageChooser, 1) << "team 1's first member chooses the stage";
  EXPECT_EQ(CountSent(Drain(), kNetOrderStage), 3);

  AllIn(kMemberTeamOrder);
  // Each entry now holds a position in place of the 255 it was built with, and the next call
  // orders the teams set. Equal positions do not hold this up.
  for (int n = 0; n < 4; ++n) session->match.entries[n].orderPosition = 0;
  Run(chrSel);
  EXPECT_EQ(CountSent(Drain(), kNetOrderTeamSet), 3);
  EXPECT_EQ(GAME_TeamBattle_CountMembers(kTeam1), 2);
  EXPECT_EQ(GAME_TeamBattle_CountMembers(kTeam2), 2);

  work->PushEvent(70, 4, -1);  // a message for the room
  Run(chrSel);
  EXPECT_EQ(Self().st.signal, 4);
  // The host's own requested state is what moves the step on, so the request is written by hand
  // here.
  Self().requestedState = kMemberTeamSet;
  Run(chrSel);
  EXPECT_EQ(work->stepId, W::kTeamBtlInfo);
}

TEST_F(TeamStepsTest, ATeamEmptiedDuringSelectionEndsTheSeriesBackInTheRoom) {
  TeamRoom(2, {kTeam1, kTeam2, kTeam1}, {255, 255, 255});
  AllIn(kMemberCharacterSelect);
  Start(chrSel, W::kTeamBtlChrSel);
  CloseUI(chrSel);
  // M1 was alone on team 2, so the series has no opponent left. The same call raises error 29 and
  // marks the leave as pending.
  GAME_RemoveRoomMember(1);  // team 2's only member
  Run(chrSel);
  EXPECT_EQ(chrSel.phase, 3u);
  EXPECT_EQ(work->pendingError, 29u);
  EXPECT_EQ(chrSel.leavePending, 1u) << "the server's no-op mark is waited for";
  Run(chrSel);
  AnswerError();
  // Phase 3 gives way to phase 2 here, with the window answered and the leave no longer pending.
  // The return to the room follows one call later.
  Run(chrSel);
  EXPECT_EQ(chrSel.leavePending, 0u);
  EXPECT_EQ(chrSel.phase, 2u);
  Run(chrSel);  // the host is back in the room at once
  EXPECT_EQ(work->stepId, W::kReturnRoom);
  EXPECT_EQ(Self().st.teamChoice, kTeamNone) << "the teams are chosen afresh";
  EXPECT_EQ(session->room.members[2].st.teamChoice, kTeamNone);
}

TEST_F(TeamStepsTest, AStageChooserWhoLeftEndsTheSeriesThoughBothTeamsStillHaveMembers) {
  TeamRoom(1, {kTeam2, kTeam1, kTeam1, kTeam2}, {255, 255, 255, 255});
  AllIn(kMemberStageSelect);
  Start(chrSel, W::kTeamBtlChrSel);
  CloseUI(chrSel);
  // Written after the step has started, because entering the selection resets the match block and
  // would wipe an earlier value.
  session->match.entries[1].stageChooser = 1;
  Run(chrSel);
  EXPECT_EQ(chrSel.phase, 1u) << "the chooser is there";
  GAME_RemoveRoomMember(1);
  // M2 keeps team 1 alive, so the error that follows can only come from the missing chooser and
  // not from an empty team.
  ASSERT_EQ(GAME_TeamBattle_TeamsPopulated(), 1);
  Run(chrSel);
  EXPECT_EQ(chrSel.phase, 3u);
  EXPECT_EQ(work->pendingError, 29u);
  EXPECT_EQ(chrSel.leavePending, 1u);
}

// A team emptied before the first fight ends the series; once a fight was played the
// series goes on and the missing member's fights are forfeited instead.
TEST_F(TeamStepsTest, TheInformationStepGivesUpOnlyATeamEmptiedBeforeTheFirstFight) {
  for (const bool played : {false, true}) {
    TeamRoom(1, {kTeam1, kTeam2, kTeam1, kTeam2}, {1, 1, 2, 2});
    GAME_TeamBattle_BuildNameLists();
    AllIn(kMemberTeamSet);
    // The comma joins both assignments under the one condition. A stored result is what makes the
    // series count as begun.
    if (played) session->match.team.matches[0].result[0] = kTeamWon, session->match.team.matches[0].result[1] = kTeamLost;
    Start(info, W::kTeamBtlInfo);
    Run(info);
    ASSERT_EQ(Self().st.state, kMemberTeamNext);
    // M1 and M3 are the whole of team 2, so it is empty in both passes and the stored result is
    // the only difference between them.
    GAME_RemoveRoomMember(1);
    GAME_RemoveRoomMember(3);
    Run(info);
    EXPECT_EQ(info.phase, played ? 1u : 3u) << played;
    EXPECT_EQ(work->pendingError, played ? 0u : 29u) << played;
    TearDown();
    SetUp();
  }
}

TEST_F(TeamStepsTest, TheInformationStepWaitsForTheFinishedFightThenFollowsTheOwnState) {
  TeamRoom(1, {kTeam1, kTeam2, kTeam1, kTeam2}, {1, 1, 2, 2});
  AllIn(kMemberInBattle);
  // The request already says the fight is done while the state still says in battle. Two calls in
  // phase 0 show that the step needs both to agree.
  Self().requestedState = kMemberTeamMatchDone;
  Start(info, W::kTeamBtlInfo);
  Run(info);
  Run(info);
  EXPECT_EQ(info.phase, 0u) << "waits until its own state is 15 as well";
  Self().st.state = kMemberTeamMatchDone;
  Run(info);
  EXPECT_EQ(info.phase, 1u);
  EXPECT_EQ(Self().requestedState, 0);
  EXPECT_EQ(Self().st.state, kMemberTeamNext) << "the host takes its own readiness at once";
  Run(info);
  EXPECT_EQ(info.phase, 1u);
  // While the state is the one for the next match, phase 1 holds; the battle wait is what sends
  // the step on to the fight.
  Self().st.state = kMemberBattleWait;
  Run(info);
  EXPECT_EQ(work->stepId, W::kTeamBtl);

  // Three ways back to the room: the host's state is already back, it is idle, or the return is
  // only requested while the state still waits for the next match.
  const struct {
    uint16_t state, requested;
  } backs[] = {{kMemberBackInRoom, 0}, {kMemberIdle, 0}, {kMemberTeamNext, kMemberBackInRoom}};
  for (const auto& b : backs) {
    TearDown();
    SetUp();
    TeamRoom(1, {kTeam1, kTeam2, kTeam1, kTeam2}, {1, 1, 2, 2});
    // With everyone's fight already done, the first run passes phase 0 at once and the case begins
    // in phase 1.
    AllIn(kMemberTeamMatchDone);
    Start(info, W::kTeamBtlInfo);
    Run(info);
    Self().st.state = b.state, Self().requestedState = b.requested;
    Run(info);
    EXPECT_EQ(info.phase, 2u) << b.state << " " << b.requested;
    Run(info);
    EXPECT_EQ(work->stepId, W::kReturnRoom);
  }
}

TEST_F(TeamStepsTest, TheFightStepsErrorsComeInRuleOrder) {
  const struct {
    uint64_t status;
    uint32_t busy;
    bool fighterLeaves;
    uint32_t error;
  } cases[] = {
      {TeamStatusBit(kNetHostTimedOut), 1, false, 21},  // a kick at the same time loses to the lost host
      {0, 0, true, 23},
      {TeamStatusBit(kNetInputStarved), 0, false, 24},
  };
  for (const auto& c : cases) {
    TeamRoom(1, {kTeam1, kTeam2}, {1, 1});
    AllIn(kMemberInBattle);
    // A value other than full health shows afterwards whether the step kept the carried health or
    // reset it.
    work->carriedHealth[0] = 640;
    Start(battle, W::kTeamBtl);
    Run(battle);
    ASSERT_EQ(battle.phase, 1u);
    // The conditions are set only after the fight has reached phase 1, so the errors come from a
    // running fight and not from its start.
    net->busyWord = c.busy;
    if (c.fighterLeaves) GAME_RemoveRoomMember(1);
    Run(battle, c.status);
    EXPECT_EQ(work->pendingError, c.error);
    EXPECT_EQ(battle.phase, 3u);
    Run(battle);
    EXPECT_EQ(work->exitRequest, 1u);
    EXPECT_EQ(Self().st.state, kMemberLeavingBattle) << "the host marks itself leaving the fight";
    EXPECT_EQ(session->match.ruleWord, 0u) << "no handicap outside the fight";
    AnswerError();
    Run(battle);
    EXPECT_EQ(battle.phase, 2u);
    // When the opponent leaves, the series is given up and 640 goes back to 1000. The other two
    // errors leave the 640 as it was.
    EXPECT_EQ(work->carriedHealth[0], c.fighterLeaves ? 1000 : 640) << "a series given up carries nothing";
    TearDown();
    SetUp();
  }
}

TEST_F(TeamStepsTest, QuittingTheFightLeavesTheRoom) {
  TeamRoom(1, {kTeam1, kTeam2, kTeam1, kTeam2}, {1, 1, 2, 2});
  AllIn(kMemberInBattle);
  Start(battle, W::kTeamBtl);
  Run(battle);
  work->PushEvent(64, -1, -1);
  Run(battle);
  EXPECT_EQ(battle.phase, 4u);
  // The room's end is scripted by resetting it, and the next call then goes on to the player top.
  session->ResetRoom();
  Run(battle);
  EXPECT_EQ(work->stepId, W::kReturnPlayerTop);
}

// Winner stays: team 1's host beats M1 keeping 65.4% of its health, which its next fight
// against M2 starts with; M3 leaves before its match, which team 1 then wins by default.
TEST_F(TeamStepsTest, AWinnerStaysSeriesCarriesTheWinnersHealthIntoItsNextFight) {
  // Mode 2 is winner stays. The host is alone on team 1 and faces M1, M2 and M3 in that order, so
  // the series can have three matches.
  TeamRoom(2, {kTeam1, kTeam2, kTeam2, kTeam2}, {1, 1, 2, 3});
  GAME_TeamBattle_BuildNameLists();
  AllIn(kMemberTeamSet);
  Start(info, W::kTeamBtlInfo);
  Run(info);
  MembersReadyForNext();
  ASSERT_EQ(Self().st.state, kMemberTeamInfo) << "everyone ready: the host orders the first fight";
  EXPECT_EQ(session->room.fighter[0], 0);
  EXPECT_EQ(session->room.fighter[1], 1);

  AllIn(kMemberBattleWait);
  Run(info);
  ASSERT_EQ(work->stepId, W::kTeamBtl);
  Start(battle, W::kTeamBtl);
  Run(battle);
  EXPECT_EQ(session->match.ruleWord, GAME_CMatchBlock::kHealthRateRule);
  EXPECT_EQ(session->match.healthRate[0], 1000) << "the series' first fight starts at full health";

  // The fight ends as the battle and the result screen leave it.
  work->SetCarriedHealth(0, 654);
  // Health is counted in thousandths, so 654 is the 65.4% kept by side 0. The losing side is put
  // back to 1000 because a new opponent takes it over.
  work->SetCarriedHealth(1, 1000);
  work->SetLastWinner(0);
  // The arguments are the health of side 0, that of side 1 and the winning side. The fight step
  // leaves phase 1 on the next call.
  GAME_SendTeamResult(654, 1000, 0);
  Run(battle);
  ASSERT_EQ(battle.phase, 2u);
  Run(battle);
  // The handicap rule is on only during a fight: it is cleared on the way out and set again when
  // the second fight starts.
  EXPECT_EQ(session->match.ruleWord, 0u);
  ASSERT_EQ(work->stepId, W::kTeamBtlInfo);

  Start(info, W::kTeamBtlInfo);
  Run(info);
  // The members' finished fight is written by hand. The host's record is left out because the
  // result and the information step move its state.
  for (GAME_CMemberRecord& m : session->room.members)
    if (m.IsPresent() && m.index != 0) m.st.state = kMemberTeamMatchDone;
  MembersReadyForNext();
  ASSERT_EQ(Self().st.state, kMemberTeamInfo);
  EXPECT_EQ(session->match.team.matches[0].result[0], kTeamWon);
  EXPECT_EQ(session->room.fighter[0], 0) << "the winner stays on";
  // The loser's place passes from M1 to M2, the next in order, while side 0 keeps the host.
  EXPECT_EQ(session->room.fighter[1], 2);
  AllIn(kMemberBattleWait);
  Run(info);
  Start(battle, W::kTeamBtl);
  Run(battle);
  EXPECT_EQ(session->match.ruleWord, GAME_CMatchBlock::kHealthRateRule);
  EXPECT_EQ(session->match.healthRate[0], 654);
  EXPECT_EQ(session->match.healthRate[1], 1000);

  // Team 1 wins again; M3 leaves before its match.
  GAME_SendTeamResult(800, 1000, 0);
  Run(battle);
  Run(battle);
  ASSERT_EQ(work->stepId, W::kTeamBtlInfo);
  GAME_RemoveRoomMember(3);
  Start(info, W::kTeamBtlInfo);
  Run(info);
  for (GAME_CMemberRecord& m : session->room.members)
    if (m.IsPresent() && m.index != 0) m.st.state = kMemberTeamMatchDone;
  MembersReadyForNext();
  // The third match has no opponent left, so it is stored as won by team 1 without a fight and the
  // series is decided.
  EXPECT_EQ(GAME_TeamBattle_AdvanceMatch(), 0) << "nobody is left to fight for team 2";
  EXPECT_EQ(session->match.team.matches[2].result[0], kTeamWon);
  EXPECT_EQ(GAME_TeamBattle_GetResult(kTeam1), 1);
  Run(info);
  EXPECT_EQ(info.phase, 1u) << "the series goes on to its final screen";
  GAME_GetNetSequence()->SendReady();  // the final screen ends
  Run(info);
  EXPECT_EQ(info.phase, 2u);
  Run(info);
  EXPECT_EQ(work->stepId, W::kReturnRoom);
}

// Between fights the members reach the battle wait only on the host's order: once everyone
// holds the next match, the information flow on the host orders it (with the fight's seeds),
// and the fight is set up when every member answered, its input exchange empty for its first
// round.
TEST_F(TeamStepsTest, TheInformationFlowOrdersTheBattleWaitOnceEveryoneHoldsTheNextMatch) {
  TeamRoom(1, {kTeam1, kTeam2, kTeam1, kTeam2}, {1, 1, 2, 2});
  GAME_TeamBattle_BuildNameLists();
  AllIn(kMemberTeamSet);
  Start(info, W::kTeamBtlInfo);
  Run(info);
  MembersReadyForNext();
  ASSERT_EQ(Self().st.state, kMemberTeamInfo);
  // The answers go through the message path, so the host's own handling records them, unlike
  // AllIn. Only the low byte of the state is sent, with 0 after it, so this works for states below
  // 256.
  auto acknowledge = [&](uint16_t state) {
    for (int n = 1; n <= 3; ++n) Receive(Msg(kNetStateAck, {uint8_t(state), 0}), TeamStepPeer(n));
    net->DispatchMessages();
  };
  acknowledge(kMemberTeamInfo);
  Drain();
  TeamBtlInfoState flow;
  // Copied before the flow runs, to show that ordering the battle wait draws new seeds.
  const uint32_t seeds = session->match.settings.seeds[0];
  // The frame limit turns a flow that never reaches the synchronising step into a failed check
  // instead of an endless loop.
  for (int frame = 0; frame < 3 && flow.flowStep != TeamBtlInfoState::kSynchronise; ++frame) EXPECT_EQ(flow.Step(), 0u);
  ASSERT_EQ(flow.flowStep, uint32_t(TeamBtlInfoState::kSynchronise));
  EXPECT_EQ(CountSent(Drain(), kNetOrderBattleWait), 3) << "every member is ordered to the battle wait";
  EXPECT_NE(session->match.settings.seeds[0], seeds) << "the fight has seeds of its own";
  EXPECT_EQ(flow.Step(), 0u) << "the members are not there yet";
  acknowledge(kMemberBattleWait);
  // Both slots carry id 0, which is also the id of the new fight's first round. Unless the setup
  // empties the exchange, that round could not be told from an old one.
  net->Exchange().roundId[0] = net->Exchange().roundId[1] = 0;  // as the last fight left it
  EXPECT_EQ(flow.Step(), 1u) << "everyone waits for the fight: it is set up";
  EXPECT_EQ(Self().st.state, kMemberBattleWait);
  net->StartRoundSync(0, 1);
  const GAME_CNetExchange& e = net->Exchange();
  // The current slot must hold round 0 with one input counted for side 0, which shows that the
  // exchange was begun anew.
  EXPECT_EQ(e.roundId[e.slot], 0);
  EXPECT_EQ(e.receivedCount[e.slot][0], 1) << "the fight's first round starts its exchange";
}

}  // namespace
