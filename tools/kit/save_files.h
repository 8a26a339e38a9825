// Writes the game's save files: a new system save ("kssave.dat", the 953,128-byte block
// with its header, option defaults, key configuration and checksum) and a replay file (361,960 bytes whose
// 528-byte header at offset 8 and whole record both carry valid checksums).
#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "tools/kit/byte_writer.h"

namespace kit {

// A new save, as the game makes one (the abyss shop's starter items available); its
// language word (0 Japanese, 1 English, ...) as given, then the option words given as
// {offset, value} (the save block's offsets).
Bytes WriteDefaultSave(int64_t time, uint32_t language = 0,
                       const std::vector<std::pair<uint32_t, uint32_t>>& options = {});
// A system save whose keyboard tables hold nothing at all (as the kit wrote its save before
// it carried the key configuration) gets the key configuration of a new save, its time
// stamp kept; answers whether it changed.
bool AddMissingKeyConfiguration(Bytes& save);
// A system save whose training settings are all 0 (as the kit wrote its save before it
// carried them) gets those of a new save and empty recording slots, its time stamp kept;
// answers whether it changed.
bool AddMissingTrainingDefaults(Bytes& save);
// A system save whose story speakers' voices are all off (as the kit wrote its save before
// it switched them on, while a new save of the game has them on) gets them on, its time
// stamp kept; answers whether it changed.
bool AddMissingSpeakerVoices(Bytes& save);
Bytes WriteReplayFile(int64_t saveTime, uint32_t salt);

}  // namespace kit
