// The team-battle information screen with a hand-made team section: which children its
// own commands make before, during and after a decider and after the last match, what the
// kinds create from the match list, and how the flow ends (an abort at once with no VS
// screen, the last match through the ready step), written from the screen's rules.
#include <algorithm>
#include <cstring>
#include <typeinfo>

#include "engine/core/file_slot_table.h"
#include "game/framework/game_work.h"
#include "game/framework/save_data_manager.h"
#include "game/online/network_mode.h"
#include "game/online/network_session.h"
#include "game/online/team_battle.h"
#include "game/ui/team_btl_info_scene.h"
#include "game/ui/team_btl_info_state.h"
#include "game/ui/test/match_screen_fixture.h"
#include "game/ui/match_screen_files.h"
#include "game/ui/vs_info_scene.h"
#include "tools/kit/team_btl_info_pack.h"

namespace {

using T = TeamBtlInfo_CBase;

class TeamBtlInfoTest : public MatchScreenTest {
 protected:
  void SetUp() override {
    MatchScreenTest::SetUp();
    session = GAME_GetNetworkSession();
    session->Reinitialise();
    GAME_GetGameWork().SceneId = SCENE_CTeamBtlInfo::kSceneNumber;
    GAME_GetGameWork().GameMode = kModeNetwork;
    GAME_GetNetworkModeWork()->exitRequest = 0;
    Set().resultsVisible = Set().musicSwitch = Set().finalShown = 0;
  }
  void TearDown() override {
    session->Reinitialise();
    GAME_GetGameWork().GameMode = 0;
    MatchScreenTest::TearDown();
  }
  static T& Set() { return GAME_CETCManager::GetInstance()->teamBtlInfo; }
  static TeamBtlInfoState& State() { return GAME_CETCManager::GetInstance()->teamBtlInfoState; }

  // Two against two in team mode 1: members 0 and 1 on team 1 at positions 1 and 2,
  // members 2 and 3 on team 2 at positions 1 and 2, every one in state 8.
  void TwoAgainstTwo() {
    session->room.settings.roomFlags |= GAME_CNetworkSession::kPlayerMatchRoom;
    session->room.teamMode = 1;
    const uint8_t team[4] = {kTeam1, kTeam1, kTeam2, kTeam2}, position[4] = {1, 2, 1, 2};
    for (int n = 0; n < 4; ++n) {
      GAME_CMemberRecord& m = session->room.members[n];
      m.index = uint16_t(n);
      m.presence = GAME_CMemberRecord::kPresent;
      m.st.teamChoice = team[n];
      m.st.state = 8;
      session->match.entries[n].orderPosition = position[n];
      std::snprintf(session->match.team.names[team[n] - kTeam1][position[n] - 1], GAME_CTeamSection::kNameBytes,
                    "P%d", n);
    }
  }
  // Entry c played by the members at the teams' current positions, with team 1's result.
  void Played(int c, uint8_t team1Result) {
    GAME_CTeamSection& t = session->match.team;
    GAME_CTeamSection::Match& m = t.matches[c];
    m.member[0] = GAME_TeamBattle_FindMember(kTeam1);
    m.member[1] = GAME_TeamBattle_FindMember(kTeam2);
    m.result[0] = team1Result;
    m.result[1] = team1Result == kTeamDraw ? kTeamDraw : uint8_t(1 - team1Result);
    ++t.orderPosition[0], ++t.orderPosition[1];
  }
  // A root object that waits, with the named children the kinds create.
  GAME_CETCObjParam* Root() {
    std::vector<kit::UiEntry> entries = {{"WinBase", {Ui("Wait", {1000})}}, {"Child", {Ui("Wait", {1000})}}};
    for (const char* name : {"ResultLine00", "ResultLine01", "NextBattleLine00", "NextBattleLine01",
                             "NextBattleLine01rev", "ResultWinLoseWin", "ResultWinLoseLose", "ResultWinLoseDraw",
                             "WinLoseFixWin", "WinLoseFixLose", "WinLoseAnimWin", "WinLoseAnimLoseRev"})
      entries.push_back({name, {Ui("Wait", {1000})}});
    Load({entries, {}});
    GAME_CETCObjParam* root = Create("WinBase");
    root->kind = T::kRoot;
    Set().currentObject = root;
    return root;
  }
  // Runs opcode `op` on the root; answers what it made (null for nothing) and the answer.
  GAME_CETCObjParam* Run(uint32_t op, std::vector<uint32_t> words, int* answer = nullptr) {
    words.resize(7);
    const uint32_t before = Count();
    const int a = Set().Execute(op, words.data());
    if (answer) *answer = a;
    if (Count() == before) return nullptr;
    GAME_CETCObjParam* last = nullptr;
    for (GAME_CETCObjParam* r = manager->First(0); r; r = GAME_CETCManager::Next(r)) last = r;
    return last;
  }

  GAME_CNetworkSession* session = nullptr;
};

TEST_F(TeamBtlInfoTest, UnknownOpcodesAnswerZeroAndMemberSlotsStopAtTheTeamSize) {
  TwoAgainstTwo();
  Root();
  int answer = -1;
  EXPECT_EQ(Run(250, {1, 0, 0}, &answer), nullptr);
  EXPECT_EQ(answer, 0) << "opcode 250 is not the screen's";
  Run(228, {1}, &answer);
  EXPECT_EQ(answer, 1);
  EXPECT_EQ(Set().resultsVisible, 1u);
  EXPECT_EQ(Run(238, {1, 100, 200, 0, 2, 1}), nullptr) << "a member index equal to the team's count";
  GAME_CETCObjParam* slot = Run(238, {1, 100, 200, 1, 1, 1});
  ASSERT_NE(slot, nullptr);
  EXPECT_EQ(slot->kind, uint32_t(T::kMemberSlot));
  EXPECT_EQ(slot->userInt[T::kTeamWord], 1u);
  EXPECT_EQ(slot->userInt[T::kIndexWord], 1u);
  EXPECT_EQ(slot->position.y, 200.0f);
}

TEST_F(TeamBtlInfoTest, BeforeTheLastMatchTheNextPairIsShownAndNoTeamResult) {
  TwoAgainstTwo();
  Played(0, kTeamWon);
  Root();
  GAME_CETCObjParam* line = Run(240, {1, 640, 300});
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->kind, uint32_t(T::kNextBattleLine));
  GAME_CETCObjParam* marker = Run(241, {1, 600, 300, 1});
  ASSERT_NE(marker, nullptr);
  EXPECT_EQ(marker->position.y, 390.0f) << "team 2's next member holds position 2: one row down";
  EXPECT_EQ(marker->mirror, 1u) << "flipped for the second team";
  EXPECT_EQ(Run(244, {1, 0, 0, 0}), nullptr) << "no team result while a match remains";
  EXPECT_EQ(Run(248, {1, 0, 0}), nullptr) << "no decider";
  // The played match's line: both fighters at position 1, a distance of 0.
  GAME_CETCObjParam* result = Run(239, {1, 640, 200, 0});
  ASSERT_NE(result, nullptr);
  Set().currentObject = result;
  Set().UpdateKind();
  EXPECT_EQ(Objects().back(), "ResultLine00");
  EXPECT_EQ(manager->First(0) != nullptr, true);
}

TEST_F(TeamBtlInfoTest, AfterTheLastMatchOnlyTheTeamResultShows) {
  TwoAgainstTwo();
  Played(0, kTeamWon);
  Played(1, kTeamWon);
  Root();
  EXPECT_EQ(Run(240, {1, 640, 300}), nullptr);
  EXPECT_EQ(Run(241, {1, 600, 300, 0}), nullptr);
  GAME_CETCObjParam* result = Run(244, {1, 400, 600, 1});
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(result->kind, uint32_t(T::kTeamResult));
  Set().currentObject = result;
  Set().UpdateKind();
  EXPECT_EQ(Objects().back(), "ResultWinLoseLose") << "the second team lost both";
  Set().currentObject = manager->First(0);
  Run(229, {1});
  EXPECT_EQ(Set().finalShown, 1u);
  EXPECT_EQ(Set().musicSwitch, 1u) << "the scene switches its music on the final result";
  Run(229, {0});
  EXPECT_EQ(Set().finalShown + Set().musicSwitch, 0u);
}

TEST_F(TeamBtlInfoTest, TheDeciderShowsExtraMatchWhilePendingAndItsLineOnceSettled) {
  TwoAgainstTwo();
  Played(0, kTeamWon);
  Played(1, kTeamLost);
  GAME_CTeamSection& t = session->match.team;
  t.decider = 1, t.deciderSettled = 0, t.deciderMember[0] = 0, t.deciderMember[1] = 3;
  Root();
  GAME_CETCObjParam* extra = Run(248, {1, 640, 100});
  ASSERT_NE(extra, nullptr);
  EXPECT_EQ(extra->kind, uint32_t(T::kExtraMatch));
  EXPECT_EQ(Run(249, {1, 640, 500}), nullptr) << "the decider's line waits for its result";
  EXPECT_EQ(Run(239, {1, 640, 500, 2}), nullptr) << "entries past 1 belong to the decider";
  EXPECT_NE(Run(239, {1, 640, 200, 1}), nullptr);
  EXPECT_EQ(Run(240, {1, 640, 300}), nullptr) << "no next-battle line around a decider";
  EXPECT_NE(Run(246, {1, 0, 0, 1}), nullptr);
  EXPECT_EQ(Run(246, {1, 0, 0, 0}), nullptr);
  GAME_CETCObjParam* slot = Run(247, {1, 0, 0, 1, 1, 1});
  ASSERT_NE(slot, nullptr);
  EXPECT_EQ(slot->userInt[T::kIndexWord], 1u) << "team 2's decider member holds position 2";

  t.matches[2] = {{0, 0}, {0, 3}, {kTeamWon, kTeamLost}};
  t.deciderSettled = 1;
  EXPECT_EQ(Run(248, {1, 640, 100}), nullptr);
  GAME_CETCObjParam* line = Run(249, {1, 640, 500});
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->kind, uint32_t(T::kResultLine));
  EXPECT_EQ(line->userInt[T::kIndexWord], 2u);
  GAME_CETCObjParam* mark = Run(243, {1, 0, 100, 0});
  ASSERT_NE(mark, nullptr);
  EXPECT_EQ(mark->position.y, 370.0f) << "row 3 once the decider is settled";
  EXPECT_EQ(GAME_TeamBattle_GetResult(kTeam1), 1);
}

TEST_F(TeamBtlInfoTest, AnAbortWhileWaitingEndsTheFlowAtOnceWithNoVsScreen) {
  TwoAgainstTwo();
  Played(0, kTeamWon);
  session->room.members[3].st.state = 7;
  GAME_CETCObjParam* root = Root();
  TeamBtlInfo_ResetSlot(State());
  State().rootHandle = root->handle;
  EXPECT_EQ(State().Step(), 0u);
  EXPECT_EQ(State().flowStep, uint32_t(TeamBtlInfoState::kWaitMembers)) << "a member is not ready yet";
  GAME_GetNetworkModeWork()->exitRequest = 1;
  EXPECT_EQ(State().Step(), 1u);
  EXPECT_EQ(State().aborted, 1u);
  Frame();
  EXPECT_FALSE(manager->IsObjectAlive(root->handle)) << "the root goes with its descendants";
  EXPECT_EQ(NextSceneOf<SCENE_CTeamBtlInfoFactory>(), nullptr);
}

TEST_F(TeamBtlInfoTest, AfterTheLastMatchTheFlowEndsThroughTheReadyStepWithNoVsScreen) {
  TwoAgainstTwo();
  Played(0, kTeamWon);
  Played(1, kTeamDraw);
  GAME_CETCObjParam* root = Root();
  TeamBtlInfo_ResetSlot(State());
  State().rootHandle = root->handle;
  EXPECT_EQ(State().Step(), 0u);
  EXPECT_EQ(State().flowStep, uint32_t(TeamBtlInfoState::kFinal)) << "everyone ready, no match left";
  EXPECT_EQ(State().Step(), 0u) << "the root's script still runs";
  manager->DeleteObjectByHandle(root->handle);
  Frame();
  EXPECT_EQ(State().Step(), 1u);
  EXPECT_EQ(State().flowStep, uint32_t(TeamBtlInfoState::kReady));
  EXPECT_EQ(NextSceneOf<SCENE_CTeamBtlInfoFactory>(), nullptr);
}

// After the last match a quicker member reports back to the room (14, then 1 on the host)
// as soon as its own screen saw everyone in 8; a screen that was still loading then finds
// it already back and must not wait for it for ever. With a match left nobody is back.
TEST_F(TeamBtlInfoTest, AfterTheLastMatchMembersAlreadyBackInTheRoomCountAsReady) {
  struct Case {
    bool lastPlayed;
    uint16_t states[4];
    uint32_t flow;
  };
  const Case cases[] = {
      {true, {8, 8, 14, 1}, TeamBtlInfoState::kFinal},
      {true, {8, 14, 14, 14}, TeamBtlInfoState::kFinal},
      {true, {8, 7, 14, 1}, TeamBtlInfoState::kWaitMembers},  // one not yet ready
      {false, {8, 8, 14, 8}, TeamBtlInfoState::kWaitMembers},
  };
  for (const Case& c : cases) {
    session->Reinitialise();
    TwoAgainstTwo();
    Played(0, kTeamWon);
    if (c.lastPlayed) Played(1, kTeamDraw);
    for (int n = 0; n < 4; ++n) session->room.members[n].st.state = c.states[n];
    GAME_CETCObjParam* root = Root();
    TeamBtlInfo_ResetSlot(State());
    State().rootHandle = root->handle;
    EXPECT_EQ(State().Step(), 0u);
    EXPECT_EQ(State().flowStep, c.flow) << c.lastPlayed << " " << c.states[1] << c.states[2] << c.states[3];
    manager->DeleteObjectByHandle(root->handle);
    Frame();
  }
}

TEST_F(TeamBtlInfoTest, WithAMatchLeftTheFlowWaitsForTheRootThenForStateNine) {
  TwoAgainstTwo();
  Played(0, kTeamWon);
  GAME_CETCObjParam* root = Root();
  TeamBtlInfo_ResetSlot(State());
  State().rootHandle = root->handle;
  EXPECT_EQ(State().Step(), 0u);
  EXPECT_EQ(State().flowStep, uint32_t(TeamBtlInfoState::kNextMatch));
  manager->DeleteObjectByHandle(root->handle);
  Frame();
  EXPECT_EQ(State().Step(), 0u);
  EXPECT_EQ(State().flowStep, uint32_t(TeamBtlInfoState::kSynchronise)) << "outside a room nobody reaches state 9";
  // A screen that ends this way hands over to the next match's VS screen.
  VX_TaskNode* next = NextSceneOf<SCENE_CTeamBtlInfoFactory>();
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(typeid(*next), typeid(SCENE_CVSInfo));
}

TEST_F(TeamBtlInfoTest, EveryoneInStateNineSetsTheFightUpAndCountsTheSeriesOnce) {
  TwoAgainstTwo();
  session->room.state = GAME_CRoomBlock::kInRoom;
  session->room.self = session->room.host = 0;
  session->room.members[0].st.flags |= GAME_CMemberState::kHost;
  for (const uint8_t counted : {0, 2}) {
    for (int n = 0; n < 4; ++n) session->room.members[n].st.state = 9;
    session->room.members[0].matchCount = counted;
    GAME_CETCObjParam* root = Root();
    TeamBtlInfo_ResetSlot(State());
    State().rootHandle = root->handle;
    manager->DeleteObjectByHandle(root->handle);
    Frame();
    EXPECT_EQ(State().Step(), 1u) << "the pair is set and everyone is in state 9";
    EXPECT_EQ(State().aborted, 0u);
    EXPECT_EQ(session->room.members[0].matchCount, counted ? counted : 1) << "counted only while nothing is";
  }
}

TEST_F(TeamBtlInfoTest, TheSampleScreenShowsTheFirstResultAndTheNextPairThenEnds) {
  TwoAgainstTwo();
  Played(0, kTeamWon);
  const kit::Bytes pack = kit::WriteSampleTeamBtlInfoPack();
  GAME_CFileSlotTable* slots = GAME_GetFileSlotTable();
  ASSERT_EQ(slots->Store(SCENE_CTeamBtlInfo::kLayoutSlot, uint32_t(pack.size())), 1);
  std::memcpy(slots->GetBuffer(SCENE_CTeamBtlInfo::kLayoutSlot), pack.data(), pack.size());
  match_files::UnpackSlot(SCENE_CTeamBtlInfo::kLayoutSlot);
  SCENE_CTeamBtlInfoFactory factory;
  auto* scene = static_cast<SCENE_CTeamBtlInfo*>(app_.TaskList().AddTask(&factory, SCENE_CBase::kPriority));
  scene->Build();
  ASSERT_TRUE(manager->IsObjectAlive(State().rootHandle));
  for (int f = 0; f < 70; ++f) scene->Frame();
  const std::vector<std::string> shown = Objects();
  auto has = [&](const char* name) { return std::find(shown.begin(), shown.end(), name) != shown.end(); };
  EXPECT_TRUE(has("ResultLine00")) << "the first pair both held position 1";
  EXPECT_TRUE(has("NextBattleLine00")) << "the second pair both hold position 2";
  EXPECT_TRUE(has("WinLoseAnimWin"));
  EXPECT_TRUE(has("WinLoseAnimLoseRev"));
  EXPECT_FALSE(has("ResultWinLoseWin")) << "no team result before the last match";
  EXPECT_EQ(std::count(shown.begin(), shown.end(), std::string("MemberSlot")), 4) << "two a team";
  EXPECT_EQ(State().flowStep, uint32_t(TeamBtlInfoState::kNextMatch));
  for (uint32_t f = 70; f < kit::kSampleTeamInfoFrames + 5; ++f) scene->Frame();
  EXPECT_EQ(State().flowStep, uint32_t(TeamBtlInfoState::kSynchronise)) << "the root's script has ended";
  slots->Free(SCENE_CTeamBtlInfo::kLayoutSlot);
}

// Written from the final achievements: in a room, a member of a team counts the series
// (statistic 27, goal 10), a team win (28) and a win or loss watched from the bench (22,
// named in none of its team's played matches while at least one was played). Members 0
// and 1 are team 1, 2 and 3 team 2; member 4 joins team 1 at position 3 and never fights.
TEST_F(TeamBtlInfoTest, TheFinalAchievementsFollowTheOwnTeamAndItsMatches) {
  struct Case {
    const char* what;
    int self;
    uint8_t choice;  // the own team choice
    int played;      // matches played, team 1 winning each
    uint32_t roomState;
    uint32_t win, bench, series;
  };
  const Case cases[] = {
      {"a fighter of the winning team", 0, kTeam1, 2, GAME_CRoomBlock::kInRoom, 1, 0, 1},
      {"a fighter of the losing team", 2, kTeam2, 2, GAME_CRoomBlock::kInRoom, 0, 0, 1},
      {"the winning team's bench", 4, kTeam1, 2, GAME_CRoomBlock::kInRoom, 1, 1, 1},
      {"a bench with nothing played", 4, kTeam1, 0, GAME_CRoomBlock::kInRoom, 0, 0, 1},
      {"a watcher", 4, kTeamWatch, 2, GAME_CRoomBlock::kInRoom, 0, 0, 0},
      {"outside the room", 0, kTeam1, 2, GAME_CRoomBlock::kClosing, 0, 0, 0},
  };
  CSaveDataManager* save = CSaveDataManager::GetInstance();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    session->Reinitialise();
    TwoAgainstTwo();
    GAME_CMemberRecord& bench = session->room.members[4];
    bench.index = 4, bench.presence = GAME_CMemberRecord::kPresent, bench.st.state = 8;
    session->match.entries[4].orderPosition = 3;
    session->room.members[c.self].st.teamChoice = c.choice;
    for (int m = 0; m < c.played; ++m) Played(m, kTeamWon);
    session->room.state = c.roomState;
    session->room.self = c.self;
    for (uint32_t id : {22u, 27u, 28u}) save->SetAchievementStat(id, 0);
    TeamBtlInfo_RecordFinalAchievements();
    EXPECT_EQ(save->GetAchievementStat(28), c.win);
    EXPECT_EQ(save->GetAchievementStat(22), c.bench);
    EXPECT_EQ(save->GetAchievementStat(27), c.series);
  }
  for (uint32_t id : {22u, 27u, 28u}) save->SetAchievementStat(id, 0);
}

// The kinds' updates, written from the screen's table: a member slot darkens on its loss
// or draw, and at the final result keeps its second word only on a team that did not win;
// the tween deltas go a, c, b, d into values 0 to 3; a member fades once its peer is ready.
TEST_F(TeamBtlInfoTest, MemberSlotsTweensAndReadyFadesFollowTheMatchList) {
  TwoAgainstTwo();
  Played(0, kTeamWon);  // member 0 beat member 2
  GAME_CETCObjParam* root = Root();
  struct Slot {
    uint32_t team, row;
    GAME_CETCObjParam* object;
  };
  Slot slots[] = {{0, 0, nullptr}, {0, 1, nullptr}, {1, 0, nullptr}, {1, 1, nullptr}};
  for (Slot& slot : slots) {
    Set().currentObject = root;
    slot.object = Run(238, {1, 100, 200, slot.team, slot.row, 1});
    ASSERT_NE(slot.object, nullptr);
  }
  auto update = [&](GAME_CETCObjParam* o) {
    Set().currentObject = o;
    Set().UpdateKind();
  };
  for (Slot& slot : slots) update(slot.object);
  for (Slot& slot : slots) EXPECT_EQ(slot.object->userInt[4], 1u) << "the current match is not played yet";
  Set().resultsVisible = 1;
  for (Slot& slot : slots) update(slot.object);
  const uint32_t afterFirst[4] = {1, 1, 0, 1};  // only the loser of the first match darkens
  for (int n = 0; n < 4; ++n) EXPECT_EQ(slots[n].object->userInt[4], afterFirst[n]) << "slot " << n;

  Played(1, kTeamWon);
  Set().currentObject = root;
  Run(229, {1});
  ASSERT_EQ(Set().finalShown, 1u);
  for (Slot& slot : slots) update(slot.object);
  for (int n = 0; n < 4; ++n) {
    EXPECT_EQ(slots[n].object->userInt[4], 0u) << "slot " << n;
    EXPECT_EQ(slots[n].object->userInt[5], slots[n].team == 0 ? 0u : 1u) << "slot " << n << ": team 1 won";
  }

  Set().currentObject = root;
  Run(233, {1000, 2000, 3000, 4000});
  const float before[4] = {root->userFloat[0], root->userFloat[1], root->userFloat[2], root->userFloat[3]};
  update(root);
  EXPECT_FLOAT_EQ(root->userFloat[0] - before[0], 1.0f);
  EXPECT_FLOAT_EQ(root->userFloat[1] - before[1], 3.0f);
  EXPECT_FLOAT_EQ(root->userFloat[2] - before[2], 2.0f);
  EXPECT_FLOAT_EQ(root->userFloat[3] - before[3], 4.0f);

  Set().currentObject = root;
  GAME_CETCObjParam* fade = Run(245, {1, 0, 0, 0, 1});
  ASSERT_NE(fade, nullptr);
  session->room.members[1].st.state = 7;
  update(fade);
  EXPECT_NE(fade->alphaVelocity, -T::kFadeStep) << "member 1 is not ready";
  session->room.members[1].st.state = 9;
  update(fade);
  EXPECT_EQ(fade->alphaVelocity, -T::kFadeStep);
  Set().currentObject = root;
  EXPECT_EQ(Run(245, {1, 0, 0, 0, 2}), nullptr) << "no third member";
}

// The next-battle line and the fixed marks by name: "rev" when team 1's next member holds
// the higher position.
TEST_F(TeamBtlInfoTest, TheNextBattleLineAndTheFixedMarksAreNamedFromTheMatchList) {
  struct Case {
    uint8_t team1Position, team2Position;
    const char* line;
  };
  const Case cases[] = {{1, 2, "NextBattleLine01rev"}, {2, 1, "NextBattleLine01"}, {2, 2, "NextBattleLine00"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    session->Reinitialise();
    TwoAgainstTwo();
    session->match.team.orderPosition[0] = c.team1Position;
    session->match.team.orderPosition[1] = c.team2Position;
    GAME_CETCObjParam* root = Root();
    GAME_CETCObjParam* line = Run(240, {1, 640, 300});
    ASSERT_NE(line, nullptr);
    Set().currentObject = line;
    Set().UpdateKind();
    EXPECT_EQ(Objects().back(), c.line);
    Set().currentObject = root;
  }
  session->Reinitialise();
  TwoAgainstTwo();
  Played(0, kTeamWon);
  GAME_CETCObjParam* root = Root();
  for (const auto& [team, name] : {std::pair<uint32_t, const char*>{0, "WinLoseFixWin"}, {1, "WinLoseFixLose"}}) {
    Set().currentObject = root;
    GAME_CETCObjParam* mark = Run(242, {1, 0, 0, team, 0});
    ASSERT_NE(mark, nullptr);
    Set().currentObject = mark;
    Set().UpdateKind();
    EXPECT_EQ(Objects().back(), name);
  }
}

}  // namespace
