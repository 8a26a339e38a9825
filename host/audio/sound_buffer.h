// A secondary sound buffer: a ring of 16-bit PCM that the mixer plays at its own rate,
// volume and pan. Writers lock a range (two regions when it wraps), write and unlock;
// what they write reaches the mixer at Unlock, so a writer never races the mix. The play
// cursor is where the mixer reads; the write cursor leads it by one mix step, and bytes
// between the two may already be in the mix. One locker at a time per buffer; every call
// is safe from any thread.
#pragma once
#include <cstdint>
#include <memory>

#include "host/app/page_memory.h"
#include "host/audio/sound_types.h"

namespace host {

class Mixer;

class SoundBuffer {
 public:
  SoundBuffer(std::shared_ptr<Mixer> mixer, const SoundBufferDesc& desc);
  ~SoundBuffer();
  SoundBuffer(const SoundBuffer&) = delete;
  SoundBuffer& operator=(const SoundBuffer&) = delete;

  // Hands out (offset, bytes) of the ring as one or two regions; 0 when the range is
  // bad, a lock is already out or the buffer is lost (see IsLost).
  int Lock(uint32_t offset, uint32_t bytes, void** first, uint32_t* firstBytes, void** second, uint32_t* secondBytes);
  // Publishes the written bytes of the regions Lock gave; 0 when they do not match.
  int Unlock(void* first, uint32_t firstBytes, void* second, uint32_t secondBytes);

  int Play(uint32_t flags);
  int Stop();
  int IsPlaying() const;
  int GetCurrentPosition(uint32_t* play, uint32_t* write) const;
  int SetCurrentPosition(uint32_t offset);

  // 1/100 dB, kSoundVolumeMin..kSoundVolumeMax; needs kSoundCapsCtrlVolume.
  int SetVolume(int32_t volume);
  int32_t GetVolume() const;
  // kSoundPanLeft..kSoundPanRight; needs kSoundCapsCtrlPan.
  int SetPan(int32_t pan);
  int32_t GetPan() const;
  // Playback rate in Hz, 0 for the format's own; needs kSoundCapsCtrlFrequency.
  int SetFrequency(uint32_t hertz);
  uint32_t GetFrequency() const;

  uint32_t Size() const { return size_; }
  const PcmFormat& Format() const { return format_; }
  uint32_t Flags() const { return flags_; }

  // A lost buffer refuses locks until restored; Restore clears its memory.
  int IsLost() const;
  int Restore();
  // Test hook: the buffer becomes lost as if the system had taken its memory.
  void SimulateLost();

  // Adds this buffer's next `frames` output frames into the stereo accumulator.
  // Called by the mixer with its lock held.
  void MixInto(float* accum, uint32_t frames, float master);

 private:
  static constexpr uint64_t kUnitStep = uint64_t(1) << 32;

  void UpdateGains();
  uint32_t LeadBytes() const;
  // MixInto for a buffer at the mix rate standing on a whole frame.
  void MixUnitStep(float* accum, uint32_t frames, float left, float right);

  std::shared_ptr<Mixer> mixer_;
  PcmFormat format_;
  uint32_t flags_;
  uint32_t size_;
  uint32_t frames_;
  // Zero pages until written: a buffer costs what has been written into it.
  PageMemory samples_;
  PageMemory staging_;  // what Lock hands out

  // Guarded by the mixer's lock.
  bool playing_ = false;
  bool looping_ = false;
  bool lost_ = false;
  bool locked_ = false;
  uint32_t lockOffset_ = 0, lockFirst_ = 0, lockSecond_ = 0;
  uint32_t frame_ = 0;
  uint32_t fraction_ = 0;  // of a frame, in 1/2^32
  uint64_t step_ = 0;      // source frames per output frame, 32.32
  uint32_t frequency_ = 0;
  int32_t volume_ = 0;
  int32_t pan_ = 0;
  float gainLeft_ = 1.0f, gainRight_ = 1.0f;
};

}  // namespace host
