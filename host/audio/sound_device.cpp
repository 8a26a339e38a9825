/*
 * Opens the audio output and makes the buffers and stream sources that share its mixer. With the
 * SDL back end, SDL's audio thread pulls sound through SdlMix; with the manual one, the caller
 * pulls it through Advance. Both end in Mixer::Mix, whose lock keeps the two sides apart.
 * Parameters are checked here, before a buffer or source is built.
 */
#include "host/audio/sound_device.h"

#include <SDL.h>

#include <atomic>

#include "host/audio/mixer.h"

namespace host {

namespace {

std::atomic<AudioBackend> g_backend{AudioBackend::Sdl};

void SdlMix(void* user, Uint8* stream, int bytes) {
  // A stereo frame of 16-bit samples takes 4 bytes, so 2048 bytes ask for 512 frames.
  static_cast<Mixer*>(user)->Mix(reinterpret_cast<int16_t*>(stream), static_cast<uint32_t>(bytes) / 4);
}

}  // namespace

void SelectAudioBackend(AudioBackend backend) { g_backend = backend; }
AudioBackend CurrentAudioBackend() { return g_backend; }

SoundDevice::SoundDevice(AudioBackend backend) : backend_(backend), mixer_(std::make_shared<Mixer>()) {}

uint32_t SoundDevice::OpenSdl() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return 0;
  SDL_AudioSpec want{};
  want.freq = kMixRate;
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  want.samples = kMixChunkFrames;
  want.callback = SdlMix;
  // The callback gets a bare pointer, so the device must be closed before mixer_ is released; the
  // destructor's body does that before members go.
  want.userdata = mixer_.get();
  SDL_AudioSpec have{};
  // Allowing no changes makes SDL convert to the hardware's format, so SdlMix can rely on the one
  // asked for.
  const SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  // Undoes the successful init, so that a retry can start the subsystem again with another driver.
  if (id == 0) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  return id;
}

std::unique_ptr<SoundDevice> SoundDevice::Open(AudioBackend backend) {
  std::unique_ptr<SoundDevice> device(new SoundDevice(backend));
  if (backend == AudioBackend::Manual) return device;
  device->sdlDevice_ = device->OpenSdl();
  if (device->sdlDevice_ == 0) {
    // No usable output: play on in silence at the real pace rather than go without sound.
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    device->sdlDevice_ = device->OpenSdl();
  }
  if (device->sdlDevice_ == 0) return nullptr;
  // SDL opens a device paused; the callbacks begin here.
  SDL_PauseAudioDevice(device->sdlDevice_, 0);
  return device;
}

SoundDevice::~SoundDevice() {
  if (sdlDevice_) {
    // Closing waits for a running callback, so the mixer is idle afterwards.
    SDL_CloseAudioDevice(sdlDevice_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
}

int SoundDevice::SetPrimaryFormat(const PcmFormat& format) {
  if (format.bits != 16 || format.channels < 1 || format.channels > 2 || format.rate < kSoundFrequencyMin ||
      format.rate > kSoundFrequencyMax)
    return 0;
  // The format is just recorded: the output stays at kMixRate in 16-bit stereo.
  primary_ = format;
  return 1;
}

int SoundDevice::SetPrimaryVolume(int32_t volume) {
  if (volume < kSoundVolumeMin || volume > kSoundVolumeMax) return 0;
  mixer_->SetMasterVolume(volume);
  return 1;
}

int32_t SoundDevice::GetPrimaryVolume() const { return mixer_->MasterVolume(); }

std::unique_ptr<StreamSource> SoundDevice::CreateStreamSource(uint32_t rate, StreamSourceListener* listener) {
  if (rate < kSoundFrequencyMin || rate > kSoundFrequencyMax) return nullptr;
  return std::make_unique<StreamSource>(mixer_, rate, listener);
}

std::unique_ptr<SoundBuffer> SoundDevice::CreateBuffer(const SoundBufferDesc& desc) {
  const PcmFormat& f = desc.format;
  // The ring must hold whole frames, at least one: SoundBuffer divides by its frame count and
  // wraps on frame bounds. For 16-bit stereo, 1002 bytes are refused, as 2 are left over.
  if ((desc.flags & kSoundCapsPrimaryBuffer) || f.bits != 16 || f.channels < 1 || f.channels > 2 ||
      f.rate < kSoundFrequencyMin || f.rate > kSoundFrequencyMax || desc.bytes == 0 || desc.bytes % f.BlockAlign())
    return nullptr;
  // The buffer shares ownership of the mixer, so it may outlive this device.
  return std::make_unique<SoundBuffer>(mixer_, desc);
}

int SoundDevice::Advance(uint32_t frames, int16_t* out) {
  // With SDL the callback already moves the cursors, and a second puller would skip sound.
  if (backend_ != AudioBackend::Manual) return 0;
  mixer_->Mix(out, frames);
  return 1;
}

}  // namespace host
