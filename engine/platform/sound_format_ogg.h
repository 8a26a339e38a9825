// The Ogg Vorbis decoder: vorbisfile reads the stream from the memory image through our
// own read, seek and tell callbacks, which never move outside the size given to Open.
#pragma once
#include <vorbis/vorbisfile.h>

#include "engine/platform/sound_format.h"

class VX_CSoundFormat_OGG : public VX_CSoundFormat {
 public:
  VX_CSoundFormat_OGG();
  ~VX_CSoundFormat_OGG() override;
  VX_CSoundFormat_OGG(const VX_CSoundFormat_OGG&) = delete;
  VX_CSoundFormat_OGG& operator=(const VX_CSoundFormat_OGG&) = delete;

  int Open(const void* data, uint32_t size) override;
  uint32_t GetFileSize() override { return size_; }
  uint32_t GetDataBytes() override;
  int32_t GetLengthFrames() override;
  uint32_t GetPosition() override;
  void SetPosition(int32_t position) override;
  uint32_t GetFormatTag() override { return info_ ? 1 : 0; }
  uint32_t GetChannels() override { return info_ ? info_->channels : 0; }
  uint32_t GetSampleRate() override { return info_ ? info_->rate : 0; }
  uint32_t GetAvgBytesPerSec() override { return info_ ? info_->rate * info_->channels * 2 : 0; }
  uint32_t GetBlockAlign() override { return info_ ? info_->channels * 2 : 0; }
  uint32_t GetBitsPerSample() override { return info_ ? 16 : 0; }
  uint32_t Read(void* destination, uint32_t bytes) override;
  int Rewind() override;

  // The memory callbacks vorbisfile calls with this decoder as its data source.
  friend size_t VX_OggMemRead(void* buffer, size_t elementSize, size_t count, void* source);
  friend int VX_OggMemSeek(void* source, ogg_int64_t offset, int origin);
  friend long VX_OggMemTell(void* source);

 private:
  void CloseStream();

  OggVorbis_File file_;
  vorbis_info* info_ = nullptr;
  uint64_t cursor_ = 0;
  uint32_t size_ = 0;
  uint32_t streamOpen_ = 0;
};

size_t VX_OggMemRead(void* buffer, size_t elementSize, size_t count, void* source);
int VX_OggMemSeek(void* source, ogg_int64_t offset, int origin);
long VX_OggMemTell(void* source);
