// Writes lip files: a 16-byte header whose third word is the frame count, then one byte
// per frame of the voice (1 where the mouth starts moving).
#pragma once
#include <cstdint>
#include <vector>

#include "tools/kit/byte_writer.h"

namespace kit {

Bytes WriteLip(const std::vector<uint8_t>& frames);
// A header that claims more frames than follow it.
Bytes WriteLipClaiming(const std::vector<uint8_t>& frames, uint32_t claimedFrames);

}  // namespace kit
