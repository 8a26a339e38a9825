/*
 * Drives the battle's round and match sequence frame by frame and checks its phases, clock,
 * announcements, round wins and saved results in the different game modes. The fixture puts two
 * script-less fighters and a HUD script into the shared manager objects; a test picks a mode,
 * calls Start, then steps Frame until a condition holds. Frame stands in for the fighters' scripts
 * and the HUD's go signal, and records events, announcements and phase changes for later
 * comparison. Knock-outs, key presses and ended events are written straight into the shared
 * objects, so what SetUp or TearDown does not reset a test must put back itself.
 */
#include "Scene/Battle/battle_sequence.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "Scene/Battle/Object/Char/char_Base.h"
#include "Scene/Battle/battle_ObjectMngr.h"
#include "Scene/Battle/battle_camera.h"
#include "Scene/Battle/test/event_fixture.h"
#include "Scene/Battle/test/hud_fixture.h"
#include "Scene/Consumer/cons_MenuItemManager.h"
#include "Scene/Consumer/cons_MenuTextRecord.h"
#include "engine/core/fatal_error.h"
#include "engine/core/file_slot_table.h"
#include "engine/core/random.h"
#include "engine/render/text_queue.h"
#include "game/framework/game_env.h"
#include "game/framework/achievement_queue.h"
#include "game/framework/game_work.h"
#include "game/framework/key_config.h"
#include "game/framework/key_controler.h"
#include "game/framework/menu_key_context.h"
#include "game/framework/save_block.h"
#include "game/framework/save_data_manager.h"
#include "game/framework/system_manager.h"
#include "game/modes/abyss_mode.h"
#include "game/modes/legion_info.h"
#include "game/modes/story/event_manager.h"
#include "game/modes/story/adv_mode_info.h"
#include "game/modes/training_mode_info.h"
#include "game/online/net_sequence.h"
#include "game/online/network_mode.h"
#include "game/online/replay_data.h"
#include "game/ui/etc_manager.h"
#include "Scene/Battle/test/hud_fixture.h"
#include "Scene/Battle/test/world_fixture.h"
#include "tools/kit/pac.h"

namespace {

using Seq = BATTLE_CSequence;

// A fighter's final pose (posture bit 24) and its round-end pose permission (cancel bit 28).
constexpr uint32_t kPostureFinalPose = 1u << 24;
constexpr uint32_t kCancelRoundEndPose = 1u << 28;

// A key controller whose pressed mask the test sets.
class SequenceHeldKeys : public GAME_KeyControler {
 public:
  // No device is read and nothing is bound here. A mask written to pressedMask therefore counts as
  // a fresh press on each frame until the test writes another value.
  int TestDeviceButton(uint32_t) override { return 0; }
  void BindDefaults() override {}
};

// The manager, UI, save data and mode objects are process-wide singletons, while the two fighters,
// the HUD script and the recorded history belong to the fixture. SetUp lends the fighters and the
// script to the singletons and TearDown takes them back, so nothing there refers to a finished
// test's memory.
class SequenceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The script bytes are kept in a member because the UI's file slot is given their address.
    // TearDown attaches null to the slot before the fixture frees them.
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
    // State 1 marks a side as played by a human; tests that need a computer opponent set side 1
    // back to 0 before Start.
    for (int side = 0; side < 2; ++side) {
      work.PlayerRecord[side].State = 1;
      work.PlayerRecord[side].Stage = 1;
      work.BattleSlot[side] = GAME_CBattleSlot();
    }
    SetSave(kSaveVersusRounds, 1);     // two wins
    SetSave(kSaveVersusRoundTime, 0);  // 30 seconds
    SetSave(kSaveArcadeRounds, 0);
    SetSave(kSaveRoundTime, 2);
    // Another test's battle leaves its pools, fighters and scripts (read from its freed
    // files) in the manager: these tests' fighters run no script, as in a fresh process.
    manager_->ReleaseAll();
    for (KSScript& script : manager_->scripts) script.Clear();
    for (int p = 0; p < 2; ++p) {
      fighter_[p].player = p;
      fighter_[p].maxHealth = fighter_[p].health = 10000;
      manager_->fighter[p] = &fighter_[p];
    }
    manager_->flags = 0;
    manager_->eventCount = 0;
    // As a battle's script load does: a report made before (by another test) halts no event.
    manager_->reportMark = VX_FatalReportCount();
    manager_->halted = 0;
    manager_->finishMoveKind = 1;
    manager_->koSlowCounter = 0;
    // Burst mark values are 0 for empty, 1 for available and 2 for used. Each side starts with one
    // available mark, so a mark gained by losing or drawing a round shows up at index 1.
    for (auto& marks : manager_->burstMarks) marks[0] = 1, marks[1] = marks[2] = marks[3] = 0;
    GAME_GetNetworkModeWork()->exitRequest = 0;
    BATTLE_CCamera::GetInstance()->flags = 0;
    // A lesson or challenge run to its fight leaves the mission's title enabled.
    *GAME_CMissionModeInfo::GetInstance() = GAME_CMissionModeInfo();
  }
  void TearDown() override {
    // The manager holds plain pointers to fighters that live inside the fixture, so they are
    // cleared before the fixture is destroyed.
    manager_->fighter[0] = manager_->fighter[1] = nullptr;
    ui_->ReleaseAllObjects();
    ui_->ClearSceneLayer();
    ui_->GetScriptFile(0)->Attach(nullptr, 0);
    GAME_GetNetworkSession()->Reinitialise();
    GAME_GetNetSequence()->Reset();
  }

  // Writes straight into the shared save block and keeps no old value. SetUp rewrites only the
  // four round and time settings, so a test that changes another offset has to restore it.
  static void SetSave(uint32_t offset, uint32_t value) { CSaveDataManager::GetSaveData()->SetU32(offset, value); }

  // One battle frame: the queued events (a round start or reset brings the fighters back
  // at full health), the sequence and the HUD layer. The round call gives the go signal at
  // its 40th frame, as the HUD's round-call object does. These fighters run no scripts, so
  // the survivors' poses are played here: their marks clear 60 frames after the round end
  // set them, as a pose script's last command does.
  void Frame() {
    // The queue is copied before ProcessEvents handles it, so events_ also holds events whose
    // effect is over by the end of the frame. Events that Update queues further down are met by
    // the next Frame.
    for (int i = 0; i < manager_->eventCount; ++i) {
      const int32_t event = manager_->eventQueue[i];
      events_.push_back(event);
      if (event == 2 || event == 3)
        for (OBJ_CCharBase& f : fighter_) f.health = f.maxHealth;
      // The countdown already drops in the frame that sees the event: 60 becomes 59 there and
      // reaches 0 on the 60th Frame call counting this one.
      if (event == 7) poseFrames_ = 60;
    }
    manager_->ProcessEvents();
    if (poseFrames_ > 0 && --poseFrames_ == 0)
      for (OBJ_CCharBase& f : fighter_) f.charStateFlags &= ~OBJ_CCharBase::kPostureBusy;
    seq().Update();
    ui_->Update(0);
    const int32_t a = seq().announcement;
    // Only consecutive frames of a round call count, since another announcement sets the counter
    // back to 0. The test for exactly 40 gives the signal once per call rather than on each later
    // frame. It comes after Update, so the sequence first sees the signal in the next frame.
    if (a == Seq::kRebelAction || a == Seq::kLaterRoundCall || a == Seq::kMissionRoundCall) {
      if (++callFrames_ == 40) seq().goSignal = 1;
    } else {
      callFrames_ = 0;
    }
    // A call is recorded when it changes, not once per frame. kNone is not recorded but still
    // updates the last value, so the same call made again after a silent gap is entered a second
    // time.
    if (a != lastAnnouncement_ && a != Seq::kNone) announced_.push_back(a);
    lastAnnouncement_ = a;
    if (seq().phase != lastPhase_) phases_.push_back(seq().phase);
    lastPhase_ = seq().phase;
  }
  // Frames until the condition holds; false after the limit.
  template <class Condition>
  bool RunUntil(Condition done, int limit = 20000) {
    // The condition is tested before each frame, so one that already holds runs no frame at all,
    // and tested once more after the last frame, so a condition met exactly at the limit still
    // counts.
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      Frame();
    }
    return done();
  }
  // The phase alone is not enough: the wait also covers the go signal, which Frame gives at the
  // round call's 40th frame. On return the clock has not yet counted a frame, which the tests on
  // exact timer values rely on.
  bool RunToFight() {
    return RunUntil([&] { return seq().phase == Seq::kFight && seq().goSignal; });
  }
  // The round number is taken at the call, so the wait ends only in a later round's fight or at
  // the match end. It does not wait for the go signal. Lesson tries repeat under the same round
  // number, so the mission tests wait for phases instead.
  bool RunToNextRoundOrEnd() {
    const int32_t round = seq().roundNumber;
    return RunUntil([&] { return seq().IsFinished() || (seq().roundNumber != round && seq().phase == Seq::kFight); });
  }
  // Only writes the two health values; the sequence notices the knock-out in the next Frame. A
  // winner health of 10000 equals maxHealth and brings the perfect call, so tests that don't want
  // it pass less.
  void KnockOut(int loser, int32_t winnerHealth) {
    fighter_[loser].health = 0;
    fighter_[loser ^ 1].health = winnerHealth;
  }
  // The argument is an earlier announced_.size(), which leaves out the calls made before that
  // moment.
  std::vector<int32_t> AnnouncedSince(size_t from) const {
    return std::vector<int32_t>(announced_.begin() + long(from), announced_.end());
  }

  Seq& seq() { return manager_->sequence; }

  BATTLE_CObjectManager* manager_ = BATTLE_CObjectManager::GetInstance();
  GAME_CETCManager* ui_ = GAME_CETCManager::GetInstance();
  OBJ_CCharBase fighter_[2];
  kit::Bytes script_;
  // These grow over the whole test and a second Start does not clear them. A test that looks at
  // one stretch takes the size beforehand or clears the list.
  std::vector<int32_t> events_, announced_, phases_;
  // No phase has the value -1, so the first phase a Frame sees is always recorded as a change.
  int32_t lastAnnouncement_ = Seq::kNone, lastPhase_ = -1, callFrames_ = 0, poseFrames_ = 0;
};

TEST_F(SequenceTest, AKnockOutWinsTheRoundAndTwoWinTheMatch) {
  seq().Start();
  EXPECT_EQ(seq().roundsToWin, 2);
  // The clock counts 60 frames a second and starts one below the full count: 30 * 60 - 1 = 1799.
  // The shown seconds fit timer / 60 + 1, so 1799 / 60 = 29 shows as 30.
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
  // The size was taken with round 2 already in its fight, so that round's opening call is in the
  // list before it and the comparison below starts at the finish call.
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
  // Neither fighter is at 0, so the round can end only by the clock, and the side with more
  // health, side 1, must get it.
  fighter_[0].health = 4000;
  fighter_[1].health = 6000;
  int frames = 0;
  while (seq().phase == Seq::kFight) {
    // Checks the shown seconds in mid-count: 600 / 60 + 1 = 11. At the very end the display is 0
    // instead, as the check after the loop shows.
    if (seq().timer == 600) {
      EXPECT_EQ(seq().secondsShown, 11);
    }
    Frame();
    ++frames;
  }
  // The clock goes from 1799 down by one each frame and the frame that brings it to 0 also leaves
  // the fight, so the loop runs 1799 times and not 1800.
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

  // Setting 4 is the 99-second choice, with a running clock this time: 99 * 60 - 1 = 5939. A
  // second Start sets up the round afresh, so the no-timer flag of the first part does not carry
  // over.
  SetSave(kSaveVersusRoundTime, 4);
  seq().Start();
  EXPECT_EQ(seq().timer, 5939);
  ASSERT_TRUE(RunToFight());
  // The flag is set by hand for one frame. The clock must stay where it is and then go on from the
  // same value, losing exactly one frame after the flag is cleared.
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
  // With equal health above 0 the draw comes from the clock running out, which takes 1799 frames
  // and fits well within RunUntil's limit of 20000.
  fighter_[0].health = fighter_[1].health = 5000;
  ASSERT_TRUE(RunToNextRoundOrEnd());
  EXPECT_EQ(seq().roundWins[0], 1);
  EXPECT_EQ(seq().roundWins[1], 1);
  EXPECT_EQ(manager_->burstMarks[0][1], 1);
  EXPECT_EQ(manager_->burstMarks[1][1], 1);
  // Each side now has 1 of the 2 wins it needs. Both are at match point, but the last-round flag
  // comes only with another draw from here.
  EXPECT_FALSE(seq().flags & Seq::kLastRound);
  EXPECT_NE(std::find(announced_.begin(), announced_.end(), Seq::kDrawCall), announced_.end());

  // Both at match point: a second draw gains nobody a win, so the next round is the last.
  fighter_[0].health = fighter_[1].health = 5000;
  ASSERT_TRUE(RunToNextRoundOrEnd());
  EXPECT_FALSE(seq().IsFinished());
  EXPECT_EQ(seq().roundNumber, 3);
  // The win counts stay at 1 each: a further win for both would have taken both to 2 and ended the
  // match with two winners.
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
  fighter_[0].charStateFlags = 1u << 26;  // busy forever: win poses would wait their 600 frames
  fighter_[0].health = fighter_[1].health = 0;
  Frame();
  EXPECT_EQ(seq().announcement, Seq::kDoubleKnockOutCall);
  EXPECT_TRUE(seq().flags & (Seq::kDraw | Seq::kDoubleKnockOut));
  int frames = 0;
  while (seq().phase == Seq::kRoundEnd) Frame(), ++frames;
  EXPECT_EQ(seq().phase, Seq::kResult);
  // Fighter 0 carries the busy mark, so a round end that waited for the poses would last about 600
  // frames. Fewer than 70 shows that this wait was not entered.
  EXPECT_LT(frames, 70);
  EXPECT_EQ(seq().roundWins[0], 1);
  EXPECT_EQ(seq().roundWins[1], 1);
}

TEST_F(SequenceTest, AFullHealthWinnerAddsThePerfectCall) {
  seq().Start();
  ASSERT_TRUE(RunToFight());
  KnockOut(1, 10000);
  ASSERT_TRUE(RunToNextRoundOrEnd());
  // The last entry is round 2's opening call, because the run above stops only once round 2 has
  // reached its fight. The perfect call follows the win call and does not replace it.
  EXPECT_EQ(announced_, (std::vector<int32_t>{Seq::kRoundStart, Seq::kRebelAction, Seq::kFinish, Seq::kWin,
                                              Seq::kPerfectCall, Seq::kLaterRoundCall}));
}

TEST_F(SequenceTest, TheWinnerCloseUpAimsAtTheWinnersPositionAndBodyCentre) {
  BATTLE_CCamera* camera = BATTLE_CCamera::GetInstance();
  camera->zoom = 1.0f;
  camera->ResetSlowZoom();
  seq().Start();
  ASSERT_TRUE(RunToFight());
  OBJ_CCharBase& winner = fighter_[0];
  winner.isFighter = 1;
  // Fighter positions are in thousandths of a pixel and the camera target is in pixels, so -300000
  // must come out as -300.
  winner.posX = -300000;
  winner.posY = 0;
  winner.charStateFlags = 0;  // standing: the body centre is 200 pixels up
  KnockOut(1, 7000);
  // Only the winner needs this bit. The loser has no health left and so counts as settled already,
  // which lets the win pose and its close-up begin.
  winner.cancelFlags |= kCancelRoundEndPose;  // standing neutral: settled at once
  ASSERT_TRUE(RunUntil([&] { return (seq().flags & Seq::kCloseUp) != 0; }));
  Frame();
  EXPECT_EQ(camera->slowZoom.target.x, -300.0f);
  EXPECT_EQ(camera->slowZoom.target.y, 200.0f);
  EXPECT_EQ(camera->slowZoom.target.z, 1.0f);
  EXPECT_EQ(camera->slowZoom.frames, 50);
  EXPECT_EQ(camera->slowZoom.rate, 0.25f);
  EXPECT_EQ(camera->slowZoom.started, 1u);
  EXPECT_EQ(camera->slowZoom.hold, 1u);
  // Crouching, the centre is 90 pixels up.
  winner.charStateFlags = OBJ_CCharBase::kPostureCrouching;
  Frame();
  EXPECT_EQ(camera->slowZoom.target.y, 100.0f) << "90, raised to the view's floor of 100";
  winner.cancelFlags = 0;
  // The camera is shared and SetUp clears only its flags, so the slow zoom is reset here to keep
  // the close-up out of later tests.
  camera->ResetSlowZoom();
}

// A fighter has settled when it has no health left, has reached its final pose (a pose
// script's command 18010 sets posture bits 24 and 27) or stands in a neutral action that may
// start its round-end pose (13028, cancel bit 28); the win poses wait for both fighters.
TEST_F(SequenceTest, FightersSettleDownInTheirFinalPoseOrStandingNeutral) {
  struct Case {
    const char* what;
    int32_t health;
    uint32_t posture, cancel;
    bool settled;
  };
  // 0x9000000 is bits 24 and 27, 0xC000000 is bits 26 and 27, and 0x20000000 is bit 29. Bit 24
  // therefore settles a fighter even while its pose mark is on, whereas the busy marks without bit
  // 24 do not, and a cancel flag other than bit 28 does not count.
  const Case cases[] = {
      {"out of health", 0, 0, 0, true},
      {"final pose", 5000, 0x9000000, 0, true},
      {"standing neutral", 5000, 0, kCancelRoundEndPose, true},
      {"busy in a pose", 5000, 0xC000000, 0, false},
      {"attacking", 5000, 0, 0x20000000, false},
  };
  for (const Case& c : cases) {
    fighter_[0].health = c.health;
    fighter_[0].charStateFlags = c.posture;
    fighter_[0].cancelFlags = c.cancel;
    // Fighter 1 has full health and no cancel flags, so its final pose alone makes it settled. The
    // first check then depends only on fighter 0's case, and clearing the pose afterwards shows
    // that one settled fighter is never enough.
    fighter_[1].charStateFlags = kPostureFinalPose;
    EXPECT_EQ(manager_->AreFightersSettled(), c.settled) << c.what;
    fighter_[1].charStateFlags = 0;
    EXPECT_FALSE(manager_->AreFightersSettled()) << c.what << ": the other fighter has not settled";
  }
  fighter_[0].charStateFlags = fighter_[0].cancelFlags = 0;
}

// A fighter is busy while its survivor mark (round end, bit 26) or its pose mark (a pose
// starting, command 17009: bit 27) is set, or while its pose countdown (21011) runs.
TEST_F(SequenceTest, AFighterIsBusyWhileAMarkIsSetOrItsPoseCountdownRuns) {
  struct Case {
    const char* what;
    uint32_t posture;
    int32_t countdown;
    bool busy;
  };
  // 0x30000000 is bits 28 and 29, which must not count as busy, and neither must the final pose
  // bit 24. The countdown counts only above 0, so -5 is treated the same as 0.
  const Case cases[] = {
      {"nothing", 0, 0, false},
      {"survivor mark", 1u << 26, 0, true},
      {"pose mark", 1u << 27, 0, true},
      {"entry bits only", 0x30000000, 0, false},
      {"final pose only", 1u << 24, 0, false},
      {"countdown", 0, 1, true},
      {"countdown run out", 0, 0, false},
      {"countdown below 0", 0, -5, false},
  };
  // Each case runs on both sides, with the other fighter free of marks, because one busy fighter
  // on either side is enough.
  for (int side = 0; side < 2; ++side)
    for (const Case& c : cases) {
      fighter_[side].charStateFlags = c.posture;
      fighter_[side].word127188 = c.countdown;
      EXPECT_EQ(manager_->IsAnyFighterBusy(), c.busy) << c.what << " on side " << side;
      fighter_[side].charStateFlags = 0;
      fighter_[side].word127188 = 0;
    }
}

// The entry poses hold the round call until their last command clears the pose mark.
TEST_F(SequenceTest, TheRoundCallWaitsForTheEntryPoses) {
  seq().Start();
  ASSERT_TRUE(RunUntil([&] { return seq().phase == Seq::kEntry && seq().step == 1; }));
  // One fighter is enough to hold the phase. 100 frames with the mark set must not move it, and
  // the first frame after the mark goes must.
  fighter_[1].charStateFlags |= 1u << 27;  // a pose running
  for (int i = 0; i < 100; ++i) Frame();
  EXPECT_EQ(seq().phase, Seq::kEntry) << "the call waits for the pose";
  fighter_[1].charStateFlags &= ~OBJ_CCharBase::kPostureBusy;  // the pose's last command
  Frame();
  EXPECT_EQ(seq().phase, Seq::kRoundCall);
}

TEST_F(SequenceTest, TheComputerWinningAnnouncesTheLossAndWinPosesWaitAtMost600Frames) {
  // Makes side 1 the computer, so its win is announced to the human as a loss and sets
  // kComputerWon.
  GAME_GetGameWork().PlayerRecord[1].State = 0;
  seq().Start();
  ASSERT_TRUE(RunToFight());
  KnockOut(0, 3000);
  // Side 1 keeps 3000 health and has neither the final pose nor cancel bit 28, so the round end
  // can be left only through its time limit.
  fighter_[1].word127188 = 1;  // never settles
  ASSERT_TRUE(RunUntil([&] { return seq().phase == Seq::kRoundEnd && seq().step == 1; }));
  int frames = 0;
  while (seq().phase == Seq::kRoundEnd) Frame(), ++frames;
  // 600 frames of waiting and the one that leaves the phase, counted from where step 1 is first
  // seen.
  EXPECT_EQ(frames, 601);
  EXPECT_TRUE(seq().flags & Seq::kComputerWon);
  EXPECT_EQ(seq().announcement, Seq::kLose);
}

TEST_F(SequenceTest, AResultCallCannotBeSkippedInItsFirst31Frames) {
  VX_SystemManager* system = VX_GetSystemManager();
  SequenceHeldKeys keys;
  // The shared system manager is pointed at a local controller, so the old pointer has to go back
  // before the function returns and keys is destroyed.
  GAME_KeyControler* saved = system->menuKey[0];
  system->menuKey[0] = &keys;
  seq().Start();
  ASSERT_TRUE(RunToFight());
  KnockOut(1, 7000);
  ASSERT_TRUE(RunUntil([&] { return seq().phase == Seq::kResult; }));
  keys.pressedMask = 0x1000000;  // start, held pressed every frame
  // The loop runs 30 frames with start pressed and the step must stay at 0. After two more frames
  // it is 2, so the press is taken no later than the 32nd frame.
  for (int i = 1; i < 31; ++i) {
    Frame();
    ASSERT_EQ(seq().step, 0) << "frame " << i;
  }
  Frame();
  Frame();
  EXPECT_EQ(seq().step, 2);
  system->menuKey[0] = saved;
}

// A result call's skip: a local battle takes the players' menu keys; a network match and a
// playback skip on no machine's keys, so one machine (or a viewer) cannot skip there alone.
TEST_F(SequenceTest, ANetworkMatchOrPlaybackIsNotSkippedByAnyMachinesKeys) {
  const struct {
    uint32_t mode;
    bool skips;
  } cases[] = {{kModeVersus, true}, {kModeNetwork, false}, {kModeReplay, false}};
  VX_SystemManager* system = VX_GetSystemManager();
  GAME_KeyControler* saved[2] = {system->menuKey[0], system->battleKey[0]};
  uint8_t* keyConfig = CSaveDataManager::GetSaveData()->At(kSaveKeyBytes, kKeyConfigSize);
  ASSERT_NE(keyConfig, nullptr);
  std::vector<uint8_t> savedConfig(keyConfig, keyConfig + kKeyConfigSize);
  // The pressed mask is looked up through the saved key configuration. The default bindings are
  // loaded so that the attack mask is not 0, as an empty mask would press nothing and make the
  // cases that must not skip pass for the wrong reason.
  std::memcpy(keyConfig, GAME_KeyConfigDefault, kKeyConfigSize);
  ASSERT_NE(GAME_GetAttackMask0(0), 0u);
  for (const auto& c : cases) {
    SequenceHeldKeys menu, battle;
    system->menuKey[0] = &menu;
    system->battleKey[0] = &battle;
    GAME_GetGameWork().GameMode = c.mode;
    GAME_GetGameWork().PadOfSide[0] = 0;
    // Two 32-bit values at byte 4 * 134 = 536 of the replay image: the wins needed and the round
    // time in seconds. Network and replay battles take their rules from here, while the versus
    // case takes them from the save settings.
    int32_t replay[2] = {2, 30};
    std::memcpy(GetReplayData()->image + 4 * 134, replay, 8);
    seq().Start();
    ASSERT_TRUE(RunToFight()) << c.mode;
    KnockOut(1, 7000);
    ASSERT_TRUE(RunUntil([&] { return seq().phase == Seq::kResult; })) << c.mode;
    // Skippable from the 32nd frame on: the presses come then.
    for (int i = 0; i < 31; ++i) Frame();
    // Both controllers get the press, so a mode that must not skip is tested against the menu keys
    // and the battle keys alike.
    menu.pressedMask = battle.pressedMask = GAME_GetAttackMask0(0);
    Frame();
    EXPECT_EQ(seq().step == 2, c.skips) << "mode " << c.mode;
    // Empties the shared replay block so that nothing booked under one mode is met by the next.
    GetReplayData()->Reset();
  }
  system->menuKey[0] = saved[0];
  system->battleKey[0] = saved[1];
  std::memcpy(keyConfig, savedConfig.data(), kKeyConfigSize);
}

TEST_F(SequenceTest, SetupByMode) {
  GAME_CGameWork& work = GAME_GetGameWork();
  // A stored round setting is one less than the wins needed, so 2 gives 3 and 3 gives 4. The time
  // settings used here go 0 for 30, 1 for 45 and 3 for 75 seconds, with 4 giving 99. The settings
  // differ so that each row shows which one its mode read.
  SetSave(kSaveArcadeRounds, 2);  // three
  SetSave(kSaveVersusRounds, 3);  // four
  SetSave(kSaveRoundTime, 1);     // 45 s
  SetSave(kSaveVersusRoundTime, 3);
  // The two remaining times differ from each other and from the save settings: a one-player single
  // battle must take 77 and a one-player endless battle 50.
  work.TimeLeft = 77;
  work.TimeLeftB = 50;
  std::memset(GetReplayData()->image + 4 * 134, 0, 8);
  int32_t replay[2] = {40, 250};  // out of range: clamped to 10 rounds and 99 seconds
  std::memcpy(GetReplayData()->image + 4 * 134, replay, 8);
  // The story battle takes its own round count, and its time limit of 0 means no clock: 99 is
  // shown and kNoTimer is set.
  GAME_CAdvModeInfo::GetInstance()->battle.roundCount = 3;
  GAME_CAdvModeInfo::GetInstance()->battle.timeLimit = 0;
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
      {kModeAbyss, 1, 1, 99, Seq::kChallengerMayJoin, 0, Seq::kRoundCall},  // an ordinary battle: no stage presentation
  };
  // With two humans, arcade, score attack, single battle and endless all use the versus round
  // count of 4 but the ordinary 45-second time. Only the versus mode itself takes the versus time
  // of 75.
  for (const Case& c : cases) {
    manager_->eventCount = 0;  // each start queues its events; none are applied here
    work.GameMode = c.mode;
    work.PlayerRecord[0].State = c.humans >= 1;
    work.PlayerRecord[1].State = c.humans == 2;
    seq().Start();
    const std::string label = "mode " + std::to_string(c.mode) + " humans " + std::to_string(c.humans);
    EXPECT_EQ(seq().roundsToWin, c.rounds) << label;
    EXPECT_EQ(seq().roundTime, c.time) << label;
    // kHudHidden is masked out, so the table covers the other flags only.
    EXPECT_EQ(seq().flags & ~Seq::kHudHidden, c.flags) << label;
    EXPECT_EQ(seq().flags2, c.flags2) << label;
    EXPECT_EQ(seq().phase, c.phase) << label;
    // The timer is set from the round time even where the clock does not run: the story row still
    // gets 99 * 60 - 1 = 5939.
    EXPECT_EQ(seq().timer, c.time * 60 - 1) << label;
  }
  // A legion battle takes its node's time limit, not the versus setting (75 s here); no
  // limit shows 99 and stops the clock.
  work.GameMode = kModeLegion;
  // Both sides are set to human, yet the legion battle needs only 1 win: the versus count of 4
  // must not be used here.
  work.PlayerRecord[0].State = work.PlayerRecord[1].State = 1;
  GAME_CLegionInfo* legion = GAME_CLegionInfo::GetInstance();
  for (int32_t limit : {40, 0}) {
    manager_->eventCount = 0;
    legion->battleTime = limit;
    seq().Start();
    EXPECT_EQ(seq().roundsToWin, 1) << limit;
    EXPECT_EQ(seq().roundTime, limit ? limit : 99) << limit;
    EXPECT_EQ((seq().flags & Seq::kNoTimer) != 0, limit == 0) << limit;
    EXPECT_EQ(seq().timer, seq().roundTime * 60 - 1) << limit;
  }
  legion->battleTime = 0;
  work.PlayerRecord[1].State = 0;
  manager_->eventCount = 0;
  work.GameMode = kModeArcade;
  // The stage number sets kArcadeStage10 and ArcadeEventOn sets kArcadeEvents.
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
  GAME_CNetRoundStart& start = GAME_GetNetworkSession()->match.roundStart;
  GAME_GetNetSequence()->roundStateReceived = 1;
  // Two rounds have been played, so the match resumes in round 3. The phase checked below is the
  // round call itself, without the entry poses.
  start.roundId = 2;
  start.wins[0] = 1;
  start.wins[1] = 1;
  start.marksLeft[0] = 2, start.marksAvailable[0] = 1;
  start.marksLeft[1] = 2, start.marksAvailable[1] = 2;
  start.value = 0x8;
  seq().Start();
  EXPECT_EQ(seq().phase, Seq::kRoundCall);
  EXPECT_EQ(seq().roundNumber, 3);
  EXPECT_TRUE(seq().flags & Seq::kLastRound);
  EXPECT_EQ(GAME_GetNetworkModeWork()->exitRequest, 0u);

  // The marks come back as the fighters hold them (used ones first, then available, then
  // empty; two in play), from the counts the fighters hand over: in play less used, available.
  const std::vector<std::vector<int32_t>> held = {
      {1, 0, 0, 0}, {2, 0, 0, 0}, {1, 1, 0, 0}, {2, 1, 0, 0}, {2, 2, 0, 0}, {0, 0, 0, 0}};
  for (const auto& marks : held) {
    // Worked through for {2, 1, 0, 0}: one mark is used and one available, so marksLeft is 2 - 1 =
    // 1 and marksAvailable is 1. Start must turn this back into one 2, then one 1, then zeros. {1,
    // 0, 0, 0} is sent as 2 and 1, which differs only in the marks left.
    const int32_t used = int32_t(std::count(marks.begin(), marks.end(), 2));
    const int32_t available = int32_t(std::count(marks.begin(), marks.end(), 1));
    // The sums below take 2 as the number of marks in play, so the fighter's own count is checked
    // first.
    ASSERT_EQ(manager_->GetPlayer(1)->GetBurstMarkCount(), 2);
    start.marksLeft[1] = uint8_t(2 - used), start.marksAvailable[1] = uint8_t(available);
    seq().Start();
    EXPECT_EQ(std::vector<int32_t>(manager_->burstMarks[1], manager_->burstMarks[1] + 4), marks);
  }

  // The flags the fighters' next round kept come with the round state.
  const uint8_t counts[2] = {1, 1};
  // Three flags are handed over but only two may come back: a super flash belongs to a moment in
  // the fight and would stop the new round's clock.
  GAME_GetNetSequence()->SetRoundState(2, counts, counts, counts, Seq::kFightStarted | Seq::kHudHidden | Seq::kSuperFlash);
  seq().Start();
  EXPECT_EQ(seq().flags & (Seq::kFightStarted | Seq::kHudHidden | Seq::kSuperFlash), Seq::kFightStarted | Seq::kHudHidden);
  GAME_GetNetSequence()->Reset();
  GAME_GetNetSequence()->roundStateReceived = 1;

  const GAME_CNetRoundStart sound = start;
  // Each case starts again from the sound values and changes one field, so a refusal can come only
  // from that field. The exit request is cleared first, as one left over from the case before
  // would pass the check by itself.
  const auto refused = [&](auto change) {
    start = sound;
    change(start);
    GAME_GetNetworkModeWork()->exitRequest = 0;
    seq().Start();
    return seq().IsFinished() && GAME_GetNetworkModeWork()->exitRequest != 0;
  };
  // The four cases go past a limit each: a round number of 10 in a two-win match, 3 wins where 2
  // end the match, 5 available marks for 4 slots, and 200 marks left.
  EXPECT_TRUE(refused([](GAME_CNetRoundStart& s) { s.roundId = 10; }));
  EXPECT_TRUE(refused([](GAME_CNetRoundStart& s) { s.wins[1] = 3; }));
  EXPECT_TRUE(refused([](GAME_CNetRoundStart& s) { s.marksAvailable[0] = 5; }));
  EXPECT_TRUE(refused([](GAME_CNetRoundStart& s) { s.marksLeft[1] = 200; }));
  GAME_GetNetworkModeWork()->exitRequest = 0;
}

TEST_F(SequenceTest, TheSpecialCallIsMadeOncePerRoundOutsideMissions) {
  seq().Start();
  // The refused request must not use up the round's one call, as the next request still succeeds.
  // That one also sets kChargeCuePlayed, and the third is refused because the call has been made.
  EXPECT_EQ(seq().RequestSpecialCall(3), 0u);
  EXPECT_EQ(seq().RequestSpecialCall(2), 1u);
  EXPECT_TRUE(seq().flags & Seq::kChargeCuePlayed);
  EXPECT_EQ(seq().RequestSpecialCall(0), 0u);
  // Opens the call again, so that the last refusal can come only from the lesson flag and not from
  // the once-per-round rule.
  seq().flags &= ~Seq::kSpecialCallMade;
  seq().flags |= Seq::kLesson;
  EXPECT_EQ(seq().RequestSpecialCall(0), 0u);
}

TEST_F(SequenceTest, AnAnnouncementThatCannotBeCreatedEndsItsWaitAtOnce) {
  // Without a HUD script no object can be made for the call. Its handle is then -1 and it counts
  // as not alive, so the phases that wait for a call to end do not hang.
  ui_->GetScriptFile(0)->Attach(nullptr, 0);
  seq().Start();
  seq().StartAnnouncement(Seq::kWin);
  EXPECT_EQ(seq().announcementHandle, -1);
  EXPECT_FALSE(seq().IsAnnouncementAlive(Seq::kWin));
}

TEST_F(SequenceTest, ArcadeIntroAndEndingEventsFrameTheMatch) {
  GAME_CGameWork& work = GAME_GetGameWork();
  work.GameMode = kModeArcade;
  work.ArcadeEventOn = 1;
  work.PlayerRecord[0].StageEvent = 0;
  GAME_CEventScriptBase& engine = GAME_CEventManager::GetInstance()->arcadeEngine;
  engine.StopAll();
  // The attached events are idle: they run until a test sets their ended field, so the test
  // decides when each one is over.
  AttachIdleEvents(engine, {"ArcadeEvent01_A", "ArcadeEvent01_B"});
  seq().Start();
  ASSERT_EQ(seq().phase, Seq::kIntroEvent);
  // In an event phase the announcement field holds the event's own number, which GetEvent takes.
  // It is kept here because the field changes with the next phase.
  const int32_t intro = seq().announcement;
  for (int i = 0; i < 200; ++i) Frame();
  EXPECT_EQ(seq().phase, Seq::kIntroEvent) << "waits for the event";
  engine.GetEvent(intro)->ended = 1;
  Frame();
  // An intro event leads straight to the round call and takes the place of the entry phase, which
  // the second match below starts with when no intro is found.
  EXPECT_EQ(seq().phase, Seq::kRoundCall);
  EXPECT_EQ(engine.GetEvent(intro)->keep, 0u);
  ASSERT_TRUE(RunToFight());
  KnockOut(1, 7000);
  ASSERT_TRUE(RunToNextRoundOrEnd());
  KnockOut(1, 7000);
  ASSERT_TRUE(RunUntil([&] { return seq().phase == Seq::kMatchEndEvent; }));
  EXPECT_TRUE(ui_->stateBits & GAME_CETCManager::kHideRound);
  const int32_t ending = seq().announcement;
  for (int i = 0; i < 100; ++i) Frame();
  EXPECT_EQ(seq().phase, Seq::kMatchEndEvent);
  engine.GetEvent(ending)->ended = 1;
  ASSERT_TRUE(RunUntil([&] { return seq().IsFinished(); }, 200));
  EXPECT_EQ(seq().matchWinner, 0);

  // Without its event the match leaves at once, and a lost match has no ending event.
  engine.StopAll();
  // The first match did enter the match-end event, so its history has to go before the search
  // below.
  phases_.clear();
  seq().Start();
  EXPECT_EQ(seq().phase, Seq::kEntry);
  // Only the ending event is made available, and after Start. If the phase is missing at the end,
  // that is because side 0 lost and not because the event could not be found.
  AttachIdleEvents(engine, {"ArcadeEvent01_B"});
  ASSERT_TRUE(RunToFight());
  KnockOut(0, 7000);
  ASSERT_TRUE(RunToNextRoundOrEnd());
  KnockOut(0, 7000);
  ASSERT_TRUE(RunUntil([&] { return seq().IsFinished(); }));
  EXPECT_EQ(std::find(phases_.begin(), phases_.end(), Seq::kMatchEndEvent), phases_.end());
  engine.StopAll();
}

TEST_F(SequenceTest, AStoryFighterAtItsThresholdIsKnockedOut) {
  GAME_CGameWork& work = GAME_GetGameWork();
  work.GameMode = kModeStory;
  GAME_CAdvModeInfo* story = GAME_CAdvModeInfo::GetInstance();
  story->battle.roundCount = 1;
  story->battle.timeLimit = 60;
  // The finish threshold of side 1 in percent of the health ratio the HUD shows, not of the real
  // health.
  story->battle.finishLife[1] = 20;
  seq().Start();
  ASSERT_TRUE(RunToFight());
  // The threshold reads the shown ratio: with the knees at 35 % and 30 %, 2,500 shows 21 %
  // and 2,300 shows 19 %.
  fighter_[1].health = 2500;
  // The numbers fit the lowest 35 % of health being shown as 30 %: 25 * 30 / 35 = 21.4 stays above
  // 20, while 23 * 30 / 35 = 19.7 falls below. Both are over 20 % of real health, so a check on
  // the plain ratio would not end the round at 2300.
  Frame();
  EXPECT_EQ(seq().phase, Seq::kFight);
  fighter_[1].health = 2300;
  Frame();
  EXPECT_EQ(seq().phase, Seq::kRoundEnd);
  EXPECT_EQ(seq().roundWinner, 0);
  // The story record is shared and SetUp does not reset it, so a threshold left here would end
  // rounds early in later story battles.
  story->battle.finishLife[1] = 0;
}

TEST_F(SequenceTest, ANetworkRoundIsBookedPerSideAndInTheReplayBlock) {
  GAME_GetGameWork().GameMode = kModeNetwork;
  int32_t replay[2] = {2, 30};
  std::memcpy(GetReplayData()->image + 4 * 134, replay, 8);
  GAME_CNetworkModeWork* network = GAME_GetNetworkModeWork();
  // A value left from an earlier match, put in before Start to show that the set-up clears it. It
  // is set again afterwards to show that losing a round clears it too.
  network->sideResults[1].roundRecord.streak = 4;
  seq().Start();
  EXPECT_EQ(network->sideResults[1].roundRecord.streak, 0u) << "the set-up resets the records";
  network->sideResults[1].roundRecord.streak = 4;
  ASSERT_TRUE(RunToFight());
  KnockOut(1, Seq::kFullHealth);
  ASSERT_TRUE(RunToNextRoundOrEnd());
  // Round results are indexed from 0 and hold the winning side, or 2 when both fighters are
  // knocked out. Index 0 is the round side 0 has just won and index 1 below is the double
  // knock-out.
  EXPECT_EQ(GetReplayData()->GetRoundResult(0), 0u);
  EXPECT_EQ(network->sideResults[0].roundRecord.perfectMark, 1);
  EXPECT_EQ(network->sideResults[0].roundRecord.perfects, 1);
  EXPECT_EQ(network->sideResults[0].roundRecord.rounds, 1);
  EXPECT_EQ(network->sideResults[1].roundRecord.streak, 0u);
  fighter_[0].health = fighter_[1].health = 0;
  ASSERT_TRUE(RunToNextRoundOrEnd());
  EXPECT_EQ(GetReplayData()->GetRoundResult(1), 2u);
  for (const auto& side : network->sideResults) EXPECT_EQ(side.roundRecord.doubleKnockOuts, 1);
  // Side 1's only booked round is the double knock-out, in which both sides gain a win; the round
  // it lost added nothing.
  EXPECT_EQ(network->sideResults[1].roundRecord.rounds, 1);
  GetReplayData()->Reset();
}

TEST_F(SequenceTest, AReplayRoundJumpBooksTheStoredResultAndStartsTheNextRound) {
  GAME_GetGameWork().GameMode = kModeReplay;
  int32_t replay[2] = {3, 30};
  std::memcpy(GetReplayData()->image + 4 * 134, replay, 8);
  // Index 2 is the third round, the one the jump aims at, and the value 1 gives it to side 1. The
  // jump must book this win without playing the round and go on to round 4.
  GetReplayData()->SetRoundResult(2, 1);
  seq().Start();
  ASSERT_TRUE(RunToFight());
  GetReplayData()->seekRequest = 1;
  GetReplayData()->seekTarget = 3;
  Frame();
  // The request goes from 1 to 2 in the frame that takes it, with fighting switched off at once,
  // and back to 0 when the jump is complete.
  EXPECT_EQ(GetReplayData()->seekRequest, 2u);
  EXPECT_FALSE(seq().flags & Seq::kFighting);
  ASSERT_TRUE(RunUntil([&] { return GetReplayData()->seekRequest == 0; }, 200));
  EXPECT_EQ(seq().roundNumber, 4);
  EXPECT_EQ(seq().roundWins[1], 1);
  EXPECT_EQ(seq().phase, Seq::kRoundCall);
  GetReplayData()->Reset();
}

TEST_F(SequenceTest, AnAbyssBossWinWaitsForItsMessageAndOpensTheItemMenu) {
  GAME_CGameWork& work = GAME_GetGameWork();
  work.GameMode = kModeAbyss;
  work.PlayerRecord[1].State = 0;
  AbyssState* abyss = GetAbyssState();
  // Puts the shared run state back to its start before the fields below are filled in. The same
  // call at the end keeps this run out of later tests.
  abyss->StartRun(0);
  abyss->bossBattle = 1;
  abyss->bossRecords[0].words[AbyssBossRecord::kMoneyBase] = 1000;
  abyss->sides[0].hpPercent = 40;
  abyss->countdown = 5;
  *GetAbyssUIState() = AbyssUIState();
  GetAbyssGetMenu()->SetActive(0);
  seq().Start();
  EXPECT_EQ(abyss->countdown, -1) << "the battle's reset";
  ASSERT_TRUE(RunToFight());
  Frame();
  EXPECT_GT(abyss->playTime, 0u);
  // The winner keeps 7000 of 10000, which is the 70 % used in the reward below and replaces the 40
  // % the run came in with.
  KnockOut(1, 7000);
  Frame();
  EXPECT_TRUE(seq().flags & Seq::kHumanWon);
  EXPECT_EQ(abyss->wins, 1);
  EXPECT_EQ(GetAbyssUIState()->promptState, AbyssUIState::kPromptHint) << "the suspend prompt shows";
  GetAbyssUIState()->promptState = AbyssUIState::kPromptAsking;  // the player asks to suspend
  for (int i = 0; i < 2000; ++i) Frame();
  // The reward is the boss record's money base by the HP left (70 %) times 2, with the 10
  // points of heal of no heal skill; the winner's own frame pass counts them up (not run
  // here), so they are still pending while the result waits.
  EXPECT_EQ(abyss->pendingMoney, 1000u * 70u * 2u / 100u);
  EXPECT_EQ(abyss->money, 0u);
  EXPECT_EQ(abyss->pendingHeal, 10);
  EXPECT_EQ(abyss->sides[0].hpPercent, 70);
  EXPECT_EQ(seq().phase, Seq::kResult) << "the result waits for the message window";
  EXPECT_EQ(GetAbyssGetMenu()->active, 0);
  // Takes the prompt out of its asking state, which is what the result has been waiting for. The
  // item menu may open only after this.
  GetAbyssUIState()->promptState = 1;
  ASSERT_TRUE(RunUntil([&] { return GetAbyssGetMenu()->active != 0; }));
  EXPECT_EQ(abyss->money, 1400u) << "the rest is committed at once before the get menu opens";
  // The pending 10 points of heal go on top of the 70 % left from the fight.
  EXPECT_EQ(abyss->sides[0].hpPercent, 80);
  EXPECT_EQ(seq().phase, Seq::kResult);
  EXPECT_EQ(seq().step, 1);

  // A pending intrusion holds the round clock; a round without a winner goes to the enemy.
  GetAbyssGetMenu()->SetActive(0);
  abyss->bossBattle = 0;
  seq().Start();
  EXPECT_EQ(seq().phase, Seq::kRoundCall) << "no stage presentation";
  ASSERT_TRUE(RunToFight());
  // Both the layer flag and a running intrusion timer are set. The clock must not move in this
  // state, and the flag is cleared again before the round is decided.
  abyss->abyssLayerFlag = 1;
  abyss->intrusionTimer = 10;
  const int32_t timer = seq().timer;
  Frame();
  EXPECT_EQ(seq().timer, timer);
  abyss->abyssLayerFlag = 0;
  // In other modes this would be a double knock-out with a win for both. Here side 1 takes the
  // round and neither draw flag may be set.
  fighter_[0].health = fighter_[1].health = 0;
  Frame();
  EXPECT_EQ(seq().roundWinner, 1);
  EXPECT_TRUE(seq().flags & Seq::kComputerWon);
  EXPECT_FALSE(seq().flags & (Seq::kDraw | Seq::kDoubleKnockOut));
  abyss->StartRun(0);
}

// A won abyss battle at depth 100 reports its achievement on the round end's first frame only,
// however long the round end's announcement runs.
TEST_F(SequenceTest, AnAbyssWinAtADepthMarkReportsItsAchievementOnce) {
  GAME_CGameWork& work = GAME_GetGameWork();
  work.GameMode = kModeAbyss;
  work.PlayerRecord[1].State = 0;
  AbyssState* abyss = GetAbyssState();
  abyss->StartRun(0);
  abyss->course = 1;
  abyss->depth = 100;
  *GetAbyssUIState() = AbyssUIState();
  constexpr uint32_t kDepth100 = 10;
  CSaveDataManager::GetInstance()->SetAchievementStat(kDepth100, 0);
  seq().Start();
  ASSERT_TRUE(RunToFight());
  // Cleared only once the fight is running, so the queue holds nothing but what the round end
  // reports.
  GetAchievementManager()->Clear();
  KnockOut(1, 7000);
  // Runs through the whole round end, up to the result or 200 frames. A report repeated on each of
  // its frames would show up as a count above 1.
  for (int i = 0; i < 200 && seq().phase != Seq::kResult; ++i) Frame();
  uint32_t* pending = nullptr;
  uint32_t count = 0;
  GetAchievementManager()->GetPending(&pending, &count);
  EXPECT_EQ(std::count(pending, pending + count, kDepth100), 1);
  EXPECT_EQ(CSaveDataManager::GetInstance()->GetAchievementStat(kDepth100), 1u);
  GetAchievementManager()->Clear();
  CSaveDataManager::GetInstance()->SetAchievementStat(kDepth100, 0);
  abyss->StartRun(0);
}

// A legion battle starts from the carried health of the order's fighter and of the node's
// member, and stores both fighters' health and the battle's time when the round ends.
TEST_F(SequenceTest, LegionHealthIsCarriedIntoTheRoundAndTheOutcomeStored) {
  GAME_CGameWork& work = GAME_GetGameWork();
  work.GameMode = kModeLegion;
  // The legion code reaches the fighters through these pointers as well. They lead into the
  // fixture, so they are set back to null at the end of the test.
  for (int p = 0; p < 2; ++p) work.FighterObject[p] = &fighter_[p];
  GAME_CLegionInfo* legion = GAME_CLegionInfo::GetInstance();
  legion->ResetCampaign();
  legion->roster[3] = {3, 0, 6000, 10000, 0};
  // The order entry is an index into the roster, so side 0 fights with roster[3]. The member
  // number picks enemies[1] for side 1 in the same way.
  legion->order[0] = 3;
  legion->orderCount = 1;
  legion->member = 1;
  legion->enemies[1] = {2500, 10000};
  legion->battleTime = 60;
  seq().Start();
  ASSERT_TRUE(RunToFight());
  // SetUp and the round-start events give both fighters 10000, so 6000 and 2500 can come only from
  // the roster and the enemy record.
  EXPECT_EQ(fighter_[0].health, 6000);
  EXPECT_EQ(fighter_[1].health, 2500);
  for (int i = 0; i < 120; ++i) Frame();
  KnockOut(1, 4000);
  Frame();
  EXPECT_EQ(legion->roster[3].health, 4000);
  EXPECT_EQ(legion->roster[3].maxHealth, 10000);
  EXPECT_EQ(legion->enemies[1].health, 0);
  // The time is stored in whole seconds turned into frames. The clock starts at 3599; after 120
  // frames it is 3479, shown as 3479 / 60 + 1 = 58, which gives (60 - 58) * 60 = 120.
  EXPECT_EQ(legion->playTime, (60 - seq().secondsShown) * 60);
  work.FighterObject[0] = work.FighterObject[1] = nullptr;
  legion->ResetCampaign();
}

// The texts queued for drawing since the queue was last cleared.
std::vector<std::string> QueuedTexts();

TEST_F(SequenceTest, TheMissionTitleIsDrawnOnceTheFlowEnablesIt) {
  VX_TextQueue* queue = VX_TextQueue::Get();
  queue->Init(VX_TextQueue::kEntries, VX_TextQueue::kFonts);
  GAME_GetGameWork().GameMode = kModeTutorial;
  GAME_CMissionModeInfo* mission = GAME_CMissionModeInfo::GetInstance();
  seq().Start();
  mission->titleEnabled = 0;
  // Queued texts stay until the queue is cleared, so it is emptied before each frame whose output
  // is checked. Otherwise an older frame's title would be counted.
  queue->Clear();
  Frame();
  EXPECT_EQ(std::count(QueuedTexts().begin(), QueuedTexts().end(), "TUTORIAL MODE"), 0);
  mission->titleEnabled = 1;
  queue->Clear();
  Frame();
  const std::vector<std::string> texts = QueuedTexts();
  EXPECT_EQ(std::count(texts.begin(), texts.end(), "TUTORIAL MODE"), 1);
  EXPECT_EQ(std::count(texts.begin(), texts.end(), "CHALLENGE MODE"), 0);
  mission->titleEnabled = 0;
}

TEST_F(SequenceTest, TheTitleDemoIsLeftOnAKeyWithFramesLeftOrAtLowHealthWithNone) {
  GAME_GetGameWork().GameMode = kModeTitleDemo;
  VX_SystemManager* system = VX_GetSystemManager();
  SequenceHeldKeys keys;
  GAME_KeyControler* saved = system->menuKey[1];
  system->menuKey[1] = &keys;
  // Set before Start, which must leave the count alone: the demo's remaining frames outlast a
  // single battle.
  seq().demoFrames = Seq::kTitleDemoFrames;
  seq().Start();
  for (int i = 0; i < 100; ++i) Frame();
  EXPECT_EQ(seq().demoFrames, Seq::kTitleDemoFrames - 100);
  keys.pressedMask = 0x10;  // any key of player 1
  Frame();
  EXPECT_TRUE(seq().flags & Seq::kLeavingDemo);
  EXPECT_EQ(seq().demoFrames, Seq::kTitleDemoFrames - 100) << "an interrupted demo keeps its frames";
  ASSERT_TRUE(RunUntil([&] { return seq().IsFinished(); }, 100));

  keys.pressedMask = 0;
  seq().demoFrames = Seq::kTitleDemoFrames;
  seq().Start();
  // This first frame handles the events that Start queued. A round-start event among them sets
  // health back to full, so the health is lowered only afterwards.
  Frame();
  // One below a tenth of the 10000 maximum. The low health also uses up the remaining demo frames,
  // whereas a key press leaves them.
  fighter_[1].health = 999;
  Frame();
  EXPECT_TRUE(seq().flags & Seq::kLeavingDemo) << "below a tenth of health, in that frame";
  EXPECT_EQ(seq().demoFrames, 0);
  system->menuKey[1] = saved;
}

TEST_F(SequenceTest, TheTrainingMenuKeyFadesOutAndRecreatesTheFighters) {
  GAME_GetGameWork().GameMode = kModeTraining;
  seq().Start();
  Frame();
  ASSERT_EQ(seq().phase, Seq::kFight);
  const int32_t round = seq().roundNumber;
  SequenceHeldKeys keys;
  VX_SystemManager* system = VX_GetSystemManager();
  GAME_KeyControler* saved = system->menuKey[0];
  system->menuKey[0] = &keys;
  keys.pressedMask = GAME_GetButtonMask(6, 0);
  Frame();
  // The old controller goes back after a single frame, so the key counts as pressed once and the
  // fade that follows sees no second request.
  system->menuKey[0] = saved;
  EXPECT_EQ(seq().step, 1);
  EXPECT_FALSE(seq().flags & Seq::kFighting);
  const size_t before = events_.size();
  // Leaving through the training menu key moves the round number on, unlike a new try in a lesson,
  // so the change marks the end of the fade.
  ASSERT_TRUE(RunUntil([&] { return seq().roundNumber != round; }, 100));
  Frame();
  EXPECT_EQ(seq().phase, Seq::kFight);
  EXPECT_EQ(seq().step, 0);
  const std::vector<int32_t> since(events_.begin() + long(before), events_.end());
  EXPECT_NE(std::find(since.begin(), since.end(), 2), since.end()) << "the fighters are recreated";
  Frame();
  EXPECT_TRUE(seq().flags & Seq::kFighting);
}

// ----- lessons and challenges -----

class MissionTest : public SequenceTest {
 protected:
  void SetUp() override {
    // The base set-up comes first, as it resets the mission record and empties the UI layer that
    // the steps below build on. TearDown goes the other way round and calls the base last.
    SequenceTest::SetUp();
    engine().StopAll();
    CBattlePauseMenu* pause = GetBattlePauseMenu();
    pause->active = 0;
    // These fields are requests that the running lesson acts on. One left over from another test
    // would restart or replace the try in its first frames.
    pause->positionResetRequest = pause->samplePlayRequest = pause->lessonRestartRequest = 0;
    pause->challengeDemoRequest = pause->commandDisplay = 0;
    CloseEndMenus();
    *GAME_CTutorialProgress::GetInstance() = GAME_CTutorialProgress();
    saved_ = VX_GetSystemManager()->menuKey[0];
    VX_GetSystemManager()->menuKey[0] = &keys_;
  }
  void TearDown() override {
    // keys_ is part of the fixture, so the system manager must stop pointing at it before the
    // fixture is destroyed.
    VX_GetSystemManager()->menuKey[0] = saved_;
    engine().StopAll();
    // A clear leaves its end menu open, holding the focus: no later test's keys would count.
    CloseEndMenus();
    SequenceTest::TearDown();
  }
  static void CloseEndMenus() {
    GetTutorialMissionEndMenu()->SetActive(0);
    GetChallengeMissionEndMenu()->SetActive(0);
  }
  static GAME_CEventScriptBase& engine() { return GAME_CEventManager::GetInstance()->lessonEngine; }
  static GAME_CMissionModeInfo* mission() { return GAME_CMissionModeInfo::GetInstance(); }
  // Starts a lesson whose intro event is known and runs it to the fight.
  void StartLessonFight() {
    GAME_GetGameWork().GameMode = kModeTutorial;
    AttachIdleEvents(engine(), {"Tutorial01_00_01"});
    seq().Start();
    ASSERT_EQ(seq().phase, Seq::kIntroEvent);
    // The intro is idle and would run forever; marking it ended lets the lesson go on to its round
    // call.
    engine().GetEvent(seq().announcement)->ended = 1;
    ASSERT_TRUE(RunToFight());
  }

  // Starts the mission of the game mode with its intro and ending events, reaches its last
  // step at once with both fighters settled (so the round end announces the clear) and
  // runs to the match-end event; answers the phases entered from the goal on.
  std::vector<int32_t> RunClear(const char* intro, const char* ending) {
    AttachIdleEvents(engine(), {intro, ending});
    seq().Start();
    // An empty list means the mission never reached the part to be checked. It cannot equal the
    // phases a caller expects, so the caller's comparison fails.
    if (seq().phase != Seq::kIntroEvent) return {};
    engine().GetEvent(seq().announcement)->ended = 1;
    if (!RunToFight()) return {};
    mission()->stepsTarget = 1;
    mission()->flags = GAME_CMissionModeInfo::kNextLessonRequest | GAME_CMissionModeInfo::kMainLast;
    for (OBJ_CCharBase& f : fighter_) f.charStateFlags |= kPostureFinalPose;
    // Taken in the fight, whose phase is already recorded, so the returned list begins with the
    // round end.
    const size_t before = phases_.size();
    RunUntil([&] { return seq().phase == Seq::kMatchEndEvent; });
    for (OBJ_CCharBase& f : fighter_) f.charStateFlags &= ~kPostureFinalPose;
    return std::vector<int32_t>(phases_.begin() + long(before), phases_.end());
  }

  SequenceHeldKeys keys_;
  GAME_KeyControler* saved_ = nullptr;
};

TEST_F(MissionTest, ALessonWithoutItsIntroEventStartsAsAnOrdinaryBattle) {
  GAME_GetGameWork().GameMode = kModeTutorial;
  seq().Start();
  EXPECT_EQ(seq().phase, Seq::kEntry);
  ASSERT_TRUE(RunToFight());
  EXPECT_EQ(std::find(phases_.begin(), phases_.end(), Seq::kIntroEvent), phases_.end());
  // Event 1 starts the entry poses. The lesson passes through the entry phase but must not queue
  // it.
  EXPECT_EQ(std::find(events_.begin(), events_.end(), 1), events_.end()) << "no entry poses";
  EXPECT_EQ(announced_, (std::vector<int32_t>{Seq::kMissionRoundCall}));
  EXPECT_TRUE(seq().flags & Seq::kNoRoundCall) << "the lesson takes over";
}

TEST_F(MissionTest, StartLeavesALessonIntroButNotAChallengeIntro) {
  GAME_GetGameWork().GameMode = kModeChallenge;
  AttachIdleEvents(engine(), {"Challenge_00_00_00"});
  seq().Start();
  ASSERT_EQ(seq().phase, Seq::kIntroEvent);
  keys_.pressedMask = 0x1000000;
  for (int i = 0; i < 100; ++i) Frame();
  EXPECT_EQ(seq().phase, Seq::kIntroEvent);
  EXPECT_EQ(mission()->cockpitWord, 1u) << "the intro shows the cockpit";

  // The key is released before the lesson starts, so its intro is left by the later press and not
  // by the one still held from the challenge.
  keys_.pressedMask = 0;
  engine().StopAll();
  GAME_GetGameWork().GameMode = kModeTutorial;
  AttachIdleEvents(engine(), {"Tutorial01_00_01"});
  seq().Start();
  ASSERT_EQ(seq().phase, Seq::kIntroEvent);
  Frame();
  const size_t before = events_.size();
  keys_.pressedMask = 0x1000000;
  ASSERT_TRUE(RunUntil([&] { return seq().phase == Seq::kRoundCall; }, 100));
  const std::vector<int32_t> since(events_.begin() + long(before), events_.end());
  // Event 3 is the round reset, which brings the fighters back; leaving the intro must not cause
  // one here.
  EXPECT_EQ(std::find(since.begin(), since.end(), 3), since.end()) << "a lesson without a success count";
}

TEST_F(MissionTest, AKnockOutRestartsTheLessonWithoutAdvancingTheRound) {
  StartLessonFight();
  const size_t before = events_.size();
  KnockOut(1, 10000);
  Frame();
  // Step 10 is where the lesson asks for a new try. The phase stays in the fight for this frame
  // and changes in the next one.
  EXPECT_EQ(seq().step, 10);
  EXPECT_EQ(seq().phase, Seq::kFight);
  EXPECT_EQ(manager_->koSlowCounter, 0) << "the lesson decides, not the knock-out";
  Frame();
  EXPECT_EQ(seq().phase, Seq::kIntroEvent) << "the lesson starts over from its intro";
  EXPECT_EQ(seq().roundNumber, 1);
  EXPECT_EQ(mission()->stepsDone, 0u);
  const std::vector<int32_t> since(events_.begin() + long(before), events_.end());
  EXPECT_NE(std::find(since.begin(), since.end(), 6), since.end()) << "control off";

  // A position reset from the pause menu runs the next try at once, without the intro.
  engine().GetEvent(seq().announcement)->ended = 1;
  ASSERT_TRUE(RunToFight());
  GetBattlePauseMenu()->positionResetRequest = 1;
  // Two frames again: the first takes the request and the second starts the try. The request must
  // be cleared by then, or the reset would repeat.
  Frame();
  Frame();
  EXPECT_EQ(seq().phase, Seq::kFight);
  EXPECT_EQ(seq().step, 0);
  EXPECT_EQ(GetBattlePauseMenu()->positionResetRequest, 0u);
  EXPECT_EQ(seq().roundNumber, 1);
}

TEST_F(MissionTest, TheMenuKeyAsksForANewTry) {
  StartLessonFight();
  keys_.pressedMask = GAME_GetButtonMask(6, 0);
  Frame();
  keys_.pressedMask = 0;
  EXPECT_EQ(seq().step, 10);
  EXPECT_EQ(seq().phase, Seq::kFight);
}

TEST_F(MissionTest, ASamplePlayStartsTheCoachDemoAndEndsWithIt) {
  StartLessonFight();
  GetBattlePauseMenu()->samplePlayRequest = 1;
  // The first frame takes the request and the second starts the demo. The control line still shows
  // the lesson's main text at that point and changes to the sample text one frame later.
  Frame();
  Frame();
  EXPECT_EQ(mission()->demoActive, 1u) << "the coach demo started";
  EXPECT_TRUE(mission()->flags & GAME_CMissionModeInfo::kSamplePlaying);
  EXPECT_EQ(seq().phase, Seq::kFight);
  EXPECT_EQ(seq().step, 0);
  EXPECT_STREQ(GetControlTipsLine()->text.text, "CTRL_TUT_Main");
  Frame();
  EXPECT_STREQ(GetControlTipsLine()->text.text, "CTRL_TUT_Sample");
  mission()->demoActive = 0;  // the demo ran out
  Frame();
  EXPECT_EQ(seq().step, 10);
  Frame();
  EXPECT_FALSE(mission()->flags & GAME_CMissionModeInfo::kSamplePlaying);
}

TEST_F(MissionTest, AGoalByActionDecidesTheRoundAndTheLessonLoops) {
  StartLessonFight();
  // With two steps to do, one success ends the round but not the lesson, so kMatchOver stays off
  // and the intro comes round again.
  mission()->stepsTarget = 2;
  const size_t before = announced_.size();
  // The rule is met while the player stays in its action: the step is done 60 frames on.
  mission()->ruleName = manager_->GetPlayer(0)->actionName;
  // 61 frames must still be in the fight and the 62nd decides the round, so the success comes only
  // after the 60 frames of staying in the action.
  for (int i = 0; i < 61; ++i) Frame();
  ASSERT_EQ(seq().phase, Seq::kFight);
  Frame();
  EXPECT_EQ(seq().phase, Seq::kRoundEnd);
  EXPECT_EQ(seq().roundWinner, 0);
  EXPECT_EQ(manager_->koSlowCounter, 0) << "decided without the knock-out effects";
  EXPECT_FALSE(seq().flags & Seq::kMatchOver);
  for (int i = 0; i < 200; ++i) Frame();
  EXPECT_EQ(seq().phase, Seq::kRoundEnd) << "the next try waits for the fighters to settle";
  // The fighters run no scripts here, so they settle only when the test gives them the permission
  // to start their round-end pose.
  for (OBJ_CCharBase& f : fighter_) f.cancelFlags |= kCancelRoundEndPose;
  ASSERT_TRUE(RunUntil([&] { return seq().phase == Seq::kIntroEvent; }));
  for (OBJ_CCharBase& f : fighter_) f.cancelFlags &= ~kCancelRoundEndPose;
  // The lesson's tries run without round calls: no clear call between them.
  const std::vector<int32_t> calls = AnnouncedSince(before);
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls[0], Seq::kSuccess);
  EXPECT_EQ(std::find(calls.begin(), calls.end(), Seq::kTutorialClear), calls.end());
  EXPECT_EQ(seq().roundNumber, 1);
}

TEST_F(MissionTest, TheLastStepMarksTheLessonAndOpensTheEndMenuAfterTheEnding) {
  GAME_CTutorialProgress::GetInstance()->tutorialClass = 1;
  GAME_CTutorialProgress::GetInstance()->lesson = 4;
  GAME_GetGameWork().GameMode = kModeTutorial;
  AttachIdleEvents(engine(), {"Tutorial02_00_01", "Tutorial02_00_ED"});
  CSaveDataBlock* save = CSaveDataManager::GetSaveData();
  // Each class has 30 bytes of marks, one byte per lesson: class 1, lesson 4 is byte 30 * 1 + 4 =
  // 34. It is cleared first, so the 0x2 found later comes from this clear.
  const uint32_t mark = kSaveLessonMarks + 30 * 1 + 4;
  save->SetU8(mark, 0);
  seq().Start();
  ASSERT_EQ(seq().phase, Seq::kIntroEvent);
  engine().GetEvent(seq().announcement)->ended = 1;
  ASSERT_TRUE(RunToFight());
  mission()->stepsTarget = 1;
  mission()->flags = GAME_CMissionModeInfo::kNextLessonRequest | GAME_CMissionModeInfo::kMainLast;
  Frame();
  EXPECT_EQ(mission()->stepsDone, 1u);
  EXPECT_EQ(save->GetU8(mark), 0x2);
  EXPECT_TRUE(seq().flags & Seq::kMatchOver);
  ASSERT_TRUE(RunUntil([&] { return seq().phase == Seq::kMatchEndEvent; }));
  EXPECT_FALSE(ui_->stateBits & GAME_CETCManager::kHideRound) << "a lesson keeps its HUD";
  engine().GetEvent(seq().announcement)->ended = 1;
  Frame();
  EXPECT_EQ(GetTutorialMissionEndMenu()->active, 1);
  for (int i = 0; i < 50; ++i) Frame();
  EXPECT_EQ(seq().phase, Seq::kMatchEndEvent) << "waits while the end menu is open";
}

TEST_F(MissionTest, AClassDLessonClearGoesOnToTheNextRoundAndAClearReportsTheLessonAchievements) {
  CSaveDataBlock* save = CSaveDataManager::GetSaveData();
  CSaveDataManager* manager = CSaveDataManager::GetInstance();
  // The number of lessons in classes A, B and C. All of them are marked as cleared beforehand, 4 +
  // 7 + 3 = 14 marks, so that the class D clear finds the three classes complete.
  const uint32_t lessons[3] = {4, 7, 3};
  for (uint32_t c = 0; c < 3; ++c)
    for (uint32_t l = 0; l < lessons[c]; ++l) save->SetU8(kSaveLessonMarks + 30 * c + l, 0x2);
  save->SetU32(kSavePlayOnceFlags + 4 * 6, 0);
  manager->SetAchievementStat(1, 0);
  GAME_CTutorialProgress::GetInstance()->tutorialClass = 3;  // class D
  GAME_GetGameWork().GameMode = kModeTutorial;
  // From the clear's result straight on: no second round end.
  EXPECT_EQ(RunClear("Tutorial04_00_01", "Tutorial04_00_ED"),
            (std::vector<int32_t>{Seq::kRoundEnd, Seq::kResult, Seq::kMatchEndEvent}));
  EXPECT_NE(std::find(announced_.begin(), announced_.end(), Seq::kTutorialClear), announced_.end());
  // Every lesson of classes A to C is cleared: each class counts once, and the achievement.
  EXPECT_EQ(save->GetU32(kSavePlayOnceFlags + 4 * 6), 0x7u);
  EXPECT_EQ(manager->GetAchievementStat(1), 1u);
  for (uint32_t c = 0; c < 3; ++c)
    for (uint32_t l = 0; l < lessons[c]; ++l) save->SetU8(kSaveLessonMarks + 30 * c + l, 0);
}

TEST_F(MissionTest, ALessonClearBeforeClassDReturnsToTheRoundEnd) {
  GAME_CTutorialProgress::GetInstance()->tutorialClass = 1;
  GAME_GetGameWork().GameMode = kModeTutorial;
  EXPECT_EQ(RunClear("Tutorial02_00_01", "Tutorial02_00_ED"),
            (std::vector<int32_t>{Seq::kRoundEnd, Seq::kResult, Seq::kRoundEnd, Seq::kMatchEndEvent}));
  // Byte 30 is class 1, lesson 0, the mark this clear has set. It is removed so that later tests
  // start without it.
  CSaveDataManager::GetSaveData()->SetU8(kSaveLessonMarks + 30, 0);
}

TEST_F(MissionTest, AChallengeClearReportsTheChallengeAchievements) {
  CSaveDataBlock* save = CSaveDataManager::GetSaveData();
  CSaveDataManager* manager = CSaveDataManager::GetInstance();
  GAME_CSystemSettings* settings = GAME_GetCurrentSystemSettings();
  // The whole settings record is copied because the loop below rewrites the mission counts of all
  // 19 fighters; the copy is written back at the end.
  const GAME_CSystemSettings saved = *settings;
  // Fighters 0 and 1 have every one of their 20 missions cleared, fighter 2 ten of 20: 50.
  for (uint32_t f = 0; f < 19; ++f) settings->Challenges[f].count = f < 3 ? 20 : 0;
  for (uint32_t f = 0; f < 3; ++f)
    for (uint32_t m = 0; m < 20; ++m) save->SetU8(kSaveChallengeMarks + 20 * f + m, f < 2 || m < 10 ? 0x1 : 0);
  save->SetU32(kSavePlayOnceFlags + 4 * 7, 0);
  for (uint32_t id : {8u, 9u}) manager->SetAchievementStat(id, 0);
  GAME_GetGameWork().GameMode = kModeChallenge;
  EXPECT_EQ(RunClear("Challenge_00_00_00", "Challenge_00_00_ED"),
            (std::vector<int32_t>{Seq::kRoundEnd, Seq::kResult, Seq::kRoundEnd, Seq::kMatchEndEvent}));
  EXPECT_NE(std::find(announced_.begin(), announced_.end(), Seq::kChallengeClear), announced_.end());
  // One bit for each fighter with all missions cleared: bits 0 and 1 give 0x3. Fighter 2 has only
  // 10 of 20, so its bit stays off, although its ten still count towards the total of 50.
  EXPECT_EQ(save->GetU32(kSavePlayOnceFlags + 4 * 7), 0x3u);
  EXPECT_EQ(manager->GetAchievementStat(8), 1u);
  EXPECT_EQ(manager->GetAchievementStat(9), 0u);
  for (uint32_t f = 0; f < 3; ++f)
    for (uint32_t m = 0; m < 20; ++m) save->SetU8(kSaveChallengeMarks + 20 * f + m, 0);
  *settings = saved;
}

// The texts queued for drawing since the queue was last cleared.
std::vector<std::string> QueuedTexts() {
  // The texts are copied into strings, so a result stays valid after the queue is cleared or
  // filled again.
  std::vector<std::string> texts;
  const VX_TextQueue* queue = VX_TextQueue::Get();
  for (uint32_t i = 0; i < queue->Count(); ++i) texts.push_back(static_cast<const char*>(queue->Entry(i)->text));
  return texts;
}

TEST_F(SequenceTest, ARunningEventShowsItsSkipPromptInTheSavedLanguage) {
  VX_TextQueue* queue = VX_TextQueue::Get();
  queue->Init(VX_TextQueue::kEntries, VX_TextQueue::kFonts);
  GAME_CGameWork& work = GAME_GetGameWork();
  work.GameMode = kModeArcade;
  work.ArcadeEventOn = 1;
  work.PlayerRecord[0].StageEvent = 0;
  GAME_CEventScriptBase& engine = GAME_CEventManager::GetInstance()->arcadeEngine;
  engine.StopAll();
  AttachIdleEvents(engine, {"ArcadeEvent01_A", "ArcadeEvent01_B"});
  SetSave(kSaveLanguage, 1);
  seq().Start();
  ASSERT_EQ(seq().phase, Seq::kIntroEvent);
  queue->Clear();
  Frame();
  ASSERT_EQ(seq().step, 2);
  // Languages 4 to 7 have their own line; the font draws its accents from glyph codes 5 to 7.
  const struct {
    uint32_t language;
    const char* text;
  } prompts[] = {{1, "EVENT SKIP [START BUTTON]"},     {4, "PASSER SC\x05NE [TOUCHE START]"},
                 {5, "SALTA EVENTO [PULSANTE START]"}, {6, "EVENT \x06" "BERSPRINGEN [START-TASTE]"},
                 {7, "SALTAR EVENTO [BOT\x07N START]"}, {8, "EVENT SKIP [START BUTTON]"}};
  for (const auto& p : prompts) {
    // The language is changed while the same event keeps running, so the line has to be chosen
    // anew in each frame.
    SetSave(kSaveLanguage, p.language);
    queue->Clear();
    Frame();
    ASSERT_EQ(QueuedTexts(), std::vector<std::string>{p.text}) << p.language;
    // With right alignment this x is the line's right edge, so texts of different length end at
    // the same place.
    EXPECT_EQ(queue->Entry(0)->x, 1220.0f);
    EXPECT_EQ(queue->Entry(0)->y, 700.0f);
    EXPECT_EQ(queue->Entry(0)->param.flags & kTextAlignMask, kTextAlignRight);
  }
  SetSave(kSaveLanguage, 1);
  engine.GetEvent(seq().announcement)->ended = 1;
  queue->Clear();
  Frame();
  EXPECT_EQ(seq().phase, Seq::kRoundCall);
  EXPECT_TRUE(QueuedTexts().empty()) << "no prompt once the event is over";

  // The ending event shows it too, until it is left with start (the unskippable ending).
  ASSERT_TRUE(RunToFight());
  KnockOut(1, 7000);
  ASSERT_TRUE(RunToNextRoundOrEnd());
  KnockOut(1, 7000);
  ASSERT_TRUE(RunUntil([&] { return seq().phase == Seq::kMatchEndEvent; }));
  queue->Clear();
  Frame();
  EXPECT_EQ(QueuedTexts(), std::vector<std::string>{"EVENT SKIP [START BUTTON]"});
  seq().flags |= Seq::kEventLeftWithStart;
  queue->Clear();
  Frame();
  EXPECT_TRUE(QueuedTexts().empty()) << "not once the event was left with start";
  // Swaps the flags so that only the challenge flag can hold the prompt back. The queue was
  // cleared before the last frame, which drew nothing, so it needs no clearing here.
  seq().flags = (seq().flags & ~Seq::kEventLeftWithStart) | Seq::kChallenge;
  Frame();
  EXPECT_TRUE(QueuedTexts().empty()) << "never in a challenge";
  queue->Clear();
  engine.StopAll();
}

TEST_F(MissionTest, ALessonTeachesDuringItsEventsAndClearsItsControlTextAtTheCallAndTheRoundEnd) {
  VX_TextQueue* queue = VX_TextQueue::Get();
  queue->Init(VX_TextQueue::kEntries, VX_TextQueue::kFonts);
  GAME_GetGameWork().GameMode = kModeTutorial;
  AttachIdleEvents(engine(), {"Tutorial01_00_01"});
  seq().Start();
  ASSERT_EQ(seq().phase, Seq::kIntroEvent);
  CMenuTextRecord* control = GetControlTipsLine();
  CMenuTextRecord::Init(control);
  mission()->messageState = 2;  // the lesson's message window is open
  // Set to another value first, so the 4 read below must have been written by this frame.
  GAME_SetMenuKeyContext(0);
  queue->Clear();
  Frame();
  ASSERT_EQ(seq().step, 2);
  EXPECT_TRUE(QueuedTexts().empty()) << "a lesson draws no skip prompt";
  EXPECT_STREQ(control->text.text, "CTRL_TUT_Teach");
  EXPECT_EQ(GAME_GetMenuKeyContext(), 4u);
  CMenuTextRecord::Init(control);
  mission()->messageState = 1;  // no message window
  Frame();
  EXPECT_STREQ(control->text.text, "");

  // The round call and the round end clear the control text every frame; the fight keeps it.
  for (int32_t phase : {Seq::kRoundCall, Seq::kRoundEnd, Seq::kFight}) {
    control->text.Assign("CTRL_TUT_Main");
    // The phase and step are written directly, which runs the first step of each phase without
    // playing a round up to it. The text is put back each time, as the phase before may have
    // cleared it.
    seq().phase = phase;
    seq().step = 0;
    Frame();
    EXPECT_EQ(std::string(control->text.text).empty(), phase != Seq::kFight) << phase;
  }
  seq().flags &= ~Seq::kLesson;
  seq().flags |= Seq::kChallenge;
  control->text.Assign("CTRL_CLG_Main");
  seq().phase = Seq::kRoundEnd;
  seq().step = 0;
  Frame();
  EXPECT_STREQ(control->text.text, "CTRL_CLG_Main") << "only a lesson clears it";
  CMenuTextRecord::Init(control);
  queue->Clear();
}

TEST_F(MissionTest, AClearedLessonWithANextLessonAttachesTheNextEntryOfTheLessonTable) {
  GAME_CFileSlotTable* slots = GAME_GetFileSlotTable();
  const kit::EventSet lesson = kit::EventSet::kLesson;
  // Each entry has its own label, so finding l2 later proves that the third entry was attached.
  // Mission number 1 moves on to 2, and the number is the index counted from 0.
  const kit::Bytes table = kit::WritePac({{"l0.bin", IdleEventScript({"l0"}, lesson)},
                                          {"l1.bin", IdleEventScript({"l1"}, lesson)},
                                          {"l2.bin", IdleEventScript({"l2", "Tutorial01_01_01"}, lesson)}});
  // Store reserves the slot at the table's size and the bytes are then copied into its buffer. The
  // slot table is shared, so the slot is freed at the end.
  ASSERT_EQ(slots->Store(114, uint32_t(table.size())), 1);
  std::copy(table.begin(), table.end(), slots->GetBuffer(114));
  mission()->missionNumber = 1;
  GAME_GetGameWork().GameMode = kModeTutorial;
  AttachIdleEvents(engine(), {"Tutorial01_00_01", "Tutorial01_00_ED", "Tutorial01_01_01"});
  seq().Start();
  ASSERT_EQ(seq().phase, Seq::kIntroEvent);
  engine().GetEvent(seq().announcement)->ended = 1;
  ASSERT_TRUE(RunToFight());
  mission()->stepsTarget = 1;
  mission()->flags = GAME_CMissionModeInfo::kNextLessonRequest | GAME_CMissionModeInfo::kMainLast;
  Frame();
  ASSERT_TRUE(RunUntil([&] { return seq().phase == Seq::kMatchEndEvent; }));
  const int32_t ending = seq().announcement;
  // The flags are changed while the ending runs, so the next lesson is chosen from kSubLast. The
  // step count is set to 3 to show that moving on resets it.
  mission()->flags = GAME_CMissionModeInfo::kSubLast;
  mission()->stepsDone = 3;
  engine().GetEvent(ending)->ended = 1;
  GetControlTipsLine()->text.Assign("CTRL_TUT_Main");
  Frame();
  EXPECT_EQ(mission()->missionNumber, 2);
  EXPECT_EQ(engine().FindLabel("l2"), 0) << "the third entry is attached";
  EXPECT_EQ(mission()->stepsDone, 0u);
  EXPECT_EQ(mission()->lessonPosition, 1) << "the sub-class number advances";
  EXPECT_STREQ(GetControlTipsLine()->text.text, "");
  EXPECT_EQ(seq().phase, Seq::kIntroEvent) << "the next lesson starts with its intro";
  EXPECT_GE(seq().announcement, 0) << "its intro event was found";
  EXPECT_FALSE(seq().flags & Seq::kMatchOver);
  slots->Free(114);
}

}  // namespace

namespace {

// The state hash takes the UI objects the sequence waits on: the round start's
// announcement is given more frames to live (its script's wait) at one frame of a second
// run, and that frame's hash already differs, before the sequence waits longer. The box
// shown beside it, which nothing in the battle reads, stays out of the hash; so do the
// handles, which move on from run to run.
TEST_F(SequenceTest, TheHashTakesTheAnnouncementsLifetimeInTheFrameItChanges) {
  enum class Change { kNone, kAnnouncement, kBox };
  constexpr int kChangeAt = 20;
  const auto run = [&](Change change) {
    // The same draws in every run: the generators an earlier test made are in the hash.
    VX_Random::CreateGenerators(2);
    VX_Random::GetTable()[0].Seed(1);
    VX_Random::GetTable()[1].Seed(2);
    ui_->ReleaseAllObjects();
    manager_->eventCount = 0;
    seq().Start();
    std::vector<uint64_t> hashes;
    for (int frame = 1; frame <= 40; ++frame) {
      Frame();
      // The change comes after the frame's update and before its hash, so the sequence itself has
      // not yet acted on the longer wait when the hash is taken.
      if (frame == kChangeAt && change != Change::kNone) {
        EXPECT_EQ(seq().announcement, Seq::kRoundStart);
        GAME_CETCObjParam* target = nullptr;
        for (GAME_CETCObjParam* r = ui_->First(0); r; r = GAME_CETCManager::Next(r)) {
          const bool announcement = r->handle == uint32_t(seq().announcementHandle);
          // Picks the announcement's object in one kind of run and an object other than it in the
          // other. The loop goes on to the end, so for the box the last such object is taken.
          if (announcement == (change == Change::kAnnouncement)) target = r;
        }
        EXPECT_NE(target, nullptr);
        if (target) target->wait += 5;
      }
      hashes.push_back(manager_->HashState(uint32_t(frame)));
    }
    return hashes;
  };
  const std::vector<uint64_t> plain = run(Change::kNone);
  const std::vector<uint64_t> longer = run(Change::kAnnouncement);
  // The list starts with frame 1 at index 0, so frame 20 is index 19. An earlier index would mean
  // the runs already differed before the change.
  EXPECT_EQ(FirstDifference(plain, longer), kChangeAt - 1) << "frame " << kChangeAt << " is the first to differ";
  EXPECT_EQ(FirstDifference(plain, run(Change::kBox)), -1);
  // Two unchanged runs must agree in all 40 frames. This shows that the difference found above
  // comes from the longer wait and not from something carried over between runs.
  EXPECT_EQ(FirstDifference(plain, run(Change::kNone)), -1);
}

}  // namespace
