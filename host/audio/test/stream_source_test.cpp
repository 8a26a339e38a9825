/*
 * Drives a stream source through the manual device and logs the context of each buffer that ends.
 * Mixing happens inside Advance on the test's own thread, so the log needs no lock and the tests
 * can say in which step a buffer ends.
 */
#include <gtest/gtest.h>

#include <vector>

#include "host/audio/sound_device.h"

namespace host {
namespace {

struct EndLog : StreamSourceListener {
  std::vector<void*> ended;
  void OnBufferEnd(void* context) override { ended.push_back(context); }
};

// A tenth of a second at 11,000 Hz is 4,410 output frames: the buffer ends in the mix
// step that passes its last sample, not before, and a constant is heard as itself.
TEST(StreamSource, PlaysQueuedBuffersInOrderAndEndsEachOnceWhenPlayedThrough) {
  auto device = SoundDevice::Open(AudioBackend::Manual);
  ASSERT_NE(device, nullptr);
  // Declared before the source and so destroyed after it: the source's destructor may still call
  // the listener.
  EndLog log;
  auto source = device->CreateStreamSource(11000, &log);
  ASSERT_NE(source, nullptr);
  std::vector<int16_t> first(1100, 1000), second(1100, -2000);
  int a = 0, b = 0;
  ASSERT_EQ(source->Submit(first.data(), 2200, &a), 1);
  ASSERT_EQ(source->Submit(second.data(), 2200, &b), 1);
  EXPECT_EQ(source->Queued(), 2u);

  std::vector<int16_t> out(2 * 4400);
  device->Advance(4400, out.data());
  EXPECT_TRUE(log.ended.empty()) << "not started: nothing is heard and nothing ends";
  EXPECT_EQ(out[100], 0);

  source->Start();
  // 4400 frames at 11000/44100 reach source sample 1097 of 1100, so the first buffer is still
  // playing.
  device->Advance(4400, out.data());
  EXPECT_EQ(out[0], 1000);
  EXPECT_EQ(out[1], 1000);
  EXPECT_TRUE(log.ended.empty());
  // The step is rounded down, so the first buffer ends on frame 4411, inside this call, and the
  // second is heard by its last frame.
  device->Advance(20, out.data());
  EXPECT_EQ(log.ended, std::vector<void*>{&a});
  EXPECT_EQ(out[2 * 19], -2000);
  device->Advance(4410, nullptr);
  EXPECT_EQ(log.ended, (std::vector<void*>{&a, &b}));
  EXPECT_EQ(source->Queued(), 0u);
  device->Advance(10, out.data());
  EXPECT_EQ(out[0], 0) << "an empty queue is silent";
}

TEST(StreamSource, RefusesBadSubmissionsAndAFullQueueAndEndsWhatIsLeftWhenDestroyed) {
  auto device = SoundDevice::Open(AudioBackend::Manual);
  EndLog log;
  EXPECT_EQ(device->CreateStreamSource(50, &log), nullptr);
  auto source = device->CreateStreamSource(11000, &log);
  int16_t samples[4] = {};
  EXPECT_EQ(source->Submit(nullptr, 8, nullptr), 0);
  EXPECT_EQ(source->Submit(samples, 0, nullptr), 0);
  EXPECT_EQ(source->Submit(samples, 3, nullptr), 0);
  // The source is never started, so nothing drains the queue and all 64 entries are left for the
  // destructor to end.
  for (uint32_t i = 0; i < StreamSource::kMaxQueued; ++i) ASSERT_EQ(source->Submit(samples, 8, nullptr), 1);
  EXPECT_EQ(source->Submit(samples, 8, nullptr), 0);
  source.reset();
  EXPECT_EQ(log.ended.size(), StreamSource::kMaxQueued);
}

}  // namespace
}  // namespace host
