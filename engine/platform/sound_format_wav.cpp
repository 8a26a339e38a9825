/*
 * Finds the format and data chunks of a RIFF image in memory and hands out the sample bytes in
 * order. Open keeps pointers into the caller's memory, which must outlive the reading. It leaves
 * the read position alone, so Rewind has to follow it before the first Read.
 */
#include "engine/platform/sound_format_wav.h"

#include <algorithm>
#include <cstring>

VX_CSoundFormat* VX_CSoundFormat_WAVFactory::Create() { return new VX_CSoundFormat_WAV; }

int VX_CSoundFormat_WAV::Open(const void* data, uint32_t size) {
  if (!data) return 0;
  data_ = static_cast<const uint8_t*>(data);
  file_ = VX_ByteView(data, size);
  format_ = samples_ = nullptr;
  formatAt_ = dataBytes_ = 0;
  if (!file_.Has(0, 12) || std::memcmp(data_, "RIFF", 4) != 0 || std::memcmp(data_ + 8, "WAVE", 4) != 0) return 0;

  // Chunks follow each other without padding; the walk ends at the RIFF size or at the
  // end of the data, whichever comes first.
  const uint32_t riffSize = file_.U32(4);
  uint64_t at = 12;
  // Starts at 4 because the RIFF size counts the "WAVE" tag already passed.
  uint64_t consumed = 4;
  while (riffSize > consumed && file_.Has(at, 8)) {
    const uint8_t* chunk = data_ + at;
    const uint32_t chunkSize = file_.U32(at + 4);
    if (std::memcmp(chunk, "fmt ", 4) == 0 && file_.Has(at + 8, 16)) {
      format_ = chunk;
      formatAt_ = static_cast<uint32_t>(at);
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      samples_ = chunk + 8;
      dataBytes_ = static_cast<uint32_t>(std::min<uint64_t>(chunkSize, size - (at + 8)));
    }
    // Summed in 64 bits: a chunk size near 4 GB would wrap a 32-bit offset back into the file.
    at += uint64_t(chunkSize) + 8;
    consumed += uint64_t(chunkSize) + 8;
  }
  opened_ = 1;
  return 1;
}

uint32_t VX_CSoundFormat_WAV::GetFileSize() { return data_ ? file_.U32(4) + 8 : 0; }

int32_t VX_CSoundFormat_WAV::GetLengthFrames() {
  // Bytes per 1/60 second: at 176400 bytes per second this is 2940, so 294000 data bytes give 100
  // frames.
  const uint32_t perFrame = GetAvgBytesPerSec() / 60;
  if (!format_ || perFrame == 0) return -1;
  return static_cast<int32_t>(dataBytes_ / perFrame);
}

uint32_t VX_CSoundFormat_WAV::Read(void* destination, uint32_t bytes) {
  // A position past the end leaves 0 bytes, which also ends the sound.
  const uint32_t left = position_ < dataBytes_ ? dataBytes_ - position_ : 0;
  const uint32_t n = destination ? std::min(bytes, left) : 0;
  if (n) std::memcpy(destination, samples_ + position_, n);
  position_ += n;
  if (position_ >= dataBytes_)
    state_ = kStateEnd;
  else if (position_ > 0)
    state_ = kStateDecoding;
  return n;
}

int VX_CSoundFormat_WAV::Rewind() {
  position_ = 0;
  state_ = kStateStart;
  return 0;
}
