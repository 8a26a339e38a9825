// The abyss block of the save data (1,180 bytes): the dropped purse, best depths, item slot
// states, the highest course cleared and one suspended run. The save file is outside input,
// so the block is checked before the run state takes anything from it.
#pragma once
#include <cstddef>
#include <cstdint>

// Byte offsets inside the block.
enum : uint32_t {
  kAbyssSaveDropDepth = 0,
  kAbyssSaveDropMoney = 4,
  kAbyssSaveBestDepths = 8,
  kAbyssSaveSlotStates = 84,
  kAbyssSaveCourseCleared = 588,
  kAbyssSaveRun = 592,  // the suspended-run record, to the end of the block
  kAbyssSaveRunColour = 592,
  kAbyssSaveRunNextSelection = 596,
  kAbyssSaveRunDepth = 600,
  kAbyssSaveRunMoney = 604,
  kAbyssSaveRunUsed = 608,
  kAbyssSaveRunCourse = 612,
  kAbyssSaveRunSlotStates = 616,
  kAbyssSaveRunExpense = 1120,
  kAbyssSaveRunRecordWins = 1124,
  kAbyssSaveRunPlayTime = 1128,
  kAbyssSaveRunFighter = 1132,
  kAbyssSaveRunHp = 1136,
  kAbyssSaveRunSkills = 1140,  // three {unused, skill id} pairs
  kAbyssSaveRunCounts = 1164,
  kAbyssSaveBlockBytes = 1180,
};

// What the check found and did.
enum : uint32_t {
  kAbyssSaveClamped = 1,     // a value out of range was brought into range
  kAbyssSaveRunDropped = 2,  // the suspended run was out of range and is gone
};

// Brings a block into range in place: best depths, purse, slot states and the course
// cleared are clamped; a suspended run with a fighter, course, depth, HP, money, slot state,
// count or skill out of range is cleared whole. Answers the flags above; the block must be
// kAbyssSaveBlockBytes long (anything else answers 0 and is left alone).
uint32_t AbyssCheckSaveBlock(uint8_t* block, size_t size);
// Whether a block holds a suspended run (its depth word is not 0).
int AbyssHasSuspendedRun(const uint8_t* block, size_t size);
// Makes the first ATK, DEF, HET and SPD items available in a block.
void GiveStarterItems(uint8_t* block);
// Zeroes the live save's abyss block and gives the starter items.
int ClearAbyssSaveData();
