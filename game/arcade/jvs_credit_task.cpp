/*
 * Turns the board's coin counters into credits and spends them on starts and continues, in two
 * halves that meet in the shared GAMEJVS_CCoinState record. CheckStart and CheckContinue reserve
 * credits or note coins owed and move a side's startState. UpdateCoins later takes the
 * reservations, reads the counters and asks the board for decreases; outside free play the confirm
 * checks succeed only after that. A payment in board coins spans more than one update, tracked by
 * decreaseState, and nothing is converted until Synchronise has found the counters empty.
 */
#include "game/arcade/jvs_credit_task.h"

#include <algorithm>
#include <cstring>

#include "game/arcade/jvs_io.h"
#include "game/framework/game_work.h"

namespace {

constexpr uint32_t kSeparateCoinMode = 1;
constexpr uint32_t kCountOnlyScene = 18;

const GAME_CCabinetSettings& Cabinet() { return GAME_GetGameWork().Cabinet; }
bool IsFreePlay() { return Cabinet().Credit[0] == 2 || Cabinet().Credit[0] == 3; }
// A setting of 0 would divide by zero; it counts as 1.
int32_t CoinsPerCredit() { return int32_t(std::max<uint32_t>(Cabinet().Credit[1], 1)); }
int32_t CreditsPerSet() { return int32_t(Cabinet().Credit[2]); }
int32_t CoinsToContinue() { return int32_t(Cabinet().Credit[3]); }
// A continue priced like a credit takes one through `reserved`; any other price is owed in coins
// through `continueOwed`.
bool ContinuesByCoins() { return CoinsToContinue() != CoinsPerCredit(); }

bool HasInput(const GAMEJVS_CCoinState::Player& p) { return p.node >= 0; }

// What the board's coins cannot pay of a continue comes out of the credits; the change
// stays as remainder.
void PayRestFromCredits(GAMEJVS_CCoinState::Player& pool, int32_t counter) {
  if (counter >= pool.continueOwed) return;
  const int32_t c = CoinsPerCredit();
  // Worked in coin value: with 2 coins per credit, 3 credits, 4 owed and 1 coin on the board, v =
  // 6 - 4 + 1 = 3, leaving 1 credit and 1 coin of remainder. The callers check that the debt is
  // covered, so v is not negative.
  const int32_t v = pool.credits * c - pool.continueOwed + counter;
  pool.credits = v / c;
  pool.remainder += v % c;
}

// 1 means the continue's coins are still being taken. Other refusals, such as a credit not taken
// yet, answer 0.
uint32_t ConfirmAnswer(uint32_t code) {
  if (code == 2) return 2;
  if (code == GAME_CCreditTask::kAlreadyPlaying) return 3;
  if (code == GAME_CCreditTask::kContinueCoinsPending) return 1;
  return 0;
}

}  // namespace

GAMEJVS_CCoinState& GAMEJVS_CCoinState::Get() {
  static GAMEJVS_CCoinState state = [] {
    GAMEJVS_CCoinState s;
    s.Reset();
    return s;
  }();
  return state;
}

// Node becomes 0, which HasInput accepts as an input; a player without one needs -1 stored
// afterwards.
void GAMEJVS_CCoinState::Reset() { std::memset(this, 0, sizeof *this); }

bool GAMEJVS_CCreditTask::IsShared() const {
  return Cabinet().Credit[0] != kSeparateCoinMode || !HasInput(GAMEJVS_CCoinState::Get().players[1]);
}

GAMEJVS_CCreditTask::Player& GAMEJVS_CCreditTask::Pool(int player) {
  return GAMEJVS_CCoinState::Get().players[IsShared() ? 0 : (player & 1)];
}

// Slots 3 to 15.

uint32_t GAMEJVS_CCreditTask::CheckStart(int p) {
  Player& own = GAMEJVS_CCoinState::Get().players[p & 1];
  Player& pool = Pool(p);
  if (own.startState == 2) return kAlreadyPlaying;
  if (own.startState == 1) return kStartReserved;
  if (!IsFreePlay()) {
    if (pool.credits <= pool.reserved) return kNoCredit;
    ++pool.reserved;
  }
  own.startState = 1;
  return 1;
}

uint32_t GAMEJVS_CCreditTask::CheckStartConfirm(int p) {
  Player& own = GAMEJVS_CCoinState::Get().players[p & 1];
  if (own.startState == 2) return kAlreadyPlaying;
  if (own.startState != 1) return kNoStartReserved;
  // UpdateCoins zeroes `reserved` when it takes the credits, so a confirm before the next update
  // is refused. In shared mode the other player's reservation delays it too.
  if (!IsFreePlay() && Pool(p).reserved > 0) return kCreditNotTaken;
  own.startState = 2;
  return 2;
}

uint32_t GAMEJVS_CCreditTask::CheckContinue(int p) {
  Player& own = GAMEJVS_CCoinState::Get().players[p & 1];
  Player& pool = Pool(p);
  if (own.startState == 2) return kContinueWhilePlaying;
  if (own.startState == 3) return kContinueReserved;
  if (!IsFreePlay()) {
    if (ContinuesByCoins()) {
      if (!CanPayContinue(p)) return kContinueNotPaid;
      pool.continueOwed += CoinsToContinue();
    } else {
      if (pool.credits <= pool.reserved) return kNoCredit;
      ++pool.reserved;
    }
  }
  own.startState = 3;
  return 3;
}

uint32_t GAMEJVS_CCreditTask::CheckContinueConfirm(int p) {
  Player& own = GAMEJVS_CCoinState::Get().players[p & 1];
  Player& pool = Pool(p);
  if (own.startState == 2) return kAlreadyPlaying;
  if (own.startState != 3) return kNoContinueReserved;
  if (!IsFreePlay()) {
    // The debt clears when the remainder covers it or the board has acknowledged the decrease,
    // which can take several updates.
    if (ContinuesByCoins() && pool.continueOwed) return kContinueCoinsPending;
    if (!ContinuesByCoins() && pool.reserved) return kCreditNotTaken;
  }
  own.startState = 2;
  return 2;
}

int GAMEJVS_CCreditTask::TryStart(int p) { return CheckStart(p) == 1; }
int GAMEJVS_CCreditTask::ConfirmStart(int p) { return int(ConfirmAnswer(CheckStartConfirm(p))); }
int GAMEJVS_CCreditTask::TryContinue(int p) { return CheckContinue(p) == 3; }
int GAMEJVS_CCreditTask::ConfirmContinue(int p) { return int(ConfirmAnswer(CheckContinueConfirm(p))); }
void GAMEJVS_CCreditTask::ClearSide(int p) { GAMEJVS_CCoinState::Get().players[p & 1].startState = 0; }

// A service coin is not in the board's counter, so it goes into the remainder, where CountNewCoins
// notices the rise over `lastRemainder`.
void GAMEJVS_CCreditTask::AddServiceCoin() {
  Player* players = GAMEJVS_CCoinState::Get().players;
  for (int p = 0; p < (IsShared() ? 1 : 2); ++p)
    if (players[p].credits < kMaxCredits) ++players[p].remainder;
}

int GAMEJVS_CCreditTask::GetCoinValue(int p) {
  const Player* players = GAMEJVS_CCoinState::Get().players;
  if (!IsShared()) return players[p & 1].counter + players[p & 1].remainder;
  return players[0].counter + players[1].counter + players[0].remainder;
}

int GAMEJVS_CCreditTask::GetCredits(int p) { return Pool(p).credits; }
int GAMEJVS_CCreditTask::IsCoinInserted(int p) { return Pool(p).creditAdded; }
int GAMEJVS_CCreditTask::GetPendingSounds() { return GAMEJVS_CCoinState::Get().pendingSounds; }
void GAMEJVS_CCreditTask::TakePendingSound() { --GAMEJVS_CCoinState::Get().pendingSounds; }
int GAMEJVS_CCreditTask::HasFreeCredit(int p) { return Pool(p).credits > Pool(p).reserved; }

int GAMEJVS_CCreditTask::CanPayContinue(int p) {
  const Player& pool = Pool(p);
  if (!ContinuesByCoins()) return pool.credits > pool.reserved;
  const int32_t c = CoinsPerCredit();
  const int32_t counters = IsShared() ? GAMEJVS_CCoinState::Get().players[0].counter +
                                            GAMEJVS_CCoinState::Get().players[1].counter
                                      : pool.counter;
  // Both sides are in coin value. With 2 coins per credit, 1 credit that is reserved, 1 coin of
  // remainder and a continue at 1 coin, 2 + 1 >= 2 + 1 holds: the loose coin pays and the reserved
  // credit is untouched.
  return pool.credits * c + pool.remainder + counters >= pool.reserved * c + pool.continueOwed + CoinsToContinue();
}

// Slot 2: the coin update.

void GAMEJVS_CCreditTask::ReadCounters(Player& player) {
  VXJVS_IO* io = VXJVS_IO::Get();
  const int counter = io->GetCoins(player.node, player.slot);
  // A negative answer, as during a jam, keeps the last value; storing it would make the coins look
  // new once the slot reads again.
  if (counter >= 0) player.counter = counter;
  const int pending = io->GetPendingDecrease(player.node, player.slot);
  if (pending >= 0) player.pending = pending;
}

// Raises the pending decrease to the whole counter: 5 coins with 2 pending adds 3. An unreadable
// slot gives negative answers, which are not 0, so it keeps the task unsynchronised.
void GAMEJVS_CCreditTask::Synchronise() {
  GAMEJVS_CCoinState& state = GAMEJVS_CCoinState::Get();
  VXJVS_IO* io = VXJVS_IO::Get();
  bool empty = true;
  for (const Player& p : state.players) {
    if (!HasInput(p)) continue;
    const int k = io->GetCoins(p.node, p.slot);
    const int d = io->GetPendingDecrease(p.node, p.slot);
    if (d >= 0 && d < k) io->AddCoinDecrease(p.node, p.slot, k - d);
    if (k != 0 || d != 0) empty = false;
  }
  state.synchronised = empty;
}

bool GAMEJVS_CCreditTask::BelowMaxCredits(int p) {
  if (!IsShared()) return Pool(p).credits < kMaxCredits;
  if (IsFreePlay() || GAME_GetGameWork().SceneId == kCountOnlyScene) return false;
  const Player* players = GAMEJVS_CCoinState::Get().players;
  // Coins with a decrease pending are already spent and left out. Dividing first counts whole
  // credits: at 2 coins per credit and 1 credit per set, 3 coins lift 7 credits to 8 and pass,
  // while 4 coins reach 9 and fail.
  const int32_t value =
      players[0].counter - players[0].pending + players[1].counter - players[1].pending + players[0].remainder;
  return players[0].credits + value / CoinsPerCredit() * CreditsPerSet() < kMaxCredits;
}

void GAMEJVS_CCreditTask::CountNewCoins() {
  GAMEJVS_CCoinState& state = GAMEJVS_CCoinState::Get();
  GAME_CGameWork& work = GAME_GetGameWork();
  for (int p = 0; p < 2; ++p) {
    Player& player = state.players[p];
    if (!HasInput(player)) continue;
    // Counter less pending is what is still free on the board. A decrease being carried out does
    // not move it, as 3 less 2 and 1 less 0 are both 1, so a rise means new coins.
    const int32_t held = player.counter - player.pending;
    player.creditAdded = 0;
    ReadCounters(player);
    const int32_t now = player.counter - player.pending;
    if (now > held) {
      work.AddDailyCountA(uint32_t(now - held));
      if (BelowMaxCredits(p)) {
        Pool(p).creditAdded = 1;
        ++state.pendingSounds;
      }
    }
    if (&Pool(p) != &player || player.remainder <= player.lastRemainder) continue;
    // Service coins given since the last update.
    work.AddDailyCountB(uint32_t(player.remainder - player.lastRemainder));
    if (BelowMaxCredits(p)) {
      player.creditAdded = 1;
      ++state.pendingSounds;
    }
  }
}

void GAMEJVS_CCreditTask::UpdateCoins() {
  GAMEJVS_CCoinState& state = GAMEJVS_CCoinState::Get();
  if (!state.synchronised) return Synchronise();
  // Counters stored here are no longer new to CountNewCoins afterwards, though the coins can still
  // become credits.
  if (GAME_GetGameWork().SceneId == kCountOnlyScene) {
    for (Player& p : state.players)
      if (HasInput(p)) ReadCounters(p);
    return;
  }
  CountNewCoins();
  // Taken before the conversion, so 9 credits with 1 reserved become 8 and the same update can
  // accept coins again.
  for (Player& p : state.players) {
    p.credits -= p.reserved;
    p.reserved = 0;
  }
  if (IsShared()) {
    ConvertShared();
  } else {
    for (Player& p : state.players)
      if (HasInput(p)) ConvertSeparate(p);
  }
  // Recorded after the conversion, so that change from a continue is not taken for a service coin.
  for (Player& p : state.players) p.lastRemainder = p.remainder;
}

void GAMEJVS_CCreditTask::ConvertSeparate(Player& p) {
  VXJVS_IO* io = VXJVS_IO::Get();
  const int32_t c = CoinsPerCredit();
  const int32_t u = CreditsPerSet();
  if (p.decreaseState == 2 && p.pending == 0) p.decreaseState = 0;
  if (p.continueOwed == 0 && p.credits < kMaxCredits) {
    if (p.decreaseState == 1 && p.pending == 0) {
      p.credits = std::min(p.credits + u, kMaxCredits);
      p.decreaseState = 0;
    } else if (p.decreaseState == 0 && p.counter + p.remainder >= c) {
      if (p.remainder >= c) {
        p.remainder -= c;
        p.credits = std::min(p.credits + u, kMaxCredits);
      } else if (io->AddCoinDecrease(p.node, p.slot, c - p.remainder) > 0) {
        // The request asks only for what the remainder lacks: at 3 coins per credit with 1 held,
        // 2. After a refusal the held coins stay for the next try.
        p.remainder = 0;
        p.decreaseState = 1;
      }
    }
  } else if (p.continueOwed == 0) {
    // At 9 credits further coins are taken away and give nothing.
    if (p.decreaseState == 0 && p.counter + p.remainder != 0 && io->AddCoinDecrease(p.node, p.slot, p.counter) > 0) {
      p.remainder = 0;
      p.decreaseState = 2;
    }
  } else if (p.decreaseState == 1 && p.pending == 0) {
    p.continueOwed = 0;
    p.decreaseState = 0;
  } else if (p.decreaseState == 0 && p.credits * c + p.counter + p.remainder >= p.continueOwed) {
    if (p.remainder >= p.continueOwed) {
      p.remainder -= p.continueOwed;
      p.continueOwed = 0;
      return;
    }
    const int32_t owed = p.continueOwed - p.remainder;
    if (io->AddCoinDecrease(p.node, p.slot, std::min(owed, p.counter)) <= 0) return;
    // Stays set while the board works, since the acknowledging branch above and
    // CheckContinueConfirm both go by it.
    p.continueOwed = owed;
    p.remainder = 0;
    PayRestFromCredits(p, p.counter);
    p.decreaseState = 1;
  }
}

bool GAMEJVS_CCreditTask::DecreasePooled(int amount, int32_t state) {
  Player* players = GAMEJVS_CCoinState::Get().players;
  VXJVS_IO* io = VXJVS_IO::Get();
  const int first = std::min(amount, players[0].counter);
  // For 3 coins with counters 2 and 4, this slot gives 2 and player 1's gives 1. A request for 0
  // coins is also accepted, so an empty first slot does not stop the payment.
  if (io->AddCoinDecrease(players[0].node, players[0].slot, first) <= 0) return false;
  players[0].decreaseState = state;
  if (amount > first && HasInput(players[1])) {
    io->AddCoinDecrease(players[1].node, players[1].slot, amount - first);
    players[1].decreaseState = state;
  }
  return true;
}

void GAMEJVS_CCreditTask::ConvertShared() {
  Player* players = GAMEJVS_CCoinState::Get().players;
  Player& pool = players[0];
  const int32_t c = CoinsPerCredit();
  const int32_t u = CreditsPerSet();
  const int32_t counter = pool.counter + (HasInput(players[1]) ? players[1].counter : 0);
  const bool acknowledged = pool.pending == 0 && (!HasInput(players[1]) || players[1].pending == 0);
  const bool paying = pool.decreaseState == 1 || players[1].decreaseState == 1;
  auto settle = [&] { pool.decreaseState = players[1].decreaseState = 0; };
  // Swallowed coins are gone once both slots acknowledged.
  if (!paying && acknowledged) settle();
  // Read after the settling above, so swallowed coins that are gone do not hold up the next
  // payment.
  const bool idle = pool.decreaseState == 0 && players[1].decreaseState == 0;
  if (pool.continueOwed == 0 && pool.credits < kMaxCredits) {
    if (paying && acknowledged) {
      pool.credits = std::min(pool.credits + u, kMaxCredits);
      settle();
    } else if (idle && counter + pool.remainder >= c) {
      if (pool.remainder >= c) {
        // Paid from the remainder: the credit comes with the next update.
        pool.remainder -= c;
        pool.decreaseState = 1;
      } else if (DecreasePooled(c - pool.remainder, 1)) {
        pool.remainder = 0;
      }
    }
  } else if (pool.continueOwed == 0) {
    if (idle && counter + pool.remainder != 0 && DecreasePooled(counter, 2)) pool.remainder = 0;
  } else if (paying && acknowledged) {
    pool.continueOwed = 0;
    settle();
  } else if (idle && pool.credits * c + counter + pool.remainder >= pool.continueOwed) {
    if (pool.remainder >= pool.continueOwed) {
      pool.remainder -= pool.continueOwed;
      pool.continueOwed = 0;
      return;
    }
    const int32_t owed = pool.continueOwed - pool.remainder;
    // With 5 owed, 1 held and 3 on the board, `owed` is 4 and the board is asked for 3;
    // PayRestFromCredits takes the last coin's value from the credits.
    if (!DecreasePooled(std::min(owed, counter), 1)) return;
    pool.continueOwed = owed;
    pool.remainder = 0;
    PayRestFromCredits(pool, counter);
  }
}
