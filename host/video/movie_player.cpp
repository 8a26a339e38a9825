/*
 * Plays a movie by decoding one video frame ahead on a thread of its own and holding it until the
 * movie clock reaches its time. The owner's calls mostly change a few fields under the mutex and
 * wake that thread; the loop in Main acts on them, seeking before it decodes or delivers. The slow
 * work (seek, decode, scale, sink) runs with the mutex released, so it touches only state that
 * belongs to the decode thread. Open has to finish its setup before the thread starts, and closing
 * joins the thread before anything it uses is freed.
 */
#include "host/video/movie_player.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "host/app/clock.h"
#include "host/video/movie_sound.h"

#include "host/video/ffmpeg_library.h"

namespace host {

namespace {

using video::Av;

class SystemClock final : public MovieClock {
 public:
  int64_t NowMicros() override { return int64_t(MonotonicMicros()); }
};

// Not owned. Read once per MoviePlayer::Open, so a movie already open keeps the clock it started
// with.
std::atomic<MovieClock*> g_defaultClock{nullptr};

// How long the decode thread sleeps at most while waiting for the clock or a command.
constexpr auto kPoll = std::chrono::milliseconds(2);

}  // namespace

void SetDefaultMovieClock(MovieClock* clock) { g_defaultClock = clock; }

struct MoviePlayer::Decoder {
  ~Decoder() {
    {
      std::lock_guard<std::mutex> hold(mutex);
      quit = true;
    }
    wake.notify_all();
    // The thread uses everything freed below, so it has to be gone first. It is not joinable when
    // Open failed before starting it.
    if (thread.joinable()) thread.join();
    // Without the libraries nothing was opened.
    if (!libraries.Ok()) return;
    // These calls accept null, so a Decoder whose Open stopped halfway is torn down the same way.
    Av().sws_freeContext(scaler);
    Av().swr_free(&resampler);
    Av().av_frame_free(&frame);
    Av().av_frame_free(&pending);
    Av().av_packet_free(&packet);
    Av().avcodec_free_context(&video);
    Av().avcodec_free_context(&audio);
    Av().avformat_close_input(&format);
  }

  MovieError Open(const char* path, MovieSink* target, SoundDevice* device);
  void Main();

  // Under the lock: the movie clock, and what the caller sees as the position.
  double ClockLocked() const {
    // With base 3.0, resumedAt 1000000 and a clock reading of 1500000, this gives 3.5 s; while
    // paused it stays at base.
    return running ? base + double(clock->NowMicros() - resumedAt) / 1e6 : base;
  }
  // With the clock at 1.0 s but frames shown only up to 0.75 s, the caller sees 0.75.
  double PositionLocked() const { return std::min(ClockLocked(), horizon); }

  // Decode thread.
  bool DecodeVideoFrame();
  void SendAudio(const AVPacket* p);
  void DeliverPending();
  void Seek(double seconds);
  double FrameSeconds(const AVFrame* f) const;

  // First, so it is let go last: the libraries close after everything they made is freed.
  video::FfmpegHold libraries;
  MovieClock* clock = nullptr;
  MovieSink* sink = nullptr;
  MovieFormat movieFormat;
  double duration = 0;
  double frameSeconds = 0;

  AVFormatContext* format = nullptr;
  AVCodecContext* video = nullptr;
  AVCodecContext* audio = nullptr;
  int videoStream = -1;
  int audioStream = -1;
  SwsContext* scaler = nullptr;
  SwrContext* resampler = nullptr;
  AVPacket* packet = nullptr;
  AVFrame* frame = nullptr;
  AVFrame* pending = nullptr;
  // Written only by the decode thread, which is why Seek may use it without the lock.
  bool hasPending = false;
  double pendingAt = 0;
  bool streamEnded = false;  // no more video frames
  std::vector<uint8_t> pixels;
  std::vector<uint8_t> pcm;
  std::unique_ptr<MovieSound> sound;

  std::thread thread;
  mutable std::mutex mutex;
  std::condition_variable wake;
  // Under the lock.
  bool quit = false;
  bool running = false;
  bool seekPending = false;
  double seekTo = 0;
  double base = 0;  // clock position when it last started or was set
  int64_t resumedAt = 0;
  double horizon = 0;  // the movie is shown up to here
};

// Runs on the owner's thread. Any failure returns at once and leaves the cleanup to the
// destructor.
MovieError MoviePlayer::Decoder::Open(const char* path, MovieSink* target, SoundDevice* device) {
  if (!libraries.Ok()) return MovieError::SourceFailed;
  auto missing = [](int result) {
    return result == AVERROR(ENOENT) || result == AVERROR(EACCES) || result == AVERROR(EISDIR);
  };
  // The game's movies are ASF: opened as such first, the file is probed (which pages in
  // every demuxer's probe, about 2 MB) only when it is not.
  int result = Av().avformat_open_input(&format, path, Av().av_find_input_format("asf"), nullptr);
  // A failed open frees the context and nulls the pointer, so the second try starts afresh. A
  // missing or unreadable path skips it, as probing could not help.
  if (result < 0 && !missing(result)) result = Av().avformat_open_input(&format, path, nullptr, nullptr);
  if (result < 0)
    return missing(result) ? MovieError::NoSource : MovieError::SourceFailed;
  if (Av().avformat_find_stream_info(format, nullptr) < 0) return MovieError::FileFormat;

  // Gives null when there is no such stream, no decoder for it, or the decoder does not open:
  // avcodec_free_context also nulls c.
  auto openCodec = [&](AVMediaType type, int* index) -> AVCodecContext* {
    const AVCodec* codec = nullptr;
    *index = Av().av_find_best_stream(format, type, -1, -1, &codec, 0);
    if (*index < 0 || !codec) return nullptr;
    AVCodecContext* c = Av().avcodec_alloc_context3(codec);
    if (Av().avcodec_parameters_to_context(c, format->streams[*index]->codecpar) < 0 || Av().avcodec_open2(c, codec, nullptr) < 0)
      Av().avcodec_free_context(&c);
    return c;
  };
  video = openCodec(AVMEDIA_TYPE_VIDEO, &videoStream);
  if (!video || video->width <= 0 || video->height <= 0) return MovieError::FileFormat;

  AVStream* stream = format->streams[videoStream];
  AVRational rate = stream->avg_frame_rate.num ? stream->avg_frame_rate : stream->r_frame_rate;
  // At 12 frames a second this is 0.0833 s, and frameTime becomes 833333; with no rate known, 30
  // frames a second is assumed.
  frameSeconds = rate.num ? av_q2d(av_inv_q(rate)) : 1.0 / 30;
  movieFormat.width = uint32_t(video->width);
  movieFormat.height = uint32_t(video->height);
  // Rounds each row up to a multiple of 4 bytes: width 64 gives 192, width 65 gives 195 rounded to
  // 196.
  movieFormat.pitch = (movieFormat.width * 3 + 3) & ~3u;
  movieFormat.frameTime = int64_t(frameSeconds * 1e7 + 0.5);
  if (format->duration > 0)
    duration = double(format->duration) / AV_TIME_BASE;
  else if (stream->duration > 0)
    duration = double(stream->duration) * av_q2d(stream->time_base);

  // The size stays the same; only the pixel format is converted.
  scaler = Av().sws_getContext(video->width, video->height, video->pix_fmt, video->width, video->height, AV_PIX_FMT_BGR24,
                          SWS_BILINEAR, nullptr, nullptr, nullptr);
  if (!scaler) return MovieError::FileFormat;
  pixels.assign(size_t(movieFormat.pitch) * movieFormat.height, 0);
  // Last step that can fail the open. Trouble with the sound below only makes the movie silent.
  if (!target->AcceptFormat(movieFormat)) return MovieError::FileFormat;
  sink = target;

  if (device) {
    audio = openCodec(AVMEDIA_TYPE_AUDIO, &audioStream);
    AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
    if (audio && (Av().swr_alloc_set_opts2(&resampler, &stereo, AV_SAMPLE_FMT_S16, MovieSound::kRate, &audio->ch_layout,
                                      audio->sample_fmt, audio->sample_rate, 0, nullptr) < 0 ||
                  Av().swr_init(resampler) < 0)) {
      // Both go together, so a non-null audio implies a working resampler; SendAudio relies on
      // that.
      Av().swr_free(&resampler);
      Av().avcodec_free_context(&audio);
    }
    if (audio) sound = std::make_unique<MovieSound>(device);
    if (sound && !sound->IsOpen()) sound.reset();
  }
  packet = Av().av_packet_alloc();
  frame = Av().av_frame_alloc();
  pending = Av().av_frame_alloc();
  pcm.resize(MovieSound::kRingBytes);
  // Started last, so the setup above needs no lock. As running is still false, the thread decodes
  // nothing until Run.
  thread = std::thread(&Decoder::Main, this);
  return MovieError::None;
}

double MoviePlayer::Decoder::FrameSeconds(const AVFrame* f) const {
  AVStream* stream = format->streams[videoStream];
  int64_t ts = f->best_effort_timestamp;
  // pendingAt still holds the previous frame's time here, so a frame without a timestamp is placed
  // one frame after it.
  if (ts == AV_NOPTS_VALUE) return pendingAt + frameSeconds;
  // Makes the stream's first timestamp time zero: with a 1/1000 time base and a start of 100,
  // timestamp 600 is 0.5 s.
  if (stream->start_time != AV_NOPTS_VALUE) ts -= stream->start_time;
  return double(ts) * av_q2d(stream->time_base);
}

// A null packet drains the audio decoder at the end of the file. One packet may give several
// frames, each converted to 16-bit stereo at the ring's rate.
void MoviePlayer::Decoder::SendAudio(const AVPacket* p) {
  if (!audio || Av().avcodec_send_packet(audio, p) < 0) return;
  while (Av().avcodec_receive_frame(audio, frame) == 0) {
    uint8_t* out = pcm.data();
    const int room = int(pcm.size() / MovieSound::kBlock);
    // Counts are samples per channel, not bytes: 1024 samples at 22050 Hz become about 2048, or
    // 8192 bytes. What exceeds room stays buffered in the resampler.
    int got = Av().swr_convert(resampler, &out, room, const_cast<const uint8_t**>(frame->extended_data), frame->nb_samples);
    if (got > 0 && sound) sound->Write(pcm.data(), uint32_t(got) * MovieSound::kBlock);
    Av().av_frame_unref(frame);
  }
}

// Reads packets until the video decoder gives a frame (true) or the stream ends (false).
bool MoviePlayer::Decoder::DecodeVideoFrame() {
  for (;;) {
    int result = Av().avcodec_receive_frame(video, pending);
    if (result == 0) return true;
    // EAGAIN means the decoder wants more packets; any other result, the end included, finishes
    // the video.
    if (result != AVERROR(EAGAIN)) return false;
    if (Av().av_read_frame(format, packet) < 0) {
      // The null packet makes the decoder give out the frames it still holds and then report its
      // end. Without it, receive would keep answering EAGAIN and this loop would not finish.
      Av().avcodec_send_packet(video, nullptr);
      SendAudio(nullptr);
      continue;
    }
    if (packet->stream_index == videoStream)
      Av().avcodec_send_packet(video, packet);
    else if (packet->stream_index == audioStream)
      SendAudio(packet);
    Av().av_packet_unref(packet);
  }
}

// Runs without the lock, so owner calls do not wait for the sink. The pixel buffer is reused for
// the next frame, so a sink that keeps the picture must copy it.
void MoviePlayer::Decoder::DeliverPending() {
  uint8_t* rows[4] = {pixels.data(), nullptr, nullptr, nullptr};
  const int pitches[4] = {int(movieFormat.pitch), 0, 0, 0};
  Av().sws_scale(scaler, pending->data, pending->linesize, 0, video->height, rows, pitches);
  Av().av_frame_unref(pending);
  sink->RenderFrame(pixels.data(), movieFormat);
}

void MoviePlayer::Decoder::Seek(double seconds) {
  const AVStream* stream = format->streams[videoStream];
  // The inverse of FrameSeconds: 2.5 s with a 1/1000 time base is 2500, plus the stream's start.
  int64_t target = int64_t(seconds / av_q2d(stream->time_base));
  if (stream->start_time != AV_NOPTS_VALUE) target += stream->start_time;
  // Lands on a key frame at or before the target, since decoding can only begin there. Frames
  // between it and the target are already due and go out without waiting.
  Av().av_seek_frame(format, videoStream, target, AVSEEK_FLAG_BACKWARD);
  // Drops frames from the old place and ends the drained state, so a movie that reached its end
  // can decode again.
  Av().avcodec_flush_buffers(video);
  if (audio) Av().avcodec_flush_buffers(audio);
  if (resampler) Av().swr_init(resampler);
  if (hasPending) Av().av_frame_unref(pending);
  hasPending = false;
  streamEnded = false;
  if (sound) sound->Reset();
}

void MoviePlayer::Decoder::Main() {
  std::unique_lock<std::mutex> lock(mutex);
  while (!quit) {
    if (seekPending) {
      // Cleared before the lock is released, so a SetPosition arriving during the seek sets it
      // again and gets its own pass.
      seekPending = false;
      const double to = seekTo;
      const bool wasRunning = running;
      lock.unlock();
      Seek(to);
      if (wasRunning && sound) sound->Start();
      lock.lock();
      continue;
    }
    if (sound) sound->Service(streamEnded);
    if (!running) {
      wake.wait_for(lock, kPoll);
      continue;
    }
    if (!hasPending && !streamEnded) {
      lock.unlock();
      const bool got = DecodeVideoFrame();
      const double at = got ? FrameSeconds(pending) : 0;
      lock.lock();
      hasPending = got;
      pendingAt = at;
      streamEnded = !got;
      // Back to the top before delivering: if a seek was asked for during the decode, Seek throws
      // this frame away.
      continue;
    }
    if (hasPending) {
      // Late frames are delivered too, one after another, until the movie has caught up.
      if (pendingAt <= ClockLocked()) {
        lock.unlock();
        DeliverPending();
        lock.lock();
        hasPending = false;
        // The max keeps frames delivered on the way from a key frame to a seek target from pulling
        // the position back.
        horizon = std::max(horizon, pendingAt + frameSeconds);
      } else {
        // Nothing signals that the clock has reached a frame, least of all an injected clock, so
        // the wait has to time out.
        wake.wait_for(lock, kPoll);
      }
      continue;
    }
    // Every frame is out: the movie is shown to its end.
    horizon = std::max(horizon, duration);
    // The thread stays after the end, so a later SetPosition can play the movie again.
    wake.wait_for(lock, kPoll);
  }
}

MoviePlayer::MoviePlayer(SoundDevice* sound, MovieClock* clock) : sound_(sound), clock_(clock) {}

MoviePlayer::~MoviePlayer() { Close(); }

int MoviePlayer::Open(const char* path, MovieSink* sink, MovieError* error) {
  // Happens before the new file is tried, so a failed open also leaves the previous movie closed.
  Close();
  static SystemClock systemClock;
  auto decoder = std::make_unique<Decoder>();
  MovieClock* fallback = g_defaultClock;
  // The player's own clock wins, then the installed default, then the system's.
  decoder->clock = clock_ ? clock_ : fallback ? fallback : &systemClock;
  MovieError result = path && sink ? decoder->Open(path, sink, sound_) : MovieError::NoSource;
  if (error) *error = result;
  if (result != MovieError::None) return 0;
  decoder_ = std::move(decoder);
  return 1;
}

void MoviePlayer::Close() { decoder_.reset(); }

int MoviePlayer::IsOpen() const { return decoder_ != nullptr; }

int MoviePlayer::Run() {
  if (!decoder_) return 0;
  {
    std::lock_guard<std::mutex> hold(decoder_->mutex);
    // A second Run must not move resumedAt, or the time played since the first would be lost.
    if (decoder_->running) return 1;
    decoder_->running = true;
    decoder_->resumedAt = decoder_->clock->NowMicros();
  }
  if (decoder_->sound) decoder_->sound->Start();
  decoder_->wake.notify_all();
  return 1;
}

int MoviePlayer::Pause() {
  if (!decoder_) return 0;
  {
    std::lock_guard<std::mutex> hold(decoder_->mutex);
    // Has to come before running is cleared, because ClockLocked adds the elapsed time only while
    // running.
    decoder_->base = decoder_->ClockLocked();
    decoder_->running = false;
  }
  if (decoder_->sound) decoder_->sound->Stop();
  return 1;
}

int MoviePlayer::IsRunning() const {
  if (!decoder_) return 0;
  std::lock_guard<std::mutex> hold(decoder_->mutex);
  return decoder_->running ? 1 : 0;
}

// Needs no lock: duration is set before the thread starts and not changed afterwards.
double MoviePlayer::GetDuration() const { return decoder_ ? decoder_->duration : 0; }

double MoviePlayer::GetPosition() const {
  if (!decoder_) return 0;
  std::lock_guard<std::mutex> hold(decoder_->mutex);
  return decoder_->PositionLocked();
}

int MoviePlayer::SetPosition(double seconds) {
  if (!decoder_ || seconds < 0) return 0;
  {
    std::lock_guard<std::mutex> hold(decoder_->mutex);
    decoder_->seekPending = true;
    decoder_->seekTo = seconds;
    // Moving horizon too makes GetPosition report the target at once, before the thread has done
    // the seek. While paused, no frame is shown until Run.
    decoder_->base = decoder_->horizon = seconds;
    decoder_->resumedAt = decoder_->clock->NowMicros();
  }
  decoder_->wake.notify_all();
  return 1;
}

int MoviePlayer::SetAudio(int32_t volume, int32_t balance) {
  if (!decoder_ || !decoder_->sound) return 0;
  decoder_->sound->SetLevels(volume, balance);
  return 1;
}

int MoviePlayer::HasAudio() const { return decoder_ && decoder_->sound ? 1 : 0; }

}  // namespace host
