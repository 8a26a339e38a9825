/*
 * Records plays, pays for them later, and tracks achievements and progress, all in the live block.
 * CountPlay only raises a counter; SettlePlayCounts turns the counters into money and experience
 * through AddMoneyAndTotal and clears them. That payment also advances two achievement stats, and
 * a stat that reaches its goal is pushed to the achievement manager before the unlocker syncs.
 */
#include <initializer_list>

#include "game/framework/achievement_queue.h"
#include "game/online/achievement_unlocker.h"
#include "game/framework/save_data_manager.h"
#include "game/online/player_levels.h"

namespace {

constexpr uint32_t kMoneyCap = 999999;
constexpr uint32_t kPlayCountCap = 9999;
// The progress counters the online-rank conditions read (+1,408 and +1,412).
constexpr int kRankCounterA = 8, kRankCounterB = 9;

struct PlayKind {
  uint32_t currency, experience, mode;  // mode 0 once per bit, 1 once until Refresh, 2 always
};

constexpr PlayKind kPlayKinds[kSavePlayKinds] = {
    {2250, 225, 2}, {3375, 337, 2}, {4500, 450, 2}, {5625, 562, 2}, {6750, 675, 2}, {7875, 787, 2},
    {1000, 100, 0}, {7500, 750, 0}, {8000, 400, 2}, {8000, 800, 2}, {6000, 300, 0}, {50, 5, 1},
    {100, 10, 1},   {100, 10, 1},   {50, 5, 1},     {100, 10, 1},   {50, 5, 1},
};

uint64_t ExperienceCap() { return GetPointTableEntry(100, 0); }

}  // namespace

// The once flags are separate from the counters, so settling a play does not let it count again.
// Mode 0 keeps one bit per item: for kind 6 and bit 3, the first call sets mask 8 and a second
// returns early. Bits above 31 are turned away because they do not fit the word.
void CSaveDataManager::CountPlay(uint32_t kind, uint32_t bit) {
  if (kind >= kSavePlayKinds) return;
  uint32_t onceAt = kSavePlayOnceFlags + 4 * kind;
  uint32_t once = live_.GetU32(onceAt);
  switch (kPlayKinds[kind].mode) {
    case 0:
      if (bit > 31 || (once & (1u << bit))) return;
      live_.SetU32(onceAt, once | (1u << bit));
      break;
    case 1:
      if (once) return;
      live_.SetU32(onceAt, 1);
      break;
    default:
      break;
  }
  uint32_t at = kSavePlayCounters + 2 * kind;
  uint16_t count = live_.GetU16(at);
  // The counter stops at 9999 until it is settled; further plays earn nothing.
  if (count < kPlayCountCap) live_.SetU16(at, static_cast<uint16_t>(count + 1));
}

int CSaveDataManager::IsPlayCounted() const {
  for (uint32_t k = 0; k < kSavePlayKinds; ++k)
    if (live_.GetU16(kSavePlayCounters + 2 * k)) return 1;
  return 0;
}

void CSaveDataManager::GetPlayRates(uint32_t kind, uint32_t* currency, uint32_t* experience) {
  const PlayKind none{0, 0, 0};
  const PlayKind& k = kind < kSavePlayKinds ? kPlayKinds[kind] : none;
  if (currency) *currency = k.currency;
  if (experience) *experience = k.experience;
}

// Multiplies the unsettled count by the kind's rates without changing anything: 4 plays of kind 1
// give 4 * 3375 = 13500 currency and 4 * 337 = 1348 experience. An unknown kind gives zeros.
void CSaveDataManager::GetPlayReward(uint32_t kind, uint32_t* count, uint32_t* currency, uint32_t* experience) const {
  uint32_t n = kind < kSavePlayKinds ? live_.GetU16(kSavePlayCounters + 2 * kind) : 0;
  uint32_t c = 0, e = 0;
  GetPlayRates(kind, &c, &e);
  if (count) *count = n;
  if (currency) *currency = n * c;
  if (experience) *experience = n * e;
}

void CSaveDataManager::SettlePlayCounts() {
  for (uint32_t k = 0; k < kSavePlayKinds; ++k) {
    uint32_t count = 0, currency = 0, experience = 0;
    GetPlayReward(k, &count, &currency, &experience);
    // Experience goes in as the low word of the 64-bit total and currency as the last argument.
    // Clearing the counter afterwards keeps a second settlement from paying again.
    AddMoneyAndTotal(experience, 0, currency);
    live_.SetU16(kSavePlayCounters + 2 * k, 0);
  }
}

void CSaveDataManager::AddMoney(uint32_t v) {
  // Added in 64 bits so that a large amount cannot wrap before the cap applies: 999990 + 20
  // becomes 999999.
  uint64_t sum = uint64_t(GetMoney()) + v;
  live_.SetU32(kSaveMoney, static_cast<uint32_t>(sum > kMoneyCap ? kMoneyCap : sum));
}

// Never refuses: spending 500 out of 300 leaves 0, so a caller that must know whether the price
// can be met has to compare with GetMoney first.
void CSaveDataManager::SpendMoney(uint32_t v) {
  uint32_t money = GetMoney();
  live_.SetU32(kSaveMoney, v >= money ? 0 : money - v);
}

void CSaveDataManager::SetExperience(uint32_t low, uint32_t high) {
  uint64_t v = (uint64_t(high) << 32) | low;
  live_.SetU64(kSaveExperience, v > ExperienceCap() ? ExperienceCap() : v);
}

void CSaveDataManager::AddMoneyAndTotal(uint32_t low, uint32_t high, uint32_t money) {
  AddMoney(money);
  uint64_t add = (uint64_t(high) << 32) | low;
  uint64_t total = GetExperience();
  // A sum smaller than the old total means the addition wrapped; it is then taken as the largest
  // value, which the cap brings down.
  uint64_t sum = total + add < total ? ~uint64_t(0) : total + add;
  if (sum > ExperienceCap()) sum = ExperienceCap();
  live_.SetU64(kSaveExperience, sum);
  // Counts the full amount earned, even when the money itself is held at its cap. The level below
  // is read from the experience just stored, so it must come after that write.
  AddAchievementProgress(18, money, 100000);
  SetAchievementProgressMax(24, static_cast<uint32_t>(GetLevel()), 20);
}

int CSaveDataManager::GetLevel() const {
  return GetLevelFromPoints(GetExperience());
}

int CSaveDataManager::GetProgressPercent(int n) const {
  if (n < 0 || n >= static_cast<int>(kSaveProgressCount) || goals[n] == 0) return 0;
  uint32_t counter = live_.GetU32(kSaveProgress + 4 * n);
  if (counter >= goals[n]) return 100;
  // Rounds down, so 199 of 200 gives 99 and only a met goal gives 100. The product is taken in 64
  // bits to avoid overflow.
  return static_cast<int>(uint64_t(counter) * 100 / goals[n]);
}

int CSaveDataManager::IsRankAllowed(int condition) const {
  if (condition < 1 || condition > 4) return 1;
  // Odd conditions read counter 8 and even ones counter 9. Condition 3 thus needs counter 8 at 100
  // percent. Because percentages round down, half of a goal of 43 is met at 22 (51 percent), not
  // at 21 (48 percent).
  const int counter = condition % 2 ? kRankCounterA : kRankCounterB;
  const int needed = condition <= 2 ? 50 : 100;
  return goals[counter] != 0 && GetProgressPercent(counter) >= needed ? 1 : 0;
}

uint32_t CSaveDataManager::GetAchievementStat(uint32_t id) const {
  return id < kSaveAchievementStatCount ? live_.GetU32(kSaveAchievementStats + 4 * id) : 0;
}

void CSaveDataManager::SetAchievementStat(uint32_t id, uint32_t value) {
  if (id < kSaveAchievementStatCount) live_.SetU32(kSaveAchievementStats + 4 * id, value);
}

// Adds to the stat and holds it at the goal: 99000 + 2500 with a goal of 100000 stores 100000.
// Once there, each further call with the same goal pushes the achievement again.
void CSaveDataManager::AddAchievementProgress(uint32_t id, uint32_t add, uint32_t goal) {
  if (id >= kSaveAchievementStatCount) return;
  uint64_t v = uint64_t(GetAchievementStat(id)) + add;
  if (v >= goal) {
    v = goal;
    PushFromSave(id);
  }
  live_.SetU32(kSaveAchievementStats + 4 * id, static_cast<uint32_t>(v));
  if (AchievementUnlocker* unlocker = AchievementUnlocker::Get()) unlocker->SyncCounters();
}

// For values that are measured rather than summed, such as the level: the stat keeps the highest
// value seen, up to the goal, and a lower one does not reduce it.
void CSaveDataManager::SetAchievementProgressMax(uint32_t id, uint32_t value, uint32_t goal) {
  if (id >= kSaveAchievementStatCount) return;
  uint32_t v = GetAchievementStat(id);
  if (v < value) v = value;
  if (v >= goal) {
    v = goal;
    PushFromSave(id);
  }
  live_.SetU32(kSaveAchievementStats + 4 * id, v);
  if (AchievementUnlocker* unlocker = AchievementUnlocker::Get()) unlocker->SyncCounters();
}

void CSaveDataManager::PushFromSave(uint32_t id) { GetAchievementManager()->Push(id); }

void CSaveDataManager::ClearSessionStats() {
  for (uint32_t id : {31u, 32u, 34u, 35u, 37u, 38u, 40u, 41u, 43u, 44u, 45u, 46u, 47u})
    live_.SetU32(kSaveAchievementStats + 4 * id, 0);
}

// Starts a new period: clears these stats and the session stats, and lets the mode 1 kinds, 11 to
// 16, count once more. The per-bit flags of mode 0 stay set, so those plays remain used up.
void CSaveDataManager::Refresh() {
  for (uint32_t id : {6u, 29u, 30u, 33u, 36u, 39u, 42u, 48u, 49u, 50u}) live_.SetU32(kSaveAchievementStats + 4 * id, 0);
  ClearSessionStats();
  for (uint32_t k = 0; k < kSavePlayKinds; ++k)
    if (kPlayKinds[k].mode == 1) live_.SetU32(kSavePlayOnceFlags + 4 * k, 0);
}
