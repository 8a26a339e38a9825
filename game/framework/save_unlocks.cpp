/*
 * Answers what is locked, new, open or seen, and reads story slots and the replay list for
 * display. Unlock rules are tested against the story mode's common flags, while marks, character
 * unlocks, counters and slots come from the live save block. Indexes from callers are checked
 * against their range first, and one outside it gets a fixed fallback answer instead of a read.
 */
#include <cstdio>
#include <cstring>

#include "engine/core/timer.h"
#include "game/framework/save_data_manager.h"
#include "game/modes/story/adv_mode_info.h"

namespace {

constexpr int kItemCount = 24;

struct ItemRule {
  int lock[3];  // story flags that must all be set to unlock; -1 ends, all -1 = never locked
  int newFlag;  // the item is new while this flag is clear; -1 never new
  int openFlag;
};

// Item 10, for example, unlocks when flags 51, 53 and 62 are all set, is new until 170 is set and
// open once 60 is. Keep kItemCount equal to the number of rows: a missing row would be
// zero-filled, and 0 is a valid flag number, not "none".
constexpr ItemRule kItems[kItemCount] = {
    {{120, -1, -1}, 160, 50}, {{52, -1, -1}, 161, 51},  {{302, -1, -1}, 162, 52},  {{301, -1, -1}, 163, 53},
    {{303, -1, -1}, 164, 54}, {{306, -1, -1}, 165, 55}, {{59, -1, -1}, 166, 56},   {{56, -1, -1}, 167, 57},
    {{104, -1, -1}, 168, 58}, {{300, -1, -1}, 169, 59}, {{51, 53, 62}, 170, 60},   {{50, 55, -1}, 171, 61},
    {{304, 305, -1}, 172, 62}, {{50, 52, 60}, 173, 63}, {{51, 52, -1}, 174, 64},   {{53, 60, -1}, 175, 65},
    {{58, 55, -1}, 176, 66},  {{59, -1, -1}, 177, 67},  {{-1, -1, -1}, -1, -1},    {{63, -1, -1}, 181, 121},
    {{-1, -1, -1}, -1, -1},   {{-1, -1, -1}, -1, -1},   {{308, -1, -1}, 184, 124}, {{309, -1, -1}, 185, 125},
};

const char* const kMonths[12] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JLY", "AUG", "SEP", "OCT", "NOV", "DEC"};

bool MarkIndex(int i) { return i >= 0 && i < static_cast<int>(kSaveMarkCount); }

}  // namespace

int32_t CSaveDataManager::StoryFlag(int n) const {
  const AdvStore<uint8_t>& flags = GAME_CAdvModeInfo::GetInstance()->commonFlags;
  // A flag beyond the store reads as clear, so with an empty store an item that has lock flags
  // stays locked.
  return n >= 0 && static_cast<uint32_t>(n) < flags.size ? flags.data[n] != 0 : 0;
}

int CSaveDataManager::IsItemLocked(int item) const {
  if (item < 0 || item >= kItemCount) return 0;
  for (int flag : kItems[item].lock)
    if (flag >= 0 && !StoryFlag(flag)) return 1;
  return 0;
}

int CSaveDataManager::IsItemNew(int item) const {
  if (item < 0 || item >= kItemCount || kItems[item].newFlag < 0) return 0;
  return !StoryFlag(kItems[item].newFlag);
}

int CSaveDataManager::IsItemOpen(int item) const {
  // A negative item counts as open, while one past the table or without an open flag does not.
  if (item < 0) return 1;
  if (item >= kItemCount || kItems[item].openFlag < 0) return 0;
  return StoryFlag(kItems[item].openFlag);
}

int CSaveDataManager::IsEditionTipOpen(int tip) const {
  auto reached = [this](int n) {
    uint32_t goal = goals[n], counter = live_.GetU32(kSaveProgress + 4 * n);
    // True from half the goal on: for a goal of 7, a counter of 3 gives 42 and fails, 4 gives 57
    // and passes. The first test also keeps a goal of 0 from being divided by, and the 64-bit
    // product cannot overflow.
    return counter >= goal || uint64_t(counter) * 100 / goal >= 50;
  };
  switch (tip) {
    case 1:
      return StoryFlag(141) && goals[8] && goals[9] && reached(8) && reached(9);
    case 2:
      return StoryFlag(142) && StoryFlag(51);
    case 3:
      return StoryFlag(143) && StoryFlag(50) && StoryFlag(54);
    case 4:
      return StoryFlag(144) && StoryFlag(307);
    default:
      return 1;
  }
}

int CSaveDataManager::IsEditionTipNew(int i) const { return i >= 0 && i <= 4 ? !StoryFlag(201 + i) : 0; }
int CSaveDataManager::IsTipNew(int i) const { return i >= 0 && i <= 7 ? !StoryFlag(191 + i) : 0; }

int CSaveDataManager::GetOpenTipCount() const {
  // The highest set flag decides, whatever the lower ones hold: 137 gives 8, 131 gives 2, none
  // gives 1.
  for (int flag = 137; flag >= 131; --flag)
    if (StoryFlag(flag)) return flag - 129;
  return 1;
}

void CSaveDataManager::MarkSeen(int i) {
  if (MarkIndex(i) && live_.GetU8(kSaveMarks + i) == 0) live_.SetU8(kSaveMarks + i, 1);
}

void CSaveDataManager::MarkOld(int i) {
  // Marks only climb, from 0 to 1 to 2. An entry not yet seen stays 0 here, so it cannot become
  // old before MarkSeen.
  if (MarkIndex(i) && live_.GetU8(kSaveMarks + i) == 1) live_.SetU8(kSaveMarks + i, 2);
}

int CSaveDataManager::IsSeen(int i) const { return MarkIndex(i) && live_.GetU8(kSaveMarks + i) != 0; }
int CSaveDataManager::IsOld(int i) const { return MarkIndex(i) && live_.GetU8(kSaveMarks + i) >= 2; }

int CSaveDataManager::IsFlagByteSet(int i) const {
  return i >= 0 && kSaveUnlockBytes + i < kSaveMarks + kSaveMarkCount && live_.GetU8(kSaveUnlockBytes + i) != 0;
}

int CSaveDataManager::IsCharacterUnlocked(int, int slot, int rosterIndex, int modeFlag) const {
  return IsCharacterUnlocked(slot, rosterIndex, modeFlag);
}

int CSaveDataManager::IsCharacterUnlocked(int slot, int rosterIndex, int modeFlag) const {
  // Roster indexes below 12 are unlocked without a look at the save. After that, slot 11 is
  // refused under modeFlag even if its saved byte is set.
  if (rosterIndex < 12) return 1;
  if (modeFlag && slot == 11) return 0;
  if (slot < 0 || kSaveCharacterUnlocks + slot >= kSaveMarks + kSaveMarkCount) return 0;
  return live_.GetU8(kSaveCharacterUnlocks + slot) != 0;
}

void CSaveDataManager::SetStoryClearBit(int n) {
  // Only bits 3 and 5 (masks 8 and 32) can be set; other numbers are ignored.
  if (n == 3 || n == 5) live_.SetU32(kSaveStoryClearBits, live_.GetU32(kSaveStoryClearBits) | (1u << n));
}

int CSaveDataManager::TestKeyBits(int i, uint32_t mask) const {
  return i >= 0 && i < 26 ? (live_.GetU32(kSaveKeyWords + 4 * i) & mask) != 0 : 0;
}

int32_t CSaveDataManager::GetStorySlotValue(int n) const {
  if (n < 0 || n >= static_cast<int>(kSaveStorySlotCount)) return -1;
  uint32_t slot = kSaveStorySlots + n * kSaveStorySlotSize;
  // -1 means an empty slot to the name and date readers, so a used slot that stores -1 also shows
  // as empty.
  return live_.GetU32(slot + kSlotUsed) ? live_.GetI32(slot + kSlotValue) : -1;
}

const char* CSaveDataManager::GetStorySlotName(int n) const {
  if (GetStorySlotValue(n) == -1) return "SVID_NoSaveData";
  const uint8_t* name = live_.bytes + kSaveStorySlots + n * kSaveStorySlotSize + kSlotName;
  // The name field is outside data: only a terminated name is handed out.
  return std::memchr(name, 0, 32) ? reinterpret_cast<const char*>(name) : "SVID_NoSaveData";
}

void CSaveDataManager::ClearStorySlot(int n) {
  if (n < 0 || n >= static_cast<int>(kSaveStorySlotCount)) return;
  // Only the used mark is cleared. The slot's other bytes remain, but the readers above go by this
  // mark.
  live_.SetU32(kSaveStorySlots + n * kSaveStorySlotSize + kSlotUsed, 0);
}

void CSaveDataManager::FormatSaveDate(char* out, uint32_t capacity, const VX_DateTime& date) const {
  if (!out || capacity == 0) return;
  const char* month = date.month >= 1 && date.month <= 12 ? kMonths[date.month - 1] : "---";
  // 5 March 2024 gives "05-MAR-24 " with a closing space in the first form and "05-MAR-'24" in the
  // second, ten characters each.
  const char* format = languageSource == 2 ? "%02d-%s-%02lld " : "%02d-%s-'%02lld";
  // A slot's year is outside data: widened so any value formats without overflow.
  std::snprintf(out, capacity, format, date.day, month, static_cast<long long>(date.year) - 2000);
}

void CSaveDataManager::GetStorySlotDate(int n, char* out, uint32_t capacity) const {
  if (!out || capacity == 0) return;
  // Emptied first, so an unused slot yields an empty string instead of the caller's old text.
  out[0] = 0;
  if (GetStorySlotValue(n) == -1) return;
  uint32_t slot = kSaveStorySlots + n * kSaveStorySlotSize;
  VX_DateTime date;
  date.year = live_.GetI32(slot + kSlotYear);
  date.month = live_.GetI32(slot + kSlotMonth);
  date.day = live_.GetI32(slot + kSlotDay);
  FormatSaveDate(out, capacity, date);
}

uint8_t* CSaveDataManager::GetReplayHeader(int n) {
  return n >= 0 && n < kReplayCount ? replayHeaders_[n] : nullptr;
}

const char* CSaveDataManager::GetReplayName(int n) const {
  return n >= 0 && n < kReplayCount ? replayNames_[n].c_str() : "";
}

int CSaveDataManager::IsReplayPresent(int n) const {
  if (n < 0 || n >= kReplayCount) return 0;
  uint32_t presence;
  // Copied out because the header is raw bytes with no promise of alignment for a 32-bit read.
  std::memcpy(&presence, replayHeaders_[n] + 8, 4);
  return presence != 0;
}

int CSaveDataManager::CountReplays() const {
  int count = 0;
  for (int n = 0; n < kReplayCount; ++n) count += IsReplayPresent(n);
  return count;
}

void CSaveDataManager::SetReplayName(int n, const char* text) {
  if (n >= 0 && n < kReplayCount) replayNames_[n].Assign(text);
}

void CSaveDataManager::ClearReplayList() {
  for (int n = 0; n < kReplayCount; ++n) {
    // Clearing the word IsReplayPresent tests is enough to make the entry absent; the rest of the
    // header keeps its old bytes.
    std::memset(replayHeaders_[n] + 8, 0, 4);
    replayNames_[n].Assign("");
  }
}
