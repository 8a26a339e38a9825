#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>

#include "host/audio/sound_device.h"
#include "host/sync/event.h"

namespace host {
namespace {

// The owner's pattern: buffers made on this thread, freed by the end callback on SDL's
// mixer thread, which signals; this thread waits on the signal until all have played.
struct FreeAndSignal : StreamSourceListener {
  AutoResetEvent played;
  std::atomic<int> freed{0};
  void OnBufferEnd(void* context) override {
    delete[] static_cast<int16_t*>(context);
    ++freed;
    played.Set();
  }
};

TEST(StreamSourceThreads, BuffersSubmittedHereAreFreedOnTheMixerThreadAndSignalled) {
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  auto device = SoundDevice::Open(AudioBackend::Sdl);
  ASSERT_NE(device, nullptr);
  FreeAndSignal listener;
  auto source = device->CreateStreamSource(11000, &listener);
  ASSERT_NE(source, nullptr);
  source->Start();
  constexpr int kBuffers = 12;
  for (int i = 0; i < kBuffers; ++i) {
    auto* samples = new int16_t[110];
    for (int s = 0; s < 110; ++s) samples[s] = int16_t(i * 100 + s);
    ASSERT_EQ(source->Submit(samples, 220, samples), 1);
  }
  for (int waits = 0; source->Queued() > 0 && waits < 200; ++waits) listener.played.Wait(50);
  EXPECT_EQ(source->Queued(), 0u);
  EXPECT_EQ(listener.freed.load(), kBuffers);
  source.reset();
  device.reset();
}

}  // namespace
}  // namespace host
