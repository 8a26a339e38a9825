// The network team battle's elements of the character select in a room built by hand:
// five members, three in team A, one in team B and one watching. The windows' commands,
// the team order window and the VS window against the controller, with the numbers the
// screen's description gives (rows 90 pixels apart from 189, a slide from 30, layer 37).
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "game/online/char_select_link.h"
#include "game/online/network_session.h"
#include "game/ui/char_select_controller.h"
#include "game/ui/char_select_kinds.h"
#include "game/ui/char_select_set.h"
#include "game/ui/char_select_team_windows.h"
#include "game/ui/test/char_select_element_fixture.h"

namespace {

using C = CharSelectController;
using O = GAME_CETCObjParam;

constexpr uint8_t kNeither = 1, kTeamA = 2, kTeamB = 3;

class CharSelectTeamKindsTest : public CharSelectElementTest {
 protected:
  void SetUp() override {
    CharSelectElementTest::SetUp();
    session = GAME_GetNetworkSession();
    session->Reinitialise();
    live().Reset();
    kit::UiScript script;
    script.entries.push_back({"MainAct", {}});
    for (const char* name : {"TeamBattleWindowA", "TeamBattleWindowB", "TeamBattleWindowDesc_A",
                             "TeamBattleWindowDesc_B", "OrderHolder", "TeamOrderWindow", "VsA", "VsB",
                             "TeamBattleVSWinA", "TeamBattleVSWinB"})
      script.entries.push_back({name, {}});
    Load(script);
    owner = Create("MainAct");
    set.currentObject = owner;
  }
  void TearDown() override {
    session->Reinitialise();
    live().Reset();
    CharSelectElementTest::TearDown();
  }
  static C& live() { return GAME_CETCManager::GetInstance()->charSelectController; }

  // Members 0, 2 and 4 in team A, 1 in team B, 3 watching; this machine is member `self`.
  void TeamRoom(int self, bool team = true) {
    GAME_CRoomBlock& room = session->room;
    room.state = GAME_CRoomBlock::kInRoom;
    room.settings.roomFlags = team ? GAME_kRuleTeamBattle : 0;
    room.teamMode = team ? 1 : 0;
    const uint8_t teams[5] = {kTeamA, kTeamB, kTeamA, kNeither, kTeamA};
    for (int i = 0; i < 5; ++i) {
      GAME_CMemberRecord& m = room.members[i];
      m.presence = GAME_CMemberRecord::kPresent;
      m.st.state = kMemberCharacterSelect;
      m.st.teamChoice = teams[i];
      std::snprintf(m.profile.name, sizeof m.profile.name, "Member%d", i);
    }
    room.memberCount = 5;
    room.self = int8_t(self), room.host = 0;
    for (GAME_CMemberEntry& e : session->match.entries) e.orderPosition = GAME_kOrderOpen;
  }
  void Run(uint32_t opcode, std::vector<int32_t> words) {
    uint32_t args[7] = {};
    for (size_t i = 0; i < words.size(); ++i) args[i] = uint32_t(words[i]);
    ASSERT_EQ(set.Execute(opcode, args), 1) << opcode;
  }
  // The live objects of a kind, in creation order.
  std::vector<O*> OfKind(uint32_t kind) {
    std::vector<O*> found;
    for (O* o = manager->First(0); o; o = GAME_CETCManager::Next(o))
      if (o->kind == kind) found.push_back(o);
    return found;
  }
  static std::string EntryName(const O& o) {
    static const char* const kNames[] = {"MainAct", "TeamBattleWindowA", "TeamBattleWindowB", "TeamBattleWindowDesc_A",
                                         "TeamBattleWindowDesc_B", "OrderHolder", "TeamOrderWindow", "VsA", "VsB",
                                         "TeamBattleVSWinA", "TeamBattleVSWinB"};
    return o.entryIndex < 11 ? kNames[o.entryIndex] : "?";
  }

  GAME_CNetworkSession* session = nullptr;
  O* owner = nullptr;
  CharSelect_CBase set;
};

// Each command makes the next window of the local member's team, 90 pixels below the last;
// the y given is not used; once every member of the team has one, the command makes none.
TEST_F(CharSelectTeamKindsTest, MemberWindowsAreMadeOneACallForTheLocalTeamOnly) {
  struct Case {
    int self;
    const char* entry;
    std::vector<uint32_t> members;
  } cases[] = {{2, "TeamBattleWindowA", {0, 2, 4}}, {1, "TeamBattleWindowB", {1}}, {3, "", {}}};
  for (const Case& k : cases) {
    SCOPED_TRACE("member " + std::to_string(k.self));
    TearDown();
    SetUp();
    TeamRoom(k.self);
    for (int call = 0; call < 6; ++call) Run(274, {300, 555, 7});
    const std::vector<O*> windows = OfKind(charsel::kTeamMemberWindow);
    ASSERT_EQ(windows.size(), k.members.size());
    for (size_t n = 0; n < windows.size(); ++n) {
      const O& w = *windows[n];
      EXPECT_EQ(EntryName(w), k.entry);
      EXPECT_EQ(w.userInt[0], k.members[n]);
      EXPECT_EQ(w.position.x, 300.0f);
      EXPECT_EQ(w.position.y, 189.0f + 90.0f * float(n));
      EXPECT_EQ(int32_t(w.userInt[1]), -1);
      EXPECT_EQ(int32_t(w.userInt[2]), -1);
      EXPECT_EQ(w.userInt[3], 0u);
      EXPECT_EQ(w.userInt[4], 30u);
      EXPECT_TRUE(charsel::IsTeamWindowMade(k.members[n]));
    }
  }
}

TEST_F(CharSelectTeamKindsTest, OutsideATeamRoomNoTeamElementIsMade) {
  TeamRoom(2, false);
  Run(274, {300, 0, 0});
  Run(275, {300, 96});
  Run(276, {4, 384, 480});
  Run(277, {6, 7});
  EXPECT_EQ(owner->childCount, 0u);
}

// The description and the VS window follow the local team; a watcher gets team A's VS
// window and no team order window.
TEST_F(CharSelectTeamKindsTest, DescriptionOrderAndVsWindowsFollowTheLocalTeam) {
  struct Case {
    int self;
    const char* description;
    bool orderWindow;
    const char* vs;
    uint32_t team;
  } cases[] = {{2, "TeamBattleWindowDesc_A", true, "VsA", 2},
               {1, "TeamBattleWindowDesc_B", true, "VsB", 3},
               {3, "TeamBattleWindowDesc_A", false, "VsA", 2}};
  for (const Case& k : cases) {
    SCOPED_TRACE("member " + std::to_string(k.self));
    TearDown();
    SetUp();
    TeamRoom(k.self);
    Run(275, {300, 96});
    Run(276, {5, 384, 480});
    Run(277, {7, 8});
    const std::vector<O*> description = OfKind(charsel::kTeamDescription);
    ASSERT_EQ(description.size(), 1u);
    EXPECT_EQ(EntryName(*description[0]), k.description);
    EXPECT_EQ(description[0]->position.x, 300.0f);
    EXPECT_EQ(description[0]->position.y, 96.0f);
    const std::vector<O*> order = OfKind(charsel::kTeamOrderWindow);
    ASSERT_EQ(order.size(), k.orderWindow ? 1u : 0u);
    if (k.orderWindow) {
      EXPECT_EQ(order[0]->position.y, 480.0f);
    }
    const std::vector<O*> vs = OfKind(charsel::kVsWindow);
    ASSERT_EQ(vs.size(), 1u);
    EXPECT_EQ(EntryName(*vs[0]), k.vs);
    EXPECT_EQ(vs[0]->userInt[1], k.team);
  }
}

// The order window's child is made once the team order starts, and the element and the
// child go out of sight once this member's order is set.
TEST_F(CharSelectTeamKindsTest, TheTeamOrderWindowOpensWithTheOrderAndHidesOnceOrdered) {
  TeamRoom(2);
  Run(276, {5, 384, 480});
  O& window = *OfKind(charsel::kTeamOrderWindow).at(0);
  live().stagePhase = C::kTeamOrderWait;
  CharSelect_UpdateKind(window, live());
  EXPECT_EQ(window.userInt[0], 0u) << "no child before the team order";
  live().stagePhase = C::kTeamOrder;
  CharSelect_UpdateKind(window, live());
  CharSelect_UpdateKind(window, live());
  O* child = manager->FindObjectByHandle(window.userInt[0], 0);
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(EntryName(*child), "TeamOrderWindow");
  EXPECT_EQ(child->position.x, 384.0f);
  EXPECT_EQ(owner->childCount + window.childCount, 2u) << "one child only";
  session->match.entries[2].orderPosition = 1;
  CharSelect_UpdateKind(window, live());
  EXPECT_TRUE(Hidden(window));
  EXPECT_TRUE(Hidden(*child));
}

// While the team order runs the VS window keeps its team's panel (kind 23 on layer 37) at
// its place and, for a fighting member, clears the stage windows' bits once; after it the
// panel's first switch is cleared and the window forgets it.
TEST_F(CharSelectTeamKindsTest, TheVsWindowKeepsItsTeamsPanelOnlyDuringTheTeamOrder) {
  for (int self : {1, 3}) {
    SCOPED_TRACE("member " + std::to_string(self));
    TearDown();
    SetUp();
    TeamRoom(self);
    Run(277, {7, 8});
    O& vs = *OfKind(charsel::kVsWindow).at(0);
    vs.position = {1000.0f, 400.0f};
    live().flags = C::kStageWindows | C::kCountdown;
    live().stagePhase = C::kStageDecided;
    CharSelect_UpdateKind(vs, live());
    EXPECT_EQ(vs.userInt[0], 0u);
    live().stagePhase = C::kTeamOrder;
    CharSelect_UpdateKind(vs, live());
    O* panel = manager->FindObjectByHandle(vs.userInt[0], 0);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(EntryName(*panel), self == 1 ? "TeamBattleVSWinB" : "TeamBattleVSWinA");
    EXPECT_EQ(panel->kind, uint32_t(charsel::kTeamVsPanel));
    EXPECT_EQ(panel->renderLayer, 37u);
    EXPECT_EQ(panel->userInt[1], self == 1 ? 3u : 2u);
    EXPECT_EQ(panel->position.x, 1000.0f);
    EXPECT_EQ(live().flags & C::kStageWindows, self == 3 ? C::kStageWindows : 0u)
        << "a watcher leaves the stage windows' bits";
    live().flags |= C::kStageWindows;
    CharSelect_UpdateKind(vs, live());
    EXPECT_EQ(live().flags & C::kStageWindows, C::kStageWindows) << "cleared only when the panel is made";
    panel->switches[0] = 1;
    live().stagePhase = C::kStageDecided;
    CharSelect_UpdateKind(vs, live());
    EXPECT_EQ(panel->switches[0], 0);
    EXPECT_EQ(vs.userInt[0], 0u);
  }
}

// A member window's frames: nothing moves before the member has chosen; then the short
// name slides from 30 at 6 a frame and its alpha rises 0.075 a frame; a quick message
// holds 120 frames and is shown only where the platform allows it.
TEST_F(CharSelectTeamKindsTest, AMemberWindowSlidesAndFadesOnlyOnceItsMemberHasChosen) {
  charsel::TeamWindowFrame f{30, 0.0f, {}};
  EXPECT_FALSE(charsel::StepTeamWindow(f, false, -1, true));
  EXPECT_EQ(f.slide, 30);
  EXPECT_EQ(f.alpha, 0.0f);
  const int32_t slides[] = {24, 18, 12, 6, 0, 0};
  for (int32_t expected : slides) {
    charsel::StepTeamWindow(f, true, -1, true);
    EXPECT_EQ(f.slide, expected);
  }
  EXPECT_FLOAT_EQ(f.alpha, 6 * 0.075f);
  EXPECT_TRUE(charsel::StepTeamWindow(f, true, 4, true)) << "a message shows at once";
  for (int i = 1; i < 120; ++i) ASSERT_TRUE(charsel::StepTeamWindow(f, true, 4, true)) << i;
  EXPECT_FALSE(charsel::StepTeamWindow(f, true, 4, true)) << "after 120 frames";
  EXPECT_FALSE(charsel::StepTeamWindow(f, true, 5, false)) << "the platform hides messages";
  EXPECT_EQ(f.hold.message, 5) << "the newer message is still held";
}

// The numbers of the other windows: the description at x - 208 (x - 100 in team B), the
// order window's shade at the child's alpha less 0.5 and its texts 256 right of it, the VS
// panel's two windows 348 and 36 above it at x - 136, team A's at x - 110 for a member of
// team B.
TEST_F(CharSelectTeamKindsTest, DescriptionOrderWindowAndVsPanelStandWhereTheScreenPutsThem) {
  EXPECT_EQ(charsel::TeamDescriptionX(300.0f, false), 92.0f);
  EXPECT_EQ(charsel::TeamDescriptionX(300.0f, true), 200.0f);
  const charsel::TeamOrderWindowLayout o = charsel::LayOutTeamOrderWindow(384.0f, 480.0f, 0.8f);
  EXPECT_FLOAT_EQ(o.shadeAlpha, 0.3f);
  EXPECT_EQ(charsel::LayOutTeamOrderWindow(384.0f, 480.0f, 0.4f).shadeAlpha, 0.0f);
  EXPECT_EQ(o.title.x, 640.0f);
  EXPECT_EQ(o.title.y, 440.0f);
  EXPECT_EQ(o.choice.y, 496.0f);
  EXPECT_EQ(o.timeTitle.y, 240.0f);
  EXPECT_EQ(o.seconds.y, 272.0f);
  const charsel::TeamVsPanelLayout a = charsel::LayOutTeamVsPanel(1000.0f, 400.0f, false);
  EXPECT_EQ(a.window[0].x, 864.0f);
  EXPECT_EQ(a.window[0].y, 52.0f);
  EXPECT_EQ(a.window[1].y, 364.0f);
  EXPECT_EQ(a.window[1].x, 864.0f);
  const charsel::TeamVsPanelLayout b = charsel::LayOutTeamVsPanel(1000.0f, 400.0f, true);
  EXPECT_EQ(b.window[0].x, 890.0f);
  EXPECT_EQ(b.window[0].y, 52.0f);
  EXPECT_EQ(b.window[1].x, 864.0f) << "team B's own window is not mirrored";
  EXPECT_EQ(b.window[1].y, 364.0f);
  char id[32], icon[32];
  charsel::FighterShortNameId(2, id);
  charsel::FighterIconName(2, icon);
  EXPECT_STREQ(id, "Chara_NameVS_Short");
  EXPECT_STREQ(icon, "icon2_vs_color.hip");
  charsel::FighterIconName(-1, icon);
  EXPECT_STREQ(icon, "");
}

// What the windows read of a member: its team, name, fixed fighter, order and quick message.
TEST_F(CharSelectTeamKindsTest, AMembersViewReadsItsRecordAndItsEntry) {
  TeamRoom(2);
  GAME_CRoomMemberView m{};
  EXPECT_EQ(GAME_GetRoomMemberView(5, m), 0) << "an absent member";
  EXPECT_EQ(GAME_GetRoomMemberView(6, m), 0);
  ASSERT_EQ(GAME_GetRoomMemberView(4, m), 1);
  EXPECT_EQ(m.team, kTeamA);
  EXPECT_STREQ(m.name, "Member4");
  EXPECT_EQ(m.fighter, -1) << "not chosen yet";
  EXPECT_EQ(m.order, GAME_kOrderOpen);
  EXPECT_EQ(m.message, -1);
  session->match.entries[4].fixed = 1;
  session->match.entries[4].character = 7;
  session->match.entries[4].orderPosition = 2;
  session->room.members[4].st.signal = 3;
  ASSERT_EQ(GAME_GetRoomMemberView(4, m), 1);
  EXPECT_EQ(m.fighter, 7);
  EXPECT_EQ(m.order, 2);
  EXPECT_EQ(m.message, 3);
}

}  // namespace
