// The credit task (priority 0x1002001, after the system keys and before the mode
// controller): blinking prompts, the credit sound, each player's continue countdown,
// ranking-name entry and game-over wait. Coins and credits are the cabinet variant's
// (jvs_credit_task.h), the only one ever made; the arcade manager keeps it. The static
// functions are what the screens call when a player presses start, wins, loses or leaves;
// they reach the kept task, and without one the checks answer 0. Main thread only.
#pragma once
#include <cstdint>

#include "engine/core/task_list.h"

class GAME_CCreditTask : public VX_TaskNode {
 public:
  static constexpr uint32_t kPriority = 0x1002001;

  // Answers of the start and continue checks.
  static constexpr uint32_t kNoCredit = 0xF0000000;
  static constexpr uint32_t kContinueCoinsPending = 0xF0000002;
  static constexpr uint32_t kStartReserved = 0xF0000004;
  static constexpr uint32_t kNoStartReserved = 0xF0000005;
  static constexpr uint32_t kAlreadyPlaying = 0xF0000006;
  static constexpr uint32_t kContinueWhilePlaying = 0xF0000007;
  static constexpr uint32_t kCreditNotTaken = 0xF0000008;
  static constexpr uint32_t kContinueReserved = 0xF0000009;
  static constexpr uint32_t kContinueNotPaid = 0xF000000A;
  static constexpr uint32_t kNoContinueReserved = 0xF000000B;

  // Game work flags.
  static constexpr uint32_t kCreditGame = 0x1;
  static constexpr uint32_t kJoining = 0x10000;
  static constexpr uint32_t kBreakingIn = 0x20000;

  // Player record states.
  enum : uint32_t { kOut = 0, kPlaying = 1, kLost = 2, kCountdown = 3, kNameEntry = 4, kGameOver = 5 };

  static constexpr int32_t kCountdownStart = 1199;
  static constexpr int32_t kFramesPerDigit = 120;
  static constexpr uint32_t kSkipButtons = 0x100F000;  // start and the four attack buttons
  static constexpr int32_t kEndTimer = 180;

  // Blink and prompt cycles, the coin update, the credit sound and each player's state.
  uint32_t Update() override;

  virtual void UpdateCoins() = 0;
  // 1 when the player may start (a credit is reserved); 0 otherwise.
  virtual int TryStart(int player) = 0;
  // 2 started, 3 already playing, 1 wait, 0 refused.
  virtual int ConfirmStart(int player) = 0;
  virtual int TryContinue(int player) = 0;
  virtual int ConfirmContinue(int player) = 0;
  // End credit use: the player's start state back to idle.
  virtual void ClearSide(int player) = 0;
  virtual void AddServiceCoin() = 0;
  virtual int GetCoinValue(int player) = 0;
  virtual int GetCredits(int player) = 0;
  // Non-zero on a frame in which a coin counted for the player's coin input.
  virtual int IsCoinInserted(int player) = 0;
  virtual int GetPendingSounds() = 0;
  virtual void TakePendingSound() = 0;
  virtual int HasFreeCredit(int player) = 0;
  virtual int CanPayContinue(int player) = 0;

  // The task the arcade manager keeps; null before the credit step or without a manager.
  static GAME_CCreditTask* Get();
  // 1 once player p has joined by start (with `breakIn`, once the break-in presentation
  // has signalled); 0 while nothing happened or the join is in progress.
  static int StartPlayer(int player, int breakIn);
  // 1 once player p, who lost, has continued by pressing start.
  static int ContinueByStart(int player);
  static void SetPlayerLost(int player);
  static void EndPlayer(int player);
  static void ResetPlayer(int player);
  // Non-zero when the cabinet player pressed start with a credit to play on; always 0
  // without a cabinet (no kept task).
  static int IsStartRequested(int player);
  // Name entry when the player's result enters the ranking, else the player ends. The
  // time argument (10 at every call) is not used.
  static void BeginNameEntry(int player, int unusedTime = 10);
  // "KSN" for a name with no letter entered and for the names the ranking refuses.
  static void FilterRankingName(char name[4], int lettersEntered);

  struct PlayerState {
    int32_t timer = 0;
    uint32_t rankingPosition = 0;
    int32_t lettersEntered = 0;
    int32_t letterIndex = 0;
    uint32_t nameBlink = 0;
  };

  int32_t blinkCounter = 0;
  uint32_t blinkOn = 0;
  int32_t promptCounter = 0;
  uint32_t promptOn = 0;
  int32_t soundLock = 0;
  PlayerState players[2];

 private:
  void StepCountdown(int player);
  void StepNameEntry(int player);
  void StepGameOver(int player);
};
