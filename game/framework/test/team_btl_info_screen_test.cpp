// The team-battle information screen in the booted program on the real renderer: once the
// first screen runs, it is replaced by the information screen over a hand-made two against
// two series whose first match team A won; seventy frames in, the kit's sample shows both
// member columns, the first match's line and the next pair's. Without a working offscreen
// GL the picture is not checked.
#include <gtest/gtest.h>

#include <cstdio>

#include "game/framework/game_work.h"
#include "game/framework/test/screen_shot_fixture.h"
#include "game/online/network_mode.h"
#include "game/online/network_session.h"
#include "game/online/team_battle.h"
#include "game/ui/team_btl_info_scene.h"

namespace {

constexpr uint32_t kTeamInfoFramePhase = 8;
constexpr uint32_t kTeamInfoShownFrames = 70;
// The screen's frames drawn before the picture; the boot and the screen's first frames are
// only built.
constexpr uint32_t kTeamInfoDrawnFrames = 30;

// Members 0 and 1 for team A at positions 1 and 2, 2 and 3 for team B; the first match
// played by the members at position 1, won by team A.
void TeamInfoSeries() {
  GAME_CNetworkSession& s = *GAME_GetNetworkSession();
  s.room.settings.roomFlags |= GAME_CNetworkSession::kPlayerMatchRoom;
  s.room.teamMode = 1;
  const uint8_t team[4] = {kTeam1, kTeam1, kTeam2, kTeam2}, position[4] = {1, 2, 1, 2};
  for (int n = 0; n < 4; ++n) {
    GAME_CMemberRecord& m = s.room.members[n];
    m.index = uint16_t(n);
    m.presence = GAME_CMemberRecord::kPresent;
    m.st.teamChoice = team[n];
    m.st.state = 8;
    s.match.entries[n].orderPosition = position[n];
    std::snprintf(s.match.team.names[team[n] - kTeam1][position[n] - 1], GAME_CTeamSection::kNameBytes, "P%d", n);
  }
  GAME_CTeamSection& t = s.match.team;
  t.matches[0] = {{0, 0}, {0, 2}, {kTeamWon, kTeamLost}};
  t.orderPosition[0] = t.orderPosition[1] = 2;
}

SCENE_CTeamBtlInfo* TeamInfoScene() {
  VX_TaskList& tasks = GAME_GetPlatformManager()->application->TaskList();
  for (VX_TaskNode* n = tasks.First(); n; n = VX_TaskList::Next(n))
    if (n->VX_TaskNode::state != VX_TaskNode::kDead)
      if (auto* t = dynamic_cast<SCENE_CTeamBtlInfo*>(n)) return t;
  return nullptr;
}

// The first scene in its frame phase is ended and the information screen takes its place.
struct TeamInfoInjection {
  void Step() {
    if (injected) {
      if (const SCENE_CTeamBtlInfo* scene = TeamInfoScene(); scene && scene->phase == kTeamInfoFramePhase) ++frames;
      return;
    }
    VX_TaskList& tasks = GAME_GetPlatformManager()->application->TaskList();
    SCENE_CBase* running = nullptr;
    for (VX_TaskNode* n = tasks.First(); n; n = VX_TaskList::Next(n))
      if (auto* scene = dynamic_cast<SCENE_CBase*>(n); scene && scene->VX_TaskNode::state != VX_TaskNode::kDead &&
                                                         scene->phase == kTeamInfoFramePhase)
        running = scene;
    if (!running) return;
    running->Kill();
    GAME_GetGameWork().GameMode = kModeNetwork;
    TeamInfoSeries();
    SCENE_CTeamBtlInfoFactory factory;
    tasks.AddTask(&factory, SCENE_CBase::kPriority);
    injected = true;
  }

  bool injected = false;
  uint32_t frames = 0;
};

class TeamBtlInfoScreenTest : public ScreenShotTest {};

TEST_F(TeamBtlInfoScreenTest, TheScreenShowsTheColumnsTheFirstResultAndTheNextPair) {
  TeamInfoInjection injection;
  PngPicture picture;
  Shoot("1 -\n", [&] {
    injection.Step();
    return injection.frames >= kTeamInfoShownFrames;
  }, "team_btl_info.png", &picture, [] { GAME_GetNetworkSession()->Reinitialise(); },
  [&] { return injection.frames + kTeamInfoDrawnFrames >= kTeamInfoShownFrames; });
  ASSERT_EQ(picture.width, 1280u);
  ASSERT_EQ(picture.height, 768u);
  // The member slots' blue at the columns' first two rows, none at the empty third.
  EXPECT_GT(PixelsNear(picture, {130, 212, 150, 56}, 0x304070, 24), 6000u) << "team A's first slot";
  EXPECT_GT(PixelsNear(picture, {1000, 302, 150, 56}, 0x304070, 24), 6000u) << "team B's second slot";
  EXPECT_EQ(PixelsNear(picture, {130, 392, 280, 56}, 0x304070, 24), 0u) << "a third member shown";
  // The next pair's white line joins the second rows.
  EXPECT_GT(PixelsNear(picture, {440, 320, 400, 24}, 0xFFFFFF, 24), 2000u) << "the next pair's line";
}

}  // namespace
