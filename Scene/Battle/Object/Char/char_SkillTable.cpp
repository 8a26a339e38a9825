// Record defaults, the name index and the easy-mode lists of the move table.
#include "Scene/Battle/Object/Char/char_SkillTable.h"

#include <cstring>

namespace {

// C string order over unsigned bytes.
int CompareNames(const VX_String32& a, const VX_String32& b) { return std::strcmp(a.text, b.text); }

}  // namespace

void SkillRecord::Reset() {
  // Wipes the record byte by byte, so its members must stay plain data. Fields not assigned below
  // start at zero.
  std::memset(static_cast<void*>(this), 0, sizeof *this);
  kind = 1;
  cpuWeightCancel = 1000;
  cpuWeightFree = 100;
  cpuWeightVsJump = cpuWeightOppState1 = cpuWeightOppState2 = 1000;
  cpuWeightOwnAttack = 10;
  cpuWeightAir = 1000;
  const int32_t levelRamp[4] = {0, 1000, 1000, 1000};
  std::memcpy(cpuLevelRamp, levelRamp, sizeof levelRamp);
  for (int32_t& w : cpuGaugeRamp) w = 1000;
  cpuExtraRamp[0] = -1;
  for (int i = 1; i < 5; ++i) cpuExtraRamp[i] = 1000;
  for (int32_t& w : followWeights) w = 1000;
  const int32_t box[6] = {-10000000, 10000000, -10000000, 10000000, 20000, 100};
  std::memcpy(cpuBox, box, sizeof box);
  cpuWeightNear = cpuWeightFar = 1000;
  cpuValue = 5;
  cpuWeight = 1000;
  healthLimit = -1;
  cpuNameFactor = 1000;
}

// A full table refuses the name and stays unchanged. The new entry goes last in the order, so call
// Sort before the next Search.
bool SkillNameIndex::Add(const VX_String32& name, int32_t value) {
  if (count < 0 || count >= kEntries) return false;
  names[count] = name;
  values[count] = value;
  order[count] = count;
  ++count;
  return true;
}

void SkillNameIndex::Sort() { KS_ExchangeSortByName(names, order, count); }

// Compares through the order array, which leads back to the matching value. On a miss, or with an
// empty index, *value is not written; among duplicate names, whichever the halving meets first is
// returned.
bool SkillNameIndex::Search(const VX_String32& name, int32_t* value) const {
  int32_t lo = 0, hi = count - 1;
  while (lo <= hi) {
    const int32_t mid = (lo + hi) / 2;
    const int c = CompareNames(names[order[mid]], name);
    if (c == 0) {
      *value = values[order[mid]];
      return true;
    }
    if (c < 0)
      lo = mid + 1;
    else
      hi = mid - 1;
  }
  return false;
}

// The name index is not touched here and needs its own Clear.
void SkillTable::Reset() {
  for (SkillRecord& record : records) record.Reset();
  skillCount = 0;
  currentSkill = -1;
  cpuKeyFill = 0;
}

void SkillTable::ClearCancelKinds() {
  for (SkillRecord& record : records) record.cancelKinds = 0;
}

void EasyModeTable::Clear() {
  for (EasyModeEntry& entry : firstInfo) entry = EasyModeEntry();
  firstInfoCount = 0;
  ClearCombo();
  easyListMode = 0;
}

// ActionBegin calls this for each action, so the first-info list must stay untouched.
void EasyModeTable::ClearCombo() {
  for (EasyModeEntry& entry : combo) entry = EasyModeEntry();
  easyComboCount = 0;
}

// Returns the last entry of the active list, with the count taken as one-based: count 3 gives
// index 2. A count of 0 or above that list's capacity gives null, so callers must check.
EasyModeEntry* EasyModeTable::CurrentEntry() {
  const int32_t n = ActiveCount();
  const int32_t capacity = easyListMode ? kComboEntries : kFirstInfoEntries;
  return n >= 1 && n <= capacity ? &ActiveEntries()[n - 1] : nullptr;
}
