// Writes the game's save files: a new system save ("kssave.dat", the 953,128-byte block
// with its header, option defaults, key configuration and checksum) and a replay file (361,960 bytes whose
// 528-byte header at offset 8 and whole record both carry valid checksums).
#pragma once
#include <cstdint>

#include "tools/kit/byte_writer.h"

namespace kit {

Bytes WriteDefaultSave(int64_t time);
Bytes WriteReplayFile(int64_t saveTime, uint32_t salt);

}  // namespace kit
