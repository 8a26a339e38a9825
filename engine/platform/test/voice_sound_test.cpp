// The chat-voice player on SDL's dummy output: buffers made and queued on this thread are
// freed on the mixer thread while voices are destroyed here (run under ThreadSanitizer).
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "engine/platform/sound_device.h"
#include "engine/platform/voice_sound.h"

namespace {

TEST(VoiceSound, VoicesQueueBuffersHereWhileTheMixerThreadFreesThemAndAreDestroyedAfter) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  host::SelectAudioBackend(host::AudioBackend::Sdl);
  VXSTEAM_CVoiceSound* sound = VXSTEAM_CVoiceSound::Get();
  VXDX_CSoundDevice::Get().Release();
  EXPECT_EQ(sound->Init(), 0) << "no output yet";
  EXPECT_EQ(sound->CreateVoice(), 0u);
  VX_SoundChannelConfig primary;
  ASSERT_EQ(VXDX_CSoundDevice::Get().Init(nullptr, nullptr, &primary), 1);
  ASSERT_EQ(sound->Init(), 1);

  const uint32_t a = sound->CreateVoice(), b = sound->CreateVoice();
  ASSERT_NE(a, 0u);
  ASSERT_NE(b, a);
  std::vector<int16_t> samples(550, 3000);  // 50 ms each
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(sound->Submit(a, samples.data(), uint32_t(samples.size() * 2)), 1);
    EXPECT_EQ(sound->Submit(b, samples.data(), uint32_t(samples.size() * 2)), 1);
  }
  EXPECT_EQ(sound->Submit(a, samples.data(), 1), 0);
  EXPECT_EQ(sound->Submit(99, samples.data(), 2), 0);
  EXPECT_EQ(sound->VoiceCount(), 2u);
  sound->DestroyVoice(a);
  EXPECT_EQ(sound->VoiceCount(), 1u);
  EXPECT_EQ(sound->Queued(a), 0u);
  sound->DestroyVoice(b);
  EXPECT_EQ(sound->VoiceCount(), 0u);
  VXDX_CSoundDevice::Get().Release();
}

}  // namespace
