/*
 * Runs the screen after a battle as a state machine stepped once a frame, from the winner's
 * presentation through the continue count and game over to a finished state with its exit code.
 * Handlers with something to set up do it on frame 0, so a move to one of them must put frame back
 * to 0. They share mainObject, whose end can end a state, and fading, which holds a state until
 * the fade-out is done. Reset comes before the first Step of a showing.
 */
#include "game/ui/winner_state.h"

#include "Scene/Battle/bg_manager.h"
#include "engine/asset/particle_manager.h"
#include "engine/platform/sound_request.h"
#include "game/arcade/credit_task.h"
#include "game/framework/fade_controller.h"
#include "game/framework/game_work.h"
#include "game/framework/sound_routing.h"
#include "game/ui/etc_manager.h"

namespace {

constexpr uint32_t kNoWinnerObject = 0xFFFFFFFFu;
constexpr int32_t kFadeFrames = 30;
constexpr int32_t kWinnerMusicFadeFrames = 60;
constexpr uint32_t kContinueScene = 13, kGameOverScene = 14;
constexpr uint32_t kDoContinueFrames = 120, kTimeUpFrames = 100;
constexpr uint32_t kGameOverMusicFrame = 180, kGameOverKeysAfter = 240;

int CurrentSide() { return GAME_GetGameWork().GetCurrentSide() & 1; }

int AnyKey(uint32_t side) {
  return GAME_CETCManager::IsMenuKeyTrigger0(side) || GAME_CETCManager::IsMenuKeyTrigger1(side) ||
         GAME_CETCManager::IsMenuKeyTrigger2(side) || GAME_CETCManager::IsMenuKeyTrigger3(side) ||
         GAME_CETCManager::IsMenuKeyTrigger4(side) || GAME_CETCManager::IsMenuKeyTriggerBit24(side);
}

int AnyKeyOfEitherSide() { return AnyKey(0) || AnyKey(1); }

// Leaves out the bit 24 key of AnyKey: that key can close the winner and game over screens but
// does not shorten the continue count.
int SkipKey(uint32_t side) {
  return GAME_CETCManager::IsMenuKeyTrigger0(side) || GAME_CETCManager::IsMenuKeyTrigger1(side) ||
         GAME_CETCManager::IsMenuKeyTrigger2(side) || GAME_CETCManager::IsMenuKeyTrigger3(side) ||
         GAME_CETCManager::IsMenuKeyTrigger4(side);
}

void StartMusic(uint32_t entry) {
  PlaySoundBank4ByIndex(&entry, nullptr, nullptr, 0);
  FadeSoundCue(2, 0, 100, 1);
}

void CloseJoining() { GAME_GetGameWork().Flags &= ~GAME_CCreditTask::kCreditGame; }
bool StartRequested() { return (GAME_GetGameWork().Flags & GAME_CCreditTask::kJoining) != 0; }

bool InNameEntry() {
  for (const GAME_CPlayerRecord& record : GAME_GetGameWork().PlayerRecord)
    if (record.State == GAME_CCreditTask::kNameEntry) return true;
  return false;
}

}  // namespace

// Indexed, like kEffectObjects, by countFrames / 120 + 1: 1 to 119 frames left give entry 1, 1259
// give entry 11. Entry 0 is outside that range and is the object shown when the count begins.
const char* const WinnerState::kDigitObjects[kDigits] = {
    "ContinueCount10Base", "TimeUpCount00", "Count_01", "Count_02", "Count_03", "Count_04",
    "Count_05",            "Count_06",      "Count_07", "Count_08", "Count_09", "Count_10"};
const char* const WinnerState::kEffectObjects[kDigits] = {
    "Dummy",       "CountEff_00", "CountEff_01", "CountEff_02", "CountEff_03", "CountEff_04",
    "CountEff_05", "CountEff_06", "CountEff_07", "CountEff_08", "CountEff_09", "CountEff_10"};

// The pair 1080 and 10 agrees with the count's formula (1080 / 120 + 1 = 10), but StepContinueMain
// replaces it with 1260 and 11 on its first frame. exit keeps its old value until a state sets it.
void WinnerState::Reset() {
  countFrames = 1080;
  countIndex = 10;
  voiceTimer = -1;
  mainObject = -1;
  frame = voiceDone = challenger = continueRequested = fading = 0;
  state = result == kGameOver ? kGameOverMain : kWinnerMain;
}

int32_t WinnerState::Create(const char* entry) {
  const GAME_CETCObjParam* object = UiManager()->CreateObjectByName(entry, kNoWinnerObject, GAME_CETCManager::kSceneLayer);
  return object ? int32_t(object->handle) : -1;
}

// Create's -1 for a failed creation counts as not alive, so a state waiting for its object's end
// moves on instead of hanging.
bool WinnerState::MainObjectAlive() const { return mainObject > 0 && UiManager()->IsObjectAlive(uint32_t(mainObject)); }

void WinnerState::FadeOutAll() {
  VX_Sound::FadeAll(0, kFadeFrames);
  GAME_FadeOut(kFadeFrames);
  fading = 1;
}

uint32_t WinnerState::Step() {
  switch (state) {
    case kWinnerMain:
      StepWinnerMain();
      break;
    case kContinueMain:
      StepContinueMain();
      break;
    case kDoContinue:
      StepDoContinue();
      break;
    case kTimeUpMain:
      StepTimeUpMain();
      break;
    case kGameOverMain:
      StepGameOverMain();
      break;
    case kNameEntryWait:
      StepNameEntryWait();
      break;
    default:
      break;
  }
  return state == kFinished ? 1 : 0;
}

void WinnerState::StepWinnerMain() {
  GAME_CGameWork& work = GAME_GetGameWork();
  if (frame == 0) {
    mainObject = Create("WinnerMain");
    if (result == kWon && (work.GameMode == kModeArcade || work.GameMode == kModeSingleBattle))
      work.Flags |= GAME_CCreditTask::kCreditGame;
  }
  if (frame == 10) StartMusic(kWinnerMusic);
  ++frame;
  // Sets voiceDone once, on reaching 0; a timer at -1 or 0 stays idle.
  if (voiceTimer > 0 && --voiceTimer == 0) voiceDone = 1;
  if ((work.Flags & GAME_CCreditTask::kCreditGame) && GAME_CCreditTask::StartPlayer(CurrentSide() ^ 1, 1)) {
    CloseJoining();
    challenger = 1;
    return LeaveWinnerMain();
  }
  if (fading) {
    if (GAME_IsFadeDone(0)) LeaveWinnerMain();
    return;
  }
  // While a start is requested, neither a key nor the end of the main object closes the screen.
  if (challenger || StartRequested()) return;
  const bool keyed = ((result == kWon || result == kLost) && AnyKey(uint32_t(CurrentSide()))) ||
                     (result == kSinglePlayerMatch && AnyKeyOfEitherSide());
  if (keyed) {
    FadeOutAll();
    CloseJoining();
    return;
  }
  if (!MainObjectAlive()) LeaveWinnerMain();
}

// The order of the tests decides: a challenger comes before all else, and single battle has its
// own exit whether won or lost. A loss with NoContinue set, and kSinglePlayerMatch, fall through
// to game over.
void WinnerState::LeaveWinnerMain() {
  const GAME_CGameWork& work = GAME_GetGameWork();
  if (challenger) {
    state = kFinished, exit = kExitCutIn;
  } else if (work.GameMode == kModeSingleBattle) {
    state = kFinished, exit = kExitChosenOpponent;
  } else if (result == kWon) {
    state = kFinished, exit = kExitWon;
  } else if (result == kLost && !work.Cabinet.NoContinue) {
    state = kContinueMain;
  } else {
    state = kGameOverMain, exit = kExitGameOver;
  }
  CloseJoining();
  UiManager()->DeleteObjectByHandle(uint32_t(mainObject));
  BATTLE_CBGManager::GetInstance()->currentVariant = BATTLE_CBGManager::kNoVariant;
  StopSoundCue(2, 0);
  frame = 0;
  // Left at 1, it would make the next state wait for a fade and leave instead of running its
  // course.
  fading = 0;
}

void WinnerState::StepContinueMain() {
  GAME_CGameWork& work = GAME_GetGameWork();
  const int side = CurrentSide();
  if (frame == 0) {
    Create("ContinueMain");
    mainObject = Create(kDigitObjects[0]);
    GAME_FadeBack(4);
    StartMusic(kContinueMusic);
    work.SceneId = kContinueScene;
    countFrames = kCountFrames;
    // The first frame's 1259 / 120 + 1 is 11 as well, so the opening object stays until
    // countFrames falls to 1199, which gives 10.
    countIndex = 11;
  }
  if (++frame < kCountIntroFrames) return;
  if (fading) {
    if (GAME_IsFadeDone(0)) LeaveContinueMain();
    return;
  }
  bool leave = false;
  if (!challenger) {
    if (GAME_CCreditTask::ContinueByStart(side) == 1) {
      UiManager()->DeleteObjectByHandle(uint32_t(mainObject));
      const int32_t row = countFrames / kFramesPerDigit + 1;
      Create(kEffectObjects[row < 11 ? row : 11]);
      leave = true;
    }
    if (StartRequested()) {
      CloseJoining();
      continueRequested = 1;
    }
  }
  // Tested after the continue, so a continue made in the same frame shuts the challenger out.
  if (!continueRequested) {
    if (GAME_CCreditTask::StartPlayer(side ^ 1, 0) == 1) {
      CloseJoining();
      FadeOutAll();
    }
    if (StartRequested()) challenger = 1;
  }
  if (!continueRequested && !challenger) {
    if (--countFrames <= 0) return LeaveContinueMain();
    const int32_t index = countFrames / kFramesPerDigit + 1;
    if (index != countIndex) {
      mainObject = Create(kDigitObjects[index]);
      countIndex = index;
    }
    GAME_CCreditTask* credits = GAME_CCreditTask::Get();
    if (credits && credits->IsCoinInserted(side)) {
      // The formula never gives 12, so the next frame (1318 / 120 + 1 = 11) sees a change and
      // creates the digit of entry 11 anew.
      countIndex = 12;
      countFrames = kCoinCountFrames;
      UiManager()->DeleteObjectByHandle(uint32_t(mainObject));
    } else if (countIndex >= 2 && countIndex <= 8 && SkipKey(uint32_t(side))) {
      // Lands just below the current digit's lowest frame: index 5 gives 479, and the next frame's
      // 478 / 120 + 1 = 4 creates the following digit. From index 2 the result is 119, so a skip
      // never ends the count outright; index 1 would give -1.
      countFrames = countIndex * kFramesPerDigit - 121;
      UiManager()->DeleteObjectByHandle(uint32_t(mainObject));
    }
  }
  if (leave) LeaveContinueMain();
}

void WinnerState::LeaveContinueMain() {
  CloseJoining();
  frame = 0;
  if (continueRequested) {
    state = kDoContinue, exit = kExitContinue;
  } else if (challenger) {
    state = kFinished, exit = kExitChallenger;
  } else {
    state = kTimeUpMain, exit = kExitGameOver;
  }
}

void WinnerState::StepDoContinue() {
  if (frame == 0) {
    Create("DoContinue");
    FadeSoundCue(2, 0, 0, kWinnerMusicFadeFrames);
  }
  if (++frame > kDoContinueFrames) {
    state = kFinished, exit = kExitContinue;
    frame = 0;
  }
}

void WinnerState::StepTimeUpMain() {
  if (frame == 0) Create("TimeUpMain");
  if (++frame > kTimeUpFrames) {
    state = kGameOverMain, exit = kExitGameOver;
    frame = 0;
    // StepGameOverMain takes a set fading for its own fade-out and would leave as soon as the fade
    // counts as done.
    fading = 0;
    FadeSoundCue(2, 0, 0, kWinnerMusicFadeFrames);
  }
}

void WinnerState::StepGameOverMain() {
  GAME_CGameWork& work = GAME_GetGameWork();
  if (frame == 0) {
    mainObject = Create("GameOverMain");
    GAME_FadeBack(5);
    work.SceneId = kGameOverScene;
    for (int side = 0; side < 2; ++side) {
      const uint32_t credit = work.PlayerRecord[side].State;
      // Relies on the order of the credit states: kPlaying up to kCountdown, both included, are
      // settled here.
      if (credit < GAME_CCreditTask::kPlaying || credit > GAME_CCreditTask::kCountdown) continue;
      if (IsMode0or1(work.GameMode))
        GAME_CCreditTask::BeginNameEntry(side);
      else
        GAME_CCreditTask::EndPlayer(side);
    }
  }
  if (frame == kGameOverMusicFrame) StartMusic(kGameOverMusic);
  ++frame;
  bool leave = false;
  // Keys count from the 241st step and not while a name is being entered; the end of the main
  // object leaves even then, and kNameEntryWait does the waiting.
  if (fading) {
    leave = GAME_IsFadeDone(0);
  } else if (AnyKeyOfEitherSide() && frame > kGameOverKeysAfter && !InNameEntry()) {
    FadeOutAll();
  } else {
    leave = !MainObjectAlive();
  }
  if (!leave) return;
  if (MainObjectAlive()) {
    VX_ParticleManager::Get().KillAll();
    UiManager()->DeleteObjectByHandle(uint32_t(mainObject));
  }
  frame = 0;
  fading = 0;
  state = kNameEntryWait, exit = kExitGameOver;
}

void WinnerState::StepNameEntryWait() {
  if (InNameEntry()) return;
  state = kFinished, exit = kExitGameOver;
}
