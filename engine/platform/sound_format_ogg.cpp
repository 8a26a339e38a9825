/*
 * Decodes an Ogg Vorbis stream to 16-bit PCM, with a cursor over the memory image in place of a
 * file position. Open sets data, size and cursor before it calls vorbisfile, which reads through
 * the callbacks during that call. After that streamOpen_ guards the calls into the library, and
 * Read tells through state_ how it ended.
 */
#include "engine/platform/sound_format_ogg.h"

#include <cstdint>
#include <cstring>

VX_CSoundFormat* VX_CSoundFormat_OGGFactory::Create() { return new VX_CSoundFormat_OGG; }

size_t VX_OggMemRead(void* buffer, size_t elementSize, size_t count, void* source) {
  auto* ogg = static_cast<VX_CSoundFormat_OGG*>(source);
  if (elementSize == 0) return 0;
  const uint64_t remaining = ogg->size_ - ogg->cursor_;
  // Only whole elements are delivered: with 10 bytes left and elements of 4, the count becomes 2
  // and the cursor stops 2 bytes before the end.
  if (remaining < uint64_t(elementSize) * count) count = remaining / elementSize;
  const size_t bytes = elementSize * count;
  if (bytes) std::memcpy(buffer, ogg->data_ + ogg->cursor_, bytes);
  ogg->cursor_ += bytes;
  return count;
}

int VX_OggMemSeek(void* source, ogg_int64_t offset, int origin) {
  auto* ogg = static_cast<VX_CSoundFormat_OGG*>(source);
  int64_t base = origin == SEEK_CUR ? int64_t(ogg->cursor_) : origin == SEEK_END ? int64_t(ogg->size_) : 0;
  int64_t at = base + offset;
  // A seek beyond either end lands on that end and still reports success.
  if (at < 0) at = 0;
  if (at > int64_t(ogg->size_)) at = ogg->size_;
  ogg->cursor_ = static_cast<uint64_t>(at);
  return 0;
}

long VX_OggMemTell(void* source) {
  return static_cast<long>(static_cast<uint32_t>(static_cast<VX_CSoundFormat_OGG*>(source)->cursor_));
}

namespace {

int OggMemClose(void*) { return 0; }

// A stream's length scaled to some unit, kept inside 0..limit whatever the stream claims.
double Bounded(double value, double limit) { return value < 0 ? 0 : value > limit ? limit : value; }

}  // namespace

VX_CSoundFormat_OGG::VX_CSoundFormat_OGG() { std::memset(&file_, 0, sizeof(file_)); }

VX_CSoundFormat_OGG::~VX_CSoundFormat_OGG() { CloseStream(); }

void VX_CSoundFormat_OGG::CloseStream() {
  if (streamOpen_) ov_clear(&file_);
  streamOpen_ = 0;
  info_ = nullptr;
}

int VX_CSoundFormat_OGG::Open(const void* data, uint32_t size) {
  // Null data leaves a stream that is already open as it was.
  if (!data) return 0;
  CloseStream();
  size_ = size;
  cursor_ = 0;
  data_ = static_cast<const uint8_t*>(data);
  const ov_callbacks callbacks = {VX_OggMemRead, VX_OggMemSeek, OggMemClose, VX_OggMemTell};
  if (ov_open_callbacks(this, &file_, nullptr, 0, callbacks) < 0) return 0;
  info_ = ov_info(&file_, -1);
  if (!info_) {
    // streamOpen_ is not set yet, so CloseStream would not clear this stream later.
    ov_clear(&file_);
    return 0;
  }
  streamOpen_ = 1;
  opened_ = 1;
  return 1;
}

uint32_t VX_CSoundFormat_OGG::GetDataBytes() {
  if (!streamOpen_) return 0;
  // Seconds times rate times channels times two bytes: 2 seconds of stereo at 44100 give 352,800.
  // A negative error code from the library ends up as 0.
  return static_cast<uint32_t>(Bounded(ov_time_total(&file_, -1) * info_->rate * info_->channels * 2, UINT32_MAX));
}

int32_t VX_CSoundFormat_OGG::GetLengthFrames() {
  if (!streamOpen_) return -1;
  return static_cast<int32_t>(Bounded(ov_time_total(&file_, -1) * 60, INT32_MAX));
}

// This counts samples per channel, while position_ counts the bytes read.
uint32_t VX_CSoundFormat_OGG::GetPosition() { return streamOpen_ ? static_cast<uint32_t>(ov_pcm_tell(&file_)) : 0; }

void VX_CSoundFormat_OGG::SetPosition(int32_t position) {
  if (streamOpen_) ov_pcm_seek(&file_, position);
}

uint32_t VX_CSoundFormat_OGG::Read(void* destination, uint32_t bytes) {
  state_ = kStateDecoding;
  if (!streamOpen_ || !destination) return 0;
  auto* out = static_cast<char*>(destination);
  uint32_t count = 0;
  // ov_read often delivers less than it is asked for, so the loop goes on until the request is
  // full, the stream ends or an error comes.
  while (count < bytes) {
    int section = 0;
    const uint32_t ask = bytes - count < uint32_t(INT32_MAX) ? bytes - count : uint32_t(INT32_MAX);
    long got = ov_read(&file_, out + count, static_cast<int>(ask), 0, 2, 1, &section);
    if (got == 0) {
      state_ = kStateEnd;
      break;
    }
    if (got < 0) {
      state_ = kStateError;
      break;
    }
    count += static_cast<uint32_t>(got);
  }
  // Bytes decoded before an end or an error still count. A read filled by exactly the last bytes
  // leaves the state at decoding, and the next one finds the end.
  position_ += count;
  return count;
}

int VX_CSoundFormat_OGG::Rewind() {
  position_ = 0;
  state_ = kStateStart;
  // Zero means success here, as in vorbisfile; without a stream the answer is -1.
  return streamOpen_ ? ov_raw_seek(&file_, 0) : -1;
}
