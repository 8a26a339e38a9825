// The fighter's move table: up to 100 move records that the script's definition commands
// fill (14001 opens a record, the following commands write it, 14002 closes it), the CPU
// input-step pool they share, and a name index that the round start sorts once the
// scripts have run, so that by-name commands find a record by bisection. Also the two
// easy-mode lists (first moves, written while the table is defined, and the per-action
// combo list) that the simplified control style walks.
#pragma once
#include <cstdint>
#include <cstring>

#include "engine/core/name_buffer.h"

// Bits of SkillRecord::flags: what the definition commands switch and the move checks read.
namespace skill_flags {
constexpr uint32_t kFlagCancelFirst = 0x2;
constexpr uint32_t kFlagNeedsStun = 0x4;
constexpr uint32_t kFlagCancelOnly = 0x8;
constexpr uint32_t kFlagStateTest = 0x10;
constexpr uint32_t kFlagCPU = 0x20;
constexpr uint32_t kFlagHuman = 0x40;
constexpr uint32_t kFlagNotSelected = 0x100;
constexpr uint32_t kFlagDistanceBox = 0x200;
constexpr uint32_t kFlagFreeGroup1 = 0x400, kFlagFreeGroup2 = 0x800, kFlagFreeGroup3 = 0x1000;
constexpr uint32_t kFlagNoRestart = 0x2000;
constexpr uint32_t kFlagHalfZero = 0x4000;
constexpr uint32_t kFlagFollowUp = 0x8000;
constexpr uint32_t kFlagNeedsBurst = 0x10000;
// The computer player's guard-state curves: favoured against a crouching guard, against a
// standing guard, and against any guard.
constexpr uint32_t kFlagCPUVsCrouch = 0x1000000, kFlagCPUVsStand = 0x2000000, kFlagCPUVsGuard = 0x4000000;
}  // namespace skill_flags

// One move. The layout is the record's own: 688 bytes, the CPU steps named by index.
struct SkillRecord {
  static constexpr int kConditions = 8;
  static constexpr int kInputs = 8;
  static constexpr int kFollows = 4;
  // Input codes index the 250 entries of a half of the recognised-input table; a code of
  // 250 or more is refused by the definition and never set for the readers.
  static constexpr int32_t kInputCodes = 250;

  // The values a record has after its reset.
  void Reset();

  VX_String32 name;
  VX_String32 actionName;
  int32_t actionParam;
  int32_t kind;
  int32_t moveClass;
  uint32_t flags;
  int32_t inputObject;
  int32_t conditions[kConditions];
  int32_t inputs[kInputs];
  int32_t inputSwitch;
  int32_t cpuKeys;  // first entry of the move's CPU steps in the pool
  int32_t cpuKeyCount;
  int32_t cpuHoldA, cpuHoldB;
  int32_t cpuWeightCancel;
  int32_t cpuWeightFree;
  int32_t cpuWeightVsJump;
  int32_t cpuWeightOppState1;
  int32_t cpuWeightOppState2;
  int32_t cpuWeightOwnAttack;
  int32_t cpuWeightAir;
  int32_t cpuCooldown;
  int32_t cpuCooldownMin, cpuCooldownMax;
  int32_t cpuLevelRamp[4];
  int32_t cpuGaugeRamp[4];
  int32_t cpuExtraRamp[5];
  int32_t cpuThinkMin, cpuThinkMax;
  int32_t cpuRangesA[6][2];
  int32_t cpuRangesB[6][2];
  VX_String32 followNames[kFollows];
  int32_t followWeights[kFollows];
  int32_t followCount;
  int32_t cpuDistanceObject;
  int32_t cpuBox[6];
  int32_t cpuDistOffsetX, cpuDistOffsetY;
  int32_t cpuWeightNear, cpuWeightFar;
  uint8_t buttonGroup;
  uint8_t useLimit;
  VX_String32 inputFunction;
  VX_String32 conditionFunction;
  int32_t cpuValue;
  int32_t inputAlways;
  int32_t cpuWeight;
  uint32_t cancelKinds;
  uint8_t useCount;
  VX_String32 useCountOf;
  int32_t healthLimit;
  int32_t cpuNameFactor;
  int32_t cpuNameFactorOn;
};
static_assert(sizeof(SkillRecord) == 688);

// One CPU input step: a 16-bit input word held for `frames` frames.
struct SkillCPUKey {
  uint16_t input = 0;
  uint16_t frames = 0;
  int32_t extra = 0;
  int32_t zero = 0;
};

// The name indexes' exchange sort: order[0..count) rearranged so that names[order[i]]
// ascend (C string order over unsigned bytes). Not stable: a bisection over equal names
// depends on the order it leaves.
template <class Name>
void KS_ExchangeSortByName(const Name* names, int32_t* order, int32_t count) {
  for (int32_t i = 0; i < count; ++i)
    for (int32_t j = i + 1; j < count; ++j)
      if (std::strcmp(names[order[j]].text, names[order[i]].text) < 0) {
        const int32_t t = order[i];
        order[i] = order[j];
        order[j] = t;
      }
}

// Move names to record numbers. Add appends; Sort orders the order entries by name with
// the table's own exchange sort (not stable: bisection over equal names depends on the
// order it leaves); Search bisects.
struct SkillNameIndex {
  static constexpr int32_t kEntries = 200;

  void Clear() { count = 0; }
  // False, adding nothing, when the index is full.
  bool Add(const VX_String32& name, int32_t value);
  void Sort();
  // True with the record number when the name is in the index.
  bool Search(const VX_String32& name, int32_t* value) const;

  VX_String32 names[kEntries];
  int32_t values[kEntries] = {};
  int32_t order[kEntries] = {};
  int32_t count = 0;
  int32_t replaceDuplicates = 0;
};

struct SkillTable {
  static constexpr int32_t kRecords = 100;
  static constexpr int32_t kCPUKeys = 2000;

  SkillTable() { Reset(); }
  // Every record to its defaults, no record open, the step pool empty; the name index
  // is left alone.
  void Reset();
  void ClearCancelKinds();

  SkillRecord records[kRecords];
  int32_t skillCount = 0;
  int32_t currentSkill = -1;
  SkillCPUKey cpuKeys[kCPUKeys];
  int32_t cpuKeyFill = 0;
  SkillNameIndex nameIndex;
};

// One entry of an easy-mode list.
struct EasyModeEntry {
  static constexpr uint32_t kSkip = 0x8;
  static constexpr uint32_t kVariant = 0x10;

  VX_String32 move;
  uint8_t strict = 0;
  int32_t inputTest = 0;
  int32_t inputIndex = 0;
  uint32_t entryFlags = 0;
  int32_t distance = 0;
  int32_t distanceMode = 0;
  int32_t condition = 0;
};

struct EasyModeTable {
  static constexpr int32_t kFirstInfoEntries = 60;
  static constexpr int32_t kComboEntries = 4;

  // Both lists empty and the first-info list the one written.
  void Clear();
  void ClearCombo();
  // The list being written: entries and their count.
  EasyModeEntry* ActiveEntries() { return easyListMode ? combo : firstInfo; }
  int32_t& ActiveCount() { return easyListMode ? easyComboCount : firstInfoCount; }
  // The entry added last to the active list, or null when it has none.
  EasyModeEntry* CurrentEntry();

  int32_t easyListMode = 0;
  EasyModeEntry firstInfo[kFirstInfoEntries];
  int32_t firstInfoCount = 0;
  EasyModeEntry combo[kComboEntries];
  int32_t easyComboCount = 0;
};
