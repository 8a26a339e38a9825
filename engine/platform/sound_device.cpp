#include "engine/platform/sound_device.h"

VXDX_CSoundDevice& VXDX_CSoundDevice::Get() {
  static VXDX_CSoundDevice device;
  return device;
}

// The instance and window are not needed: the output is the default device.
int VXDX_CSoundDevice::Init(void*, void*, const VX_SoundChannelConfig* config) {
  device_ = host::SoundDevice::Open(host::CurrentAudioBackend());
  if (!device_ || !config) return 0;
  speakerConfig_ = device_->GetSpeakerConfig();
  host::PcmFormat format;
  format.channels = config->channels;
  format.rate = config->samplesPerSecond;
  format.bits = config->bitsPerSample;
  return device_->SetPrimaryFormat(format);
}

void VXDX_CSoundDevice::Release() { device_.reset(); }
