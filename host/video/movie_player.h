// Movie playback: a decode thread reads the file, hands each video frame to the sink as
// 24-bit pixels when the movie clock reaches it, and streams the sound into a buffer of
// the sound device. The movie clock runs while playing and stops while paused; position
// never runs ahead of the frames delivered, so a slow decoder delays the end rather than
// skipping it. The clock can be injected so tests move time themselves. Control calls
// come from one thread (the owner's); the sink is called on the decode thread.
#pragma once
#include <cstdint>
#include <memory>

namespace host {

class SoundDevice;

struct MovieFormat {
  uint32_t width = 0;
  uint32_t height = 0;
  uint32_t pitch = 0;      // bytes per row: (width * 3 + 3) & ~3
  int64_t frameTime = 0;  // average time per frame, 100 ns units
};

class MovieSink {
 public:
  virtual ~MovieSink() = default;
  // Called once while the movie opens; answer 0 to refuse it.
  virtual int AcceptFormat(const MovieFormat& format) = 0;
  // A frame of blue, green, red bytes, rows top first and `pitch` bytes apart.
  virtual void RenderFrame(const uint8_t* pixels, const MovieFormat& format) = 0;
};

class MovieClock {
 public:
  virtual ~MovieClock() = default;
  virtual int64_t NowMicros() = 0;
};

// The clock players made without one use from now on (null: the system's monotonic
// clock); tests install theirs before the movie opens.
void SetDefaultMovieClock(MovieClock* clock);

enum class MovieError { None, NoSource, SourceFailed, FileFormat };

class MoviePlayer {
 public:
  // No sound device: the movie plays silent. No clock: the default movie clock.
  explicit MoviePlayer(SoundDevice* sound = nullptr, MovieClock* clock = nullptr);
  ~MoviePlayer();
  MoviePlayer(const MoviePlayer&) = delete;
  MoviePlayer& operator=(const MoviePlayer&) = delete;

  // Opens the file, gives the sink the video format and starts the decode thread
  // (paused at the start). 0 with the reason on failure; nothing stays open then.
  int Open(const char* path, MovieSink* sink, MovieError* error);
  // Stops the decode thread and frees everything; the sink is not called afterwards.
  void Close();
  int IsOpen() const;

  int Run();
  int Pause();
  int IsRunning() const;
  double GetDuration() const;
  double GetPosition() const;
  int SetPosition(double seconds);

  // Sound level in 1/100 dB and balance (-10000 left .. 10000 right); 0 when silent.
  int SetAudio(int32_t volume, int32_t balance);
  int HasAudio() const;

 private:
  struct Decoder;
  SoundDevice* sound_;
  MovieClock* clock_;
  std::unique_ptr<Decoder> decoder_;
};

}  // namespace host
