// The round sequence's round result (statistics, score, match over) and round end
// (phase 4: the decision's announcement, win poses, winner close-up and the way to the
// result), with the booking of a round's result into the round wins and burst marks.
#include "Scene/Battle/battle_camera.h"
#include "Scene/Battle/battle_sequence_internal.h"
#include "game/framework/save_data_manager.h"
#include "game/modes/abyss_mode.h"
#include "game/modes/legion_info.h"
#include "game/modes/mission_achievements.h"
#include "game/online/replay_data.h"

using namespace battle_sequence;

// ----- the round result -----

void BATTLE_CSequence::RoundResult() {
  GAME_CGameWork& work = Work();
  BATTLE_CObjectManager* manager = Manager();
  // With health carried over there is no draw: a missing winner becomes the side opposite
  // CurrentSide, so side 0 playing gives winner 1. A time-up also drops the win flags set by the
  // fight.
  if (flags2 & kCarryHealth) {
    if (flags & kTimeUp) {
      flags2 |= kCarryRoundTimedOut;
      flags &= ~(kHumanWon | kComputerWon | kDraw | kDoubleKnockOut);
    }
    if (roundWinner < 0) {
      flags &= ~(kDraw | kDoubleKnockOut);
      flags |= kComputerWon;
      roundWinner = matchWinner = (work.CurrentSide & 1) ^ 1;
    }
  }
  // An undecided abyss round goes to the computer's side.
  if (work.GameMode == kModeAbyss && roundWinner < 0) {
    flags &= ~(kDraw | kDoubleKnockOut);
    flags |= kComputerWon;
    roundWinner = GetAbyssState()->GetCpuSide();
  }
  if (manager->finishMoveKind == 3) flags |= kDistortionFinish;
  if (manager->finishMoveKind == 4) flags |= kAstralFinish;
  flags &= ~kFighting;
  flags |= kDecided;
  const bool draw = (flags & kDraw) != 0;
  // The win is not booked yet, hence the + 1: with two rounds needed and one won, 1 + 1 >= 2 ends
  // the match. A draw ends it just when kLastRound is set. Endless battles are left out of this
  // rule.
  if (!(flags & kEndless) &&
      ((flags & kLastRound) || (!draw && roundWinner >= 0 && roundWins[roundWinner] + 1 >= roundsToWin)))
    flags |= kMatchOver;
  if ((flags & kTimeFromWork) && (flags & kTimeUp)) flags |= kMatchOver;
  if (IsMission() && GAME_CMissionModeInfo::GetInstance()->IsLessonComplete()) flags |= kMatchOver;
  // Statistics and score read matchWinner and kMatchOver, so both must be settled before the two
  // calls below.
  if ((flags & kMatchOver) && !draw && roundWinner >= 0) matchWinner = roundWinner;
  CountRoundStatistics();
  AddRoundScore();
  manager->RequestEvent(8);
  work.Flags &= ~kWorkFighting;
  if (work.GameMode == kModeLegion) GAME_CLegionInfo::GetInstance()->StoreBattleResult(secondsShown);
  // UpdateRoundEnd begins at step 0 and uses a zero roundEndFrames to recognise its first step.
  step = 0;
  stepFrames = 0;
  roundEndFrames = 0;
  phase = kRoundEnd;
}

void BATTLE_CSequence::CountRoundStatistics() {
  GAME_CGameWork& work = Work();
  CSaveDataManager* save = CSaveDataManager::GetInstance();
  const int32_t human = work.GetHumanSide();
  const bool draw = (flags & kDraw) != 0;
  const int current = work.CurrentSide & 1;
  if (roundWinner >= 0 && work.IsSideEligible(roundWinner, 1, 1) &&
      work.PlayerRecord[roundWinner].ControlStyle == 2)
    save->AddAchievementProgress(29, 1, 1);
  if (work.GameMode == kModeArcade && (human == 0 || human == 1) && (flags & kMatchOver) && !draw &&
      matchWinner == current && work.BattleSlot[current ^ 1].BossFlag && work.GetSideValue(current) == work.ControllingPad &&
      work.PlayerRecord[current].Stage == 11)
    CSaveDataManager::PushFromSave(3);
  const uint32_t mode = work.GameMode;
  // True for a side that is committed and driven by the controlling pad; the play counts below are
  // kept for that side.
  const auto mainPadSide = [&](int side) {
    return work.BattleSlot[side].Committed && work.GetSideValue(side) == work.ControllingPad;
  };
  if (mode != kModeNetwork && mode != kModeReplay && mode != kModeTitleDemo && mode != kModeTraining) {
    if (flags & kDoubleKnockOut) {
      // A double knock-out is counted once, with side 0 tried first.
      const int side = mainPadSide(0) ? 0 : mainPadSide(1) ? 1 : -1;
      if (side >= 0 && work.IsSideHumanLocal(side)) save->CountPlay(0, 16);
    } else if (!draw && roundWinner >= 0 && mainPadSide(roundWinner) && work.IsSideHumanLocal(roundWinner)) {
      // A perfect win adds to both counts.
      if (flags & kHumanWon) save->CountPlay(0, 11);
      if (flags & kPerfect) save->CountPlay(0, 13);
    }
  }
  if ((flags & kAstralFinish) && roundWinner >= 0 && work.IsSideHumanLocal(roundWinner)) save->CountPlay(0, 12);
  if (human == 0 || human == 1) {
    GAME_CPlayerRecord& record = work.PlayerRecord[current];
    if (!draw && roundWinner == current) {
      const int32_t kind = Manager()->finishMoveKind;
      // A round won by finish kind 3 adds 1 point, kind 4 adds 5, others none.
      record.FinishPoints += kind == 3 ? 1 : kind == 4 ? 5 : 0;
    } else {
      record.FinishRun = 0;
    }
  }
}

void BATTLE_CSequence::AddRoundScore() {
  GAME_CGameWork& work = Work();
  const int32_t human = work.GetHumanSide();
  // Past this test human equals a winner of 0 or more, so it can index the records.
  if ((flags & kDraw) || roundWinner < 0 || roundWinner != human) return;
  CScoreBonus& score = work.PlayerRecord[human].Score;
  // The ratio becomes whole percent, rounded down: 7,550 of 10,000 gives 75.
  score.AddHealthBonus(HealthRatio(human) * 100 / kFullHealth);
  if (!(flags & kNoTimer)) score.AddTimeBonus(secondsShown);
  if (flags & kPerfect) score.AddRoundBonus();
  // The match bonus needs an opponent without a round win. This round is not booked yet, but it
  // would not add to the loser's count.
  if ((flags & kMatchOver) && matchWinner == human && roundWins[human ^ 1] == 0) score.AddMatchBonus();
  // kScoreMark makes UpdateResult show the score tally before leaving.
  if ((flags & kMatchOver) && matchWinner == human &&
      (work.GameMode == kModeScoreAttack || (work.GameMode == kModeArcade && work.PlayerRecord[human].Stage < 11)))
    flags |= kScoreMark;
}

// Must run once per round, since it adds wins and burst stock. FinishRound calls it, or step 4 of
// UpdateRoundEnd when FinishRound was passed over.
void BATTLE_CSequence::RecordRoundResult(int32_t winner, bool draw) {
  BATTLE_CObjectManager* manager = Manager();
  // Replay rounds count from 0, and 2 stands for a draw.
  if (IsReplayRecording()) GetReplayData()->SetRoundResult(roundNumber - 1, draw ? 2u : static_cast<uint32_t>(winner));
  if (draw) {
    bool gained = false;
    // A draw gives a win to each side that it would not carry to the match. With two needed, 0-0
    // becomes 1-1; a further draw at 1-1 adds nothing.
    if (!(flags & kLastRound))
      for (int p = 0; p < 2; ++p)
        if (roundWins[p] + 1 < roundsToWin) ++roundWins[p], gained = true;
    if (!(flags & kMatchOver))
      for (int p = 0; p < 2; ++p)
        if (OBJ_CCharBase* fighter = manager->GetPlayer(p)) fighter->ChangeBurstStock(1);
    // When neither side gained, the next round is made the last one, and RoundResult ends the
    // match after it whatever its outcome.
    if (!gained && !(flags & kEndless)) flags |= kLastRound;
    return;
  }
  // Guards the array index below against an undecided winner.
  if (winner < 0 || winner > 1) return;
  ++roundWins[winner];
  // The loser's burst stock grows only if another round follows.
  if (!(flags & kMatchOver))
    if (OBJ_CCharBase* loser = manager->GetPlayer(winner ^ 1)) loser->ChangeBurstStock(1);
}

// ----- phase 4: round end -----

void BATTLE_CSequence::FinishRound() {
  // Booked before the announcement. The lesson and challenge cases come first, so they get their
  // clear call whatever the win flags say.
  RecordRoundResult(roundWinner, (flags & kDraw) != 0);
  if (flags & kLesson)
    StartAnnouncement(kTutorialClear);
  else if (flags & kChallenge)
    StartAnnouncement(kChallengeClear), fightersStanding = 2;
  else if (flags & kDraw)
    StartAnnouncement(kDrawCall);
  else if (flags & kHumanWon)
    StartAnnouncement(kWin);
  else if (flags & kComputerWon)
    StartAnnouncement(kLose);
  phase = kResult;
  step = 0;
  stepFrames = 0;
}

void BATTLE_CSequence::UpdateCloseUp() {
  // Called in each step of the phase, but idle until step 1 sets kCloseUp. It needs a winner to
  // aim at.
  if (!(flags & kCloseUp) || (Manager()->flags & BATTLE_CObjectManager::kFlagNoCloseUp) || roundWinner < 0) return;
  const OBJ_CCharBase* winner = Manager()->GetPlayer(roundWinner);
  if (!winner) return;
  // Positions are divided by 1,000 for the camera: 250,000 becomes 250.0.
  const float x = static_cast<float>(winner->GetWorldPosX()) / 1000.0f;
  const float y = static_cast<float>(winner->GetCenterPosY()) / 1000.0f;
  BATTLE_CCamera* camera = BATTLE_CCamera::GetInstance();
  camera->StartSlowZoom(x, y, 1.0f, 50, 0.25f, 0);
  camera->EnableSlowZoomHold();
}

// The usual way is announcement (0), settling (1), close-up (2), win pose (3), then FinishRound.
// Step 4 is the short way to the next round, and step 5 waits for its fade.
void BATTLE_CSequence::UpdateRoundEnd() {
  BATTLE_CObjectManager* manager = Manager();
  UpdateCloseUp();
  switch (step) {
    case 0:
      // roundEndFrames is 0 in the first step alone, so the rewards are computed once.
      if (IsAbyssPlayerWin() && roundEndFrames == 0) {
        AbyssState* abyss = GetAbyssState();
        abyss->ReportDepthAchievement();
        abyss->ComputeMoneyReward();
        abyss->ComputeHeal();
      }
      ++roundEndFrames;
      // From the eightieth step event 6 is requested even if the announcement is still running.
      if (roundEndFrames >= 80 && !(flags & kNoRoundCall)) manager->RequestEvent(6);
      if (IsAnnouncementAlive(announcement)) break;
      if (flags & kNoRoundCall) {
        step = 4;
        stepFrames = 0;
        break;
      }
      manager->RequestEvent(6);
      // With both fighters down there is no win pose to wait for.
      if (flags & kDoubleKnockOut) {
        FinishRound();
      } else {
        step = 1;
        stepFrames = 0;
      }
      break;
    case 1: {
      ++stepFrames;
      // The limit keeps a fighter that does not settle from holding up the round.
      const bool timedOut = stepFrames > kWinPoseLimit;
      if (!manager->AreFightersSettled() && !timedOut) break;
      // A match won in arcade with events, and any story round, leave without win pose or result
      // announcement.
      if ((flags & kMatchOver) && (flags & kArcadeEvents) && matchWinner == (Work().CurrentSide & 1)) {
        step = 4, stepFrames = 0;
      } else if (flags & kStory) {
        step = 4, stepFrames = 0;
      } else if (timedOut) {
        // After a timeout the close-up and the pose are dropped and the result follows at once.
        FinishRound();
      } else if (fightersStanding == 1) {
        // One fighter left standing gets the close-up first; otherwise, as after a time-up, the
        // pose is requested directly.
        flags |= kCloseUp;
        step = 2, stepFrames = 0;
      } else {
        manager->RequestEvent(7);
        step = 3, stepFrames = 0;
      }
      break;
    }
    case 2:
      if (++stepFrames < 30) break;
      manager->RequestEvent(7);
      step = 3;
      stepFrames = 0;
      break;
    case 3:
      if (manager->IsAnyFighterBusy()) {
        // Skipping jumps past the rest of this step, so it is refused where that would lose the
        // mission's clear call or the carried-health recovery.
        if (!IsMission() && !(flags2 & kCarryHealth) && IsSkipPressed()) step = 4, stepFrames = 0;
        break;
      }
      if (IsMission()) {
        if (flags & kLesson) {
          StartAnnouncement(kTutorialClear);
          ReportTutorialAchievements();
        } else {
          StartAnnouncement(kChallengeClear);
          ReportChallengeAchievements();
          fightersStanding = 2;
        }
        phase = kResult;
        step = 0;
        stepFrames = 0;
        break;
      }
      // The recovery goes to a human winner before the next round. With 10,000 maximum health the
      // base is 1,000: kind 3 gives 2,000, kind 4 gives 3,000, others 1,000, and RecoveryBonus
      // adds 4,000.
      if ((flags2 & kCarryHealth) && roundWinner >= 0 && Work().IsPlayerHuman(roundWinner)) {
        if (OBJ_CCharBase* winner = manager->GetPlayer(roundWinner)) {
          const int32_t kind = manager->finishMoveKind;
          const int32_t base = winner->GetMaxHealth() / 10;
          int32_t amount = base * (kind == 3 ? 2 : kind == 4 ? 3 : 1);
          if (Work().PlayerRecord[roundWinner].RecoveryBonus) amount += 4 * base;
          winner->AddHealthAlways(amount);
        }
      }
      FinishRound();
      break;
    case 4:
      // Missions also arrive here from UpdateResult after the clear announcement. They book no
      // round wins in this step.
      if (IsMission()) {
        if (manager->AreFightersSettled() || GAME_CMissionModeInfo::GetInstance()->IsLessonComplete()) NextRound();
        break;
      }
      // Ways into this step set stepFrames to 0 and the next line raises it, so the round is
      // booked once.
      if (stepFrames == 0) RecordRoundResult(roundWinner, (flags & kDraw) != 0);
      if (++stepFrames > 30 && AbyssMessageClosed()) {
        flags |= kWaitingForFade;
        // After a won arcade match with events, just layer 1 is faded out.
        if ((flags & kMatchOver) && (flags & kArcadeEvents) && matchWinner == (Work().CurrentSide & 1))
          GAME_FadeOutLayer1(30);
        else
          GAME_FadeOut(60);
        stepFrames = 0;
        step = 5;
      }
      break;
    case 5:
      ++stepFrames;
      // Both must hold: the fade is finished and more than 60 steps have passed.
      if (!IsWaitingForFade() && stepFrames > 60) NextRound();
      break;
    default:
      break;
  }
}
