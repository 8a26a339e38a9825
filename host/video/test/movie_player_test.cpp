#include "host/video/movie_player.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "host/audio/sound_device.h"
#include "host/video/ffmpeg_library.h"
#include "tools/kit/movie.h"
#include "tools/kit/wave.h"

namespace host {
namespace {

class FakeClock final : public MovieClock {
 public:
  int64_t NowMicros() override { return now; }
  std::atomic<int64_t> now{0};
};

// Keeps the centre pixel's green byte of every frame.
class Recorder final : public MovieSink {
 public:
  int AcceptFormat(const MovieFormat& f) override {
    format = f;
    return accept;
  }
  void RenderFrame(const uint8_t* pixels, const MovieFormat& f) override {
    std::lock_guard<std::mutex> hold(mutex);
    levels.push_back(pixels[(f.height / 2) * f.pitch + (f.width / 2) * 3 + 1]);
  }
  size_t Count() {
    std::lock_guard<std::mutex> hold(mutex);
    return levels.size();
  }

  int accept = 1;
  MovieFormat format;
  std::mutex mutex;
  std::vector<uint8_t> levels;
};

// Waits (bounded, generously: the decode thread is slow under the thread sanitizer on a
// busy machine) for the decode thread to catch up with a condition.
template <typename Done>
bool WaitFor(Done done) {
  for (int i = 0; i < 30000; ++i) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return done();
}

std::string WriteTemp(const char* name, const kit::Bytes& bytes) {
  std::string path = testing::TempDir() + name;
  EXPECT_TRUE(kit::WriteFile(path, bytes));
  return path;
}

TEST(MoviePlayer, PlaysAKitMovieFrameByFrameToItsEnd) {
  kit::MovieShape shape;
  const std::string path = WriteTemp("tiny.wmv", kit::WriteTinyMovie(shape));
  auto sound = SoundDevice::Open(AudioBackend::Manual);
  FakeClock clock;
  Recorder sink;
  MoviePlayer player(sound.get(), &clock);
  MovieError error = MovieError::None;
  ASSERT_EQ(player.Open(path.c_str(), &sink, &error), 1);
  EXPECT_EQ(sink.format.width, 64u);
  EXPECT_EQ(sink.format.pitch, 192u);
  EXPECT_NEAR(double(sink.format.frameTime), 1e7 / 12, 1);
  EXPECT_NEAR(player.GetDuration(), 1.0, 0.1);
  EXPECT_EQ(player.HasAudio(), 1);
  EXPECT_EQ(player.SetAudio(-600, 2000), 1);

  ASSERT_EQ(player.Run(), 1);
  // Frame times are stored in whole milliseconds.
  for (uint32_t f = 0; f < shape.frames; ++f) {
    clock.now = f * 1000000 / 12 + 1000;
    ASSERT_TRUE(WaitFor([&] { return sink.Count() == f + 1; })) << "frame " << f;
    EXPECT_LE(player.GetPosition(), double(f + 1) / 12 + 0.002) << "never ahead of the frames shown";
  }
  clock.now += 200000;
  ASSERT_TRUE(WaitFor([&] { return player.GetPosition() >= player.GetDuration(); }));
  EXPECT_EQ(sink.Count(), shape.frames);
  for (uint32_t f = 0; f < shape.frames; ++f) {
    const int expected = (kit::TinyMovieLevel(f) - 16) * 255 / 219;
    EXPECT_NEAR(sink.levels[f], expected, 12) << "frame " << f;
  }

  // The sound track reached the mixer.
  std::vector<int16_t> out(44100 * 2);
  sound->Advance(44100, out.data());
  int peak = 0;
  for (int16_t s : out) peak = std::max(peak, std::abs(int(s)));
  EXPECT_GT(peak, 1000);

  // Paused, the clock holds; rewound, the movie plays again from its first frame.
  ASSERT_EQ(player.Pause(), 1);
  const double held = player.GetPosition();
  clock.now += 1000000;
  EXPECT_EQ(player.GetPosition(), held);
  ASSERT_EQ(player.SetPosition(0.0), 1);
  EXPECT_EQ(player.GetPosition(), 0.0);
  player.Run();
  clock.now += 10000;
  ASSERT_TRUE(WaitFor([&] { return sink.Count() > shape.frames; }));
  EXPECT_NEAR(sink.levels[shape.frames], sink.levels[0], 12);
  player.Close();
  EXPECT_EQ(player.IsOpen(), 0);
}

TEST(MoviePlayer, LibrariesLoadedBehindServeTheNextOpen) {
  // Asked for twice, the load behind opens them once, and a hold made then finds them open.
  video::LoadFfmpegBehind();
  video::LoadFfmpegBehind();
  ASSERT_TRUE(WaitFor([] { return video::FfmpegOpen(); })) << "the load behind never opened them";
  {
    video::FfmpegHold hold;
    ASSERT_TRUE(hold.Ok());
    EXPECT_NE(video::Av().avformat_open_input, nullptr);
  }
  // Opened without a hold, the last hold's end closes them like any other.
  EXPECT_FALSE(video::FfmpegOpen());
}

TEST(MoviePlayer, FailedOpensSayWhy) {
  Recorder sink;
  MoviePlayer player;
  MovieError error = MovieError::None;
  EXPECT_EQ(player.Open((testing::TempDir() + "no_such.wmv").c_str(), &sink, &error), 0);
  EXPECT_EQ(error, MovieError::NoSource);
  const std::string junk = WriteTemp("junk.wmv", kit::Bytes(5000, 0x5A));
  EXPECT_EQ(player.Open(junk.c_str(), &sink, &error), 0);
  EXPECT_EQ(error, MovieError::SourceFailed);
  const std::string soundOnly = WriteTemp("sound.wav", kit::WriteWave(kit::Tone(4000, 1, 16000, 400, 3000), 1, 16000));
  EXPECT_EQ(player.Open(soundOnly.c_str(), &sink, &error), 0);
  EXPECT_EQ(error, MovieError::FileFormat);
  kit::MovieShape silent;
  silent.sound = false;
  const std::string movie = WriteTemp("silent.wmv", kit::WriteTinyMovie(silent));
  sink.accept = 0;
  EXPECT_EQ(player.Open(movie.c_str(), &sink, &error), 0);
  EXPECT_EQ(error, MovieError::FileFormat);
  EXPECT_EQ(player.IsOpen(), 0);
  sink.accept = 1;
  ASSERT_EQ(player.Open(movie.c_str(), &sink, &error), 1);
  EXPECT_EQ(player.HasAudio(), 0);
  EXPECT_EQ(player.SetAudio(0, 0), 0);
}

// FFmpeg's libraries are open only while a movie is (written or played), so the screen
// after a movie does not carry their pages; a movie opened after they closed opens them
// again and plays.
TEST(MoviePlayer, TheLibrariesCloseWithTheLastMovieAndOpenAgain) {
  const std::string path = WriteTemp("again.wmv", kit::WriteTinyMovie());
  EXPECT_FALSE(video::FfmpegOpen()) << "writing the movie left the libraries open";
  for (int round = 0; round < 2; ++round) {
    FakeClock clock;
    Recorder sink;
    MoviePlayer player(nullptr, &clock);
    MovieError error = MovieError::None;
    ASSERT_EQ(player.Open(path.c_str(), &sink, &error), 1) << "round " << round;
    EXPECT_TRUE(video::FfmpegOpen());
    ASSERT_EQ(player.Run(), 1);
    clock.now = 1000;
    ASSERT_TRUE(WaitFor([&] { return sink.Count() == 1; })) << "round " << round;
    EXPECT_NEAR(sink.levels[0], (kit::TinyMovieLevel(0) - 16) * 255 / 219, 12) << "round " << round;
    player.Close();
    EXPECT_FALSE(video::FfmpegOpen()) << "round " << round;
  }
}

// Kept (a screen that plays movie after movie), the libraries outlive the last movie and
// the next one finds them open; let go, they close at once when no movie holds them, or
// with the last movie that does.
TEST(MoviePlayer, KeptLibrariesOutliveTheLastMovieUntilLetGo) {
  const std::string path = WriteTemp("kept.wmv", kit::WriteTinyMovie());
  struct Case {
    const char* name;
    bool closeBeforeLettingGo;
  };
  for (const Case& c : {Case{"let go after the movie", true}, Case{"let go while the movie plays", false}}) {
    video::KeepFfmpegOpen(true);
    FakeClock clock;
    Recorder sink;
    auto player = std::make_unique<MoviePlayer>(nullptr, &clock);
    ASSERT_EQ(player->Open(path.c_str(), &sink, nullptr), 1) << c.name;
    if (c.closeBeforeLettingGo) {
      player.reset();
      EXPECT_TRUE(video::FfmpegOpen()) << c.name << ": kept, they outlive the movie";
      video::KeepFfmpegOpen(false);
    } else {
      video::KeepFfmpegOpen(false);
      EXPECT_TRUE(video::FfmpegOpen()) << c.name << ": the movie still holds them";
      player.reset();
    }
    EXPECT_FALSE(video::FfmpegOpen()) << c.name;
  }
}

// A skip: the owner pauses, rewinds and closes a movie that is decoding on the system clock
// with sound on the SDL mixer (its dummy driver), over and over. Each close must come back.
TEST(MoviePlayer, ClosingWhileDecodingAlwaysReturns) {
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  kit::MovieShape shape;
  shape.frames = 48;
  const std::string path = WriteTemp("skipped.wmv", kit::WriteTinyMovie(shape));
  auto sound = SoundDevice::Open(AudioBackend::Sdl);
  ASSERT_NE(sound, nullptr);
  Recorder sink;
  for (int round = 0; round < 40; ++round) {
    MoviePlayer player(sound.get());
    MovieError error = MovieError::None;
    ASSERT_EQ(player.Open(path.c_str(), &sink, &error), 1);
    ASSERT_EQ(player.Run(), 1);
    const size_t before = sink.Count();
    ASSERT_TRUE(WaitFor([&] { return sink.Count() > before; })) << "round " << round;
    // Every other round closes at once, the others after a stop and a rewind.
    if (round % 2) {
      player.Pause();
      player.SetPosition(0.0);
    }
    player.Close();
    EXPECT_EQ(player.IsOpen(), 0);
  }
}

}  // namespace
}  // namespace host
