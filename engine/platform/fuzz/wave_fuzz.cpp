/*
 * Runs fuzzer bytes through the WAV reader as a whole file: opening, length queries, at most 64
 * block reads, then a seek to half the input size and another read.
 */
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/platform/sound_format_wav.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> copy(data, data + size);
  VX_CSoundFormat_WAV wave;
  if (!wave.Open(copy.data(), static_cast<uint32_t>(copy.size()))) return 0;
  wave.GetLengthFrames();
  wave.GetFileSize();
  uint8_t out[4096];
  for (int i = 0; i < 64 && wave.GetState() != VX_CSoundFormat::kStateEnd; ++i) wave.Read(out, sizeof(out));
  wave.SetPosition(static_cast<int32_t>(size / 2));
  wave.Read(out, sizeof(out));
  return 0;
}
