/*
 * Works through three marks that must rise in order. Deliver repeats the statistics request until
 * it is sent, the platform's answer fills the local mirror and sets statsReady, and only then are
 * queued achievements handled. storeStats marks unsaved changes from Deliver or SyncCounters.
 * Deliver stores before it reads the queue, so an achievement set in one call is stored by the
 * next at the earliest.
 */
#include "game/online/achievement_unlocker.h"

#include <cstdio>
#include <cstring>

#include "game/framework/achievement_queue.h"
#include "game/framework/save_data_manager.h"

namespace online = host::online;

namespace {

AchieveCheck g_achieveCheck;

}  // namespace

AchievementUnlocker::AchievementUnlocker() { online::AddListener(this); }

AchievementUnlocker::~AchievementUnlocker() { online::RemoveListener(this); }

AchievementUnlocker* AchievementUnlocker::Get() { return g_achieveCheck.unlocker.get(); }

int AchievementUnlocker::Create() {
  // A second call keeps the existing unlocker and its mirror. The constructor is private, so
  // std::make_unique could not be used here.
  if (!g_achieveCheck.unlocker) g_achieveCheck.unlocker.reset(new AchievementUnlocker);
  return 1;
}

void AchievementUnlocker::Delete() { g_achieveCheck.unlocker.reset(); }

bool AchievementUnlocker::HasStat(uint32_t n) {
  for (uint32_t s : kStats)
    if (s == n) return true;
  return false;
}

// The longest name in range, "ACHIEVE_ID_50", takes 14 bytes with its terminator and fits the 16.
void AchievementUnlocker::AchievementName(uint32_t n, char out[16]) { std::snprintf(out, 16, "ACHIEVE_ID_%02u", n); }
void AchievementUnlocker::StatName(uint32_t n, char out[16]) { std::snprintf(out, 16, "stat_%02u", n); }

void AchievementUnlocker::Reset() {
  statsRequested = statsReady = storeStats = 0;
  std::memset(unlocked, 0, sizeof unlocked);
  std::memset(values, 0, sizeof values);
  setCount = 0;
}

// Numbers start at 1, so entry 0 of both arrays is unused. Values without a statistic are not
// touched.
void AchievementUnlocker::ReadAll() {
  char name[16];
  for (uint32_t n = 1; n <= kAchievements; ++n) {
    AchievementName(n, name);
    bool flag = false;
    online::GetAchievement(name, &flag);
    unlocked[n] = flag;
    if (!HasStat(n)) continue;
    StatName(n, name);
    int32_t v = 0;
    online::GetStat(name, &v);
    values[n] = uint32_t(v);
  }
}

void AchievementUnlocker::OnPlatformEvent(const online::ClientEvent& event) {
  if (event.kind == online::ClientEvent::StatsReceived && event.result == kResultOk) {
    statsReady = 1;
    ReadAll();
  } else if (event.kind == online::ClientEvent::StatsStored && event.result == kResultRestored) {
    // A store answered this way means the mirror may no longer match the platform, so everything
    // is read again.
    ReadAll();
  }
}

void AchievementUnlocker::Deliver() {
  gameId = online::GetAppId() & 0xFFFFFF;
  if (!statsRequested) {
    // Without a signed-in user there is nothing to ask; with one, ask until it is sent.
    statsRequested = online::IsLoggedOn() ? online::RequestCurrentStats() : 0;
  }
  char name[16];
  if (statsReady && storeStats) {
    for (uint32_t n : kStats) {
      StatName(n, name);
      online::SetStat(name, int32_t(values[n]));
    }
    // A store that could not be sent keeps the mark, and the next call writes all the statistics
    // again.
    storeStats = online::StoreStats() ? 0 : 1;
  }
  // Numbers reached before the statistics arrived stay queued for a later frame.
  if (!statsReady) return;
  uint32_t* numbers = nullptr;
  uint32_t count = 0;
  AchievementManager* queue = GetAchievementManager();
  queue->GetPending(&numbers, &count);
  for (uint32_t i = 0; i < count; ++i) {
    const uint32_t n = numbers[i];
    if (n < 1 || n > kAchievements || unlocked[n]) continue;
    AchievementName(n, name);
    online::SetAchievement(name);
    // Marked at once, so a number queued twice is set only once.
    unlocked[n] = 1;
    ++setCount;
    storeStats = 1;
  }
  // Drops the skipped numbers too: those out of range or already unlocked.
  queue->Clear();
}

void AchievementUnlocker::SyncCounters() {
  CSaveDataManager* save = CSaveDataManager::GetInstance();
  for (uint32_t n : kStats) {
    const uint32_t v = save->GetAchievementStat(n);
    // Counters only grow: a save value of 12 replaces a mirrored 9, while 7 leaves the 9 and marks
    // nothing to store.
    if (v > values[n]) {
      values[n] = v;
      storeStats = 1;
    }
  }
}
