// Sound players: each owns one buffer and one decoder and plays one sound at a time from
// memory. The buffer is a ring of three segments that the streaming thread refills from
// the decoder while it plays, so long music and short effects take the same path.
// Everything except the fills runs on the main thread; the fills, the start and end of a
// sound, Load and Stop run under the stream lock, and the words a fill reads besides
// those are atomics. The main player holds the master level.
#pragma once
#include <atomic>
#include <cstdint>
#include <memory>

#include "engine/core/name_buffer.h"
#include "engine/core/ptr_table.h"
#include "engine/platform/sound_device.h"
#include "engine/platform/sound_format.h"

namespace host {
class AutoResetEvent;
}
class VX_CSound;

// Play flags: the word each play request stores in its player.
constexpr uint32_t kSoundPlayProtected = 0x1;     // not taken over by another request
constexpr uint32_t kSoundPlayNoLoop = 0x2;        // do not loop, whatever the default
constexpr uint32_t kSoundPlayLoop = 0x4;          // loop, whatever the default
constexpr uint32_t kSoundPlayIgnoreFade = 0x8;    // the fade level counts as 100
constexpr uint32_t kSoundPlayIgnoreMute = 0x10;   // heard while muted
constexpr uint32_t kSoundPlaySingle = 0x10000;    // refused while the name sounds on the list
constexpr uint32_t kSoundPlayOncePerFrame = 0x20000;
constexpr uint32_t kSoundPlayTwicePerFrame = 0x40000;

// User flag: the player loops unless a request says otherwise.
constexpr uint32_t kSoundUserLoop = 0x1;

class VX_CSoundPlayer {
 public:
  static constexpr uint32_t kIdle = 0;
  static constexpr uint32_t kPlaying = 1;
  static constexpr uint32_t kStartRequested = 2;

  virtual ~VX_CSoundPlayer();
  virtual int Update() = 0;
  virtual int Load(const void* data, uint32_t size) = 0;
  virtual int Start() = 0;
  virtual int Stop() = 0;
  virtual int Resume() = 0;
  virtual int Pause() = 0;
  virtual int SetMute(uint32_t mute) = 0;
  virtual int SetVolumeDirect(int32_t volume) = 0;
  virtual int SetVolumePercent(int32_t percent) = 0;
  virtual int SetPlayVolume(uint32_t percent) = 0;
  virtual int SetVolumeRange(int32_t upper, int32_t lower) = 0;
  virtual int32_t GetVolume() = 0;
  virtual int FadeTo(uint32_t target, uint32_t frames) = 0;
  virtual int SetFade(uint32_t percent) = 0;
  virtual int PanTo(int32_t target, uint32_t frames) = 0;
  virtual uint32_t GetUserFlags() = 0;
  virtual uint32_t GetState() = 0;
  virtual uint32_t GetPlayedFrames() = 0;
  virtual const VX_String32* GetName() = 0;
  virtual VX_CSoundFormat* GetDecoder() = 0;
  virtual int SetUserFlags(uint32_t flags) = 0;
  virtual int AddUserFlags(uint32_t flags) = 0;
  virtual int RemoveUserFlags(uint32_t flags) = 0;
  virtual int ClearUserFlags() = 0;

  // Makes the buffer (and, for a streamed channel, takes a stream slot); 0 when there is
  // no output, the buffer is refused or every stream slot is taken.
  virtual int Create(const VX_SoundChannelConfig* config) = 0;
  // Streaming thread, under the stream lock: refills the next segment when it is free.
  virtual void StreamIfReady() = 0;

  // Replaces the decoder by a new one from the factory.
  void SetDecoder(VX_CSoundFormatFactory* factory);
  // Loads a sound of a bank of the bank table by name or by index; 0 when either is missing.
  int LoadByName(uint32_t bank, const char* name);
  int LoadByIndex(uint32_t bank, uint32_t index);

  uint32_t GetPlayFlags() const { return playFlags_; }
  void SetPlayFlags(uint32_t flags) { playFlags_ = flags; }

 protected:
  // Takes the sound's name and loads its data; 0 for no sound.
  int LoadSound(const VX_CSound* sound);

  VX_CSoundFormat* decoder_ = nullptr;
  std::atomic<uint32_t> playFlags_{0};
  VX_String32 name_;
};

using VX_CSoundPlayerFactory = VX_Factory<VX_CSoundPlayer>;

class VXDX_CSoundPlayer : public VX_CSoundPlayer {
 public:
  VXDX_CSoundPlayer() = default;
  ~VXDX_CSoundPlayer() override;
  VXDX_CSoundPlayer(const VXDX_CSoundPlayer&) = delete;
  VXDX_CSoundPlayer& operator=(const VXDX_CSoundPlayer&) = delete;

  int Update() override;
  int Load(const void* data, uint32_t size) override;
  int Start() override;
  int Stop() override;
  int Resume() override;
  int Pause() override;
  int SetMute(uint32_t mute) override;
  int SetVolumeDirect(int32_t volume) override;
  int SetVolumePercent(int32_t percent) override;
  int SetPlayVolume(uint32_t percent) override;
  int SetVolumeRange(int32_t upper, int32_t lower) override;
  int32_t GetVolume() override;
  int FadeTo(uint32_t target, uint32_t frames) override;
  int SetFade(uint32_t percent) override;
  int PanTo(int32_t target, uint32_t frames) override;
  uint32_t GetUserFlags() override { return userFlags_; }
  uint32_t GetState() override { return state_; }
  uint32_t GetPlayedFrames() override { return playedFrames_; }
  const VX_String32* GetName() override { return &name_; }
  VX_CSoundFormat* GetDecoder() override { return decoder_; }
  int SetUserFlags(uint32_t flags) override;
  int AddUserFlags(uint32_t flags) override;
  int RemoveUserFlags(uint32_t flags) override;
  int ClearUserFlags() override;
  int Create(const VX_SoundChannelConfig* config) override;
  void StreamIfReady() override;

  // What the mixer is given, for tests and diagnostics.
  host::SoundBuffer* GetBuffer() const { return buffer_.get(); }
  int32_t GetLastVolume() const { return lastVolume_; }
  float GetFadeLevel() const { return fade_.level; }
  float GetPan() const { return pan_.level; }
  uint32_t GetSegmentStart(uint32_t i) const { return segmentStart_[i % 3]; }
  int32_t GetEndSegment() const { return endSegment_; }
  uint32_t GetEndBytes() const { return endBytes_; }

 private:
  // A level moving toward a target by a step per update.
  struct Ramp {
    float level, step, target;
    uint32_t framesLeft;
    void Begin(float to, uint32_t frames);
    // One step; answers whether the level moved.
    bool Advance();
  };

  bool IsLooping() const;
  void RecomputeVolume();
  // With the stream lock held.
  void FillSegment(uint32_t segment);
  uint32_t FillRegion(uint8_t* region, uint32_t bytes);
  void DetachStream();

  std::unique_ptr<host::SoundBuffer> buffer_;
  uint32_t segmentStart_[3] = {0, 0, 0};
  uint32_t bufferSize_ = 0;
  int32_t endSegment_ = -1;
  uint32_t endBytes_ = 0;
  uint32_t currentSegment_ = 0;
  uint32_t lastFilled_ = 0;
  uint32_t sourceEnded_ = 0;
  uint32_t endReached_ = 0;
  std::atomic<uint32_t> state_{kIdle};
  std::atomic<uint32_t> userFlags_{0};
  uint32_t creationFlags_ = 0;
  uint32_t playedFrames_ = 0;
  uint32_t paused_ = 0;
  std::atomic<int32_t> lastVolume_{0};
  int32_t defaultUpper_ = -10000, defaultLower_ = -10000;
  int32_t upper_ = 0, lower_ = 0;
  uint32_t volumeFactor_ = 1000;
  uint32_t channelVolume_ = 100;
  uint32_t playVolume_ = 100;
  Ramp fade_{100.0f, 0.0f, 100.0f, 0};
  Ramp pan_{0.0f, 0.0f, 0.0f, 0};
  uint32_t muted_ = 0;
  host::AutoResetEvent* streamEvent_ = nullptr;
  uint32_t streamSlot_ = 0;
};

class VXDX_CSoundPlayerFactory : public VX_CSoundPlayerFactory {
 public:
  VX_CSoundPlayer* Create() override { return new VXDX_CSoundPlayer; }
};

class VX_CSoundMainPlayer {
 public:
  virtual ~VX_CSoundMainPlayer() = default;
  // 1/100 dB, clamped into -10000..0.
  virtual int SetVolume(int32_t volume) = 0;
  virtual int32_t GetVolume() = 0;
  // Per-frame hook.
  virtual int Tick() = 0;
};

class VXDX_CSoundMainPlayer : public VX_CSoundMainPlayer {
 public:
  int SetVolume(int32_t volume) override;
  int32_t GetVolume() override;
  int Tick() override { return 1; }
};

using VX_CSoundMainPlayerFactory = VX_Factory<VX_CSoundMainPlayer>;

class VXDX_CSoundMainPlayerFactory : public VX_CSoundMainPlayerFactory {
 public:
  VX_CSoundMainPlayer* Create() override { return new VXDX_CSoundMainPlayer; }
};
