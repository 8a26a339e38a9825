// The five item offers of the get menu after a boss battle: each row draws one record from
// its range of the item table, limited by the boss record's tier for the row. Draws happen
// between battles (the general generator). Main thread only.
#pragma once
#include <cstdint>

constexpr int kAbyssGetRows = 5;

// Whether no get row holds the category yet.
int IsGetCategoryFree(int32_t category);
// Fills `out` (room for the whole table) with the records row `row` may offer at `tier`;
// answers their number.
int CollectGetCandidates(int row, int32_t tier, int32_t* out);
// Draws the row's record (the HP refill when nothing fits) into the abyss screen's rows.
void PickGetRow(int row, int32_t tier);
