// The arcade score record each player record carries: battle code credits bonuses while a
// person fights the computer, and the battle's end, credits, game over and the ending
// settle them into the total. Every amount is held at or below kScoreCap. Main thread only.
#pragma once
#include <cstdint>

class CScoreBonus {
 public:
  static constexpr uint64_t kScoreCap = 99999999999999ull;
  static constexpr uint64_t kNoDamageBattle = 300000000000ull;
  static constexpr uint64_t kClear = 5000000000000ull;
  static constexpr uint64_t kNoDamageRun = 10000000000000ull;

  void Init();
  void SetBoost(int32_t mode);
  void ClearLog();
  void ResetNoDamageBonus();
  void DelNoDamageBonus();

  void AddHitBonus(int32_t doublings, int32_t damage, int32_t hitCount, uint8_t flags);
  void AddComboBonus(uint32_t hitCount);
  // AddComboBonus for every count of a run of hits from `from` (not included) to `to`, in
  // one pass: only a few counts pay, so a script's run of two billion hits costs nothing.
  void AddComboBonuses(int32_t from, int32_t to);
  void AddThrowoutBonus() { AddBattle(150000ull); }
  void AddAstralHeatBonus() { AddBattle(10000000000ull); }
  void AddDistortionKOBonus() { AddBattle(2000000000ull); }
  void AddGuardCrashBonus() { AddBattle(100000000ull); }
  void AddKezuriBonus() { AddBattle(100ull); }
  void AddJustGuardBonus() { AddBattle(100ull); }
  void AddTimeBonus(int32_t seconds);
  void AddHealthBonus(int32_t percent);
  void AddRoundBonus();
  void AddMatchBonus();

  void SettleBattle();
  void CountCredit();
  void SettleGameOver();
  void SettleEnding();

  uint64_t GetTotal() const;
  uint64_t GetBonusSum() const;

  uint32_t side;
  uint32_t reserved;
  uint64_t multiplier;
  uint64_t battleBonus;
  uint64_t timeBonus;
  uint64_t healthBonus;
  uint64_t roundBonus;
  uint64_t matchBonus;
  uint64_t noDamageBattleBonus;
  uint64_t clearBonus;
  uint64_t noDamageRunBonus;
  uint64_t total;
  uint32_t boostedClear;
  uint32_t settled;

 private:
  // Whether crediting operations may change the record now.
  bool IsCredited() const;
  void AddBattle(uint64_t amount);
  void CapBattleAgainstTotal();
  void AddToSlot(uint64_t* slot, uint64_t amount);
};
