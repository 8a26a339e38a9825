// The round sequence's result (phase 5: the result announcements, perfect and score
// tally, skips) and the next round, which starts another round call or fight, or, once
// the match is over, the ending event or the leave phase.
#include "Scene/Battle/battle_camera.h"
#include "Scene/Battle/battle_sequence_internal.h"
#include "Scene/Battle/bg_manager.h"
#include "game/modes/abyss_mode.h"
#include "game/online/net_sequence.h"
#include "game/online/replay_data.h"

using namespace battle_sequence;

// ----- phase 5: result -----

void BATTLE_CSequence::UpdateResult() {
  ++stepFrames;
  switch (step) {
    case 0:
      if (Work().GameMode == kModeAbyss && !GetAbyssUIState()->IsMessageIdle()) break;
      if (IsAnnouncementAlive(announcement)) {
        const bool skippable = announcement == kPerfectCall || announcement == kScoreCalc || stepFrames >= 32;
        if (skippable && IsSkipPressed() && AbyssMessageClosed()) {
          FadeOutToStep(2);
        }
        break;
      }
      if ((announcement == kWin || announcement == kLose) && (flags & kPerfect)) {
        StartAnnouncement(kPerfectCall);
      } else if (announcement == kTutorialClear && IsTutorialClassDOrLater()) {
        NextRound();
      } else if (announcement == kTutorialClear || announcement == kChallengeClear) {
        phase = kRoundEnd;
        step = 4;
        stepFrames = 0;
      } else if ((flags & kScoreMark) && announcement != kScoreCalc) {
        StartAnnouncement(kScoreCalc);
      } else if (AbyssMessageClosed()) {
        GAME_FadeOut(30);
        flags |= kWaitingForFade;
        step = 1;
      }
      break;
    case 1:
      if (!IsWaitingForFade()) NextRound();
      break;
    case 2:
      if (IsWaitingForFade()) break;
      if (announcementHandle != kNoHandle) Ui()->DeleteObjectByHandle(uint32_t(announcementHandle));
      announcementHandle = kNoHandle;
      NextRound();
      break;
    default:
      break;
  }
}

// ----- the next round -----

void BATTLE_CSequence::NextRound() {
  GAME_CGameWork& work = Work();
  if (work.GameMode == kModeAbyss && BookAbyssRound()) return;
  if (work.GameMode == kModeNetwork) BookNetworkRound();
  if (!IsMission()) ++roundNumber;
  const bool guideShown = GAME_CMissionModeInfo::GetInstance()->IsGuideVisible();
  if (!guideShown) BATTLE_CCamera::GetInstance()->Reset(0, 0, 1280);
  timer = ((flags & kTimeFromWork) ? work.TimeLeft : roundTime) * 60 - 1;
  secondsShown = timer / 60 + 1;
  const bool chargeCue = (flags & kChargeCuePlayed) != 0;
  flags &= kKeptByNextRound;
  if (!guideShown) {
    Manager()->RequestEvent(2);
    BATTLE_CBGManager::GetInstance()->ResetToMainStage();
  }
  if (!(flags & kMatchOver)) {
    // The exchange moves to the new round now, so that the round's first step takes the
    // round's first exchanged words, as the first round's does and as a spectator joining
    // at this round does.
    if (work.GameMode == kModeNetwork) GAME_GetNetSequence()->StartRoundSync(roundNumber - 1, -1);
    if (chargeCue) PlaySystemSound(0);
    if (IsMission() && step != 10) {
      StartMissionEvent();
      return;
    }
    if (!(flags & kNoRoundCall)) {
      // The round starts from the words a battle resumed at this round starts from.
      roundWinner = -1;
      fightersStanding = -1;
      announcement = kNone;
      roundEndFrames = 0;
      stepFrames = 0;
      goSignal = 0;
      phase = kRoundCall;
      step = 0;
    } else {
      FadeInAll(30);
      SetFightFlagOfWork();
      goSignal = 1;
      phase = kFight;
      step = 0;
      Manager()->RequestEvent(5);
      if (!IsReplayPlaybackMode()) SelectFightInput();
    }
    return;
  }
  const int32_t ending = StartEndingEvent();
  if (ending < 0)
    phase = kLeave;
  else
    EnterMatchEndEvent(ending);
}
