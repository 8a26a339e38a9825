// The names the ending builds from the fighter and the staff-roll kind: its UI entries,
// the staff-roll text packs and music, and the group of the additional scene.
#pragma once
#include <cstdint>

namespace ending_files {

struct StaffRoll {
  const char* entry;
  const char* texts[3];
  uint32_t music;
  const char* firstMusicPack;
};

// Kind 0, 2 or 3 (any other kind reads as 0).
const StaffRoll& StaffRollOf(int32_t kind);
// "175Add_A", "175Add_B" or "175Add_C".
const char* AdditionalSuffix(int32_t fighter);
// "varc_00_adda.pac" or "varc_00_addb.pac".
const char* AdditionalVoicePack(int32_t fighter);
constexpr int32_t kFighterWithOwnImages = 18;

}  // namespace ending_files
