/*
 * Exercises the voice path in three layers without a microphone: the codec on a generated tone,
 * the capture ring fed by a scripted device, and the public calls with nobody signed in. The
 * script is state shared by the whole process, so the capture tests set it first and clear it
 * before they end.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <thread>

#include "host/online/platform.h"
#include "host/online/voice_capture.h"
#include "host/online/voice_codec.h"

namespace {

using namespace host::online;

// A sine of peak 9000, so its RMS is about 6,360, well above the 2,000 the codec test asks for
// after the round trip.
std::vector<int16_t> Tone(size_t n, double hz) {
  std::vector<int16_t> v(n);
  for (size_t i = 0; i < n; ++i) v[i] = int16_t(9000 * std::sin(2 * 3.14159265 * hz * double(i) / kVoiceRate));
  return v;
}

TEST(VoiceCodecTest, TwentyMillisecondFramesGoThroughOpusAndBack) {
  VoiceCodec codec;
  ASSERT_TRUE(codec.Ready());
  // 2,217 samples: ten whole frames of 220, and 17 that must stay unused.
  const std::vector<int16_t> speech = Tone(kVoiceFrame * 10 + 17, 300);
  uint8_t packed[1024];
  size_t used = 0;
  const size_t n = codec.Compress(speech.data(), speech.size(), packed, sizeof packed, &used);
  ASSERT_GT(n, 0u);
  EXPECT_EQ(used, kVoiceFrame * 10) << "whole frames only; the rest waits";
  std::vector<int16_t> out(kVoiceFrame * 12);
  size_t written = 0;
  ASSERT_TRUE(codec.Decompress(packed, n, out.data(), out.size(), &written));
  EXPECT_EQ(written, kVoiceFrame * 10);
  double energy = 0;
  // Measured over the last five frames only, which leaves out the codec's start.
  for (size_t i = kVoiceFrame * 5; i < written; ++i) energy += double(out[i]) * out[i];
  EXPECT_GT(std::sqrt(energy / double(written - kVoiceFrame * 5)), 2000.0) << "the tone comes back";
  // A small buffer holds fewer frames; damaged data is refused.
  EXPECT_LT(codec.Compress(speech.data(), speech.size(), packed, 60, &used), 61u);
  // Each packet starts with a little-endian u16 length: {200, 0, 1, 2} claims 200 bytes where two
  // are left.
  struct Case {
    const char* what;
    std::vector<uint8_t> data;
  } bad[] = {
      {"a length past the end", {200, 0, 1, 2}},
      {"a zero length", {0, 0}},
      {"half a length", {5}},
  };
  for (const Case& c : bad) EXPECT_FALSE(codec.Decompress(c.data.data(), c.data.size(), out.data(), out.size(), &written)) << c.what;
  ASSERT_TRUE(codec.Decompress(packed, 0, out.data(), out.size(), &written));
  EXPECT_EQ(written, 0u);
}

TEST(VoiceCaptureTest, AScriptedDeviceSpeaksInRealTime) {
  SetScriptedVoice(Tone(kVoiceRate, 440));
  EXPECT_EQ(CountCaptureDevices(), 1);
  ASSERT_TRUE(StartCapture());
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  const size_t waiting = CapturedCount();
  // sleep_for waits at least 100 ms, so 1,100 samples are due; the upper bound fails only if a
  // whole second has passed.
  EXPECT_GE(waiting, kVoiceRate / 10);
  EXPECT_LT(waiting, kVoiceRate);
  int16_t buf[512];
  EXPECT_EQ(TakeCaptured(buf, 512), 512u);
  SetScriptedVoice({});  // unplugged while capturing
  // Ends because, with the script gone, no new samples join those already in the ring.
  while (TakeCaptured(buf, 512) > 0) {
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(CapturedCount(), 0u);
  StopCapture();
  EXPECT_FALSE(Capturing());
  SetScriptedVoice({});
}

// SDL's dummy driver offers a capture device of silence; headless, only a script speaks.
TEST(VoiceCaptureTest, HeadlessWithoutAScriptThereIsNoDeviceAndNothingCaptures) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  SetScriptedVoice({});
  EXPECT_EQ(CountCaptureDevices(), 0);
  EXPECT_FALSE(StartCapture());
  EXPECT_FALSE(Capturing());
  // A script is looked for before SDL's driver, so it counts even under the dummy one.
  SetScriptedVoice(Tone(kVoiceRate, 440));
  EXPECT_EQ(CountCaptureDevices(), 1);
  SetScriptedVoice({});
}

TEST(VoiceCallsTest, WithoutASignedInUserNothingIsRecorded) {
  StartVoiceRecording();
  // Starts non-zero, so the check below proves that the failing call cleared it.
  uint32_t bytes = 7;
  EXPECT_EQ(GetAvailableVoice(&bytes), kVoiceNotInitialized);
  EXPECT_EQ(bytes, 0u);
  uint8_t out[64];
  uint32_t written = 9;
  EXPECT_EQ(GetVoice(out, sizeof out, &written), kVoiceNotInitialized);
  EXPECT_EQ(written, 0u);
  // A well-formed length and two bytes; the rate is refused before the decoder sees them.
  const uint8_t frame[4] = {2, 0, 1, 2};
  EXPECT_EQ(DecompressVoice(frame, 4, out, sizeof out, &written, 22050), kVoiceDataCorrupted) << "only 11,000 Hz";
  EXPECT_FALSE(Capturing());
}

}  // namespace
