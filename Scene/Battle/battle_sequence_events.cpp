// The round sequence's event phases and mode hooks: the arcade intro event before the
// first round call, the arcade ending event after the match, training's position reset and
// the replay's round jump during the fight, the per-side round records of a network match
// and the abyss run's challenger countdown, leave request, message window and item-get
// bookkeeping.
#include <cstdio>

#include "Scene/Battle/battle_camera.h"
#include "Scene/Battle/battle_sequence_internal.h"
#include "game/arcade/credit_task.h"
#include "game/framework/game_work.h"
#include "game/framework/key_queries.h"
#include "game/modes/abyss_mode.h"
#include "game/online/network_mode.h"
#include "game/online/replay_data.h"
#include "game/ui/etc_static.h"

using namespace battle_sequence;

namespace {

// The current side's arcade event 3 is the one whose ending cannot be left with start.
constexpr int32_t kUnskippableEnding = 3;

GAME_CEventScriptBase& ArcadeEvents() { return GAME_CEventManager::GetInstance()->arcadeEngine; }

// "ArcadeEvent0*_A" or "_B" of the current side's arcade event.
int32_t StartArcadeEvent(char part) {
  char name[32];
  std::snprintf(name, sizeof name, "ArcadeEvent0%d_%c", int(1 + Work().PlayerRecord[CurrentSide()].StageEvent), part);
  return ArcadeEvents().StartEvent(name, 1);
}

}  // namespace

// ----- the intro event (phase 1) -----

int32_t BATTLE_CSequence::StartIntroEvent() {
  if (flags & kArcadeEvents) return StartArcadeEvent('A');
  return IsMission() ? StartMissionIntroEvent() : -1;
}

void BATTLE_CSequence::UpdateMissionIntro() {
  BATTLE_CCamera* camera = BATTLE_CCamera::GetInstance();
  switch (step) {
    case 0:
      if (camera->flags & BATTLE_CCamera::kMotionPlaying) {
        if (IsSkipPressed()) {
          if (flags & kChallenge) GAME_CMissionModeInfo::GetInstance()->fightStarted = 1;
          FadeOutToStep(1);
        }
        break;
      }
      Work().BattleCameraWord = 0;
      if (!(flags & kChallenge)) FadeBattleSounds(25, 30);
      step = 2;
      stepFrames = 0;
      if (IsMission()) {
        GAME_FadeBackAll(30);
        if ((flags & kChallenge) && GAME_CMissionModeInfo::GetInstance()->stepsDone == 0) {
          camera->flags &= ~BATTLE_CCamera::kHoldFraming;
          Manager()->RequestEvent(3);
        }
      }
      break;
    case 1:
      if (IsWaitingForFade()) break;
      EndPresentation();
      if (flags & kChallenge) {
        camera->flags &= ~BATTLE_CCamera::kHoldFraming;
        Manager()->RequestEvent(3);
      }
      FadeBattleSounds(25, 30);
      step = 2;
      stepFrames = 0;
      break;
    case 2: {
      if (IsMission()) ShowMissionCockpit();
      ++stepFrames;
      const GAME_CEventSlot* event = EventsOf(flags).GetEvent(announcement);
      if (event && !event->ended) {
        // A challenge's intro cannot be left with start.
        if (!(flags & kChallenge) && AnyPlayerPressedStart()) {
          FadeOutToStep(3);
        }
        break;
      }
      EndIntroEvent();
      break;
    }
    case 3:
      if (IsWaitingForFade()) break;
      if (!(flags & kLesson) || GAME_CMissionModeInfo::GetInstance()->HasSuccessCount())
        Manager()->RequestEvent(3);
      else
        GAME_CMissionModeInfo::GetInstance()->SetSuccessText("dummy");
      GAME_FadeBackAll(20);
      EndIntroEvent();
      break;
    default:
      break;
  }
}

void BATTLE_CSequence::EndIntroEvent() {
  StopEventVoices();
  FadeBattleSounds(100, 30);
  FinishEvent(flags, announcement);
  phase = kRoundCall;
  step = 1;
  if (EndMissionIntro()) return;
  BATTLE_CCamera::GetInstance()->flags &= ~BATTLE_CCamera::kHoldFraming;
  GAME_CETCManager::GetInstance()->stateBits &= ~GAME_CETCManager::kHideRound;
}

// ----- the match-end event (phase 6) -----

int32_t BATTLE_CSequence::StartEndingEvent() {
  if ((flags & kArcadeEvents) && matchWinner == CurrentSide()) return StartArcadeEvent('B');
  return IsMission() ? StartMissionEndingEvent() : -1;
}

void BATTLE_CSequence::EnterMatchEndEvent(int32_t event) {
  phase = kMatchEndEvent;
  step = 0;
  stepFrames = 0;
  announcement = event;
  if (!IsMission()) {
    flags |= kHudHidden;
    GAME_CETCManager::GetInstance()->stateBits |= GAME_CETCManager::kHideRound;
  }
  BATTLE_CCamera::GetInstance()->flags |= BATTLE_CCamera::kHoldFraming;
  GAME_FadeBackAll(30);
  FadeBattleSounds(25, 30);
}

void BATTLE_CSequence::UpdateMatchEnd() {
  const GAME_CPlayerRecord& current = Work().PlayerRecord[CurrentSide()];
  switch (step) {
    case 0: {
      ++stepFrames;
      const GAME_CEventSlot* event = EventsOf(flags).GetEvent(announcement);
      bool over = !event || event->ended;
      if (!over && AnyPlayerPressedStart()) {
        if (current.StageEvent != kUnskippableEnding)
          over = true;
        else if (!(flags & kLesson))
          flags |= kEventLeftWithStart;
      }
      if (!over) break;
      if (IsMission()) {
        UpdateMissionEnding();
        break;
      }
      if (current.StageEvent == kUnskippableEnding && Work().BattleSlot[CurrentSide()].Fighter != 0)
        GAME_FadeOutLayer1(30);
      else
        GAME_FadeOut(30);
      FadeBattleSounds(0, 30);
      flags |= kWaitingForFade;
      step = 1;
      break;
    }
    case 1:
      if (IsWaitingForFade()) break;
      FinishEvent(flags, announcement);
      phase = kLeave;
      break;
    default:
      break;
  }
}

// ----- training's position reset -----

// The menu key fades out and then starts the next round, which recreates the fighters at
// their start positions. False ends the frame.
bool BATTLE_CSequence::UpdateTrainingFight() {
  switch (step) {
    case 0:
      if (!IsMenuKeyPressed()) return true;
      flags &= ~kFighting;
      FadeOutToStep(1);
      return false;
    case 1:
      if (!IsWaitingForFade()) NextRound();
      return false;
    default:
      flags |= kFighting;
      return true;
  }
}

bool BATTLE_CSequence::IsMenuKeyPressed() const {
  constexpr uint32_t kMenuKey = 6;
  return GAME_IsKeyTrigger(GAME_GetGameWork().GetCurrentSidePad(), kMenuKey, VX_String32{}) != 0;
}

// ----- the replay's round jump -----

// A round jump of the playback controls: fade out, then take the stored result of the
// round the jump leaves as its outcome and start the target round. False ends the frame.
bool BATTLE_CSequence::UpdateReplayFight() {
  ReplayData* replay = GetReplayData();
  if (replay->seekRequest == 1) {
    replay->seekRequest = 2;
    flags &= ~kFighting;
    GAME_FadeOut(30);
    flags |= kWaitingForFade;
    return false;
  }
  if (replay->seekRequest != 2) return true;
  flags &= ~kFighting;
  if (IsWaitingForFade()) return false;
  roundNumber = static_cast<int32_t>(replay->seekTarget);
  const uint32_t result = replay->GetRoundResult(roundNumber - 1);
  RecordRoundResult(static_cast<int32_t>(result), result == 2);
  NextRound();
  replay->seekRequest = 0;
  return false;
}

// ----- the network match's round records -----

void BATTLE_CSequence::BookNetworkRound() {
  GAME_CNetworkSideResult* sides = GAME_GetNetworkModeWork()->sideResults;
  GAME_CNetworkSideResult::RoundRecord* records[2] = {&sides[0].roundRecord, &sides[1].roundRecord};
  if (flags & kDraw) {
    records[0]->streak = records[1]->streak = 0;
  } else if (roundWinner == 0 || roundWinner == 1) {
    GAME_CNetworkSideResult::RoundRecord& winner = *records[roundWinner];
    records[roundWinner ^ 1]->streak = 0;
    if (flags & kPerfect) winner.perfectMark = 1, ++winner.perfects;
    if (flags & kDistortionFinish) winner.distortionMark = 1;
    if (flags & kAstralFinish) winner.astralMark = 1;
  }
  if (flags & kDoubleKnockOut) {
    for (GAME_CNetworkSideResult::RoundRecord* record : records) ++record->rounds, ++record->doubleKnockOuts;
  } else if (roundWinner == 0 || roundWinner == 1) {
    ++records[roundWinner]->rounds;
  }
}

// ----- abyss mode -----

void BATTLE_CSequence::UpdateAbyssChallenger() {
  AbyssState* abyss = GetAbyssState();
  if (GAME_CCreditTask::StartPlayer(abyss->GetCpuSide(), 1)) {
    flags &= ~kFighting;
    Manager()->RequestEvent(6);
    GAME_FadeOut(30);
    abyss->StartCountdown(30);
    return;
  }
  if (!abyss->StepCountdown()) return;
  challenger = 1;
  phase = kLeave;
  abyss->abyssLayerFlag = 0;
  ETCStatic_SetBreakState();
}

bool BATTLE_CSequence::UpdateAbyssFight() {
  AbyssState* abyss = GetAbyssState();
  if (abyss->abyssLayerFlag) {
    flags &= ~kFighting;
    Manager()->RequestEvent(6);
    return false;
  }
  abyss->CountPlayTime();
  return true;
}

bool BATTLE_CSequence::IsAbyssPlayerWin() const {
  return Work().GameMode == kModeAbyss && roundWinner >= 0 && Work().IsPlayerHuman(roundWinner) &&
         roundWinner == int(GetAbyssState()->playerSide);
}

bool BATTLE_CSequence::AbyssMessageClosed() {
  if (Work().GameMode != kModeAbyss) return true;
  AbyssUIState* ui = GetAbyssUIState();
  if (!ui->IsMessageIdle()) return false;
  ui->CloseMessage();
  return true;
}

bool BATTLE_CSequence::BookAbyssRound() {
  AbyssState* abyss = GetAbyssState();
  if (abyss->getDone || roundWinner != int(abyss->playerSide)) return false;
  CAbyssGetManager* menu = GetAbyssGetMenu();
  if (!menu->active) {
    abyss->CommitPendingHeal();
    abyss->CommitPendingMoney();
  } else {
    DrawAbyssItemBoxes();
  }
  if (!abyss->bossBattle) return false;
  if (!menu->active) {
    GAME_FadeBackAll(10);
    menu->SetActive(1);
  }
  phase = kResult;
  step = 1;
  return true;
}
