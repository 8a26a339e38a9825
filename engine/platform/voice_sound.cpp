#include "engine/platform/voice_sound.h"

#include <cstring>

#include "engine/platform/sound_device.h"

void VXSTEAM_CVoiceContext::OnBufferEnd(void* buffer) {
  delete[] static_cast<int16_t*>(buffer);
  played.Set();
}

VXSTEAM_CVoiceSound* VXSTEAM_CVoiceSound::Get() {
  static VXSTEAM_CVoiceSound sound;
  return &sound;
}

VXSTEAM_CVoiceSound::~VXSTEAM_CVoiceSound() = default;

int VXSTEAM_CVoiceSound::Init() {
  initialised_ = VXDX_CSoundDevice::Get().GetDevice() != nullptr;
  return initialised_ ? 1 : 0;
}

uint32_t VXSTEAM_CVoiceSound::CreateVoice() {
  // The output is asked each time: it may have been released since.
  host::SoundDevice* device = VXDX_CSoundDevice::Get().GetDevice();
  if (!initialised_ || !device) return 0;
  auto context = std::make_unique<VXSTEAM_CVoiceContext>();
  context->source = device->CreateStreamSource(kRate, context.get());
  if (!context->source || !context->source->Start()) return 0;
  if (++nextId_ == 0) ++nextId_;
  voices_[nextId_] = std::move(context);
  return nextId_;
}

void VXSTEAM_CVoiceSound::DestroyVoice(uint32_t id) {
  auto it = voices_.find(id);
  if (it == voices_.end()) return;
  host::StreamSource& source = *it->second->source;
  // A buffer holds at most a second of voice; a wait that long with nothing played means
  // the output has stopped, and what is left is dropped with the source.
  while (source.Queued() > 0)
    if (!it->second->played.Wait(1100)) break;
  source.Stop();
  voices_.erase(it);
}

int VXSTEAM_CVoiceSound::Submit(uint32_t id, const void* data, uint32_t bytes) {
  auto it = voices_.find(id);
  if (it == voices_.end() || !data || bytes < 2) return 0;
  auto* buffer = new int16_t[bytes / 2];
  std::memcpy(buffer, data, bytes / 2 * 2);
  if (it->second->source->Submit(buffer, bytes / 2 * 2, buffer)) return 1;
  delete[] buffer;
  return 0;
}

uint32_t VXSTEAM_CVoiceSound::Queued(uint32_t id) const {
  auto it = voices_.find(id);
  return it == voices_.end() ? 0 : it->second->source->Queued();
}
