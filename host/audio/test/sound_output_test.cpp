#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

#include "host/audio/sound_device.h"

namespace host {
namespace {

// The SDL back end mixes on SDL's audio thread (the dummy driver in tests) while this
// thread locks and queries the buffer.
TEST(SoundOutput, SdlCallbackAdvancesThePlayCursor) {
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  auto device = SoundDevice::Open(AudioBackend::Sdl);
  ASSERT_NE(device, nullptr);
  EXPECT_EQ(device->Advance(100), 0);
  SoundBufferDesc desc;
  desc.flags = kSoundCapsCtrlVolume | kSoundCapsCtrlPan;
  desc.bytes = 44100 * 4;
  desc.format = {2, 44100, 16};
  auto buffer = device->CreateBuffer(desc);
  ASSERT_NE(buffer, nullptr);
  ASSERT_EQ(buffer->Play(kSoundPlayLooping), 1);
  uint32_t play = 0;
  // Keep writing behind the cursor the way a streaming owner does, until it has moved.
  for (int i = 0; i < 2000 && play == 0; ++i) {
    void *a, *b;
    uint32_t na, nb;
    if (buffer->Lock(desc.bytes / 2, 4096, &a, &na, &b, &nb)) buffer->Unlock(a, na, b, nb);
    buffer->GetCurrentPosition(&play, nullptr);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_GT(play, 0u);
  buffer->SetVolume(-500);
  buffer.reset();
  device.reset();
}

}  // namespace
}  // namespace host
