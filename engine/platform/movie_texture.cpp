/*
 * Plays a movie through a host player and carries its pictures in two steps: packed 24-bit rows
 * become 32-bit ones in a ring of buffers, then a waiting buffer goes through a system memory
 * texture into the display texture. Accepting a format sizes the textures and the buffers, so it
 * has to come before the first frame. The play state decides whether arriving frames are kept and
 * what a poll for the end answers. The display texture alone is given up and made again around a
 * device reset, through delegates registered when the textures are made.
 */
#include "engine/platform/movie_texture.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/frame_timer.h"
#include "engine/platform/sound_device.h"
#include "engine/render/device_renderer.h"
#include "engine/render/device_resource_registry.h"
#include "host/gfx/texture_caps.h"

using namespace host::gfx;

namespace {

using MTexReleaseDelegate = VX_MemberDelegate<VXSTEAM_CMovieTexture, &VXSTEAM_CMovieTexture::ReleaseDevice>;
using MTexRestoreDelegate = VX_MemberDelegate<VXSTEAM_CMovieTexture, &VXSTEAM_CMovieTexture::RestoreDisplay>;

Device* TheDevice() { return VXSTEAM_CRenderer::Get()->GetDevice(); }

// An unpaced run's frames take whatever time the machine needs, so its movies keep the
// frames' time instead of the wall clock's: what a scripted run sees on a frame (a movie
// still playing, or already over) does not depend on the machine's speed.
class FrameMovieClock final : public host::MovieClock {
 public:
  int64_t NowMicros() override {
    return int64_t(VX_FrameTimer::Get().FramesCounted() * VX_FrameTimer::kFramePeriod);
  }
};

host::MovieClock* UnpacedMovieClock() {
  static FrameMovieClock clock;
  // The clock is static, so the pointer stays good however long a player holds it.
  return VX_FrameTimer::Get().Paced() ? nullptr : &clock;
}

uint32_t Pow2AtLeast(uint32_t n) {
  // Starting at 2 makes 0 and 1 both give 2; 640 gives 1024, and 512 stays 512.
  uint32_t p = 2;
  while (p < n) p <<= 1;
  return p;
}

Texture* MakeTexture(uint32_t width, uint32_t height, uint32_t mips, Pool pool) {
  Device* device = TheDevice();
  Texture* t = nullptr;
  if (!device || !Succeeded(device->CreateTexture(width, height, mips, kUsageDynamic, kFmtX8R8G8B8, pool, &t)))
    return nullptr;
  return t;
}

const char* OpenErrorText(host::MovieError error) {
  switch (error) {
    case host::MovieError::NoSource:
      return "Error! Could not add source filter to graph!";
    case host::MovieError::SourceFailed:
      return "Error! Souce Fileter Create Error!";
    default:
      return "Error! FileFormat!";
  }
}

}  // namespace

int CTextureRenderer::CheckMediaType(const host::MovieFormat& format) const {
  return format.width > 0 && format.height > 0 && format.pitch >= format.width * 3 ? 1 : 0;
}

int CTextureRenderer::SetMediaType(const host::MovieFormat& format) {
  width_ = format.width;
  height_ = format.height;
  // Three bytes a pixel, rounded up to a multiple of four: a width of 638 needs 1914 bytes and
  // gets 1916.
  sourcePitch_ = (width_ * 3 + 3) & ~3u;
  // The video size must be set first, because CreateTextures sizes the frame buffers from it.
  movie_->SetVideo(width_, height_, format.frameTime);
  uint32_t textureWidth = width_, textureHeight = height_;
  if (Pow2TexturesRequired()) {
    textureWidth = Pow2AtLeast(width_);
    textureHeight = Pow2AtLeast(height_);
  }
  if (!device_ || !movie_->CreateTextures(textureWidth, textureHeight, 32, 1)) return 0;
  // The part of the texture the picture covers: 640 by 480 in a 1024 by 512 texture gives 0.625
  // and 0.9375.
  movie_->texScale_[0] = float(width_) / float(textureWidth);
  movie_->texScale_[1] = float(height_) / float(textureHeight);
  SurfaceDesc desc;
  // The frames are written with four bytes a pixel, so no other staging format will do.
  return Succeeded(movie_->staging_->GetLevelDesc(0, &desc)) && desc.format == kFmtX8R8G8B8 ? 1 : 0;
}

int CTextureRenderer::AcceptFormat(const host::MovieFormat& format) {
  return CheckMediaType(format) && SetMediaType(format) ? 1 : 0;
}

void CTextureRenderer::DoRenderSample(const uint8_t* pixels, const host::MovieFormat& format) {
  // The buffers fit the accepted size only, so a frame of another size is dropped, as is one whose
  // rows are too short.
  if (format.width != width_ || format.height != height_ || format.pitch < sourcePitch_) return;
  movie_->WriteFrame(pixels, format.pitch);
}

VXSTEAM_CMovieTexture::VXSTEAM_CMovieTexture() { typeWord = 1; }

VXSTEAM_CMovieTexture::~VXSTEAM_CMovieTexture() {
  Close();
  // The registered delegates point at this object and must not outlive it.
  VX_UnregisterDeviceResource(this);
}

void VXSTEAM_CMovieTexture::SetVideo(uint32_t width, uint32_t height, int64_t frameTime) {
  videoWidth_ = width;
  videoHeight_ = height;
  frameTime_ = frameTime;
}

int VXSTEAM_CMovieTexture::Setup(uint32_t width, uint32_t height, uint32_t bits, uint32_t mips) {
  return CreateTextures(width, height, bits, mips);
}

int VXSTEAM_CMovieTexture::CreateTextures(uint32_t width, uint32_t height, uint32_t bits, uint32_t mips) {
  Store(width, height, bits, mips, 1);
  ReleaseTextures();
  display_ = MakeTexture(width, height, mips, Pool::Default);
  staging_ = MakeTexture(width, height, mips, Pool::SystemMem);
  if (!display_ || !staging_) return 0;
  // The buffers take the video's size, not the texture's: 640 by 480 needs 1,228,800 bytes each,
  // even when the texture is 1024 by 512.
  for (auto& frame : frames_) frame.assign(size_t(videoWidth_) * videoHeight_ * 4, 0);
  // Removing an earlier registration first keeps a second call from leaving two.
  VX_UnregisterDeviceResource(this);
  VX_RegisterDeviceResource(new MTexReleaseDelegate(this), new MTexRestoreDelegate(this));
  return 1;
}

int VXSTEAM_CMovieTexture::ReleaseDevice() {
  // Direct3D wants default pool textures released before a reset; the staging texture lies in
  // system memory and can stay.
  Release(display_);
  return 1;
}

int VXSTEAM_CMovieTexture::RestoreDisplay() {
  // This makes the texture only; its picture comes with the next waiting frame.
  if (!display_) display_ = MakeTexture(width_, height_, mips_, Pool::Default);
  return display_ ? 1 : 0;
}

void VXSTEAM_CMovieTexture::ReleaseTextures() {
  Release(display_);
  Release(staging_);
}

int VXSTEAM_CMovieTexture::IsBufferReady(uint32_t i) {
  std::lock_guard<std::mutex> hold(lock_);
  return i < kBuffers ? int(ready_[i]) : 0;
}

void VXSTEAM_CMovieTexture::WriteFrame(const uint8_t* pixels, uint32_t sourcePitch) {
  if (state_ != kPlaying) return;
  const uint32_t w = writeIndex_;
  {
    // The lock covers the flag, not the slow conversion. A buffer belongs to the writer while its
    // flag is 0 and to the uploader while it is 1, so the pixels themselves need no lock.
    std::lock_guard<std::mutex> hold(lock_);
    if (ready_[w]) return;  // not shown yet: drop this frame
  }
  uint8_t* out = frames_[w].data();
  // Four pixels a turn, then the remainder: a width of 638 makes 159 turns and 2 single pixels.
  const uint32_t quads = videoWidth_ / 4;
  const uint32_t rest = videoWidth_ % 4;
  for (uint32_t y = 0; y < videoHeight_; ++y) {
    const uint8_t* src = pixels + size_t(y) * sourcePitch;
    uint8_t* dst = out + size_t(y) * videoWidth_ * 4;
    auto pixel = [&] {
      dst[0] = src[0];
      dst[1] = src[1];
      dst[2] = src[2];
      dst[3] = 0xFF;
      src += 3;
      dst += 4;
    };
    for (uint32_t q = 0; q < quads; ++q) {
      pixel();
      pixel();
      pixel();
      pixel();
    }
    for (uint32_t r = 0; r < rest; ++r) pixel();
  }
  // The flag goes up only after the last pixel is written, so the uploader cannot see a
  // half-converted frame.
  std::lock_guard<std::mutex> hold(lock_);
  ready_[w] = 1;
  writeIndex_ = (w + 1) % kBuffers;
}

int VXSTEAM_CMovieTexture::UpdateTexture() {
  const uint32_t r = readIndex_;
  {
    std::lock_guard<std::mutex> hold(lock_);
    // With nothing new the display texture keeps its present picture, which counts as success.
    if (!ready_[r]) return 1;
  }
  LockedRect locked;
  if (!staging_ || !Succeeded(staging_->LockRect(0, &locked, nullptr, 0))) return 0;
  const uint32_t row = videoWidth_ * 4;
  const uint32_t pitch = uint32_t(locked.pitch);
  auto* bits = static_cast<uint8_t*>(locked.bits);
  for (uint32_t y = 0; y < height_; ++y) {
    uint8_t* dst = bits + size_t(y) * pitch;
    // Whatever the picture does not cover is zeroed. For 640 by 480 in a 1024 by 512 texture with
    // a pitch of 4096, a row copies 2560 bytes and clears 1536, and rows 480 to 511 are cleared
    // whole.
    const uint32_t copy = y < videoHeight_ ? std::min(row, pitch) : 0;
    if (copy) std::memcpy(dst, frames_[r].data() + size_t(y) * row, copy);
    std::memset(dst + copy, 0, pitch - copy);
  }
  staging_->UnlockRect(0);
  Device* device = TheDevice();
  if (!display_ || !device || !Succeeded(device->UpdateTexture(staging_, display_))) return 0;
  std::lock_guard<std::mutex> hold(lock_);
  // The buffer is handed back only after the device took the copy; a failed upload returns earlier
  // and leaves the frame waiting for the next call.
  ready_[r] = 0;
  readIndex_ = (r + 1) % kBuffers;
  return 1;
}

int32_t VXSTEAM_CMovieTexture::VolumeLevel(float volume) {
  // The gain makes volumes from about 0.741 up play at full level. A volume of 0.5 becomes 0.675
  // and gives -341; zero and below are caught before the logarithm, which has no value there.
  const float v = volume * 1.35f;
  if (v >= 1.0f) return 0;
  if (v <= 0.0f) return -10000;
  const int32_t level = static_cast<int32_t>(2000.0f * std::log10(v));
  return std::clamp(level, -10000, 0);
}

// A balance of -0.5 gives -5000. Nothing is clamped here, so the caller must keep to the range.
int32_t VXSTEAM_CMovieTexture::BalanceLevel(float balance) { return static_cast<int32_t>(balance * 10000.0f); }

int VXSTEAM_CMovieTexture::Open(const char* file, float volume, float balance, VX_String256* error) {
  Close();
  player_ = std::make_unique<host::MoviePlayer>(VXDX_CSoundDevice::Get().GetDevice(), UnpacedMovieClock());
  renderer_ = std::make_unique<CTextureRenderer>(TheDevice(), this);
  host::MovieError why = host::MovieError::None;
  if (!player_->Open(file, renderer_.get(), &why)) {
    if (error) error->Assign(OpenErrorText(why));
    return 0;
  }
  appliedVolume_ = VolumeLevel(volume);
  appliedBalance_ = BalanceLevel(balance);
  player_->SetAudio(appliedVolume_, appliedBalance_);
  audioSet_ = 1;
  duration_ = player_->GetDuration();
  return 1;
}

int VXSTEAM_CMovieTexture::Play() {
  if (!player_) return 0;
  // Playing before the decoder starts, so its first frame is not dropped.
  const uint32_t before = state_;
  state_ = kPlaying;
  if (player_->Run()) return 1;
  state_ = before;
  return 0;
}

int VXSTEAM_CMovieTexture::Pause() {
  if (player_ && state_ != kStopped) player_->Pause();
  // A paused movie has no state of its own, so PollEnd answers 1 for it as for a stopped one.
  state_ = kStopped;
  return 1;
}

int VXSTEAM_CMovieTexture::Stop() {
  Pause();
  if (player_) player_->SetPosition(0.0);
  return 1;
}

int VXSTEAM_CMovieTexture::SetPosition(float seconds) { return player_ ? player_->SetPosition(seconds) : 0; }

int VXSTEAM_CMovieTexture::PollEnd() {
  switch (state_) {
    case kPlaying:
      if (!player_ || duration_ > player_->GetPosition()) return 0;
      Stop();
      // Stop leaves the state at kStopped, so kEnded must be set after it; otherwise every later
      // poll would report the end again.
      state_ = kEnded;
      return 1;
    case kStopped:
      return 1;
    default:
      return 0;
  }
}

void VXSTEAM_CMovieTexture::Close() {
  Stop();
  // Closing joins the decode thread, so no frame arrives after this.
  player_.reset();
  // The player was given a plain pointer to the renderer, so the renderer goes second.
  renderer_.reset();
  ReleaseTextures();
  // Swapping with an empty vector gives the memory back, where clear would keep the capacity.
  for (auto& frame : frames_) std::vector<uint8_t>().swap(frame);
  std::lock_guard<std::mutex> hold(lock_);
  for (uint32_t& r : ready_) r = 0;
  // Both indices return to 0 together with the flags, so writer and uploader start the next movie
  // on the same buffer.
  writeIndex_ = readIndex_ = 0;
}

void VXSTEAM_CMovieTexture::ResetFields() {
  Close();
  // Without this, a later device reset would try to restore a texture of size 0 by 0.
  VX_UnregisterDeviceResource(this);
  Store(0, 0, 0, 0, 0);
  state_ = kStopped;
  videoWidth_ = videoHeight_ = 0;
  duration_ = 0;
  texScale_[0] = texScale_[1] = 0;
  frameTime_ = 0;
  audioSet_ = 0;
  appliedVolume_ = appliedBalance_ = 0;
}
