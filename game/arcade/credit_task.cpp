/*
 * Runs a player's way out of the game and the way back in. Update steps the blink, coin and sound
 * state, then moves both player records on by their State: countdown to name entry or straight to
 * game over, name entry to game over, game over to reset. Joining is spread over several calls:
 * StartPlayer and ContinueByStart first reserve a credit and set kJoining, and later calls confirm
 * it until the answer is no longer 1. kJoining lives in the shared game work flags, so one join
 * runs at a time and the countdowns stand still meanwhile.
 */
#include "game/arcade/credit_task.h"

#include <cstring>

#include "Scene/Consumer/cons_UIFocusStack.h"
#include "engine/platform/sound_request.h"
#include "game/arcade/jvs_system_manager.h"
#include "game/framework/game_work.h"
#include "game/framework/key_controler.h"
#include "game/framework/key_queries.h"
#include "game/framework/sound_routing.h"
#include "game/modes/abyss_mode.h"
#include "game/online/network_mode.h"
#include "game/ui/etc_static.h"

namespace {

constexpr int32_t kBlinkFrames = 60;
constexpr int32_t kPromptOffFrames = 30;
constexpr int32_t kPromptOnFrames = 150;
constexpr int32_t kSoundLockFrames = 30;
constexpr int32_t kNameBlinkFrames = 15;
constexpr uint32_t kStartKey = 5;
constexpr int kPads = 4;
constexpr uint32_t kGameOverAtOnceScene = 4;
constexpr uint32_t kFirstHoldingScene = 14;
constexpr uint32_t kLastHoldingScene = 15;

void PlaySystemCue(uint32_t kind, const char* cue, uint32_t flags) { PlaySoundCue(2, kind, cue, nullptr, nullptr, flags); }
void PlayStart() { PlaySystemCue(2, "start.wav", 25); }

bool IsJoinableMode(uint32_t mode) {
  return mode == kModeArcade || mode == kModeScoreAttack || mode == kModeVersus || mode == kModeSingleBattle ||
         mode == kModeAbyss || mode == kModeEndless;
}

// The ranking family of a record's result: its mode, with the high byte for the variant.
uint32_t RankingKindOf(const GAME_CPlayerRecord& record) {
  // IsRankIn and InsertRanking both get this value, so the test and the insertion use the same
  // key.
  return record.RankingKind == kModeScoreAttack && record.Variant ? record.RankingKind | 0x01000000u
                                                                  : record.RankingKind;
}

// The first pad other than the current side's that asks to join this frame: its start
// press, or in abyss mode a boss intrusion (which takes the first pad looked at).
int FindJoiningPad(const GAME_CGameWork& work) {
  const int current = work.GetCurrentSidePad();
  // Asked once, before the loop, and only in abyss mode, where the pads' start keys are then not
  // read.
  const bool intrusion = work.GameMode == kModeAbyss && GetAbyssState()->CheckBossIntrusion();
  for (int pad = 0; pad < kPads; ++pad) {
    if (pad == current) continue;
    if (work.GameMode == kModeAbyss ? intrusion : GAME_IsKeyOnAny(pad, kStartKey) != 0) return pad;
  }
  return -1;
}

}  // namespace

GAME_CCreditTask* GAME_CCreditTask::Get() {
  VXJVS_SystemManager* arcade = VXJVS_GetSystemManager();
  return arcade ? arcade->creditTask : nullptr;
}

uint32_t GAME_CCreditTask::Update() {
  if (++blinkCounter >= kBlinkFrames) {
    blinkCounter = 0;
    blinkOn ^= 1;
  }
  if (++promptCounter >= (promptOn ? kPromptOnFrames : kPromptOffFrames)) {
    promptCounter = 0;
    promptOn ^= 1;
  }
  UpdateCoins();
  // One queued sound at a time: after a play the lock counts down over 30 calls, so the next sound
  // comes 31 calls later at the earliest.
  if (GetPendingSounds() > 0 && soundLock == 0) {
    soundLock = kSoundLockFrames;
    TakePendingSound();
    PlaySystemCue(2, "credit.wav", 25);
    blinkCounter = promptCounter = 0;
    blinkOn = promptOn = 1;
  } else if (soundLock > 0) {
    --soundLock;
  }
  // State is read once per player, so a state set by a step is first acted on in the next call.
  for (int p = 0; p < 2; ++p) {
    switch (GAME_GetGameWork().PlayerRecord[p].State) {
      case kCountdown:
        StepCountdown(p);
        break;
      case kNameEntry:
        StepNameEntry(p);
        break;
      case kGameOver:
        StepGameOver(p);
        break;
      default:
        break;
    }
  }
  return 1;
}

void GAME_CCreditTask::StepCountdown(int p) {
  GAME_CGameWork& work = GAME_GetGameWork();
  int32_t& count = work.PlayerRecord[p].ContinueCount;
  // Stands before the hold test, so a coin refills the countdown even while it is held.
  if (IsCoinInserted(p)) count = kCountdownStart;
  if (!(work.Flags & kCreditGame) || (work.Flags & kJoining)) return;
  --count;
  const int32_t digit = count / kFramesPerDigit;
  GAME_KeyControler* keys = VX_GetSystemManager()->GetBattleKeyControlerOfSide(p);
  // A skip cuts to the end of the digit: at 700, digit 5, the count becomes 599 and digit 4
  // follows. Digits 9 to 7 (840 and up) ignore it, and at digit 0 the count becomes -1, which ends
  // the countdown in this call.
  if (digit <= 6 && keys && keys->TestTrigger(kSkipButtons)) count = kFramesPerDigit * digit - 1;
  if (count <= 0) BeginNameEntry(p);
}

void GAME_CCreditTask::StepNameEntry(int p) {
  GAME_CGameWork& work = GAME_GetGameWork();
  GAME_CPlayerRecord& record = work.PlayerRecord[p];
  PlayerState& state = players[p];
  --state.timer;
  // Position 0 means not inserted yet, so one timer serves two phases: it first ends the entry and
  // inserts the result, then runs 180 calls more with the name blinking before EndPlayer.
  if (state.timer <= 0 && state.rankingPosition == 0) {
    FilterRankingName(record.Name, state.lettersEntered);
    state.rankingPosition = work.InsertRanking(RankingKindOf(record), record.Fighter, record.Score.GetTotal(),
                                               record.Battles, record.Name);
    state.timer = kEndTimer;
    // The ranking test let the result in, so a table takes it; should none, end anyway.
    if (state.rankingPosition == 0) EndPlayer(p);
  } else if (state.timer > 0) {
    if (state.rankingPosition && state.timer % kNameBlinkFrames == 0) state.nameBlink ^= 1;
  } else {
    EndPlayer(p);
  }
}

void GAME_CCreditTask::StepGameOver(int p) {
  const uint32_t scene = GAME_GetGameWork().SceneId;
  // Scene 4 skips the wait and scenes 14 and 15 hold it where it is; elsewhere the 180 set by
  // EndPlayer run down.
  if (scene == kGameOverAtOnceScene) {
    ResetPlayer(p);
  } else if (scene < kFirstHoldingScene || scene > kLastHoldingScene) {
    if (--players[p].timer <= 0) ResetPlayer(p);
  }
}

void GAME_CCreditTask::FilterRankingName(char name[4], int lettersEntered) {
  static const char* const kRefused[] = {"AAA", "SEX", "KKK", "XXX"};
  bool refused = lettersEntered == 0;
  for (const char* word : kRefused) refused = refused || std::memcmp(name, word, 3) == 0;
  if (refused) std::memcpy(name, "KSN", 4);
}

int GAME_CCreditTask::IsStartRequested(int p) {
  GAME_CCreditTask* task = Get();
  if (!task) return 0;
  return GAME_IsKeyOnAny(GAME_GetGameWork().GetSideValue(p), kStartKey) && task->HasFreeCredit(p & 1) ? 1 : 0;
}

// Has to be called again until it answers 1, and the flags pick the phase: with neither set it
// looks for a join, with kJoining it confirms, with kBreakingIn it waits for the signal. The call
// that reserves the credit still answers 0.
int GAME_CCreditTask::StartPlayer(int p, int breakIn) {
  GAME_CCreditTask* task = Get();
  if (!task || GAME_GetNetworkModeWork()->battleFlags != 0 || IsKeyConfigMenuFocused()) return 0;
  GAME_CGameWork& work = GAME_GetGameWork();
  GAME_CPlayerRecord& record = work.PlayerRecord[p & 1];
  if (!(work.Flags & kJoining)) {
    if (!IsJoinableMode(work.GameMode) || !(work.Flags & kCreditGame)) return 0;
    if (record.State == kCountdown) {
      if (GAME_IsKeyOnAny(work.GetCurrentSidePad(), kStartKey) && task->TryContinue(p)) work.Flags |= kJoining;
    } else if (record.State == kOut) {
      const int pad = FindJoiningPad(work);
      if (pad >= 0 && task->TryStart(p)) {
        // Set only after TryStart succeeds, so a refused pad does not take over the side.
        work.PadOfSide[p & 1] = pad;
        work.Flags |= kJoining;
      }
    }
    return 0;
  }
  if (!(work.Flags & kBreakingIn)) {
    if (record.State == kCountdown) {
      // 1 means wait: kJoining stays set and the next call asks again.
      if (task->ConfirmContinue(p) == 1) return 0;
      work.EndBattleRecord(p);
    } else if (record.State == kOut && task->ConfirmStart(p) == 1) {
      return 0;
    }
    if (work.GameMode != kModeAbyss) work.SetPlayerHuman(p);
    record.RankingKind = work.GameMode;
    PlayStart();
    if (!breakIn) {
      work.Flags &= ~kJoining;
      return 1;
    }
    // This flag keeps the confirmation and the sounds from running again, while kJoining goes on
    // holding the countdowns.
    work.Flags |= kBreakingIn;
    PlaySystemCue(6, "ns042.wav", 9);
    PlaySoundBank3(nullptr, nullptr, nullptr, 8);
    VX_Sound::FadeAll(0, 10);
    ETCStatic_BeginBreakIntoMain();
    return 0;
  }
  if (!ETCStatic_IsBreakSignalled()) return 0;
  // Both go together; either one left set would keep the next call from looking for a new join.
  work.Flags &= ~(kJoining | kBreakingIn);
  return 1;
}

int GAME_CCreditTask::ContinueByStart(int p) {
  GAME_CCreditTask* task = Get();
  if (!task) return 0;
  GAME_CGameWork& work = GAME_GetGameWork();
  if (!(work.Flags & kJoining)) {
    if (work.PlayerRecord[p & 1].State == kLost && GAME_IsKeyOnAny(work.GetSideValue(p), kStartKey) &&
        task->TryContinue(p))
      work.Flags |= kJoining;
    return 0;
  }
  if (task->ConfirmContinue(p) == 1) return 0;
  work.SetPlayerHuman(p);
  work.EndBattleRecord(p);
  PlayStart();
  work.Flags &= ~kJoining;
  return 1;
}

void GAME_CCreditTask::SetPlayerLost(int p) {
  // The record changes even without a kept task; only clearing the credit side needs one.
  GAME_GetGameWork().PlayerRecord[p & 1].State = kLost;
  if (GAME_CCreditTask* task = Get()) task->ClearSide(p);
}

void GAME_CCreditTask::EndPlayer(int p) {
  GAME_CGameWork& work = GAME_GetGameWork();
  work.CountGameStart(p);
  work.PlayerRecord[p & 1].State = kGameOver;
  if (GAME_CCreditTask* task = Get()) task->players[p & 1].timer = kEndTimer;
}

void GAME_CCreditTask::ResetPlayer(int p) {
  GAME_CGameWork& work = GAME_GetGameWork();
  work.PlayerRecord[p & 1].Init();
  if (GAME_CCreditTask* task = Get()) task->ClearSide(p);
  // Tested after Init, so this side's fresh state counts; one side's reset alone does not stop the
  // time.
  if (work.PlayerRecord[0].State == kOut && work.PlayerRecord[1].State == kOut) work.StopModeTime();
}

void GAME_CCreditTask::BeginNameEntry(int p, int) {
  GAME_CGameWork& work = GAME_GetGameWork();
  GAME_CPlayerRecord& record = work.PlayerRecord[p & 1];
  work.StopModeTime();
  if (!work.IsRankIn(RankingKindOf(record), record.Fighter, record.Score.GetTotal(), record.Battles)) {
    EndPlayer(p);
    return;
  }
  GAME_CCreditTask* task = Get();
  if (!task) {
    // Nothing would step a name entry: the result goes in as the task enters an unnamed one.
    FilterRankingName(record.Name, 0);
    work.InsertRanking(RankingKindOf(record), record.Fighter, record.Score.GetTotal(), record.Battles, record.Name);
    EndPlayer(p);
    return;
  }
  record.State = kNameEntry;
  std::memcpy(record.Name, "   ", 4);
  // The timer starts at 0, so unless it is raised first, the next StepNameEntry inserts the
  // result, as "KSN" while lettersEntered is 0.
  task->players[p & 1] = PlayerState{0, 0, 0, 1, 0};
}
