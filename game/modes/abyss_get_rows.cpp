/*
 * Draws the item for each row of the get menu. The row gives a range of the item table and the
 * boss record gives a tier; together they yield a candidate list from which one is picked at
 * random. Results go into the shared UI rows, which are also read to keep categories apart, so
 * rows are filled one after another.
 */
#include "game/modes/abyss_get_rows.h"

#include "engine/core/random.h"
#include "game/modes/abyss_item_ops.h"
#include "game/modes/abyss_mode.h"

namespace {

// A tier this high offers one record: the first of the whole table of exactly that rank.
constexpr int32_t kExactTier = 22;

struct Range {
  int first, last;
};

Range RangeOfRow(int row) {
  static constexpr Range kRanges[kAbyssGetRows] = {{21, 56}, {21, 56}, {57, 137}, {0, 20}, {138, 142}};
  return kRanges[row < 0 ? 0 : row >= kAbyssGetRows ? kAbyssGetRows - 1 : row];
}

bool HoldsSkill(uint32_t id) {
  const AbyssState* run = GetAbyssState();
  for (const AbyssSkillSlot& slot : run->sides[run->playerSide & 1].skills)
    if (slot.id && slot.id == id) return true;
  return false;
}

bool Offerable(int record) {
  const AbyssItemRecord& item = GetAbyssItemTable()[record];
  if (item.category == kAbyssItemWarp && GetAbyssState()->IsAtGoal()) return false;
  return !IsCoveredByEquippedSkill(record);
}

// Below the exact tier, every record in range up to that rank counts if its category is still
// free. `out` needs room for the whole item table.
int Collect(Range range, int32_t tier, int32_t* out) {
  const AbyssItemRecord* table = GetAbyssItemTable();
  int n = 0;
  if (tier < kExactTier) {
    for (int r = range.first; r <= range.last; ++r)
      if (Offerable(r) && IsGetCategoryFree(int32_t(table[r].category)) && table[r].rank <= tier) out[n++] = r;
  } else {
    for (int r = 0; r < kAbyssItemCount; ++r)
      if (table[r].rank == tier) {
        if (Offerable(r)) out[n++] = r;
        // Stops at the first record of that rank even if it cannot be offered, so the list may
        // stay empty.
        break;
      }
  }
  int kept = 0;
  for (int i = 0; i < n; ++i)
    if (!(out[i] >= 57 && HoldsSkill(uint32_t(table[out[i]].value)))) out[kept++] = out[i];
  return kept;
}

}  // namespace

int IsGetCategoryFree(int32_t category) {
  for (const AbyssUIState::GetRow& row : GetAbyssUIState()->getRows)
    if (row.category == category) return 0;
  return 1;
}

int CollectGetCandidates(int row, int32_t tier, int32_t* out) {
  const int n = Collect(RangeOfRow(row), tier, out);
  // Row 2 draws from the skill range; when nothing is left there it falls back to row 1's range.
  if (n == 0 && row == 2) return Collect(RangeOfRow(1), tier, out);
  return n;
}

void PickGetRow(int row, int32_t tier) {
  if (row < 0 || row >= kAbyssGetRows) return;
  int32_t candidates[kAbyssItemCount];
  const int n = CollectGetCandidates(row, tier, candidates);
  // An empty list gives the maximum-HP record, which also avoids a division by zero.
  const int record = n == 0 ? kAbyssHpMaxRecord : candidates[VX_Random() % uint32_t(n)];
  AbyssUIState::GetRow& out = GetAbyssUIState()->getRows[row];
  out.record = record;
  out.category = int32_t(GetAbyssItemTable()[record].category);
  const int slot = FindItemSlot(record);
  out.isNew = slot >= 0 && GetAbyssState()->itemSlotStates[slot] == 0 ? 1 : 0;
}
