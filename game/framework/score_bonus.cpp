/*
 * Keeps one player's arcade score as a log of open bonuses beside a settled total. The Add methods
 * write to the log only while IsCredited allows it, and the Settle methods move it into the total.
 * Amounts are capped after adding, which is sound because a handful of capped values stays far
 * below the 64-bit limit. Once SettleEnding sets settled, crediting and further settling stop
 * until Init.
 */
#include "game/framework/score_bonus.h"

#include <initializer_list>

#include "game/framework/game_work.h"

namespace {

uint64_t Capped(uint64_t v) { return v > CScoreBonus::kScoreCap ? CScoreBonus::kScoreCap : v; }

}  // namespace

// Leaves side alone, so the owner must set it before anything can be credited.
void CScoreBonus::Init() {
  multiplier = 1;
  ClearLog();
  noDamageBattleBonus = kNoDamageBattle;
  clearBonus = kClear;
  noDamageRunBonus = kNoDamageRun;
  total = 0;
  boostedClear = 0;
  settled = 0;
}

void CScoreBonus::SetBoost(int32_t mode) {
  // Any other mode leaves the multiplier as it was; Init is what puts it back to 1. It scales hit
  // bonuses only.
  if (mode == 1) multiplier = 10;
}

void CScoreBonus::ClearLog() { battleBonus = timeBonus = healthBonus = roundBonus = matchBonus = 0; }

void CScoreBonus::ResetNoDamageBonus() { noDamageBattleBonus = noDamageRunBonus = 0; }

bool CScoreBonus::IsCredited() const {
  const GAME_CGameWork& work = GAME_GetGameWork();
  return !settled && work.IsPlayerHuman(static_cast<int>(side)) && work.GetHumanSide() != 2;
}

void CScoreBonus::DelNoDamageBonus() {
  // SettleBattle restores the battle bonus for the next fight, but the run bonus stays lost until
  // Init.
  if (IsCredited()) ResetNoDamageBonus();
}

void CScoreBonus::CapBattleAgainstTotal() {
  // Keeps total plus battleBonus within the cap: with a total of 99999999999990, battleBonus can
  // be 9 at most. The inner test keeps the unsigned subtraction from wrapping.
  if (battleBonus + total > kScoreCap) battleBonus = total > kScoreCap ? 0 : kScoreCap - total;
}

void CScoreBonus::AddBattle(uint64_t amount) {
  if (!IsCredited()) return;
  battleBonus += amount;
  CapBattleAgainstTotal();
}

void CScoreBonus::AddToSlot(uint64_t* slot, uint64_t amount) {
  if (IsCredited()) *slot = Capped(*slot + amount);
}

void CScoreBonus::AddHitBonus(int32_t doublings, int32_t damage, int32_t hitCount, uint8_t flags) {
  if (!IsCredited()) return;
  // Multiplied as unsigned so that an overflow wraps instead of being undefined. For example 3
  // hits of 500 damage give 150000; one doubling makes 300000, flag 4 makes 900000 and a
  // multiplier of 10 makes 9000000.
  int32_t product = static_cast<int32_t>(static_cast<uint32_t>(hitCount) * static_cast<uint32_t>(damage) * 100u);
  uint64_t value = static_cast<uint64_t>(static_cast<int64_t>(product));
  for (int32_t i = 0; i < doublings; ++i) value *= 2;
  if (flags & 1) value *= 2;
  if (flags & 2) value *= 2;
  if (flags & 4) value *= 3;
  if (flags & 8) value *= 2;
  AddBattle(value * multiplier);
}

void CScoreBonus::AddComboBonus(uint32_t hitCount) {
  uint64_t amount = 0;
  // Only these exact counts pay, so a combo counted hit by hit up to 50 earns 1 + 2 + 50 = 53
  // billion.
  if (hitCount == 10) amount = 1000000000ull;
  if (hitCount == 20) amount = 2000000000ull;
  if (hitCount == 50) amount = 50000000000ull;
  if (hitCount == 100) amount = 100000000000ull;
  AddBattle(amount);
}

void CScoreBonus::AddComboBonuses(int32_t from, int32_t to) {
  if (to <= from) return;
  // The counts between that pay nothing only cap the battle bonus again, as the first did.
  AddComboBonus(static_cast<uint32_t>(from + 1));
  // The count from + 1 was handled above and is skipped here. From 9 to 20, the first call pays
  // for 10 and the loop pays only for 20.
  for (int32_t paying : {10, 20, 50, 100})
    if (paying > from + 1 && paying <= to) AddComboBonus(static_cast<uint32_t>(paying));
}

void CScoreBonus::AddTimeBonus(int32_t seconds) {
  // Widened before multiplying: 30 seconds give 3000000000, already too large for 32 bits.
  AddToSlot(&timeBonus, static_cast<uint64_t>(int64_t(seconds) * 100000000));
}

void CScoreBonus::AddHealthBonus(int32_t percent) { AddToSlot(&healthBonus, static_cast<uint64_t>(int64_t(percent) * 1000000)); }
void CScoreBonus::AddRoundBonus() { AddToSlot(&roundBonus, 50000000000ull); }
void CScoreBonus::AddMatchBonus() { AddToSlot(&matchBonus, 100000000000ull); }

void CScoreBonus::SettleBattle() {
  if (settled) return;
  // The clear and no-damage-run bonuses are not included; they wait for SettleEnding.
  total = Capped(total + battleBonus + timeBonus + healthBonus + roundBonus + matchBonus + noDamageBattleBonus);
  ClearLog();
  noDamageBattleBonus = kNoDamageBattle;
}

void CScoreBonus::CountCredit() {
  // The fixed bonuses are all multiples of 100, so this 1 shows in the last digits of the total.
  // The open log is dropped without being settled.
  total = Capped(total + 1);
  ClearLog();
  noDamageBattleBonus = noDamageRunBonus = 0;
}

void CScoreBonus::SettleGameOver() {
  // Takes only battleBonus; the time, health, round and match bonuses of the lost battle are not
  // added.
  if (!settled) total = Capped(total + battleBonus);
}

void CScoreBonus::SettleEnding() {
  if (settled) return;
  total += clearBonus;
  total += noDamageRunBonus;
  if (multiplier == 10) boostedClear = 1;
  total = Capped(total);
  settled = 1;
}

uint64_t CScoreBonus::GetTotal() const { return Capped(total + battleBonus); }

uint64_t CScoreBonus::GetBonusSum() const {
  return Capped(battleBonus + timeBonus + healthBonus + roundBonus + matchBonus + noDamageBattleBonus);
}
