// The layout of a story save slot inside the save block: six fixed-width records from
// kSaveStorySlots, each the whole story state of a run at a save point. The save point's
// dialog and the slot copies are GAME_CAdvModeInfo's (SaveSlot, LoadSlot).
#pragma once
#include <cstddef>
#include <cstdint>

#include "game/framework/save_block.h"

struct StorySlotAvatar {
  char packName[32];
  int32_t mainSpeaker;
  int32_t altSpeakers[3];
  uint32_t altCount;
};
static_assert(sizeof(StorySlotAvatar) == 13 * 4);

struct StorySaveSlot {
  static constexpr uint32_t kAvatars = 15;
  static constexpr uint32_t kPackNames = 23;
  static constexpr uint32_t kBacklogBytes = 16392;
  static constexpr uint32_t kEventBytes = 15616;

  uint32_t used;
  // The line count of the script the slot was saved against; 0 in older slots.
  uint32_t scriptLines;
  uint64_t time;
  uint32_t year, month, day, hour, minute, second;
  char timeText[32];
  int32_t scenario;
  char title[32];
  uint8_t localFlags[1024];
  uint32_t unusedA[768];
  uint32_t bgmPackCount;
  char packNames[kPackNames][32];
  uint32_t avatarCount;
  StorySlotAvatar avatars[kAvatars];
  uint32_t windowShown;
  uint32_t windowType;
  uint8_t backlog[kBacklogBytes];
  uint8_t events[kEventBytes];
  uint32_t unusedB[32796 - 9436];
};
static_assert(sizeof(StorySaveSlot) == kSaveStorySlotSize);
static_assert(offsetof(StorySaveSlot, scenario) == kSlotValue && offsetof(StorySaveSlot, title) == kSlotName);
static_assert(offsetof(StorySaveSlot, localFlags) == 27 * 4 && offsetof(StorySaveSlot, bgmPackCount) == 1051 * 4);
static_assert(offsetof(StorySaveSlot, avatarCount) == 1236 * 4 && offsetof(StorySaveSlot, windowShown) == 1432 * 4);
static_assert(offsetof(StorySaveSlot, backlog) == 1434 * 4 && offsetof(StorySaveSlot, events) == 5532 * 4);

// The byte offset of slot s in the save block.
constexpr uint32_t StorySlotOffset(uint32_t s) { return kSaveStorySlots + kSaveStorySlotSize * s; }
