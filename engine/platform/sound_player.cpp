/*
 * Plays decoded PCM through a hardware buffer that loops over three segments. Load opens the data
 * and leaves the player idle, Start only records a request, and the next Update fills the first
 * segment and starts the buffer. StreamIfReady then refills segments behind the cursors until the
 * decoder runs out; the segment and byte count of that end are noted, and Update stops the buffer
 * once the play cursor has passed them. Volume settings meet in RecomputeVolume, whose result also
 * tells the fills when to write silence.
 */
#include "engine/platform/sound_player.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>

#include "engine/platform/sound_bank.h"
#include "engine/platform/sound_stream.h"

namespace {

constexpr int32_t kSilence = host::kSoundVolumeMin;
constexpr uint32_t kBufferCaps = host::kSoundCapsGetCurrentPosition2 | host::kSoundCapsGlobalFocus |
                                 host::kSoundCapsCtrlVolume | host::kSoundCapsCtrlPan | host::kSoundCapsLocSoftware;

int32_t ClampVolume(int32_t v) { return std::clamp(v, kSilence, host::kSoundVolumeMax); }

// One mutex serves all players and is not recursive, so code that holds it must not call Load,
// Stop or SetDecoder.
std::mutex& StreamLock() { return VX_SoundStream::Get().Lock(); }

}  // namespace

// Runs after the derived destructor, so the stream slot is given back before the decoder goes.
VX_CSoundPlayer::~VX_CSoundPlayer() { delete decoder_; }

void VX_CSoundPlayer::SetDecoder(VX_CSoundFormatFactory* factory) {
  // The lock keeps a fill from reading a decoder while it is deleted. Without a factory the player
  // has no decoder, and Load and Update answer 0.
  std::lock_guard<std::mutex> hold(StreamLock());
  delete decoder_;
  decoder_ = factory ? factory->Create() : nullptr;
}

int VX_CSoundPlayer::LoadSound(const VX_CSound* sound) {
  if (!sound) return 0;
  name_ = sound->name;
  return Load(sound->data, sound->size);
}

int VX_CSoundPlayer::LoadByName(uint32_t bank, const char* name) {
  VX_CSoundList* list = VX_SoundBankTable::Get().Get(bank);
  return LoadSound(list ? list->FindByName(name) : nullptr);
}

int VX_CSoundPlayer::LoadByIndex(uint32_t bank, uint32_t index) {
  VX_CSoundList* list = VX_SoundBankTable::Get().Get(bank);
  return LoadSound(list ? list->GetSound(index) : nullptr);
}

// Starts from the present level, so a new ramp may interrupt another without a jump. From 100 to
// 40 in 30 frames the step is -2. The frame count must not be 0; FadeTo and PanTo refuse it.
void VXDX_CSoundPlayer::Ramp::Begin(float to, uint32_t frames) {
  target = to;
  step = (to - level) / float(frames);
  framesLeft = frames;
}

bool VXDX_CSoundPlayer::Ramp::Advance() {
  if (level == target) return false;
  level += step;
  // Never past the target, and exactly on it after the last of the frames asked for.
  if (step > 0) level = std::min(level, target);
  if (step < 0) level = std::max(level, target);
  if (framesLeft && --framesLeft == 0) level = target;
  return true;
}

VXDX_CSoundPlayer::~VXDX_CSoundPlayer() { DetachStream(); }

void VXDX_CSoundPlayer::DetachStream() {
  // The event pointer marks a held slot, so a second call does nothing.
  if (!streamEvent_) return;
  VX_SoundStream::Get().Detach(streamSlot_);
  streamEvent_ = nullptr;
}

bool VXDX_CSoundPlayer::IsLooping() const {
  // Read once, so both tests see the same flags if another thread changes them. The loop flag wins
  // when both play flags are set.
  const uint32_t play = playFlags_;
  return (play & kSoundPlayLoop) || ((userFlags_ & kSoundUserLoop) && !(play & kSoundPlayNoLoop));
}

void VXDX_CSoundPlayer::RecomputeVolume() {
  const float fade = (playFlags_ & kSoundPlayIgnoreFade) ? 100.0f : fade_.level;
  const float x = (float(channelVolume_) / 100.0f) * (float(volumeFactor_) / 1000.0f) * (float(playVolume_) / 100.0f) *
                  (fade / 100.0f);
  // The product becomes hundredths of a decibel: with the channel at 50 and the rest full, x is
  // 0.5 and the volume -602. Zero is caught first because its logarithm has no finite value.
  int32_t volume = x <= 0.0f ? kSilence : x >= 1.0f ? 0 : static_cast<int32_t>(2000.0f * std::log10(x));
  if (muted_ && !(playFlags_ & kSoundPlayIgnoreMute)) volume = kSilence;
  volume = ClampVolume(volume);
  // Kept even without a buffer; FillRegion compares it with kSilence.
  lastVolume_ = volume;
  if (buffer_) buffer_->SetVolume(volume);
}

int VXDX_CSoundPlayer::Create(const VX_SoundChannelConfig* config) {
  host::SoundDevice* device = VXDX_CSoundDevice::Get().GetDevice();
  if (!device || !config) return 0;
  DetachStream();
  host::SoundBufferDesc desc;
  desc.flags = kBufferCaps | ((config->flags & kSoundConfigFrequency) ? host::kSoundCapsCtrlFrequency : 0) |
               ((config->flags & kSoundConfigNotify) ? host::kSoundCapsCtrlPositionNotify : 0);
  desc.bytes = config->bufferBytes;
  desc.format.channels = config->channels;
  desc.format.rate = config->samplesPerSecond;
  desc.format.bits = config->bitsPerSample;
  buffer_ = device->CreateBuffer(desc);
  if (!buffer_) return 0;
  bufferSize_ = config->bufferBytes;
  defaultUpper_ = config->volumeUpper;
  defaultLower_ = config->volumeLower;
  volumeFactor_ = config->volumeFactor;
  creationFlags_ = config->flags;

  // Three segments of whole blocks (rounded up to 4 bytes); the third runs to the end.
  const uint32_t block = (desc.format.BlockAlign() + 3) & ~3u;
  // With a block of 4 and 40000 bytes, the segments start at 0, 13332 and 26664, and the third
  // takes the 4 bytes left over.
  const uint32_t segment = ((bufferSize_ / block) / 3) * block;
  segmentStart_[0] = 0;
  segmentStart_[1] = segment;
  segmentStart_[2] = segment * 2;
  if (creationFlags_ & kSoundConfigStreamed) {
    // Attached last, when the buffer and the segment bounds that StreamIfReady uses are set.
    streamEvent_ = VX_SoundStream::Get().Attach(this, &streamSlot_);
    if (!streamEvent_) return 0;
  }
  return 1;
}

// Answers how many bytes came from the decoder, not counting silence; FillSegment uses the sum to
// find where the sound ends.
uint32_t VXDX_CSoundPlayer::FillRegion(uint8_t* region, uint32_t bytes) {
  if (sourceEnded_ || !decoder_) {
    std::memset(region, 0, bytes);
    return 0;
  }
  const bool looping = IsLooping();
  uint32_t got = 0;
  bool rewound = false;  // rewound and nothing read since
  bool empty = false;
  // A looping sound may be read several times for one region: 400 bytes of sound fill 1000 as 400,
  // 400 and 200. Without looping one read is enough.
  for (;;) {
    const uint32_t n = decoder_->Read(region + got, bytes - got);
    got += n;
    if (n) rewound = false;
    const uint32_t state = decoder_->GetState();
    if (!looping) break;
    if (state == VX_CSoundFormat::kStateEnd) {
      // A sound that gives nothing even straight after a rewind would loop forever.
      if (rewound) {
        empty = true;
        break;
      }
      decoder_->Rewind();
      rewound = true;
    } else if (n == 0 || state == VX_CSoundFormat::kStateError) {
      break;
    }
    if (got >= bytes) break;
  }
  if (empty || (!looping && decoder_->GetState() == VX_CSoundFormat::kStateEnd)) sourceEnded_ = 1;
  if (!looping || sourceEnded_) std::memset(region + got, 0, bytes - got);
  // Silenced only after decoding, so the position and the end of the sound advance as if it were
  // heard.
  if (lastVolume_ == kSilence) std::memset(region, 0, bytes);
  return got;
}

void VXDX_CSoundPlayer::FillSegment(uint32_t segment) {
  const uint32_t start = segmentStart_[segment];
  const uint32_t end = segment < 2 ? segmentStart_[segment + 1] : bufferSize_;
  void* first = nullptr;
  void* second = nullptr;
  uint32_t firstBytes = 0, secondBytes = 0;
  // A lost buffer is restored and locked once more. If that fails too, lastFilled_ stays as it was
  // and the next StreamIfReady tries the same segment again.
  if (!buffer_->Lock(start, end - start, &first, &firstBytes, &second, &secondBytes)) {
    if (!buffer_->IsLost()) return;
    buffer_->Restore();
    if (!buffer_->Lock(start, end - start, &first, &firstBytes, &second, &secondBytes)) return;
  }
  uint32_t got = FillRegion(static_cast<uint8_t*>(first), firstBytes);
  if (secondBytes) got += FillRegion(static_cast<uint8_t*>(second), secondBytes);
  lastFilled_ = segment;
  // Only the first segment to meet the end is noted; the silent ones filled after it must not move
  // the end.
  if (sourceEnded_ && endSegment_ < 0) {
    endSegment_ = static_cast<int32_t>(segment);
    endBytes_ = got;
  }
  buffer_->Unlock(first, firstBytes, second, secondBytes);
}

void VXDX_CSoundPlayer::StreamIfReady() {
  if (state_ != kPlaying || !buffer_) return;
  uint32_t play = 0, write = 0;
  buffer_->GetCurrentPosition(&play, &write);
  const uint32_t candidate = (lastFilled_ + 1) % 3;
  const uint32_t start = segmentStart_[candidate];
  const uint32_t end = candidate < 2 ? segmentStart_[candidate + 1] : bufferSize_;
  auto inside = [&](uint32_t cursor) { return start <= cursor && cursor < end; };
  // The candidate must be clear of both cursors, as data between play and write may already be on
  // its way out. After segment 2 is filled, segment 0 waits until both have left it.
  if (inside(play) || inside(write)) return;
  FillSegment(candidate);
}

int VXDX_CSoundPlayer::Update() {
  if (!decoder_) return 0;
  // The fade advances in other states too, but is applied only while playing; the start branch
  // recomputes the volume and so catches up.
  if (fade_.Advance() && state_ == kPlaying) RecomputeVolume();
  pan_.Advance();
  if (buffer_)
    buffer_->SetPan(std::clamp(static_cast<int32_t>(pan_.level), host::kSoundPanLeft, host::kSoundPanRight));

  std::lock_guard<std::mutex> hold(StreamLock());
  if (!buffer_) return 1;
  switch (state_) {
    case kIdle:
      decoder_->ClearOpened();
      break;
    case kStartRequested:
      // A decoder at its start begins afresh; one stopped mid-sound plays on from where
      // the buffer stopped.
      if (decoder_->GetState() == VX_CSoundFormat::kStateStart) {
        buffer_->SetCurrentPosition(0);
        // Cleared before FillSegment, which would otherwise write silence for an ended source and
        // keep the old end mark.
        sourceEnded_ = 0;
        endReached_ = 0;
        endSegment_ = -1;
        endBytes_ = 0;
        FillSegment(0);
        currentSegment_ = 0;
        playedFrames_ = 0;
      }
      state_ = kPlaying;
      RecomputeVolume();
      // The buffer loops even for a sound that does not, since its segments are reused. A paused
      // player still becomes kPlaying, and Resume starts its buffer.
      if (!paused_) buffer_->Play(host::kSoundPlayLooping);
      break;
    case kPlaying: {
      uint32_t play = 0;
      buffer_->GetCurrentPosition(&play, nullptr);
      currentSegment_ = play < segmentStart_[1] ? 0 : play < segmentStart_[2] ? 1 : 2;
      if (sourceEnded_ && endSegment_ >= 0) {
        // The distance means nothing before the cursor has entered the end segment: with start
        // 13332 and play at 13000 in 40000 bytes it would be 39668 and stop the sound early. The
        // flag then stays set, as the cursor may move on before the end is noticed.
        if (currentSegment_ == uint32_t(endSegment_)) endReached_ = 1;
        if (endReached_) {
          const uint32_t start = segmentStart_[endSegment_];
          // Wraps round the buffer: start 26664 and play 100 give 13436.
          const uint32_t distance = play - start + (play < start ? bufferSize_ : 0);
          if (endBytes_ < distance) {
            SetVolumeDirect(kSilence);
            // Stops the buffer directly because Stop would take the lock already held here.
            buffer_->Stop();
            decoder_->Rewind();
            state_ = kIdle;
          }
        }
      }
      ++playedFrames_;
      break;
    }
  }
  return 1;
}

int VXDX_CSoundPlayer::Load(const void* data, uint32_t size) {
  {
    std::lock_guard<std::mutex> hold(StreamLock());
    // Set under the lock before Open, so StreamIfReady does not fill from a decoder that is
    // changing its data. A failed load leaves the player idle.
    state_ = kIdle;
    if (!data || !decoder_ || !decoder_->Open(data, size)) return 0;
    decoder_->Rewind();
  }
  upper_ = defaultUpper_;
  lower_ = defaultLower_;
  // The last request's play volume does not carry over, so SetPlayVolume belongs after Load.
  playVolume_ = 100;
  RecomputeVolume();
  return 1;
}

int VXDX_CSoundPlayer::Start() {
  // Update does the work, so a sound starts at the next update, not here.
  state_ = kStartRequested;
  return 1;
}

// The decoder is not rewound, so a Start without a new Load can go on from here.
int VXDX_CSoundPlayer::Stop() {
  std::lock_guard<std::mutex> hold(StreamLock());
  if (buffer_) buffer_->Stop();
  state_ = kIdle;
  return 1;
}

int VXDX_CSoundPlayer::Pause() {
  // The state is kept, so a paused player still counts as busy for FindIdle.
  paused_ = 1;
  if (buffer_) buffer_->Stop();
  return 1;
}

int VXDX_CSoundPlayer::Resume() {
  if (!paused_) return 1;
  paused_ = 0;
  if (state_ == kPlaying && buffer_) buffer_->Play(host::kSoundPlayLooping);
  return 1;
}

int VXDX_CSoundPlayer::SetMute(uint32_t mute) {
  muted_ = mute;
  RecomputeVolume();
  return 1;
}

// Bypasses lastVolume_, so the next RecomputeVolume overrides it.
int VXDX_CSoundPlayer::SetVolumeDirect(int32_t volume) {
  return buffer_ ? buffer_->SetVolume(ClampVolume(volume)) : 0;
}

int VXDX_CSoundPlayer::SetVolumePercent(int32_t percent) {
  // Values outside 0..99 count as full: -1 gives 100, not silence.
  channelVolume_ = percent == 0 ? 0 : (percent < 0 || percent > 99) ? 100 : uint32_t(percent);
  RecomputeVolume();
  return 1;
}

int VXDX_CSoundPlayer::SetPlayVolume(uint32_t percent) {
  playVolume_ = percent;
  RecomputeVolume();
  return 1;
}

int VXDX_CSoundPlayer::SetVolumeRange(int32_t upper, int32_t lower) {
  lower_ = ClampVolume(lower);
  // Bounded by the lower limit just stored: an upper of -3000 with a lower of -1000 gives -1000
  // for both.
  upper_ = std::max(ClampVolume(upper), lower_);
  RecomputeVolume();
  return 1;
}

int32_t VXDX_CSoundPlayer::GetVolume() { return buffer_ ? buffer_->GetVolume() : kSilence; }

int VXDX_CSoundPlayer::FadeTo(uint32_t target, uint32_t frames) {
  if (frames == 0) return 0;
  fade_.Begin(float(target), frames);
  return 1;
}

int VXDX_CSoundPlayer::SetFade(uint32_t percent) {
  // Level and target are equal, which also ends a running fade.
  fade_ = {float(percent), 0.0f, float(percent), 0};
  return 1;
}

int VXDX_CSoundPlayer::PanTo(int32_t target, uint32_t frames) {
  if (frames == 0) return 0;
  pan_.Begin(float(target), frames);
  return 1;
}

int VXDX_CSoundPlayer::SetUserFlags(uint32_t flags) {
  // Each fill asks IsLooping again, so a change takes effect during a sound, from the next fill
  // on.
  userFlags_ = flags;
  return 1;
}

int VXDX_CSoundPlayer::AddUserFlags(uint32_t flags) {
  userFlags_ |= flags;
  return 1;
}

int VXDX_CSoundPlayer::RemoveUserFlags(uint32_t flags) {
  userFlags_ &= ~flags;
  return 1;
}

int VXDX_CSoundPlayer::ClearUserFlags() {
  userFlags_ = 0;
  return 1;
}

int VXDX_CSoundMainPlayer::SetVolume(int32_t volume) {
  host::SoundDevice* device = VXDX_CSoundDevice::Get().GetDevice();
  return device ? device->SetPrimaryVolume(ClampVolume(volume)) : 0;
}

int32_t VXDX_CSoundMainPlayer::GetVolume() {
  host::SoundDevice* device = VXDX_CSoundDevice::Get().GetDevice();
  return device ? device->GetPrimaryVolume() : kSilence;
}
