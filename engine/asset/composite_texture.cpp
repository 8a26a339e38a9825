/*
 * Composes one picture from loaded HIP images. Init sets the room, AddImage loads the sources,
 * AddPlacement queues where they go, and Decode draws the queue in order, later placements over
 * earlier ones. One Decode uses up the queue while the images stay, so the next picture needs new
 * placements. The destination is not cleared first, so blending mixes with whatever it holds.
 */
#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/asset/hip_stream.h"
#include "engine/asset/texture.h"

namespace {

uint32_t Channel(uint32_t c, int shift) { return (c >> shift) & 0xFF; }

// A raw pixel s over d: alpha adds, colours mix by the source alpha, rounded to nearest.
uint32_t BlendRaw(uint32_t s, uint32_t d) {
  // Alpha 128 gives f = 0.502, so red 200 over red 100 becomes 100 + 50 = 150.
  float f = float(Channel(s, 24)) / 255.0f;
  uint32_t a = std::min(255u, Channel(d, 24) + Channel(s, 24));
  uint32_t out = a << 24;
  for (int shift : {16, 8, 0}) {
    long v = std::lround(float(Channel(s, shift)) * f) + std::lround(float(Channel(d, shift)) * (1.0f - f));
    out |= uint32_t(std::min(255l, v)) << shift;
  }
  return out;
}

// A run colour c with alpha a (1..254) over d, with premultiplied source terms.
uint32_t BlendRun(uint32_t c, uint32_t d) {
  // The weights a + 1 and 255 - a add up to 256, so each shift divides by 256 and also moves the
  // channel down. With a = 127, red 200 over red 100 gives 100 + 50 = 150.
  uint64_t a = c >> 24, k = 255 - a;
  uint64_t r = ((uint64_t(c) & 0xFF0000) * (a + 1)) >> 24;
  uint64_t g = ((uint64_t(c) & 0xFF00) * (a + 1)) >> 16;
  uint64_t b = ((uint64_t(c) & 0xFF) * (a + 1)) >> 8;
  uint64_t A = std::min<uint64_t>(255, (d >> 24) + a);
  uint64_t R = std::min<uint64_t>(255, (((uint64_t(d) & 0xFF0000) * k) >> 24) + r);
  uint64_t G = std::min<uint64_t>(255, (((uint64_t(d) & 0xFF00) * k) >> 16) + g);
  uint64_t B = std::min<uint64_t>(255, (((uint64_t(d) & 0xFF) * k) >> 8) + b);
  return uint32_t(A << 24 | R << 16 | G << 8 | B);
}

}  // namespace

int VX_CTexture_CmpHIP::Init(uint32_t images, uint32_t placements) {
  images_.reset(new VX_CTexture_HIP[images]);
  imageCapacity_ = images;
  imageCount_ = 0;
  placements_.reset(new Placement[placements]);
  placementCapacity_ = placements;
  placementCount_ = 0;
  return 1;
}

int VX_CTexture_CmpHIP::AddImage(const void* image, uint32_t size, uint32_t* index) {
  if (imageCount_ >= imageCapacity_) return 0;
  VX_CTexture_HIP& slot = images_[imageCount_];
  slot = VX_CTexture_HIP();
  // A failed load leaves the count alone, so the next AddImage reuses the slot.
  if (!slot.Load(image, size)) return 0;
  if (index) *index = imageCount_;
  ++imageCount_;
  return 1;
}

int VX_CTexture_CmpHIP::AddPlacement(uint32_t image, uint32_t x, uint32_t y, uint32_t blend) {
  if (placementCount_ >= placementCapacity_) return 0;
  // The image index is not checked until Decode, which skips a placement whose image is not
  // loaded.
  placements_[placementCount_++] = {image, x, y, blend};
  dirty = 1;
  return 1;
}

int VX_CTexture_CmpHIP::ClearPlacements() {
  placementCount_ = 0;
  return 1;
}

uint32_t VX_CTexture_CmpHIP::Decode(void* dst, uint32_t width, uint32_t height, uint32_t pitch, uint32_t) {
  VX_HipOutput out{static_cast<uint8_t*>(dst), uint64_t(pitch) * height, width, height, 4, pitch};
  for (uint32_t i = 0; dst && i < placementCount_; ++i) {
    const Placement& p = placements_[i];
    if (p.image >= imageCount_) continue;
    VX_CTexture_HIP& image = images_[p.image];
    uint32_t scheme = image.header[6] & 0x300;
    if (image.FormatByte() != 16 || (scheme & 0x200)) continue;
    uint32_t w = image.GetWidth(), h = image.GetHeight();
    VX_ByteView data = image.PixelData();
    auto write = [&](uint64_t pixel, uint32_t value, bool run) {
      // In an image 64 wide, pixel 130 is row 2, column 2. The 64-bit sums keep a large x or y
      // from wrapping round into the picture.
      uint8_t* at = out.At(uint64_t(p.y) + pixel / w, uint64_t(p.x) + pixel % w);
      if (!at) return;
      uint32_t d;
      std::memcpy(&d, at, 4);
      uint32_t alpha = value >> 24;
      if (p.blend) value = run ? (alpha == 255 ? value : BlendRun(value, d)) : BlendRaw(value, d);
      std::memcpy(at, &value, 4);
    };
    // write divides by w, so a zero width must stop here.
    if (w == 0) continue;
    if (scheme & 0x100) {
      VX_ForEachHipRun(data, 4, uint64_t(w) * h, [&](uint64_t first, uint32_t count, uint32_t value) {
        // BlendRun with alpha 0 would still darken the picture, 200 to 199, so clear runs are
        // skipped whole.
        if (p.blend && (value >> 24) == 0) return true;
        for (uint64_t q = first; q < first + count; ++q) write(q, value, true);
        return true;
      });
    } else {
      for (uint64_t q = 0; q < uint64_t(w) * h && data.Has(q * 4, 4); ++q) write(q, data.U32(q * 4), false);
    }
  }
  placementCount_ = 0;
  dirty = 0;
  return 1;
}
