// The sample legion data: "legion/legion_enemy.pac" with three maps over the sample
// fighters (roster entries 2 and 4) on the sample stage, each 24 node records with enemy
// teams, plus level timers and two roster-page layouts; "legion/legion_cmn.pac" with the
// screens' images (legion_art.h); the two music packs only the legion scene plays; the
// screens' English texts and help lines. Map 1 is a 6 x 4 grid of all 24 nodes; map 2 a
// ring of 12; map 3 a short road of three nodes for a quick conquest.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "tools/kit/byte_writer.h"
#include "tools/kit/localize_pack.h"

namespace kit {

// One node record's 32 words in file order.
using LegionNodeWords = std::vector<int32_t>;

// Map `map` (0..2): its 24 node records.
std::vector<LegionNodeWords> SampleLegionMap(int map);
// The enemy entry bytes (3,072 for 24 records; fewer records make a short entry).
Bytes WriteLegionEnemyEntry(const std::vector<LegionNodeWords>& nodes);
// The enemy pack, with map `shortMap` (when 0..2) cut to half its entry.
Bytes WriteSampleLegionEnemyPack(int shortMap = -1);
bool WriteSampleLegion(const std::string& dataRoot);
// The legion screens' English texts.
LocalizeEntries LegionTexts();

}  // namespace kit
