// Movie textures: a texture list that plays a movie file and shows its current frame.
// The movie's decode thread hands every frame to the texture renderer, which converts it
// into the next of three frame buffers unless that one still waits to be shown; once per
// frame the main thread uploads the oldest waiting buffer into the display texture.
// Screens Open, Play, then each frame UpdateTexture and PollEnd, and Close when done.
// The ready flags are the only state the two threads share, under the movie's lock.
// In an unpaced run a movie keeps the frames' time (one frame period a frame), not the clock's.
#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/asset/texture_list.h"
#include "engine/core/name_buffer.h"
#include "host/video/movie_player.h"

class VX_CMovieTexture : public VXSTEAM_CTextureList {
 public:
  static constexpr uint32_t kStopped = 0;
  static constexpr uint32_t kPlaying = 1;
  static constexpr uint32_t kEnded = 2;

  // volume 0..1, balance -1..1; on failure the error text says why and the answer is 0.
  virtual int Open(const char* file, float volume, float balance, VX_String256* error) = 0;
  virtual int Play() = 0;
  // Pauses and rewinds to the start.
  virtual int Stop() = 0;
  virtual int Pause() = 0;
  virtual int SetPosition(float seconds) = 0;
  // 1 once when the end is reached (the movie then stops and rewinds), and for a
  // stopped movie; 0 while playing and after the end was reported.
  virtual int PollEnd() = 0;
  virtual void Close() = 0;
  virtual host::gfx::Texture* GetDisplayTexture() = 0;
  virtual void ResetFields() = 0;
};

class VXSTEAM_CMovieTexture;

// The movie's video renderer: accepts the movie's 24-bit format and writes its frames.
class CTextureRenderer final : public host::MovieSink {
 public:
  CTextureRenderer(host::gfx::Device* device, VXSTEAM_CMovieTexture* movie) : device_(device), movie_(movie) {}

  int AcceptFormat(const host::MovieFormat& format) override;
  void RenderFrame(const uint8_t* pixels, const host::MovieFormat& format) override { DoRenderSample(pixels, format); }

  int CheckMediaType(const host::MovieFormat& format) const;
  int SetMediaType(const host::MovieFormat& format);
  void DoRenderSample(const uint8_t* pixels, const host::MovieFormat& format);

 private:
  host::gfx::Device* device_;
  VXSTEAM_CMovieTexture* movie_;
  uint32_t width_ = 0, height_ = 0, sourcePitch_ = 0;
};

class VXSTEAM_CMovieTexture final : public VX_CMovieTexture {
 public:
  static constexpr uint32_t kBuffers = 3;

  VXSTEAM_CMovieTexture();
  ~VXSTEAM_CMovieTexture() override;

  int Setup(uint32_t width, uint32_t height, uint32_t bits, uint32_t mips) override;
  int Upload(uint32_t, uint32_t) override { return UpdateTexture(); }
  int ReleaseDevice() override;
  host::gfx::Texture* GetMovieTexture() override { return display_; }

  int Open(const char* file, float volume, float balance, VX_String256* error) override;
  int Play() override;
  int Stop() override;
  int Pause() override;
  int SetPosition(float seconds) override;
  int PollEnd() override;
  void Close() override;
  host::gfx::Texture* GetDisplayTexture() override { return display_; }
  void ResetFields() override;

  int CreateTextures(uint32_t width, uint32_t height, uint32_t bits, uint32_t mips);
  // Uploads the oldest waiting frame; 1 also when none waits, 0 when the upload failed.
  int UpdateTexture();
  // Streaming thread: converts a frame into the write buffer unless it still waits.
  void WriteFrame(const uint8_t* pixels, uint32_t sourcePitch);
  // Restores the display texture after a device reset.
  int RestoreDisplay();

  uint32_t GetPlayState() const { return state_; }
  // Where the movie is, in seconds (0 when none is open).
  double GetCurrentPosition() const { return player_ ? player_->GetPosition() : 0.0; }
  double GetDuration() const { return duration_; }
  uint32_t GetVideoWidth() const { return videoWidth_; }
  uint32_t GetVideoHeight() const { return videoHeight_; }
  const float* GetTexCoordScale() const { return texScale_; }
  int64_t GetFrameTime() const { return frameTime_; }
  int IsAudioSet() const { return audioSet_; }
  int32_t GetAppliedVolume() const { return appliedVolume_; }
  int32_t GetAppliedBalance() const { return appliedBalance_; }
  // 1 when buffer i holds a frame not yet shown.
  int IsBufferReady(uint32_t i);

  // Movie level in 1/100 dB for a volume of 0..1, and the balance in pan units.
  static int32_t VolumeLevel(float volume);
  static int32_t BalanceLevel(float balance);

 private:
  friend class CTextureRenderer;
  void SetVideo(uint32_t width, uint32_t height, int64_t frameTime);
  void ReleaseTextures();

  host::gfx::Texture* display_ = nullptr;
  host::gfx::Texture* staging_ = nullptr;
  std::vector<uint8_t> frames_[kBuffers];
  uint32_t ready_[kBuffers] = {0, 0, 0};
  uint32_t writeIndex_ = 0;
  uint32_t readIndex_ = 0;
  std::mutex lock_;
  uint32_t videoWidth_ = 0, videoHeight_ = 0;
  std::atomic<uint32_t> state_{kStopped};
  double duration_ = 0;
  float texScale_[2] = {0, 0};
  int64_t frameTime_ = 0;
  std::unique_ptr<host::MoviePlayer> player_;
  std::unique_ptr<CTextureRenderer> renderer_;
  uint32_t audioSet_ = 0;
  int32_t appliedVolume_ = 0, appliedBalance_ = 0;
};

class VXSTEAM_CMovieTextureFactory final : public VX_TextureListFactoryOf<VXSTEAM_CMovieTexture> {};
