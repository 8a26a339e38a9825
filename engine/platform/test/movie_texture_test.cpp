/*
 * Plays small generated movies into a movie texture and reads the shown picture back from an
 * off-screen device. Time stands still unless a test moves the clock, so a test first makes a
 * frame due, then waits for the decode thread to fill a buffer, and only then updates the texture.
 * Three frame buffers are used in turn, and the tests lean on that order. Failed opens,
 * power-of-two texture sizes and the volume and balance levels are covered as well.
 */
#include "engine/platform/movie_texture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "engine/core/frame_timer.h"
#include "engine/platform/sound_device.h"
#include "engine/render/device_renderer.h"
#include "engine/render/device_resource_registry.h"
#include "host/gfx/texture_caps.h"
#include "tools/kit/movie.h"
#include "tools/kit/wave.h"

namespace {

class FakeClock final : public host::MovieClock {
 public:
  int64_t NowMicros() override { return now; }
  // Atomic, because the test moves it while the decode thread is running.
  std::atomic<int64_t> now{0};
};

class NoWaitTimer final : public VX_Timer {
 public:
  uint32_t GetMilliseconds() override { return uint32_t(GetMicroseconds() / 1000); }
  // Every reading moves time on by 20 ms, including those made through GetMilliseconds, so a wait
  // that polls this timer ends after a few readings instead of taking real time.
  uint64_t GetMicroseconds() override { return now_ += 20000; }
  int GetDateTime(VX_DateTime*) override { return 0; }

 private:
  uint64_t now_ = 0;
};

template <typename Done>
bool WaitFor(Done done) {
  // Generous: the decode thread is slow under the thread sanitizer on a busy machine.
  for (int i = 0; i < 30000 && !done(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  // Asked once more after the last sleep, so a condition met just then still counts; the result is
  // false only if it does not hold at this point.
  return done();
}

// A renderer on the off-screen GL device, the sound device on the manual mixer and a movie
// clock the test moves.
class MovieTexture : public ::testing::Test {
 protected:
  void SetUp() override {
    host::gfx::SelectDeviceBackend(host::gfx::DeviceBackend::Gl);
    renderer = VXSTEAM_CRenderer::Get();
    timer = std::make_unique<VX_FrameTimer>(new NoWaitTimer());
    renderer->SetFrameTimer(timer.get());
    ASSERT_EQ(renderer->InitDevice(VX_RendererInitParam()), 1);
    host::SelectAudioBackend(host::AudioBackend::Manual);
    VX_SoundChannelConfig primary;
    VXDX_CSoundDevice::Get().Init(nullptr, nullptr, &primary);
    // Set before the movie is created, so the movie never runs on real time.
    host::SetDefaultMovieClock(&clock);
    movie.reset(static_cast<VXSTEAM_CMovieTexture*>(VXSTEAM_CMovieTextureFactory().Create()));
  }
  void TearDown() override {
    // The movie goes first, while the device, the sound device and the clock it was set up with
    // still exist. The default clock is cleared next because it points into this fixture, and the
    // power-of-two setting is undone so it cannot reach the next test.
    movie.reset();
    host::SetDefaultMovieClock(nullptr);
    host::gfx::SetPow2TexturesRequired(0);
    renderer->Shutdown();
    renderer->SetFrameTimer(nullptr);
    VX_DeviceResourceRegistry::Destroy();
    VXDX_CSoundDevice::Get().Release();
  }

  std::string Movie(const kit::MovieShape& shape, const char* name = "movie.wmv") {
    std::string path = testing::TempDir() + name;
    EXPECT_TRUE(kit::WriteFile(path, kit::WriteTinyMovie(shape)));
    return path;
  }
  // Moves the clock 1 ms past the moment frame f is due at 12 frames a second: frame 1 is due at
  // 83333 microseconds and the clock goes to 84333.
  void ShowFrame(uint32_t f) { clock.now = f * 1000000 / 12 + 1000; }
  // The green byte at the centre of the display texture, read back from the device.
  int ShownLevel() {
    host::gfx::Surface* surface = movie->GetDisplayTexture()->GetSurfaceLevel(0);
    std::vector<uint32_t> pixels(size_t(movie->GetWidth()) * movie->GetHeight());
    EXPECT_TRUE(host::gfx::Succeeded(
        renderer->GetDevice()->ReadPixels(surface, nullptr, pixels.data(), movie->GetWidth() * 4)));
    // The centre is that of the picture, while the row length is that of the texture, which can be
    // larger. For a 64 by 48 picture in a texture of the same size this is pixel 24 * 64 + 32 =
    // 1568.
    uint32_t centre = pixels[(movie->GetVideoHeight() / 2) * movie->GetWidth() + movie->GetVideoWidth() / 2];
    return int((centre >> 8) & 0xFF);
  }
  // Stretches studio-range luma, 16 to 235, to 0 to 255: a level of 126 becomes 110 * 255 / 219 =
  // 128.
  static int Expected(uint32_t f) { return (kit::TinyMovieLevel(f) - 16) * 255 / 219; }

  VXSTEAM_CRenderer* renderer = nullptr;
  std::unique_ptr<VX_FrameTimer> timer;
  FakeClock clock;
  std::unique_ptr<VXSTEAM_CMovieTexture> movie;
};

TEST_F(MovieTexture, PlaysAKitMovieFrameByFrameUntilItsEnd) {
  kit::MovieShape shape;
  VX_String256 error;
  ASSERT_EQ(movie->Open(Movie(shape).c_str(), 1.0f, 0.0f, &error), 1) << error.text;
  EXPECT_EQ(movie->GetWidth(), 64u);
  EXPECT_EQ(movie->GetHeight(), 48u);
  EXPECT_EQ(movie->GetBitsPerPixel(), 32u);
  EXPECT_EQ(movie->GetKind(), 1u);
  EXPECT_EQ(movie->GetTexCoordScale()[0], 1.0f);
  // Frame time is in units of 100 ns, about 833333 for 12 frames a second.
  EXPECT_NEAR(double(movie->GetFrameTime()), 1e7 / 12, 1);
  EXPECT_NEAR(movie->GetDuration(), double(shape.frames) / shape.fps, 0.1);
  EXPECT_EQ(movie->GetDrawTexture(), movie->GetDisplayTexture());
  EXPECT_EQ(movie->IsAudioSet(), 1);
  EXPECT_EQ(movie->PollEnd(), 1) << "stopped";

  ASSERT_EQ(movie->Play(), 1);
  EXPECT_EQ(movie->PollEnd(), 0);
  for (uint32_t f = 0; f < shape.frames; ++f) {
    ShowFrame(f);
    // Frames go round the three buffers, so frame 4 lands in buffer 1. This holds only because
    // each frame is shown, which frees its buffer, before the clock makes the next one due.
    ASSERT_TRUE(WaitFor([&] { return movie->IsBufferReady(f % 3) == 1; })) << "frame " << f;
    ASSERT_EQ(movie->UpdateTexture(), 1);
    EXPECT_NEAR(ShownLevel(), Expected(f), 12) << "frame " << f;
    EXPECT_EQ(movie->PollEnd(), 0);
  }
  EXPECT_EQ(movie->UpdateTexture(), 1) << "nothing new";
  // 300 ms is more than three frame times, enough to carry the clock from the last frame past the
  // end.
  clock.now += 300000;
  ASSERT_TRUE(WaitFor([&] { return movie->GetCurrentPosition() >= movie->GetDuration(); }));
  // The end is reported by one poll only; the next answers 0 and the position is back at the
  // start. The wait above therefore has to read the position before any poll.
  EXPECT_EQ(movie->PollEnd(), 1);
  EXPECT_EQ(movie->GetPlayState(), VX_CMovieTexture::kEnded);
  EXPECT_EQ(movie->PollEnd(), 0);
  EXPECT_EQ(movie->GetCurrentPosition(), 0.0) << "rewound";
}

TEST_F(MovieTexture, FramesThatFindNoFreeBufferAreDropped) {
  kit::MovieShape shape;
  VX_String256 error;
  ASSERT_EQ(movie->Open(Movie(shape).c_str(), 0.5f, 0.5f, &error), 1);
  ASSERT_EQ(movie->Play(), 1);
  // Jumps past the whole movie in one step, so every frame is due while nothing empties the
  // buffers. Frames 0 to 2 fill them and the rest are dropped, yet the position still reaches the
  // end.
  ShowFrame(shape.frames + 3);
  ASSERT_TRUE(WaitFor([&] { return movie->GetCurrentPosition() >= movie->GetDuration(); }));
  for (uint32_t f = 0; f < 3; ++f) {
    ASSERT_EQ(movie->UpdateTexture(), 1);
    EXPECT_NEAR(ShownLevel(), Expected(f), 12) << "the first three frames wait, in order";
  }
  // No later frame slipped into a buffer as the three were shown.
  EXPECT_EQ(movie->IsBufferReady(0) + movie->IsBufferReady(1) + movie->IsBufferReady(2), 0);
}

TEST_F(MovieTexture, PowerOfTwoDevicesGetLargerTexturesAndAScale) {
  // Has to come before Open, after which the texture sizes are fixed.
  host::gfx::SetPow2TexturesRequired(1);
  kit::MovieShape shape;
  shape.width = 80;
  shape.frames = 2;
  shape.sound = false;
  VX_String256 error;
  ASSERT_EQ(movie->Open(Movie(shape, "wide.wmv").c_str(), 1.0f, 0.0f, &error), 1);
  EXPECT_EQ(movie->GetWidth(), 128u);
  EXPECT_EQ(movie->GetHeight(), 64u);
  // The picture covers 80 of 128 columns and 48 of 64 rows, which gives 0.625 and 0.75, both exact
  // in a float.
  EXPECT_EQ(movie->GetTexCoordScale()[0], 0.625f);
  EXPECT_EQ(movie->GetTexCoordScale()[1], 0.75f);
  ASSERT_EQ(movie->Play(), 1);
  ASSERT_TRUE(WaitFor([&] { return movie->IsBufferReady(0) == 1; }));
  ASSERT_EQ(movie->UpdateTexture(), 1);
  std::vector<uint32_t> pixels(128 * 64);
  renderer->GetDevice()->ReadPixels(movie->GetDisplayTexture()->GetSurfaceLevel(0), nullptr, pixels.data(), 128 * 4);
  // Column 40 of row 10 is inside the picture. Column 100 lies past its 80 columns and row 60 past
  // its 48 rows, where the texture must stay empty.
  EXPECT_NE(pixels[10 * 128 + 40], 0u);
  EXPECT_EQ(pixels[10 * 128 + 100], 0u) << "right of the picture";
  EXPECT_EQ(pixels[60 * 128 + 40], 0u) << "below the picture";
  // The display texture goes with a lost device and comes back.
  VX_DeviceResourceRegistry::Instance()->InvokeRelease();
  EXPECT_EQ(movie->GetDisplayTexture(), nullptr);
  VX_DeviceResourceRegistry::Instance()->InvokeRestore();
  EXPECT_NE(movie->GetDisplayTexture(), nullptr);
}

TEST_F(MovieTexture, FailedOpensAreReportedNotFatal) {
  VX_String256 error;
  struct Case {
    std::string path;
    const char* text;
  } cases[] = {
      {testing::TempDir() + "missing.wmv", "Error! Could not add source filter to graph!"},
      {testing::TempDir() + "junk.wmv", "Error! Souce Fileter Create Error!"},
      {testing::TempDir() + "voice.wav", "Error! FileFormat!"},
  };
  // The first path is left without a file; the second holds bytes of no media format and the third
  // a valid sound with no picture.
  ASSERT_TRUE(kit::WriteFile(cases[1].path, kit::Bytes(3000, 0x11)));
  ASSERT_TRUE(kit::WriteFile(cases[2].path, kit::WriteWave(kit::Tone(1000, 1, 16000, 300, 2000), 1, 16000)));
  for (const Case& c : cases) {
    // Cleared so that a message left by the case before cannot pass for this one.
    error.Assign("");
    EXPECT_EQ(movie->Open(c.path.c_str(), 1.0f, 0.0f, &error), 0) << c.path;
    // Compared letter for letter, so a message changed in the player has to change here too.
    EXPECT_STREQ(error.text, c.text);
    EXPECT_EQ(movie->Play(), 0);
    // Updating a movie that failed to open counts as nothing to do, not as a failure.
    EXPECT_EQ(movie->UpdateTexture(), 1);
  }
}

TEST(MovieLevels, VolumeAndBalanceMapping) {
  // Levels are in 1/100 dB: from 0.5 to 0.1 is a fifth, or 13.98 dB, and -341 - 1398 = -1739.
  // Volumes of 0.75 and above give the full level. By the same rule 1e-6 would come to -11739, so
  // it is held at the floor of -10000, as are zero and negative volumes.
  const std::pair<float, int32_t> volumes[] = {{1.0f, 0}, {0.75f, 0}, {0.5f, -341}, {0.1f, -1739}, {0.0f, -10000},
                                               {-1.0f, -10000}, {1e-6f, -10000}};
  for (auto [v, level] : volumes) EXPECT_EQ(VXSTEAM_CMovieTexture::VolumeLevel(v), level) << v;
  EXPECT_EQ(VXSTEAM_CMovieTexture::BalanceLevel(0.5f), 5000);
  EXPECT_EQ(VXSTEAM_CMovieTexture::BalanceLevel(-1.0f), -10000);
  // Balance is the value times 10000 as a whole number.
  EXPECT_EQ(VXSTEAM_CMovieTexture::BalanceLevel(0.33333f), 3333);
}

}  // namespace
