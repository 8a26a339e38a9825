// The cabinet's credit task: coins counted on the JVS board become credits (coins per
// credit and credits per coin set from the game work's cabinet settings, at most 9), and
// starts and continues are reserved and confirmed against them. The board's counters are
// taken down with coin decreases that the board acknowledges on a later cycle; coins
// already in the board at start-up are discarded. Coin mode 1 with a coin input per player
// keeps each player's coins apart; any other mode pools them in player 0's fields; coin
// modes 2 and 3 are free play. A refused start or continue changes nothing.
#pragma once
#include <cstdint>

#include "game/arcade/credit_task.h"

// The coin bookkeeping of both players (one record, every word 0 until the credit step).
struct GAMEJVS_CCoinState {
  struct Player {
    int32_t node;  // the coin input's JVS node, -1 none
    int32_t slot;
    int32_t counter;        // the board's counter as last read
    int32_t pending;        // the board's pending decrease as last read
    int32_t decreaseState;  // 0 none, 1 paying a credit or continue, 2 swallowing coins
    int32_t credits;
    int32_t reserved;
    int32_t remainder;  // coin value held beyond whole credits
    int32_t lastRemainder;
    int32_t startState;  // 0 idle, 1 start reserved, 2 playing, 3 continue reserved
    int32_t continueOwed;
    int32_t creditAdded;
  };

  static GAMEJVS_CCoinState& Get();
  void Reset();

  uint32_t synchronised;
  Player players[2];
  int32_t pendingSounds;
};

class GAMEJVS_CCreditTask : public GAME_CCreditTask {
 public:
  static constexpr int32_t kMaxCredits = 9;

  void UpdateCoins() override;
  int TryStart(int player) override;
  int ConfirmStart(int player) override;
  int TryContinue(int player) override;
  int ConfirmContinue(int player) override;
  void ClearSide(int player) override;
  void AddServiceCoin() override;
  int GetCoinValue(int player) override;
  int GetCredits(int player) override;
  int IsCoinInserted(int player) override;
  int GetPendingSounds() override;
  void TakePendingSound() override;
  int HasFreeCredit(int player) override;
  int CanPayContinue(int player) override;

  // The checks behind slots 3 to 6: 1, 2 or 3, or one of the 0xF000000x codes.
  uint32_t CheckStart(int player);
  uint32_t CheckStartConfirm(int player);
  uint32_t CheckContinue(int player);
  uint32_t CheckContinueConfirm(int player);

 private:
  using Player = GAMEJVS_CCoinState::Player;

  // Every coin and credit goes to player 0 unless coin mode 1 gives each player a slot.
  bool IsShared() const;
  Player& Pool(int player);
  void Synchronise();
  void ReadCounters(Player& player);
  void CountNewCoins();
  // Whether new coin value may still show as a credit for the player's pool.
  bool BelowMaxCredits(int player);
  void ConvertSeparate(Player& player);
  void ConvertShared();
  // Asks the board to take `amount` from the pooled slots (player 0's first); the decrease
  // states become `state`. False when the board cannot take the request now.
  bool DecreasePooled(int amount, int32_t state);
};

using GAMEJVS_CCreditTaskFactory = VX_TaskNodeFactoryOf<GAMEJVS_CCreditTask>;
