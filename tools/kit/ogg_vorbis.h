// Writes Ogg Vorbis files from 16-bit PCM with libvorbisenc (one logical stream, fixed
// serial number, so the same input always gives the same bytes).
#pragma once
#include <cstdint>
#include <vector>

#include "tools/kit/byte_writer.h"

namespace kit {

// Interleaved samples; quality from -0.1 (smallest) to 1.0. Empty on encoder failure.
Bytes WriteOggVorbis(const std::vector<int16_t>& samples, uint16_t channels, uint32_t rate, float quality = 0.0f);

}  // namespace kit
