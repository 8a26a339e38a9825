// The RIFF WAVE reader: PCM is copied out of the "data" chunk as it stands. The chunk
// walk, the format chunk and the data chunk are bounded by the size given to Open, so a
// file whose sizes lie is read only as far as it really goes.
#pragma once
#include "engine/core/byte_view.h"
#include "engine/platform/sound_format.h"

class VX_CSoundFormat_WAV : public VX_CSoundFormat {
 public:
  int Open(const void* data, uint32_t size) override;
  uint32_t GetFileSize() override;
  uint32_t GetDataBytes() override { return dataBytes_; }
  int32_t GetLengthFrames() override;
  uint32_t GetPosition() override { return position_; }
  void SetPosition(int32_t position) override { position_ = static_cast<uint32_t>(position); }
  uint32_t GetFormatTag() override { return FormatField16(8); }
  uint32_t GetChannels() override { return FormatField16(10); }
  uint32_t GetSampleRate() override { return FormatField32(12); }
  uint32_t GetAvgBytesPerSec() override { return FormatField32(16); }
  uint32_t GetBlockAlign() override { return FormatField16(20); }
  uint32_t GetBitsPerSample() override { return FormatField16(22); }
  uint32_t Read(void* destination, uint32_t bytes) override;
  int Rewind() override;

 private:
  uint32_t FormatField16(uint32_t at) const { return format_ ? file_.U16(formatAt_ + at) : 0; }
  uint32_t FormatField32(uint32_t at) const { return format_ ? file_.U32(formatAt_ + at) : 0; }

  VX_ByteView file_;
  const uint8_t* format_ = nullptr;  // the "fmt " chunk header
  const uint8_t* samples_ = nullptr;
  uint32_t formatAt_ = 0;
  uint32_t dataBytes_ = 0;  // the data chunk's size, cut to what the file holds
};
