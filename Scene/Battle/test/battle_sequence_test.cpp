#include "Scene/Battle/battle_sequence.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Scene/Battle/Object/Char/char_Base.h"
#include "Scene/Battle/battle_ObjectMngr.h"
#include "Scene/Battle/battle_camera.h"
#include "game/framework/game_work.h"
#include "game/framework/key_controler.h"
#include "game/framework/system_manager.h"
#include "game/framework/save_block.h"
#include "game/framework/save_data_manager.h"
#include "game/modes/story_mode_info.h"
#include "game/online/network_mode.h"
#include "game/online/replay_data.h"
#include "game/ui/etc_manager.h"
#include "tools/kit/ui_layout.h"

namespace {

using Seq = BATTLE_CSequence;

// The HUD objects the sequence creates, each living a set number of frames.
kit::UiScript HudScript() {
  kit::UiScript script;
  const std::pair<const char*, int32_t> lives[] = {
      {"CPEF_FINISH", 60},  {"CPEF_DISTORTIONFINISH", 60}, {"CPEF_ASTRALFINISH", 60}, {"CPEF_TIMEUP", 60},
      {"CPEF_WIN", 90},     {"CPEF_LOSE", 90},             {"CPEF_DKO", 60},          {"CPEF_DRAW", 90},
      {"CPEF_PERFECT", 60}, {"CPEF_SCORECALC", 60},        {"CPEF_ROUNDSTART", 60},   {"CPEF_REBELACTION", 60},
      {"CPEF_321ACTION", 60}, {"CPEF_BOXMAIN0", 60},       {"CPEF_BOXMAIN1", 60},     {"CockpitBase15", 100000},
      {"CockpitBase15NoAction", 100000}};
  for (const auto& [name, frames] : lives) script.entries.push_back({name, {kit::Ui("Wait", {frames})}});
  return script;
}

// A key controller whose pressed mask the test sets.
class HeldKeys : public GAME_KeyControler {
 public:
  int TestDeviceButton(uint32_t) override { return 0; }
  void BindDefaults() override {}
};

class SequenceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    script_ = kit::WriteUiScript(HudScript());
    ui_->ReleaseAllObjects();
    ui_->ClearSceneLayer();
    ASSERT_EQ(ui_->GetScriptFile(0)->Attach(script_.data(), script_.size()), 1);
    ui_->stateBits = 0;
    GAME_CGameWork& work = GAME_GetGameWork();
    work.GameMode = kModeVersus;
    work.CurrentSide = 0;
    work.Flags = 0;
    work.ArcadeEventOn = 0;
    for (int side = 0; side < 2; ++side) {
      work.PlayerRecord[side].State = 1;
      work.PlayerRecord[side].Stage = 1;
      work.BattleSlot[side] = GAME_CBattleSlot();
    }
    SetSave(kSaveVersusRounds, 1);     // two wins
    SetSave(kSaveVersusRoundTime, 0);  // 30 seconds
    SetSave(kSaveArcadeRounds, 0);
    SetSave(kSaveRoundTime, 2);
    for (int p = 0; p < 2; ++p) {
      fighter_[p].player = p;
      fighter_[p].maxHealth = fighter_[p].health = 10000;
      manager_->fighter[p] = &fighter_[p];
    }
    manager_->flags = 0;
    manager_->eventCount = 0;
    manager_->finishMoveKind = 1;
    manager_->koSlowCounter = 0;
    for (auto& marks : manager_->burstMarks) marks[0] = 1, marks[1] = marks[2] = marks[3] = 0;
    GAME_GetNetworkModeWork()->exitRequest = 0;
    BATTLE_CCamera::GetInstance()->flags = 0;
  }
  void TearDown() override {
    manager_->fighter[0] = manager_->fighter[1] = nullptr;
    ui_->ReleaseAllObjects();
    ui_->ClearSceneLayer();
    ui_->GetScriptFile(0)->Attach(nullptr, 0);
    GAME_SetNetworkSession(nullptr);
  }

  static void SetSave(uint32_t offset, uint32_t value) { CSaveDataManager::GetSaveData()->SetU32(offset, value); }

  // One battle frame: the queued events (a round start or reset brings the fighters back
  // at full health), the sequence and the HUD layer. The round call gives the go signal at
  // its 40th frame, as the HUD's round-call object does.
  void Frame() {
    for (int i = 0; i < manager_->eventCount; ++i) {
      const int32_t event = manager_->eventQueue[i];
      events_.push_back(event);
      if (event == 2 || event == 3)
        for (OBJ_CCharBase& f : fighter_) f.health = f.maxHealth;
    }
    manager_->ProcessEvents();
    seq().Update();
    ui_->Update(0);
    const int32_t a = seq().announcement;
    if (a == Seq::kRebelAction || a == Seq::kLaterRoundCall || a == Seq::kMissionRoundCall) {
      if (++callFrames_ == 40) seq().goSignal = 1;
    } else {
      callFrames_ = 0;
    }
    if (a != lastAnnouncement_ && a != Seq::kNone) announced_.push_back(a);
    lastAnnouncement_ = a;
    if (seq().phase != lastPhase_) phases_.push_back(seq().phase);
    lastPhase_ = seq().phase;
  }
  // Frames until the condition holds; false after the limit.
  template <class Condition>
  bool RunUntil(Condition done, int limit = 20000) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      Frame();
    }
    return done();
  }
  bool RunToFight() {
    return RunUntil([&] { return seq().phase == Seq::kFight && seq().goSignal; });
  }
  bool RunToNextRoundOrEnd() {
    const int32_t round = seq().roundNumber;
    return RunUntil([&] { return seq().IsFinished() || (seq().roundNumber != round && seq().phase == Seq::kFight); });
  }
  void KnockOut(int loser, int32_t winnerHealth) {
    fighter_[loser].health = 0;
    fighter_[loser ^ 1].health = winnerHealth;
  }
  std::vector<int32_t> AnnouncedSince(size_t from) const {
    return std::vector<int32_t>(announced_.begin() + long(from), announced_.end());
  }

  Seq& seq() { return manager_->sequence; }

  BATTLE_CObjectManager* manager_ = BATTLE_CObjectManager::GetInstance();
  GAME_CETCManager* ui_ = GAME_CETCManager::GetInstance();
  OBJ_CCharBase fighter_[2];
  kit::Bytes script_;
  std::vector<int32_t> events_, announced_, phases_;
  int32_t lastAnnouncement_ = Seq::kNone, lastPhase_ = -1, callFrames_ = 0;
};

TEST_F(SequenceTest, AKnockOutWinsTheRoundAndTwoWinTheMatch) {
  seq().Start();
  EXPECT_EQ(seq().roundsToWin, 2);
  EXPECT_EQ(seq().timer, 30 * 60 - 1);
  EXPECT_EQ(seq().secondsShown, 30);
  ASSERT_TRUE(RunToFight());
  // The first round's call is the round start, then the rebel action; the go signal starts it.
  EXPECT_EQ(announced_, (std::vector<int32_t>{Seq::kRoundStart, Seq::kRebelAction}));
  KnockOut(1, 7000);
  Frame();
  EXPECT_EQ(seq().roundWinner, 0);
  EXPECT_EQ(seq().phase, Seq::kRoundEnd);
  EXPECT_TRUE(seq().flags & Seq::kHumanWon);
  EXPECT_FALSE(seq().flags & Seq::kMatchOver);
  EXPECT_EQ(manager_->koSlowCounter, Seq::kKnockOutSlow);
  ASSERT_TRUE(RunToNextRoundOrEnd());
  EXPECT_EQ(seq().roundNumber, 2);
  EXPECT_EQ(seq().roundWins[0], 1);
  EXPECT_EQ(seq().roundWins[1], 0);
  EXPECT_EQ(manager_->burstMarks[1][1], 1) << "the loser gains a burst mark";
  EXPECT_EQ(manager_->burstMarks[0][1], 0);
  EXPECT_EQ(seq().timer, 30 * 60 - 1);
  // Later rounds call only the rebel action.
  const size_t before = announced_.size();
  KnockOut(1, 7000);
  ASSERT_TRUE(RunUntil([&] { return seq().IsFinished(); }));
  EXPECT_EQ(seq().matchWinner, 0);
  EXPECT_EQ(seq().roundWins[0], 2);
  EXPECT_EQ(manager_->burstMarks[1][2], 0) << "no mark once the match is over";
  EXPECT_EQ(AnnouncedSince(before), (std::vector<int32_t>{Seq::kFinish, Seq::kWin}));
}

TEST_F(SequenceTest, TimeUpGivesTheRoundToTheHealthierFighter) {
  seq().Start();
  ASSERT_TRUE(RunToFight());
  fighter_[0].health = 4000;
  fighter_[1].health = 6000;
  int frames = 0;
  while (seq().phase == Seq::kFight) {
    if (seq().timer == 600) {
      EXPECT_EQ(seq().secondsShown, 11);
    }
    Frame();
    ++frames;
  }
  EXPECT_EQ(frames, 30 * 60 - 1);
  EXPECT_EQ(seq().secondsShown, 0);
  EXPECT_EQ(seq().roundWinner, 1);
  EXPECT_TRUE(seq().flags & Seq::kTimeUp);
  EXPECT_EQ(seq().announcement, Seq::kTimeUpCall);
}

TEST_F(SequenceTest, ASuperFlashOrNoTimerHoldsTheClock) {
  SetSave(kSaveVersusRoundTime, 7);  // out of range: no timer, 99 shown
  seq().Start();
  EXPECT_TRUE(seq().flags & Seq::kNoTimer);
  EXPECT_EQ(seq().roundTime, 99);
  EXPECT_EQ(seq().secondsShown, 99);
  ASSERT_TRUE(RunToFight());
  const int32_t timer = seq().timer;
  for (int i = 0; i < 100; ++i) Frame();
  EXPECT_EQ(seq().timer, timer);

  SetSave(kSaveVersusRoundTime, 4);
  seq().Start();
  EXPECT_EQ(seq().timer, 5939);
  ASSERT_TRUE(RunToFight());
  seq().flags |= Seq::kSuperFlash;
  const int32_t held = seq().timer;
  Frame();
  EXPECT_EQ(seq().timer, held);
  seq().flags &= ~Seq::kSuperFlash;
  Frame();
  EXPECT_EQ(seq().timer, held - 1);
}

TEST_F(SequenceTest, ADrawGivesBothAWinAndADrawAtMatchPointMakesTheNextRoundTheLast) {
  seq().Start();
  ASSERT_TRUE(RunToFight());
  fighter_[0].health = fighter_[1].health = 5000;
  ASSERT_TRUE(RunToNextRoundOrEnd());
  EXPECT_EQ(seq().roundWins[0], 1);
  EXPECT_EQ(seq().roundWins[1], 1);
  EXPECT_EQ(manager_->burstMarks[0][1], 1);
  EXPECT_EQ(manager_->burstMarks[1][1], 1);
  EXPECT_FALSE(seq().flags & Seq::kLastRound);
  EXPECT_NE(std::find(announced_.begin(), announced_.end(), Seq::kDrawCall), announced_.end());

  // Both at match point: a second draw gains nobody a win, so the next round is the last.
  fighter_[0].health = fighter_[1].health = 5000;
  ASSERT_TRUE(RunToNextRoundOrEnd());
  EXPECT_FALSE(seq().IsFinished());
  EXPECT_EQ(seq().roundNumber, 3);
  EXPECT_EQ(seq().roundWins[0], 1);
  EXPECT_TRUE(seq().flags & Seq::kLastRound);

  // Whatever the last round gives, the match ends: here a double knock-out, with no winner.
  const size_t before = announced_.size();
  fighter_[0].health = fighter_[1].health = 0;
  ASSERT_TRUE(RunUntil([&] { return seq().IsFinished(); }));
  EXPECT_EQ(seq().matchWinner, -1);
  EXPECT_EQ(AnnouncedSince(before), (std::vector<int32_t>{Seq::kDoubleKnockOutCall, Seq::kDrawCall}));
}

TEST_F(SequenceTest, ADoubleKnockOutSkipsTheWinPoses) {
  seq().Start();
  ASSERT_TRUE(RunToFight());
  fighter_[0].fighterFlags = 1u << 26;  // busy forever: win poses would wait their 600 frames
  fighter_[0].health = fighter_[1].health = 0;
  Frame();
  EXPECT_EQ(seq().announcement, Seq::kDoubleKnockOutCall);
  EXPECT_TRUE(seq().flags & (Seq::kDraw | Seq::kDoubleKnockOut));
  int frames = 0;
  while (seq().phase == Seq::kRoundEnd) Frame(), ++frames;
  EXPECT_EQ(seq().phase, Seq::kResult);
  EXPECT_LT(frames, 70);
  EXPECT_EQ(seq().roundWins[0], 1);
  EXPECT_EQ(seq().roundWins[1], 1);
}

TEST_F(SequenceTest, AFullHealthWinnerAddsThePerfectCall) {
  seq().Start();
  ASSERT_TRUE(RunToFight());
  KnockOut(1, 10000);
  ASSERT_TRUE(RunToNextRoundOrEnd());
  EXPECT_EQ(announced_, (std::vector<int32_t>{Seq::kRoundStart, Seq::kRebelAction, Seq::kFinish, Seq::kWin,
                                              Seq::kPerfectCall, Seq::kLaterRoundCall}));
}

TEST_F(SequenceTest, TheComputerWinningAnnouncesTheLossAndWinPosesWaitAtMost600Frames) {
  GAME_GetGameWork().PlayerRecord[1].State = 0;
  seq().Start();
  ASSERT_TRUE(RunToFight());
  KnockOut(0, 3000);
  fighter_[1].scriptCountdown = 1;  // never settles
  ASSERT_TRUE(RunUntil([&] { return seq().phase == Seq::kRoundEnd && seq().step == 1; }));
  int frames = 0;
  while (seq().phase == Seq::kRoundEnd) Frame(), ++frames;
  EXPECT_EQ(frames, 601);
  EXPECT_TRUE(seq().flags & Seq::kComputerWon);
  EXPECT_EQ(seq().announcement, Seq::kLose);
}

TEST_F(SequenceTest, AResultCallCannotBeSkippedInItsFirst31Frames) {
  VX_SystemManager* system = VX_GetSystemManager();
  HeldKeys keys;
  GAME_KeyControler* saved = system->menuKey[0];
  system->menuKey[0] = &keys;
  seq().Start();
  ASSERT_TRUE(RunToFight());
  KnockOut(1, 7000);
  ASSERT_TRUE(RunUntil([&] { return seq().phase == Seq::kResult; }));
  keys.pressedMask = 0x1000000;  // start, held pressed every frame
  for (int i = 1; i < 31; ++i) {
    Frame();
    ASSERT_EQ(seq().step, 0) << "frame " << i;
  }
  Frame();
  Frame();
  EXPECT_EQ(seq().step, 2);
  system->menuKey[0] = saved;
}

TEST_F(SequenceTest, SetupByMode) {
  GAME_CGameWork& work = GAME_GetGameWork();
  SetSave(kSaveArcadeRounds, 2);  // three
  SetSave(kSaveVersusRounds, 3);  // four
  SetSave(kSaveRoundTime, 1);     // 45 s
  SetSave(kSaveVersusRoundTime, 3);
  work.TimeLeft = 77;
  work.TimeLeftB = 50;
  std::memset(GetReplayData()->image + 4 * 134, 0, 8);
  int32_t replay[2] = {40, 250};  // out of range: clamped to 10 rounds and 99 seconds
  std::memcpy(GetReplayData()->image + 4 * 134, replay, 8);
  GAME_CAdvModeInfo::GetInstance()->battleRounds = 3;
  GAME_CAdvModeInfo::GetInstance()->battleTime = 0;
  struct Case {
    uint32_t mode;
    int humans;  // 1: side 0 only, 2: both
    int32_t rounds, time;
    uint32_t flags, flags2;
    int32_t phase;
  } cases[] = {
      {kModeArcade, 1, 3, 45, Seq::kChallengerMayJoin, 0, Seq::kEntry},
      {kModeArcade, 2, 4, 45, Seq::kChallengerMayJoin, 0, Seq::kEntry},
      {kModeScoreAttack, 1, 2, 99, Seq::kChallengerMayJoin, 0, Seq::kEntry},
      {kModeScoreAttack, 2, 4, 45, Seq::kChallengerMayJoin, 0, Seq::kEntry},
      {kModeStory, 1, 3, 99, Seq::kStory | Seq::kNoTimer, 0, Seq::kRoundCall},
      {kModeVersus, 2, 4, 75, Seq::kChallengerMayJoin, 0, Seq::kEntry},
      {kModeReplay, 2, 10, 99, 0, 0, Seq::kEntry},
      {kModeSingleBattle, 1, 4, 77,
       Seq::kEndless | Seq::kNoRoundCall | Seq::kTimeFromWork | Seq::kChallengerMayJoin, 0, Seq::kFight},
      {kModeSingleBattle, 2, 4, 45, Seq::kChallengerMayJoin, 0, Seq::kEntry},
      {kModeTitleDemo, 0, 5, 60, Seq::kNoTimer | Seq::kEndless | Seq::kNoRoundCall, 0, Seq::kFight},
      {kModeEndless, 1, 1, 50, Seq::kChallengerMayJoin, Seq::kCarryHealth, Seq::kEntry},
      {kModeEndless, 2, 4, 45, Seq::kChallengerMayJoin, 0, Seq::kEntry},
      {kModeAbyss, 1, 1, 99, Seq::kChallengerMayJoin, 0, Seq::kEntry},
  };
  for (const Case& c : cases) {
    work.GameMode = c.mode;
    work.PlayerRecord[0].State = c.humans >= 1;
    work.PlayerRecord[1].State = c.humans == 2;
    seq().Start();
    const std::string label = "mode " + std::to_string(c.mode) + " humans " + std::to_string(c.humans);
    EXPECT_EQ(seq().roundsToWin, c.rounds) << label;
    EXPECT_EQ(seq().roundTime, c.time) << label;
    EXPECT_EQ(seq().flags & ~Seq::kHudHidden, c.flags) << label;
    EXPECT_EQ(seq().flags2, c.flags2) << label;
    EXPECT_EQ(seq().phase, c.phase) << label;
    EXPECT_EQ(seq().timer, c.time * 60 - 1) << label;
  }
  work.GameMode = kModeArcade;
  work.PlayerRecord[0].Stage = 10;
  work.ArcadeEventOn = 1;
  seq().Start();
  EXPECT_TRUE(seq().flags & Seq::kArcadeStage10);
  EXPECT_TRUE(seq().flags & Seq::kArcadeEvents);
}

TEST_F(SequenceTest, ARelayedMatchResumesOnlyFromASoundSession) {
  GAME_GetGameWork().GameMode = kModeNetwork;
  int32_t replay[2] = {2, 60};
  std::memcpy(GetReplayData()->image + 4 * 134, replay, 8);
  GAME_CNetworkSession session;
  session.inMatch = 1;
  session.round = 2;
  session.roundWins[0] = 1;
  session.roundWins[1] = 1;
  session.markCounts[0][0] = 2, session.markCounts[0][1] = 1;
  session.markCounts[1][0] = 2, session.markCounts[1][1] = 2;
  session.flagsByte = 0x8;
  GAME_SetNetworkSession(&session);
  seq().Start();
  EXPECT_EQ(seq().phase, Seq::kRoundCall);
  EXPECT_EQ(seq().roundNumber, 3);
  EXPECT_TRUE(seq().flags & Seq::kLastRound);
  EXPECT_EQ((std::vector<int32_t>(manager_->burstMarks[0], manager_->burstMarks[0] + 4)),
            (std::vector<int32_t>{1, 0, 2, 2}));
  EXPECT_EQ((std::vector<int32_t>(manager_->burstMarks[1], manager_->burstMarks[1] + 4)),
            (std::vector<int32_t>{1, 1, 2, 2}));
  EXPECT_EQ(GAME_GetNetworkModeWork()->exitRequest, 0u);

  const auto refused = [&](auto change) {
    GAME_CNetworkSession bad = session;
    change(bad);
    GAME_SetNetworkSession(&bad);
    GAME_GetNetworkModeWork()->exitRequest = 0;
    seq().Start();
    return seq().IsFinished() && GAME_GetNetworkModeWork()->exitRequest != 0;
  };
  EXPECT_TRUE(refused([](GAME_CNetworkSession& s) { s.round = 10; }));
  EXPECT_TRUE(refused([](GAME_CNetworkSession& s) { s.roundWins[1] = 3; }));
  EXPECT_TRUE(refused([](GAME_CNetworkSession& s) { s.markCounts[0][1] = 5; }));
  EXPECT_TRUE(refused([](GAME_CNetworkSession& s) { s.markCounts[1][0] = 200; }));
  GAME_GetNetworkModeWork()->exitRequest = 0;
}

TEST_F(SequenceTest, TheSpecialCallIsMadeOncePerRoundOutsideMissions) {
  seq().Start();
  EXPECT_EQ(seq().RequestSpecialCall(3), 0u);
  EXPECT_EQ(seq().RequestSpecialCall(2), 1u);
  EXPECT_TRUE(seq().flags & Seq::kChargeCuePlayed);
  EXPECT_EQ(seq().RequestSpecialCall(0), 0u);
  seq().flags &= ~Seq::kSpecialCallMade;
  seq().flags |= Seq::kLesson;
  EXPECT_EQ(seq().RequestSpecialCall(0), 0u);
}

TEST_F(SequenceTest, AnAnnouncementThatCannotBeCreatedEndsItsWaitAtOnce) {
  ui_->GetScriptFile(0)->Attach(nullptr, 0);
  seq().Start();
  seq().StartAnnouncement(Seq::kWin);
  EXPECT_EQ(seq().announcementHandle, -1);
  EXPECT_FALSE(seq().IsAnnouncementAlive(Seq::kWin));
}

}  // namespace
