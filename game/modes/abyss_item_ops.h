// Taking, buying and giving back abyss items: what the shop and the get menu do to the run
// when the player takes an item (stats, skill slots and their families, depth warps, money,
// the HP refill) and the item slot states and save money that go with it. Main thread only.
#pragma once
#include <cstdint>

// The record's slot becomes available again (state 2) and its price goes back into the
// save money; a record without a slot still refunds.
void ReturnItemToStock(int record);
// Whether a higher level of the record's family is among the player's skills.
int IsCoveredByEquippedSkill(int record);
// Frees the player's slots a skill record replaces: the slot holding its own id, then every
// slot holding another id of its family (refunded when asked). Answers the last freed slot,
// or -1.
int EquipConflictsRemove(int record, int refund);
// Empties one of the player's three skill slots, refunding its record when asked.
void UnequipSkillSlot(int slot, int refund);
// Applies the record to the side into skill slot `slot` (-1: the first empty one), updates
// the stat levels and the side's selection; a paid record costs its price and is marked
// bought (state 3), a free one is marked found. A skill pushed out of a full set returns
// to stock, refunded when paid.
void ApplyItemRecord(int side, int record, int slot, int paid);
