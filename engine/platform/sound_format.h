// Sound decoders: each turns one encoded sound held in memory into 16-bit PCM on demand.
// A decoder borrows the data given to Open (it must outlive the decoder's use of it) and
// never reads outside the size given. A sound player owns one decoder and reads its state
// after every Read; all calls on one decoder come from one thread at a time.
#pragma once
#include <cstdint>

#include "engine/core/ptr_table.h"

class VX_CSoundFormat {
 public:
  static constexpr uint32_t kStateStart = 0;
  static constexpr uint32_t kStateDecoding = 1;
  static constexpr uint32_t kStateEnd = 2;
  static constexpr uint32_t kStateError = 3;

  virtual ~VX_CSoundFormat() = default;
  virtual int Open(const void* data, uint32_t size) = 0;
  virtual uint32_t GetFileSize() = 0;
  // Bytes of PCM the whole sound decodes to.
  virtual uint32_t GetDataBytes() = 0;
  // Length in 60ths of a second; -1 when unknown.
  virtual int32_t GetLengthFrames() = 0;
  virtual uint32_t GetPosition() = 0;
  virtual void SetPosition(int32_t position) = 0;
  virtual uint32_t GetFormatTag() = 0;
  virtual uint32_t GetChannels() = 0;
  virtual uint32_t GetSampleRate() = 0;
  virtual uint32_t GetAvgBytesPerSec() = 0;
  virtual uint32_t GetBlockAlign() = 0;
  virtual uint32_t GetBitsPerSample() = 0;
  // Decodes up to `bytes` bytes of PCM into destination; answers the count delivered.
  virtual uint32_t Read(void* destination, uint32_t bytes) = 0;
  virtual int Rewind() = 0;

  uint32_t GetState() const { return state_; }
  uint32_t IsOpened() const { return opened_; }
  void ClearOpened() { opened_ = 0; }

 protected:
  const uint8_t* data_ = nullptr;
  uint32_t position_ = 0;
  uint32_t state_ = kStateStart;
  uint32_t opened_ = 0;
};

using VX_CSoundFormatFactory = VX_Factory<VX_CSoundFormat>;

class VX_CSoundFormat_WAVFactory : public VX_CSoundFormatFactory {
 public:
  VX_CSoundFormat* Create() override;
};

class VX_CSoundFormat_OGGFactory : public VX_CSoundFormatFactory {
 public:
  VX_CSoundFormat* Create() override;
};
