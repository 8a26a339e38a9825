// Writes RIFF WAVE files of 16-bit PCM, and raw RIFF chunk lists for the odd files
// tests need (chunks out of order, odd sizes, sizes that lie). Also makes test tones.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "tools/kit/byte_writer.h"

namespace kit {

struct RiffChunk {
  std::string id;  // four characters
  Bytes body;
  // The size written in the chunk header; the body's size when negative.
  int64_t statedSize = -1;
};

// A "fmt " chunk body: PCM, the given channels, rate and bits.
Bytes WaveFormatBody(uint16_t channels, uint32_t rate, uint16_t bits = 16);
Bytes PcmBytes(const std::vector<int16_t>& samples);

// "RIFF" <size> "WAVE" and the chunks as given, without padding bytes. The RIFF size
// counts "WAVE" and every chunk unless riffSize says otherwise.
Bytes WriteRiff(const std::vector<RiffChunk>& chunks, int64_t riffSize = -1);
// The usual file: "fmt " then "data".
Bytes WriteWave(const std::vector<int16_t>& samples, uint16_t channels, uint32_t rate);

// A sine tone of `frames` frames, the same on every channel.
std::vector<int16_t> Tone(uint32_t frames, uint16_t channels, uint32_t rate, float hertz, int16_t amplitude);

}  // namespace kit
