// The round sequence's entry (phase 0: the stage presentation, the entry poses and their
// skips) and round call (phase 2: the announcements up to the go signal).
#include "Scene/Battle/battle_camera.h"
#include "Scene/Battle/battle_sequence_internal.h"
#include "game/modes/legion_info.h"
#include "game/online/replay_data.h"

using namespace battle_sequence;

// ----- phase 0: entry -----

void BATTLE_CSequence::StartRoundCall() {
  // Step 1 skips the 15-step wait and fade-in of step 0, which are for rounds coming from
  // NextRound.
  phase = kRoundCall;
  step = 1;
  BATTLE_CCamera::GetInstance()->flags &= ~BATTLE_CCamera::kHoldFraming;
  Ui()->stateBits &= ~GAME_CETCManager::kHideRound;
}

// Resetting the handles to kNoHandle makes a repeated call harmless.
void BATTLE_CSequence::DeleteStageInfo() {
  for (int32_t& handle : stageInfoHandle) {
    if (handle != kNoHandle) Ui()->DeleteObjectByHandle(uint32_t(handle));
    handle = kNoHandle;
  }
}

// The target step must wait on IsWaitingForFade before it changes the picture. UpdateResult uses
// this for its skip too.
void BATTLE_CSequence::FadeOutToStep(int32_t next) {
  GAME_FadeOut(30);
  flags |= kWaitingForFade;
  step = next;
}

// Runs for a skipped presentation, once the fade-out is done. Uncovering comes last, so the camera
// jump and the deleted stage info stay hidden.
void BATTLE_CSequence::EndPresentation() {
  Work().BattleCameraWord = 0;
  BATTLE_CCamera* camera = BATTLE_CCamera::GetInstance();
  camera->flags &= ~BATTLE_CCamera::kMotionPlaying;
  camera->Reset(0, 0, 1280);
  DeleteStageInfo();
  FadeInAll(20);
}

// Unskipped, the entry goes from step 0 to 1 and on to the round call. A skip in step 0 goes
// through 2 back to 1, so the poses still play; a skip in step 1 goes through 3 to the round call.
void BATTLE_CSequence::UpdateEntry() {
  BATTLE_CCamera* camera = BATTLE_CCamera::GetInstance();
  switch (step) {
    case 0:
      if (camera->flags & BATTLE_CCamera::kMotionPlaying) {
        if (IsSkipPressed()) {
          FadeOutToStep(2);
        }
      } else {
        Work().BattleCameraWord = 0;
        Manager()->RequestEvent(4);
        step = 1;
      }
      break;
    case 1:
      if (Manager()->IsAnyFighterBusy()) {
        if (IsSkipPressed()) {
          FadeOutToStep(3);
        }
      } else {
        StartRoundCall();
      }
      break;
    case 2:
      if (IsWaitingForFade()) break;
      EndPresentation();
      Manager()->RequestEvent(4);
      step = 1;
      break;
    case 3:
      if (IsWaitingForFade()) break;
      // The poses may have ended during the fade, so event 3 is requested just for fighters still
      // busy.
      if (Manager()->IsAnyFighterBusy()) Manager()->RequestEvent(3);
      FadeInAll(20);
      StartRoundCall();
      break;
    default:
      break;
  }
}

// ----- phase 2: round call -----

void BATTLE_CSequence::UpdateRoundCall() {
  const GAME_CGameWork& work = Work();
  switch (step) {
    case 0:
      // The fifteenth step uncovers the screen; NextRound has zeroed the count.
      if (++stepFrames < 15) break;
      FadeInAll(30);
      stepFrames = 0;
      step = 1;
      break;
    case 1:
      if (ScreenLayersFading()) break;
      SetFightFlagOfWork();
      // Missions keep roundNumber at 1 and so take the second case. The cockpit is created in an
      // ordinary battle's first round alone.
      if (roundNumber != 1) {
        StartAnnouncement(kLaterRoundCall);
      } else if (IsMission()) {
        StartAnnouncement(kMissionRoundCall);
      } else {
        CreateHudObject("CockpitBase15", 0);
        StartAnnouncement(kRoundStart);
      }
      step = 2;
      if (work.GameMode == kModeLegion) GAME_CLegionInfo::GetInstance()->ApplyToBattle();
      break;
    case 2:
      // The opening call is followed by kRebelAction once it has ended. goSignal is not acted on
      // while kRoundStart is still the announcement.
      if (announcement == kRoundStart && !IsAnnouncementAlive(kRoundStart)) StartAnnouncement(kRebelAction);
      if ((announcement == kRebelAction || announcement == kLaterRoundCall || announcement == kMissionRoundCall) &&
          goSignal) {
        announcement = kNone;
        if (IsMission()) {
          // The lesson takes over: its title shows and its tries loop without round calls.
          GAME_CMissionModeInfo::GetInstance()->cockpitWord = 1;
          GAME_CMissionModeInfo::GetInstance()->titleEnabled = 1;
          // Later tries then return to the fight without a round call.
          flags |= kNoRoundCall;
          if (flags & kChallenge) GAME_CMissionModeInfo::GetInstance()->fightStarted = 1;
        }
        Manager()->RequestEvent(5);
        phase = kFight;
        step = 0;
        // During replay playback the fight input is not selected here.
        if (!IsReplayPlaybackMode()) SelectFightInput();
      }
      break;
    default:
      break;
  }
}
