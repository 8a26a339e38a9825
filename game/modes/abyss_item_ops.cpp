/*
 * Carries out taking, buying, giving back and swapping abyss items. An item is applied to the
 * run's counts and skill slots first, then the stat levels and the side's selection are refreshed,
 * and only then are money and slot states settled. A skill pushed out on the way comes back as a
 * skill id, which has to be looked up as a record before its slot or price can be touched.
 */
#include "game/modes/abyss_item_ops.h"

#include "game/framework/game_work.h"
#include "game/framework/save_data_manager.h"
#include "game/modes/abyss_mode.h"

namespace {

constexpr uint32_t kFlashWhite = 0xffffff;
constexpr uint32_t kFlashSold = 0x40c0c0;
constexpr int32_t kCountCap = 50;
constexpr uint32_t kAllStatsAchievement = 14;
constexpr uint32_t kAllItemsAchievement = 13;

// Parameter box of a stat category: ATK, DEF, SPD, HET in the boxes' order.
int BoxOfStat(uint32_t category) {
  // Categories 2 (HET) and 3 (SPD) trade places, because the boxes show SPD above HET: category 2
  // flashes box 3.
  static constexpr int kBox[4] = {0, 1, 3, 2};
  return kBox[category & 3];
}

AbyssSkillSlot* PlayerSkills() {
  AbyssState* run = GetAbyssState();
  return run->sides[run->playerSide & 1].skills;
}

// A record without a slot is passed over, since FindItemSlot answers -1 for it.
void SetSlotState(int record, uint32_t state) {
  const int slot = FindItemSlot(record);
  if (slot >= 0) GetAbyssState()->itemSlotStates[slot] = state;
}

}  // namespace

void ReturnItemToStock(int record) {
  // The range check also takes the -1 of a failed FindSkillRecord, which callers pass straight in;
  // neither slot nor money changes then.
  if (record < 0 || record >= kAbyssItemCount) return;
  SetSlotState(record, 2);
  CSaveDataManager::GetInstance()->AddMoney(GetAbyssItemTable()[record].price);
}

int IsCoveredByEquippedSkill(int record) {
  const AbyssItemRecord* table = GetAbyssItemTable();
  for (int s = 0; s < 3; ++s) {
    const uint32_t id = PlayerSkills()[s].id;
    const int held = id ? FindSkillRecord(id) : -1;
    // An empty slot has id 0, and a first-level skill or one outside a levelled family has no
    // lowerLevels to search.
    if (held < 0 || !table[held].lowerLevels) continue;
    for (const int32_t* lower = table[held].lowerLevels; *lower >= 0; ++lower)
      if (*lower == record) return 1;
  }
  return 0;
}

int EquipConflictsRemove(int record, int refund) {
  if (record < 0 || record >= kAbyssItemCount) return -1;
  const AbyssItemRecord& item = GetAbyssItemTable()[record];
  if (item.category != kAbyssItemSkill) return -1;
  AbyssSkillSlot* skills = PlayerSkills();
  int freed = -1;
  for (int s = 0; s < 3; ++s)
    if (skills[s].id == uint32_t(item.value)) {
      if (refund) ReturnItemToStock(record);
      skills[s] = AbyssSkillSlot{nullptr, 0};
      freed = s;
      break;
    }
  if (!item.family) return freed;
  // The family list leaves out the record's own id, hence the separate pass above. It ends at 0,
  // so an empty slot never matches. There is no break here, so several held members are all
  // cleared.
  for (const uint32_t* id = item.family; *id; ++id)
    for (int s = 0; s < 3; ++s)
      if (skills[s].id == *id) {
        if (refund) ReturnItemToStock(FindSkillRecord(*id));
        skills[s] = AbyssSkillSlot{nullptr, 0};
        freed = s;
      }
  return freed;
}

void UnequipSkillSlot(int slot, int refund) {
  if (slot < 0 || slot >= 3) return;
  AbyssSkillSlot& skill = PlayerSkills()[slot];
  if (refund && skill.id) ReturnItemToStock(FindSkillRecord(skill.id));
  skill = AbyssSkillSlot{nullptr, 0};
}

void ApplyItemRecord(int side, int record, int slot, int paid) {
  if (record < 0 || record >= kAbyssItemCount) return;
  AbyssState* run = GetAbyssState();
  const AbyssItemRecord& item = GetAbyssItemTable()[record];
  const int32_t displaced = run->ApplyItem(side, item.category, item.value, item.key, slot);
  run->ComputeStatLevels(side, run->sides[side & 1].fighter);
  GAME_GetGameWork().CommitSelection(side);
  if (paid) {
    CSaveDataManager::GetInstance()->SpendMoney(item.price);
    SetSlotState(record, 3);
  } else {
    run->MarkItemFound(record);
  }
  if (displaced < 0) return;
  const int back = FindSkillRecord(uint32_t(displaced));
  if (back < 0) return;
  SetSlotState(back, 2);
  // The old skill's full price comes back, so buying ABY_ITEM_BARRIER_MAX (2500) in place of
  // ABY_ITEM_PRIMER_INF (2000) costs 500 in all.
  if (paid) CSaveDataManager::GetInstance()->AddMoney(GetAbyssItemTable()[back].price);
}

int32_t AbyssState::ApplyItem(int side, uint32_t category, int32_t value, const char* key, int slotHint) {
  side &= 1;
  AbyssUIState* ui = GetAbyssUIState();
  int32_t displaced = -1;
  auto addCount = [&](uint32_t stat) {
    // 64 bits keep the sum from overflowing before it is clamped to 0..50: 48 plus 9 is stored as
    // 50.
    int64_t count = int64_t(itemCounts[side][stat]) + value;
    itemCounts[side][stat] = int32_t(count < 0 ? 0 : count > kCountCap ? kCountCap : count);
    ui->FlashParam(BoxOfStat(stat), kFlashWhite);
  };
  switch (category) {
    case kAbyssItemAtk:
    case kAbyssItemDef:
    case kAbyssItemHet:
    case kAbyssItemSpd:
      addCount(category);
      break;
    case kAbyssItemAll:
      for (uint32_t stat = 0; stat < 4; ++stat) addCount(stat);
      break;
    case kAbyssItemSkill: {
      AbyssSkillSlot* skills = sides[side].skills;
      if (skills[0].id && skills[1].id && skills[2].id) {
        // A full set ignores the slot hint and works as a queue: with 1, 7 and 20 held, taking 19
        // leaves 7, 20 and 19 and answers 1.
        displaced = int32_t(skills[0].id);
        skills[0] = skills[1];
        skills[1] = skills[2];
        skills[2] = AbyssSkillSlot{key, uint32_t(value)};
        ui->FlashParam(6, kFlashWhite);
        break;
      }
      int slot = slotHint;
      // The search may stop at slot 2 unchecked: the set is not full, so slot 2 is empty when 0
      // and 1 are taken.
      if (slot < 0 || slot > 2)
        for (slot = 0; slot < 2 && skills[slot].id; ++slot) {
        }
      skills[slot] = AbyssSkillSlot{key, uint32_t(value)};
      ui->FlashParam(4 + slot, kFlashWhite);
      break;
    }
    case kAbyssItemWarp:
      WarpDepth(value);
      break;
    case kAbyssItemMoney:
      money = uint32_t(int64_t(money) + value > kAbyssMoneyCap ? kAbyssMoneyCap : int64_t(money) + value);
      break;
    case kAbyssItemHpRefill:
      if (value == 82) sides[playerSide & 1].hpPercent = 100;
      break;
    default:
      break;
  }
  // Looks at the player's counts after each call, whatever the category and side just applied.
  const int32_t* counts = itemCounts[playerSide & 1];
  if (counts[0] >= kCountCap && counts[1] >= kCountCap && counts[2] >= kCountCap && counts[3] >= kCountCap)
    CSaveDataManager::GetInstance()->AddAchievementProgress(kAllStatsAchievement, 1, 1);
  return displaced;
}

void AbyssState::RemoveItem(int side, uint32_t category, int32_t value, const char*) {
  side &= 1;
  AbyssUIState* ui = GetAbyssUIState();
  auto takeCount = [&](uint32_t stat) {
    // Taking away does not undo the cap: 48 plus 9 was cut to 50, and minus 9 gives 41.
    const int64_t count = int64_t(itemCounts[side][stat]) - value;
    itemCounts[side][stat] = int32_t(count < 0 ? 0 : count > kCountCap ? kCountCap : count);
    ui->FlashParam(BoxOfStat(stat), kFlashSold);
  };
  switch (category) {
    case kAbyssItemAtk:
    case kAbyssItemDef:
    case kAbyssItemHet:
    case kAbyssItemSpd:
      takeCount(category);
      break;
    case kAbyssItemAll:
      for (uint32_t stat = 0; stat < 4; ++stat) takeCount(stat);
      break;
    case kAbyssItemSkill:
      for (int s = 0; s < 3; ++s)
        if (sides[side].skills[s].id == uint32_t(value)) {
          sides[side].skills[s] = AbyssSkillSlot{nullptr, 0};
          ui->FlashParam(4 + s, kFlashSold);
          break;
        }
      break;
    case kAbyssItemWarp:
      WarpDepth(-value);
      break;
    // Money and the HP refill end here, so they are not taken back.
    default:
      break;
  }
}

void AbyssState::CheckAllItemsAchievement() const {
  for (uint32_t state : itemSlotStates)
    if (state == 0) return;
  CSaveDataManager::GetInstance()->AddAchievementProgress(kAllItemsAchievement, 1, 1);
}
