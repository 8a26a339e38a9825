/*
 * Checks sound buffers through the manual device, where nothing plays until a test mixes, so
 * samples and cursors come out exact. Rig makes buffers, fills them through a lock and mixes a
 * chosen number of frames, and the buffer tests compare levels, cursors and lock results with
 * worked values. The mixer tests compare rounding with nearbyint, and whole output with
 * ReferenceVoice, a plain interpolating mix run beside the real one.
 */
#include "host/audio/sound_buffer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "host/audio/mixer.h"
#include "host/audio/sound_device.h"

namespace host {
namespace {

// SetPan and SetFrequency are refused on a buffer made without the matching flag, so the default
// asks for all three controls.
constexpr uint32_t kCaps = kSoundCapsCtrlVolume | kSoundCapsCtrlPan | kSoundCapsCtrlFrequency;

struct Rig {
  std::unique_ptr<SoundDevice> device = SoundDevice::Open(AudioBackend::Manual);

  std::unique_ptr<SoundBuffer> Make(uint16_t channels, uint32_t rate, uint32_t bytes, uint32_t flags = kCaps) {
    SoundBufferDesc desc;
    desc.flags = flags;
    desc.bytes = bytes;
    desc.format = {channels, rate, 16};
    return device->CreateBuffer(desc);
  }
  // Writes 16-bit samples from offset through Lock/Unlock.
  static void Write(SoundBuffer& buffer, uint32_t offset, const std::vector<int16_t>& samples) {
    void *a, *b;
    uint32_t na, nb;
    // A failed assertion here returns from Write alone; the calling test carries on.
    ASSERT_EQ(buffer.Lock(offset, uint32_t(samples.size() * 2), &a, &na, &b, &nb), 1);
    std::memcpy(a, samples.data(), na);
    // The second region continues the data where the first stopped. It has bytes only when the
    // range runs past the buffer's end.
    if (nb) std::memcpy(b, reinterpret_cast<const uint8_t*>(samples.data()) + na, nb);
    ASSERT_EQ(buffer.Unlock(a, na, b, nb), 1);
  }
  // Answers interleaved samples: output frame f has its left sample at 2f and its right one at 2f
  // + 1.
  std::vector<int16_t> Mix(uint32_t frames) {
    std::vector<int16_t> out(frames * 2);
    device->Advance(frames, out.data());
    return out;
  }
};

// Levels are hundredths of a decibel, so -2000 is a gain of 0.1 and turns 10000 into 1000. Pan
// weakens the far side on top of the volume: with volume and pan both -1000, the left loses 10 dB
// (3162) and the right 20 dB (1000).
TEST(SoundBuffer, VolumePanAndMasterFollowTheDecibelLaw) {
  struct Case {
    int32_t volume, pan, master;
    int16_t left, right;
  } cases[] = {
      {0, 0, 0, 10000, 10000},          {-2000, 0, 0, 1000, 1000},       {-600, 0, 0, 5012, 5012},
      {0, 2000, 0, 1000, 10000},        {0, -4000, 0, 10000, 100},       {0, kSoundPanRight, 0, 0, 10000},
      {kSoundVolumeMin, 0, 0, 0, 0},    {0, 0, -2000, 1000, 1000},       {-1000, -1000, 0, 3162, 1000},
  };
  for (const Case& c : cases) {
    Rig rig;
    auto buffer = rig.Make(1, 44100, 64);
    Rig::Write(*buffer, 0, std::vector<int16_t>(32, 10000));
    ASSERT_EQ(buffer->SetVolume(c.volume), 1);
    ASSERT_EQ(buffer->SetPan(c.pan), 1);
    ASSERT_EQ(rig.device->SetPrimaryVolume(c.master), 1);
    buffer->Play(kSoundPlayLooping);
    auto out = rig.Mix(4);
    // Indexes 6 and 7 are the left and right samples of the last of the four frames.
    EXPECT_EQ(out[6], c.left) << c.volume << " " << c.pan << " " << c.master;
    EXPECT_EQ(out[7], c.right) << c.volume << " " << c.pan << " " << c.master;
  }
}

TEST(SoundBuffer, RefusesLevelsOutOfRangeAndControlsItWasNotMadeWith) {
  Rig rig;
  auto plain = rig.Make(2, 44100, 4096, kSoundCapsCtrlVolume);
  EXPECT_EQ(plain->SetVolume(1), 0);
  EXPECT_EQ(plain->SetVolume(-10001), 0);
  EXPECT_EQ(plain->SetPan(100), 0);
  EXPECT_EQ(plain->SetFrequency(22050), 0);
  auto full = rig.Make(2, 44100, 4096);
  EXPECT_EQ(full->SetPan(10001), 0);
  EXPECT_EQ(full->SetFrequency(99), 0);
  EXPECT_EQ(full->SetFrequency(22050), 1);
  EXPECT_EQ(full->GetFrequency(), 22050u);
  // Zero is not out of range like 99: it puts back the rate the buffer was made with.
  EXPECT_EQ(full->SetFrequency(0), 1);
  EXPECT_EQ(full->GetFrequency(), 44100u);
}

TEST(SoundBuffer, DeviceRefusesFormatsTheMixerCannotPlay) {
  Rig rig;
  EXPECT_EQ(rig.Make(3, 44100, 4096), nullptr);
  // A 16-bit stereo frame takes 4 bytes, so 4094 would end in half a frame.
  EXPECT_EQ(rig.Make(2, 44100, 4094), nullptr);
  // 50 Hz lies below kSoundFrequencyMin, which is 100.
  EXPECT_EQ(rig.Make(1, 50, 4096), nullptr);
  EXPECT_EQ(rig.Make(1, 44100, 0), nullptr);
  SoundBufferDesc eight;
  eight.bytes = 4096;
  eight.format = {1, 22050, 8};
  EXPECT_EQ(rig.device->CreateBuffer(eight), nullptr);
  EXPECT_EQ(rig.device->SetPrimaryFormat({2, 44100, 8}), 0);
  EXPECT_EQ(rig.device->SetPrimaryFormat({2, 44100, 16}), 1);
}

TEST(SoundBuffer, SlowerBuffersAreResampledAndTheirCursorsMoveInSourceFrames) {
  Rig rig;
  auto buffer = rig.Make(1, 22050, 2000);
  std::vector<int16_t> ramp(1000);
  for (int i = 0; i < 1000; ++i) ramp[i] = int16_t(i * 10);
  Rig::Write(*buffer, 0, ramp);
  buffer->Play(kSoundPlayLooping);
  auto out = rig.Mix(6);
  // Every second output frame falls halfway between two source frames.
  std::vector<int16_t> left;
  for (int i = 0; i < 6; ++i) left.push_back(out[i * 2]);
  EXPECT_EQ(left, (std::vector<int16_t>{0, 5, 10, 15, 20, 25}));
  uint32_t play, write;
  buffer->GetCurrentPosition(&play, &write);
  // Six output frames at half the mix rate use up three source frames of 2 bytes, so the cursor
  // stands at byte 6.
  EXPECT_EQ(play, 3u * 2);
  EXPECT_GT(write, play);
  // The write cursor leads by at least what one mix step reads.
  EXPECT_GE(write - play, (kMixChunkFrames / 2 + 1) * 2);
}

TEST(SoundBuffer, LoopingWrapsAndOneShotStopsAtTheEnd) {
  Rig rig;
  auto once = rig.Make(2, 44100, 400);
  auto loop = rig.Make(2, 44100, 400);
  once->Play(0);
  loop->Play(kSoundPlayLooping);
  // Each buffer holds 100 frames (400 bytes at 4 a frame). Mixing 130 runs the one-shot past its
  // end and leaves the looping one at frame 30.
  rig.Mix(130);
  uint32_t play, write;
  EXPECT_EQ(once->IsPlaying(), 0);
  once->GetCurrentPosition(&play, &write);
  EXPECT_EQ(play, write);
  EXPECT_EQ(loop->IsPlaying(), 1);
  loop->GetCurrentPosition(&play, nullptr);
  EXPECT_EQ(play, 30u * 4);
  // Stop keeps the position; play resumes from it.
  loop->Stop();
  rig.Mix(50);
  loop->GetCurrentPosition(&play, &write);
  EXPECT_EQ(play, 30u * 4);
  EXPECT_EQ(write, play);
  // 400 is the buffer's size and so one past the last valid byte offset. An offset inside a frame
  // is accepted and moved down to the frame's start, here from 6 to 4.
  EXPECT_EQ(loop->SetCurrentPosition(400), 0);
  EXPECT_EQ(loop->SetCurrentPosition(6), 1);
  loop->GetCurrentPosition(&play, nullptr);
  EXPECT_EQ(play, 4u);
}

TEST(SoundBuffer, LockWrapsInTwoRegionsAndOnlyUnlockPublishes) {
  Rig rig;
  auto buffer = rig.Make(1, 44100, 100);
  void *a, *b;
  uint32_t na, nb;
  // Forty bytes from offset 80 of 100 split into 20 up to the end and 20 from the start.
  ASSERT_EQ(buffer->Lock(80, 40, &a, &na, &b, &nb), 1);
  EXPECT_EQ(na, 20u);
  EXPECT_EQ(nb, 20u);
  // The copies and the Unlock below reuse these four variables, so the test also needs a refused
  // Lock to leave them untouched.
  EXPECT_EQ(buffer->Lock(0, 2, &a, &na, &b, &nb), 0) << "one lock at a time";
  std::vector<int16_t> ones(10, 1000);
  std::memcpy(a, ones.data(), 20);
  std::memcpy(b, ones.data(), 20);
  buffer->Play(kSoundPlayLooping);
  EXPECT_EQ(rig.Mix(1)[0], 0) << "written but not yet unlocked";
  EXPECT_EQ(buffer->Unlock(a, na, b, nb), 1);
  EXPECT_EQ(buffer->Unlock(a, na, b, nb), 0);
  // The silent mix moved the cursor on by a frame; going back to 0 plays the start of the second
  // region.
  buffer->SetCurrentPosition(0);
  EXPECT_EQ(rig.Mix(1)[0], 1000);
  EXPECT_EQ(buffer->Lock(100, 2, &a, &na, &b, &nb), 0);
  EXPECT_EQ(buffer->Lock(0, 101, &a, &na, &b, &nb), 0);
}

TEST(SoundBuffer, LostBufferRefusesLocksUntilRestored) {
  Rig rig;
  auto buffer = rig.Make(1, 44100, 100);
  Rig::Write(*buffer, 0, std::vector<int16_t>(50, 7));
  buffer->SimulateLost();
  void *a, *b;
  uint32_t na, nb;
  EXPECT_EQ(buffer->Lock(0, 10, &a, &na, &b, &nb), 0);
  EXPECT_EQ(buffer->IsLost(), 1);
  EXPECT_EQ(buffer->Restore(), 1);
  ASSERT_EQ(buffer->Lock(0, 10, &a, &na, &b, &nb), 1);
  EXPECT_EQ(static_cast<int16_t*>(a)[0], 0) << "restored memory starts silent";
  // Zero sizes end the lock without claiming any written bytes.
  buffer->Unlock(a, 0, b, 0);
}

// The mix as it was first written: every sample interpolated between two source frames,
// then rounded with nearbyint. The fast paths must give the same bytes.
struct ReferenceVoice {
  std::vector<int16_t> samples;
  uint16_t channels;
  bool looping;
  // Volume, pan and master multiplied together, one gain per side.
  float left, right;
  // The cursor is frame + fraction / 2^32, and step uses the same scale, so 1 << 32 moves one
  // source frame per output frame.
  uint32_t frame = 0, fraction = 0;
  uint64_t step = uint64_t(1) << 32;
  bool playing = true;

  void MixInto(float* accum, uint32_t n) {
    const uint32_t frames = uint32_t(samples.size() / channels);
    const int16_t* s = samples.data();
    for (uint32_t i = 0; i < n && playing; ++i) {
      uint32_t next = frame + 1;
      // At the last frame a loop blends towards its first frame, while a one-shot holds its last
      // sample.
      if (next >= frames) next = looping ? 0 : frame;
      float t = float(fraction) * (1.0f / 4294967296.0f);
      if (channels == 2) {
        float l0 = s[frame * 2], r0 = s[frame * 2 + 1];
        accum[i * 2] += (l0 + (s[next * 2] - l0) * t) * left;
        accum[i * 2 + 1] += (r0 + (s[next * 2 + 1] - r0) * t) * right;
      } else {
        float m0 = s[frame];
        float v = m0 + (s[next] - m0) * t;
        accum[i * 2] += v * left;
        accum[i * 2 + 1] += v * right;
      }
      uint64_t advance = uint64_t(fraction) + step;
      fraction = uint32_t(advance);
      frame += uint32_t(advance >> 32);
      // A loop keeps the frames it overshot by, so its phase survives the wrap; a one-shot stops
      // and rewinds to 0.
      if (frame >= frames) {
        if (!looping) playing = false;
        frame = looping ? frame % frames : 0;
      }
    }
  }
};

// In the default rounding mode nearbyint sends ties to the even number: 0.5 gives 0, while 1.5 and
// 2.5 both give 2. Values beyond the 16-bit range must stick at its ends, so 1e9 gives 32767.
TEST(Mixer, RoundsLikeNearbyintAndClampsToSixteenBits) {
  std::vector<float> values = {0.0f, -0.0f, 0.5f, -0.5f, 1.5f, 2.5f, -2.5f, 32766.5f, 32767.5f, -32768.5f,
                               -32767.5f, 1e9f, -1e9f, 40000.25f, 0.49999997f, -1.4999999f};
  uint32_t state = 12345;
  for (int i = 0; i < 100000; ++i) {
    state = state * 1664525u + 1013904223u;
    values.push_back(float(int32_t(state)) / 32768.0f);  // -65536 .. 65536 with fractions
    // These are exact ties from -32767.5 to 32767.5, where rounding half away from zero would show
    // up.
    values.push_back(float(int(state >> 16) - 32768) + 0.5f);
  }
  std::vector<int16_t> converted(values.size());
  ToSamples(values.data(), values.size(), converted.data());  // eight at a time, then one by one
  for (size_t i = 0; i < values.size(); ++i) {
    const int16_t expected = static_cast<int16_t>(std::clamp(std::nearbyint(values[i]), -32768.0f, 32767.0f));
    ASSERT_EQ(ToSample(values[i]), expected) << values[i];
    ASSERT_EQ(converted[i], expected) << values[i];
  }
}

// Runs seven buffers together with their reference voices and compares the output byte for byte.
// The set mixes mono and stereo, looping and one-shot, equal and slower rates. The mono loop of
// 401 frames starts at 399, so it wraps after two frames.
TEST(Mixer, OutputBytesMatchTheInterpolatingMixForEveryKindOfBuffer) {
  Rig rig;
  rig.device->SetPrimaryVolume(-300);
  const float master = LevelToGain(-300);
  struct Voice {
    uint16_t channels;
    uint32_t rate, frames;
    bool looping;
    int32_t volume, pan;
    uint32_t start;  // frame the cursor starts on
  } voices[] = {{2, 44100, 700, true, 0, 0, 0},      {2, 44100, 300, false, -700, 2500, 10},
                {1, 44100, 401, true, -150, -900, 399}, {1, 44100, 900, false, 0, 0, 0},
                {2, 22050, 500, true, -50, 300, 3},  {1, 32000, 333, true, -1200, 0, 0},
                {2, 44100, 2000, true, -2000, -10000, 5}};
  std::vector<std::unique_ptr<SoundBuffer>> buffers;
  std::vector<ReferenceVoice> reference;
  uint32_t seed = 7;
  for (const Voice& v : voices) {
    std::vector<int16_t> samples(size_t(v.frames) * v.channels);
    for (int16_t& x : samples) {
      // Unsigned overflow wraps by definition, so the fixed seed gives the same samples on every
      // run.
      seed = seed * 1103515245u + 12345u;
      x = int16_t(seed >> 16);
    }
    buffers.push_back(rig.Make(v.channels, v.rate, uint32_t(samples.size() * 2)));
    SoundBuffer& b = *buffers.back();
    Rig::Write(b, 0, samples);
    b.SetVolume(v.volume);
    b.SetPan(v.pan);
    b.SetCurrentPosition(v.start * v.channels * 2);
    b.Play(v.looping ? kSoundPlayLooping : 0);
    float gain = LevelToGain(v.volume);
    // A positive pan weakens the left side and a negative one the right. For volume -700, pan 2500
    // and master -300, the left ends at -35 dB and the right at -10 dB.
    ReferenceVoice r{samples, v.channels, v.looping, gain * (v.pan > 0 ? LevelToGain(-v.pan) : 1.0f) * master,
                     gain * (v.pan < 0 ? LevelToGain(v.pan) : 1.0f) * master};
    r.frame = v.start;
    r.step = (uint64_t(v.rate) << 32) / kMixRate;
    reference.push_back(r);
  }
  // Uneven steps cross chunk and buffer ends at different places.
  for (uint32_t frames : {1u, 511u, 512u, 513u, 1500u, 37u, 4096u}) {
    std::vector<int16_t> out = rig.Mix(frames);
    std::vector<int16_t> expected;
    for (uint32_t done = 0; done < frames;) {
      uint32_t n = std::min(frames - done, kMixChunkFrames);
      std::vector<float> accum(n * 2, 0.0f);
      // Float sums depend on their order, so the voices are added in the order their buffers were
      // made.
      for (ReferenceVoice& r : reference) r.MixInto(accum.data(), n);
      for (float a : accum) expected.push_back(static_cast<int16_t>(std::clamp(std::nearbyint(a), -32768.0f, 32767.0f)));
      done += n;
    }
    ASSERT_EQ(0, std::memcmp(out.data(), expected.data(), out.size() * 2)) << frames;
  }
}

}  // namespace
}  // namespace host
