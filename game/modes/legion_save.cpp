/*
 * Checks the save's legion section and tells whether it holds a campaign. CheckLegionSaveSection
 * first looks at the values it will not repair, node, map, roster fighters and kinds, and zeroes
 * everything if one is out of range; other words are then clamped in place. LegionSaveHasCampaign
 * runs the same check on a copy, so a dropped section reads as no campaign and the live save stays
 * unchanged.
 */
#include "game/modes/legion_save.h"

#include <cstring>

#include "game/framework/play_record.h"
#include "game/framework/save_data_manager.h"
#include "game/modes/legion_info.h"

namespace {

int32_t Get(const uint8_t* s, uint32_t at) {
  // Built byte by byte, lowest first, so neither alignment nor the machine's byte order matters.
  return int32_t(uint32_t(s[at]) | uint32_t(s[at + 1]) << 8 | uint32_t(s[at + 2]) << 16 | uint32_t(s[at + 3]) << 24);
}

void Put(uint8_t* s, uint32_t at, int32_t v) {
  for (uint32_t i = 0; i < 4; ++i) s[at + i] = uint8_t(uint32_t(v) >> (8 * i));
}

// Clamps one word; true when it changed.
bool Clamp(uint8_t* s, uint32_t at, int32_t low, int32_t high) {
  const int32_t v = Get(s, at);
  const int32_t c = v < low ? low : v > high ? high : v;
  Put(s, at, c);
  return c != v;
}

bool RosterInRange(const uint8_t* s) {
  for (uint32_t e = 0; e < kLegionRoster; ++e) {
    const uint32_t at = kLegionSaveRoster + e * 20;
    const int32_t fighter = Get(s, at), kind = Get(s, at + 16);
    // Fighters run from 1 to kRosterSize, with 0 for an empty slot, so the upper bound itself is
    // allowed.
    if (fighter < 0 || fighter > kRosterSize || kind < kLegionKindNormal || kind > kLegionKindUnlimited) return false;
  }
  return true;
}

}  // namespace

uint32_t CheckLegionSaveSection(uint8_t* s, size_t size) {
  if (size != kLegionSaveBytes) return 0;
  uint32_t found = 0;
  const int32_t node = Get(s, kLegionSaveNode), map = Get(s, kLegionSaveMap);
  if (node < 0 || node >= kLegionNodes || map < 0 || map >= kLegionMaps || !RosterInRange(s)) {
    std::memset(s, 0, kLegionSaveBytes);
    return kLegionSaveDropped;
  }
  bool clamped = Clamp(s, kLegionSavePresent, 0, 1);
  for (uint32_t i = 0; i < kLegionNodes; ++i) {
    clamped |= Clamp(s, kLegionSaveLevels + 4 * i, 0, kLegionMaxLevel);
    clamped |= Clamp(s, kLegionSaveConquered + 4 * i, 0, 1);
  }
  for (uint32_t e = 0; e < kLegionRoster; ++e) {
    // Health is -1 (full) or 0..maximum; the maximum is -1 while not yet known (an empty
    // section's zeros stay as they are).
    const uint32_t at = kLegionSaveRoster + e * 20;
    // The maximum is clamped first because it bounds the health: a health of 500 over a maximum of
    // 300 becomes 300, and over an unknown maximum of -1 it becomes 0.
    clamped |= Clamp(s, at + 12, -1, 0x7FFFFFFF);
    const int32_t max = Get(s, at + 12);
    clamped |= Clamp(s, at + 8, -1, max >= 1 ? max : 0);
  }
  for (uint32_t i = 0; i < 4 * kRosterSize; ++i) clamped |= Clamp(s, kLegionSaveStats + 4 * i, 0, kLegionStatCap);
  clamped |= Clamp(s, kLegionSavePlayTime, 0, kLegionPlayTimeCap);
  clamped |= Clamp(s, kLegionSaveTurn, 0, 0x7FFFFFFF);
  if (clamped) found |= kLegionSaveClamped;
  return found;
}

bool LegionSaveHasCampaign() {
  uint8_t section[kLegionSaveBytes];
  CSaveDataManager::GetSaveData()->CopyOut(kSaveLegionSection, section, kLegionSaveBytes);
  CheckLegionSaveSection(section, sizeof section);
  return Get(section, kLegionSavePresent) != 0;
}
