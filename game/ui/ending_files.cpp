/*
 * Maps a fighter number or staff-roll kind to the names of the ending's packs and entries, with a
 * default for values outside the listed ones.
 */
#include "game/ui/ending_files.h"

#include <initializer_list>

namespace ending_files {

namespace {

constexpr StaffRoll kRolls[] = {
    {"StaffRollVR2ForCons", {"staffrollVR2_0.pac", "staffrollVR2_1.pac", "staffrollVR2_2.pac"}, 4, "76_ending_c.pac"},
    {"StaffRollCons", {"staffrollcons0.pac", "staffrollcons1.pac", "staffrollcons2.pac"}, 0, "76_ending_c.pac"},
    {"StaffRollConsCt", {"staffroll0.pac", "staffroll1.pac", "staffroll2.pac"}, 0, "96_ending_ex.pac"},
};

bool In(int32_t fighter, std::initializer_list<int32_t> group) {
  for (int32_t f : group)
    if (f == fighter) return true;
  return false;
}

}  // namespace

// Rows are not in kind order: kind 2 takes row 1, kind 3 row 2 and the rest row 0.
const StaffRoll& StaffRollOf(int32_t kind) { return kind == 2 ? kRolls[1] : kind == 3 ? kRolls[2] : kRolls[0]; }

const char* AdditionalSuffix(int32_t fighter) {
  if (In(fighter, {0, 1, 3, 10})) return "175Add_A";
  if (In(fighter, {2, 13, 14, 18})) return "175Add_C";
  return "175Add_B";
}

const char* AdditionalVoicePack(int32_t fighter) {
  // This group is the A and C groups of AdditionalSuffix together; a fighter moved between groups
  // must be changed in both functions.
  return In(fighter, {0, 1, 2, 3, 10, 13, 14, 18}) ? "varc_00_adda.pac" : "varc_00_addb.pac";
}

}  // namespace ending_files
