// What the character select writes into the game work when it leaves, and which screen it
// creates, by game mode: the scene's leave step on a controller set up by hand, the next
// screen read back from the application's task list.
#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <typeinfo>

#include "engine/core/application.h"
#include "engine/core/random.h"
#include "game/framework/game_work.h"
#include "game/framework/system_manager.h"
#include "game/modes/mode_scenes.h"
#include "game/online/char_select_link.h"
#include "game/online/network_mode.h"
#include "game/online/network_session.h"
#include "game/ui/team_btl_info_scene.h"
#include "game/ui/char_select_scene.h"
#include "game/ui/match_screens.h"
#include "game/ui/test/etc_fixture.h"

namespace {

using C = CharSelectController;

class CharSelectSceneTest : public EtcTest {
 protected:
  void SetUp() override {
    EtcTest::SetUp();
    saved_ = VX_GetSystemManager()->application;
    VX_GetSystemManager()->application = &app_;
    GAME_CGameWork& work = GAME_GetGameWork();
    for (int side = 0; side < 2; ++side) {
      work.PlayerRecord[side].Init();
      work.BattleSlot[side] = GAME_CBattleSlot();
    }
    work.CurrentSide = 0;
    work.StageId = 7;
    work.MusicId = 9;
    C& c = Controller();
    c.Reset();
    for (int s = 0; s < 2; ++s) {
      c.slotState[s] = C::kSlotConfirmed;
      c.fighter[s] = 3 + s;
      c.colour[s] = 2;
    }
    c.stagePhase = C::kNoStage;
  }
  void TearDown() override {
    app_.TaskList().DeleteAll();
    VX_GetSystemManager()->application = saved_;
    EtcTest::TearDown();
  }
  static C& Controller() { return GAME_CETCManager::GetInstance()->charSelectController; }
  static void Humans(int count) {
    GAME_GetGameWork().PlayerRecord[0].State = count >= 1;
    GAME_GetGameWork().PlayerRecord[1].State = count == 2;
    Controller().cpu[1] = count < 2;
  }
  // Runs the leave step; the screen it created (null for none).
  VX_TaskNode* Leave() {
    SCENE_CCharSelectFactory factory;
    auto* scene = static_cast<SCENE_CCharSelect*>(app_.TaskList().AddTask(&factory, SCENE_CBase::kPriority));
    scene->Leave();
    for (VX_TaskNode* t = app_.TaskList().First(); t; t = static_cast<VX_TaskNode*>(t->next))
      if (t != scene && t->state != VX_TaskNode::kDead) return t;
    return nullptr;
  }

  VXWin_CApplication app_;
  VXWin_CApplication* saved_ = nullptr;
};

TEST_F(CharSelectSceneTest, TheNextScreenFollowsTheModeAndTheRun) {
  struct Case {
    const char* name;
    uint32_t mode;
    int humans;
    std::function<void(GAME_CGameWork&)> arrange;
    const std::type_info& next;
  } cases[] = {
      {"arcade, new fighter", kModeArcade, 1, [](GAME_CGameWork&) {}, typeid(SCENE_CProfile)},
      {"arcade, profile shown", kModeArcade, 1,
       [](GAME_CGameWork& w) { w.PlayerRecord[0].Fighter = 3, w.PlayerRecord[0].ProfileShown = 1; },
       typeid(SCENE_CStageInfo)},
      {"versus", kModeVersus, 2, [](GAME_CGameWork&) {}, typeid(SCENE_CVSInfo)},
      {"score attack", kModeScoreAttack, 1, [](GAME_CGameWork& w) { w.PlayerRecord[0].RankingKind = 1; },
       typeid(SCENE_CVSInfo)},
      {"legion", kModeLegion, 1, [](GAME_CGameWork&) {}, typeid(SCENE_CLegion)},
      {"abyss", kModeAbyss, 1, [](GAME_CGameWork&) {}, typeid(SCENE_CAbyssUI)},
      {"training", kModeTraining, 1, [](GAME_CGameWork&) {}, typeid(SCENE_CVSInfo)},
  };
  for (const Case& k : cases) {
    SetUp();
    GAME_CGameWork& work = GAME_GetGameWork();
    work.GameMode = k.mode;
    Humans(k.humans);
    k.arrange(work);
    VX_TaskNode* next = Leave();
    ASSERT_NE(next, nullptr) << k.name;
    EXPECT_EQ(typeid(*next), k.next) << k.name;
    TearDown();
  }
}

// A run already at its eleventh fight goes straight to VS.
TEST_F(CharSelectSceneTest, AnArcadeRunPastItsTenthFightSkipsTheStageInformation) {
  GAME_CGameWork& work = GAME_GetGameWork();
  work.GameMode = kModeArcade;
  Humans(1);
  work.PlayerRecord[0].Fighter = 3;
  work.PlayerRecord[0].ProfileShown = 1;
  work.PlayerRecord[0].Stage = 11;
  VX_TaskNode* next = Leave();
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(typeid(*next), typeid(SCENE_CVSInfo));
}

TEST_F(CharSelectSceneTest, AComputerPlayedSlotWritesNothingAndANewFighterClearsTheProfileMark) {
  GAME_CGameWork& work = GAME_GetGameWork();
  work.GameMode = kModeArcade;
  Humans(1);
  work.PlayerRecord[0].ProfileShown = 1;
  Controller().operated[0] = 2;
  Controller().easy[0] = 1;
  const uint32_t easyBefore = work.ControlTypeCount[2];
  Leave();
  EXPECT_EQ(work.PlayerRecord[0].Fighter, 3);
  EXPECT_EQ(work.PlayerRecord[0].Colour, 2);
  EXPECT_EQ(work.PlayerRecord[0].ChosenMarker, 1u);
  EXPECT_EQ(work.PlayerRecord[0].ProfileShown, 0u);
  EXPECT_EQ(work.PlayerRecord[0].ControlStyle, 2u);
  EXPECT_EQ(work.ControlTypeCount[2], easyBefore + 1);
  EXPECT_EQ(work.PlayerRecord[1].ChosenMarker, 0u) << "the computer's slot";
  EXPECT_EQ(work.PlayerRecord[1].Colour, 0);
}

TEST_F(CharSelectSceneTest, Mode5TakesTheComputersFighterColourAndLevel) {
  GAME_CGameWork& work = GAME_GetGameWork();
  work.GameMode = kModeSingleBattle;
  work.PlayerRecord[0].RankingKind = 15;
  Humans(1);
  Controller().cpuLevel[1] = 3;
  Controller().colour[1] = 5;
  Leave();
  EXPECT_EQ(work.PlayerRecord[0].RunMark, 75);
  EXPECT_EQ(work.PlayerRecord[0].Opponent[1], 4);
  EXPECT_EQ(work.BattleSlot[1].Colour, 5);
}

// Automatic keeps the pair's stage and music that the set-up chose; random draws an entry
// that is neither random nor automatic.
TEST_F(CharSelectSceneTest, StageAndMusicEntriesAutomaticKeepsRandomDraws) {
  GAME_CGameWork& work = GAME_GetGameWork();
  auto leaveWith = [&](uint32_t phase, uint32_t cursor) {
    SetUp();
    work.GameMode = kModeTraining;
    Humans(1);
    C& c = Controller();
    c.stagePhase = phase;
    c.stageCount = c.musicCount = 3;
    c.stageList[0] = C::kAutoEntry, c.stageList[1] = C::kRandomEntry, c.stageList[2] = 14;
    c.musicList[0] = C::kAutoEntry, c.musicList[1] = C::kRandomEntry, c.musicList[2] = 21;
    c.stageCursor = c.musicCursor = cursor;
    VX_Random::GetTable()[0].Seed(11);
    Leave();
    TearDown();
    return std::pair<int32_t, int32_t>(work.StageId, work.MusicId);
  };
  const auto pair = leaveWith(C::kNoStage, 0);
  EXPECT_EQ(leaveWith(C::kStageDecided, 0), pair);
  EXPECT_EQ(leaveWith(C::kStageDecided, 1), std::make_pair(14, 21));
  SetUp();
}

TEST_F(CharSelectSceneTest, ChallengeModeGivesTheSecondSideAnotherColourOfTheSameFighter) {
  GAME_CGameWork& work = GAME_GetGameWork();
  work.GameMode = kModeChallenge;
  Humans(1);
  C& c = Controller();
  c.fighter[0] = c.fighter[1] = 8;
  c.colour[0] = c.colour[1] = 0;
  c.cpu[1] = 0;  // the challenge's opponent slot is written like any other mode's
  Leave();
  EXPECT_EQ(work.PlayerRecord[0].Colour, 0);
  EXPECT_EQ(work.PlayerRecord[1].Colour, 1);
  EXPECT_EQ(work.BattleSlot[1].Colour, 1);
}

}  // namespace

namespace {

// A network match leaves to VS with the room's choices captured into the replay record
// and applied to the battle slots; a team room leads to the team-battle information; a
// set-up ended from outside creates nothing.
TEST_F(CharSelectSceneTest, ANetworkMatchHandsTheRoomsChoicesToTheBattle) {
  GAME_CNetworkSession* session = GAME_GetNetworkSession();
  struct Case {
    const char* name;
    uint32_t flags;
    uint8_t teamMode;
    const std::type_info* next;
  } cases[] = {
      {"plain room", 0, 0, &typeid(SCENE_CVSInfo)},
      {"team room", 0, 1, &typeid(SCENE_CTeamBtlInfo)},
      {"set-up ended", C::kNetworkEnded, 1, nullptr},
  };
  for (const Case& k : cases) {
    SetUp();
    session->Reinitialise();
    session->room.state = GAME_CRoomBlock::kInRoom;
    session->room.settings.roomFlags = GAME_kRuleTeamBattle;
    session->room.teamMode = k.teamMode;
    session->match.choice.side[0].character = 6;
    session->match.choice.side[1].character = 9;
    GAME_CGameWork& work = GAME_GetGameWork();
    work.GameMode = kModeNetwork;
    work.PlayerRecord[0].Fighter = 11;
    Controller().flags = k.flags;
    VX_TaskNode* next = Leave();
    if (k.next) {
      ASSERT_NE(next, nullptr) << k.name;
      EXPECT_EQ(typeid(*next), *k.next) << k.name;
    } else {
      EXPECT_EQ(next, nullptr) << k.name;
    }
    EXPECT_EQ(work.PlayerRecord[0].Fighter, 11) << k.name << ": the controller's choice is not written";
    if (!k.teamMode) {
      EXPECT_EQ(work.BattleSlot[0].Fighter, 6);
      EXPECT_EQ(work.BattleSlot[1].Fighter, 9);
    }
    session->Reinitialise();
    TearDown();
  }
}

}  // namespace

namespace {

// A player who chose to go back into the network mode leaves no screen behind: the scene
// writes nothing and tells the network mode where to go, back to the room (69) or to the
// network menus (66).
TEST_F(CharSelectSceneTest, GoingBackIntoTheNetworkModeCreatesNothingAndTellsTheMode) {
  using W = GAME_CNetworkModeWork;
  GAME_CNetworkModeWork* network = GAME_GetNetworkModeWork();
  GAME_CNetworkSession* session = GAME_GetNetworkSession();
  const struct {
    uint32_t step;
    bool inRoom;
    uint32_t event;
  } cases[] = {{W::kPlayerTrainingWait, true, 69}, {W::kRankBattleWait, false, 66}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.event);
    SetUp();
    network->stepId = k.step;
    network->ClearEvents();
    session->Reinitialise();
    if (k.inRoom) session->room.state = GAME_CRoomBlock::kInRoom;
    GAME_CGameWork& work = GAME_GetGameWork();
    work.GameMode = kModeTraining;
    work.PlayerRecord[0].Fighter = 11;
    Controller().flags = C::kReturnToNetwork;
    EXPECT_EQ(Leave(), nullptr);
    EXPECT_EQ(work.PlayerRecord[0].Fighter, 11) << "no choice is written";
    GAME_CNetworkUIEvent event{};
    ASSERT_TRUE(network->PopEvent(&event));
    EXPECT_EQ(event.code, k.event);
    EXPECT_EQ(event.arg1, -1);
    EXPECT_EQ(event.arg2, -1);
    EXPECT_FALSE(network->PopEvent(&event)) << "one event";
    network->stepId = W::kNone;
    session->Reinitialise();
    work.GameMode = 0;
    TearDown();
  }
}

// In a network match the network mode's scene-abort flag (a peer left mid-choice, an
// error) ends the screen at once: the ended flag is set, the phase moves on and the leave
// step creates no screen, so the network mode can take the player back to the room.
TEST_F(CharSelectSceneTest, TheNetworkModesAbortEndsTheScreenAtOnceAndCreatesNothing) {
  GAME_CGameWork& work = GAME_GetGameWork();
  GAME_CNetworkModeWork* network = GAME_GetNetworkModeWork();
  work.GameMode = kModeNetwork;
  Controller().flags = 0;
  network->exitRequest = 1;
  SCENE_CCharSelectFactory factory;
  auto* scene = static_cast<SCENE_CCharSelect*>(app_.TaskList().AddTask(&factory, SCENE_CBase::kPriority));
  scene->phase = 8;
  scene->Frame();
  EXPECT_EQ(scene->phase, 9u);
  EXPECT_TRUE(Controller().flags & C::kNetworkEnded);
  scene->Leave();
  int created = 0;
  for (VX_TaskNode* t = app_.TaskList().First(); t; t = static_cast<VX_TaskNode*>(t->next))
    created += t != scene && t->state != VX_TaskNode::kDead;
  EXPECT_EQ(created, 0);
  network->exitRequest = 0;
  work.GameMode = 0;
}

}  // namespace
