// The packs the game reads while it boots: the persistent UI packs, the font pack, the
// particle packs and the story-script packs, laid out as the start-up steps expect them.
// The sound packs and the environment catalogue have writers of their own.
#pragma once
#include <string>

namespace kit {

// The fighters' two-letter codes in roster order, upper case.
constexpr int kRosterFighters = 19;
extern const char* const kRosterCodes[kRosterFighters];

// Writes the boot packs under dataRoot (the game's "data" folder); false on failure.
bool WriteBootPacks(const std::string& dataRoot);

}  // namespace kit
