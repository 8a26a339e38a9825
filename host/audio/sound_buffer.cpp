/*
 * Plays one ring of PCM into the mixer's accumulator and lets other threads refill it meanwhile.
 * Lock copies the asked range from samples_ to staging_, the writer edits that copy, and Unlock
 * copies it back under the mixer's lock. The read position is frame_ plus fraction_, advanced by
 * step_ for each output frame in MixInto, which hands over to MixUnitStep when no interpolation is
 * needed. The public calls take the mixer's lock themselves, so none of them may be made by a
 * caller already holding it; UpdateGains, LeadBytes and the mixing methods do not take it.
 */
#include "host/audio/sound_buffer.h"

#include <algorithm>
#include <cstring>

#include "host/audio/mixer.h"

namespace host {

namespace {

uint8_t* Bytes(const PageMemory& m) { return m.Data(); }

}  // namespace

SoundBuffer::SoundBuffer(std::shared_ptr<Mixer> mixer, const SoundBufferDesc& desc)
    : mixer_(std::move(mixer)),
      format_(desc.format),
      flags_(desc.flags),
      size_(desc.bytes),
      frames_(desc.bytes / desc.format.BlockAlign()),
      samples_(desc.bytes),
      staging_(desc.bytes) {
  // Zero selects the format's own rate and needs no capability flag, so step_ is set for each
  // buffer.
  SetFrequency(0);
  UpdateGains();
  // Registering comes last: from here a mix on another thread may call MixInto, which needs the
  // step and gains.
  mixer_->Add(this);
}

// Remove waits for the mixer's lock, so a running mix finishes before the sample memory goes.
SoundBuffer::~SoundBuffer() { mixer_->Remove(this); }

int SoundBuffer::Lock(uint32_t offset, uint32_t bytes, void** first, uint32_t* firstBytes, void** second,
                      uint32_t* secondBytes) {
  // With bytes at most size_, a range wraps at most once and two regions are enough.
  if (!first || !firstBytes || offset >= size_ || bytes == 0 || bytes > size_) return 0;
  std::lock_guard<std::mutex> hold(mixer_->Lock());
  if (lost_ || locked_) return 0;
  // In a ring of 1000 bytes, offset 900 with 300 bytes gives a head of 100 and a tail of 200 from
  // the ring's start.
  uint32_t head = std::min(bytes, size_ - offset);
  uint32_t tail = bytes - head;
  if (tail && (!second || !secondBytes)) return 0;
  // Staging starts with the current samples, so bytes the writer leaves alone go back unchanged at
  // Unlock.
  std::memcpy(Bytes(staging_) + offset, Bytes(samples_) + offset, head);
  std::memcpy(Bytes(staging_), Bytes(samples_), tail);
  *first = Bytes(staging_) + offset;
  *firstBytes = head;
  if (second) *second = tail ? Bytes(staging_) : nullptr;
  if (secondBytes) *secondBytes = tail;
  locked_ = true;
  lockOffset_ = offset;
  lockFirst_ = head;
  lockSecond_ = tail;
  return 1;
}

int SoundBuffer::Unlock(void* first, uint32_t firstBytes, void* second, uint32_t secondBytes) {
  std::lock_guard<std::mutex> hold(mixer_->Lock());
  // The pointers must be the ones Lock gave, but the counts may be smaller, and then just that
  // many bytes are published. A mismatch leaves the lock out, so the caller can try again.
  if (!locked_ || first != Bytes(staging_) + lockOffset_ || firstBytes > lockFirst_ || secondBytes > lockSecond_ ||
      (secondBytes && second != Bytes(staging_)))
    return 0;
  std::memcpy(Bytes(samples_) + lockOffset_, first, firstBytes);
  if (secondBytes) std::memcpy(Bytes(samples_), second, secondBytes);
  locked_ = false;
  return 1;
}

int SoundBuffer::Play(uint32_t flags) {
  std::lock_guard<std::mutex> hold(mixer_->Lock());
  if (lost_) return 0;
  // The cursor is not moved: a buffer that was stopped goes on from where it stood, and one
  // already playing just takes the new looping flag.
  playing_ = true;
  looping_ = (flags & kSoundPlayLooping) != 0;
  return 1;
}

int SoundBuffer::Stop() {
  std::lock_guard<std::mutex> hold(mixer_->Lock());
  playing_ = false;
  return 1;
}

int SoundBuffer::IsPlaying() const {
  std::lock_guard<std::mutex> hold(mixer_->Lock());
  return playing_ ? 1 : 0;
}

uint32_t SoundBuffer::LeadBytes() const {
  // The frames one mix step may read past the play cursor, with the next frame that
  // interpolation looks at.
  uint64_t lead = ((uint64_t(kMixChunkFrames) * step_) >> 32) + 2;
  // The modulo keeps the lead inside a short ring: a lead of 130 frames in a ring of 100 becomes
  // 30.
  return static_cast<uint32_t>(lead % frames_) * format_.BlockAlign();
}

int SoundBuffer::GetCurrentPosition(uint32_t* play, uint32_t* write) const {
  std::lock_guard<std::mutex> hold(mixer_->Lock());
  uint32_t at = frame_ * format_.BlockAlign();
  if (play) *play = at;
  if (write) *write = playing_ ? (at + LeadBytes()) % size_ : at;
  return 1;
}

int SoundBuffer::SetCurrentPosition(uint32_t offset) {
  if (offset >= size_) return 0;
  std::lock_guard<std::mutex> hold(mixer_->Lock());
  // An offset inside a frame rounds down: byte 7 with 4-byte frames is frame 1.
  frame_ = offset / format_.BlockAlign();
  fraction_ = 0;
  return 1;
}

int SoundBuffer::SetVolume(int32_t volume) {
  if (!(flags_ & kSoundCapsCtrlVolume) || volume < kSoundVolumeMin || volume > kSoundVolumeMax) return 0;
  std::lock_guard<std::mutex> hold(mixer_->Lock());
  volume_ = volume;
  UpdateGains();
  return 1;
}

int32_t SoundBuffer::GetVolume() const {
  std::lock_guard<std::mutex> hold(mixer_->Lock());
  return volume_;
}

int SoundBuffer::SetPan(int32_t pan) {
  if (!(flags_ & kSoundCapsCtrlPan) || pan < kSoundPanLeft || pan > kSoundPanRight) return 0;
  std::lock_guard<std::mutex> hold(mixer_->Lock());
  pan_ = pan;
  UpdateGains();
  return 1;
}

int32_t SoundBuffer::GetPan() const {
  std::lock_guard<std::mutex> hold(mixer_->Lock());
  return pan_;
}

int SoundBuffer::SetFrequency(uint32_t hertz) {
  if (hertz && (!(flags_ & kSoundCapsCtrlFrequency) || hertz < kSoundFrequencyMin || hertz > kSoundFrequencyMax))
    return 0;
  std::lock_guard<std::mutex> hold(mixer_->Lock());
  frequency_ = hertz ? hertz : format_.rate;
  // The 64-bit shift keeps the fraction: 22,050 Hz at a mix rate of 44,100 gives 2^31, half a
  // source frame per output frame, and 44,100 Hz gives exactly kUnitStep.
  step_ = (uint64_t(frequency_) << 32) / kMixRate;
  return 1;
}

uint32_t SoundBuffer::GetFrequency() const {
  std::lock_guard<std::mutex> hold(mixer_->Lock());
  return frequency_;
}

int SoundBuffer::IsLost() const {
  std::lock_guard<std::mutex> hold(mixer_->Lock());
  return lost_ ? 1 : 0;
}

int SoundBuffer::Restore() {
  std::lock_guard<std::mutex> hold(mixer_->Lock());
  // Restoring a buffer that is not lost keeps its samples.
  if (lost_) std::memset(samples_.Data(), 0, size_);
  lost_ = false;
  return 1;
}

void SoundBuffer::SimulateLost() {
  std::lock_guard<std::mutex> hold(mixer_->Lock());
  lost_ = true;
}

void SoundBuffer::UpdateGains() {
  // The side away from the pan is attenuated by |pan| hundredths of a decibel.
  float gain = LevelToGain(volume_);
  // A pan of 600 leaves the right side at full gain and scales the left by 10^(-600/2000), about
  // 0.5.
  gainLeft_ = gain * (pan_ > 0 ? LevelToGain(-pan_) : 1.0f);
  gainRight_ = gain * (pan_ < 0 ? LevelToGain(pan_) : 1.0f);
}

void SoundBuffer::MixInto(float* accum, uint32_t frames, float master) {
  if (!playing_ || frames_ == 0) return;
  const float left = gainLeft_ * master;
  const float right = gainRight_ * master;
  const int16_t* s = reinterpret_cast<const int16_t*>(samples_.Data());
  const bool stereo = format_.channels == 2;
  // A fraction left over from another rate still needs interpolation, even at the unit step.
  if (step_ == kUnitStep && fraction_ == 0) {
    MixUnitStep(accum, frames, left, right);
    return;
  }
  constexpr float kFraction = 1.0f / 4294967296.0f;
  for (uint32_t i = 0; i < frames; ++i) {
    uint32_t next = frame_ + 1;
    // The last frame blends towards frame 0 when looping; otherwise it blends with itself, which
    // holds its value and avoids reading past the end.
    if (next >= frames_) next = looping_ ? 0 : frame_;
    float t = float(fraction_) * kFraction;
    if (stereo) {
      float l0 = s[frame_ * 2], r0 = s[frame_ * 2 + 1];
      accum[i * 2] += (l0 + (s[next * 2] - l0) * t) * left;
      accum[i * 2 + 1] += (r0 + (s[next * 2 + 1] - r0) * t) * right;
    } else {
      float m0 = s[frame_];
      float v = m0 + (s[next] - m0) * t;
      accum[i * 2] += v * left;
      accum[i * 2 + 1] += v * right;
    }
    // The sum needs 64 bits: a fraction of 0.5 plus a step of 1.5 carries 2 whole frames into the
    // upper half and leaves a fraction of 0.
    uint64_t advance = uint64_t(fraction_) + step_;
    fraction_ = static_cast<uint32_t>(advance);
    frame_ += static_cast<uint32_t>(advance >> 32);
    if (frame_ >= frames_) {
      if (!looping_) {
        playing_ = false;
        // Rewinding makes the next Play start at the beginning. The rest of the accumulator gets
        // nothing from this buffer.
        frame_ = 0;
        fraction_ = 0;
        return;
      }
      // A modulo, because one large step can pass the end of a very short ring more than once.
      frame_ %= frames_;
    }
  }
}

void SoundBuffer::MixUnitStep(float* accum, uint32_t frames, float left, float right) {
  // At the mix rate every output frame is a source frame: the interpolation weight is 0,
  // so each sample contributes exactly its own value, as the general loop computes it.
  // Four frames at a time (eight products of fixed count) keep the work in vector
  // registers; each product and sum is the same single operation as one at a time.
  const int16_t* s = reinterpret_cast<const int16_t*>(samples_.Data());
  const bool stereo = format_.channels == 2;
  const float gains[8] = {left, right, left, right, left, right, left, right};
  while (frames) {
    // Each run stops at the ring's end, so the inner loops need no wrap test. With 100 frames left
    // and 300 wanted, the first run is 100 and the next starts at frame 0.
    const uint32_t run = std::min(frames, frames_ - frame_);
    const int16_t* from = s + size_t(frame_) * format_.channels;
    uint32_t i = 0;
    if (stereo) {
      for (; i + 4 <= run; i += 4) {
        float* a = accum + size_t(i) * 2;
        const int16_t* f = from + size_t(i) * 2;
        for (int k = 0; k < 8; ++k) a[k] += float(f[k]) * gains[k];
      }
      for (; i < run; ++i) {
        accum[size_t(i) * 2] += float(from[size_t(i) * 2]) * left;
        accum[size_t(i) * 2 + 1] += float(from[size_t(i) * 2 + 1]) * right;
      }
    } else {
      for (; i + 4 <= run; i += 4) {
        float* a = accum + size_t(i) * 2;
        const int16_t* f = from + i;
        // k / 2 feeds each mono sample to both sides: k of 0 and 1 read f[0], 2 and 3 read f[1].
        for (int k = 0; k < 8; ++k) a[k] += float(f[k / 2]) * gains[k];
      }
      for (; i < run; ++i) {
        const float v = from[i];
        accum[size_t(i) * 2] += v * left;
        accum[size_t(i) * 2 + 1] += v * right;
      }
    }
    accum += size_t(run) * 2;
    frames -= run;
    frame_ += run;
    if (frame_ >= frames_) {
      frame_ = 0;
      if (!looping_) {
        playing_ = false;
        return;
      }
    }
  }
}

}  // namespace host
