/*
 * Loads a DDS texture and copies out the level that suits the destination. Load checks the header
 * and records where each mip level lies without copying pixels. Decode later picks a level by the
 * destination's pitch and copies it from the same memory, so the file image must stay alive until
 * then. A failed Load leaves levelSize_ at 0, which makes Decode copy nothing.
 */
#include <algorithm>
#include <cstring>

#include "engine/asset/texture.h"

namespace {

constexpr uint32_t kFlagPitch = 0x8;
constexpr uint32_t kFlagMipCount = 0x20000;
constexpr uint32_t kFlagLinearSize = 0x80000;
constexpr uint32_t kRequired = 0x1007;
constexpr uint32_t kMaxLevels = 32;
constexpr uint32_t kDXT1 = 0x31545844;

uint32_t BlockBytes(uint32_t fourcc) { return fourcc == kDXT1 ? 8 : 16; }

}  // namespace

// header_ holds the 124 bytes after the magic: [0] size, [1] flags, [2] height, [3] width,
// [4] pitch or linear size, [6] mip count, [20] FourCC, [21] RGB bit count.
uint32_t VX_CTexture_DDS::Load(const void* image, uint32_t size) {
  mips_.reset();
  mipCount_ = levelSize_ = chainSize_ = 0;
  if (!image) return 0;
  image_ = VX_ByteView(image, size);
  for (int i = 0; i < 31; ++i) header_[i] = image_.U32(4 + uint64_t(i) * 4);
  if (!image_.Has(0, 128) || image_.U32(0) != 0x20534444 || header_[0] != 124 || (header_[1] & kRequired) != kRequired)
    return 0;
  uint32_t width = header_[3], height = header_[2], fourcc = header_[20], bits = header_[21];
  uint64_t level;
  // Level 0 is sized by row pitch times height, by bits per pixel, or by header_[4] as the whole
  // size. At 32 bits without a pitch, 64 by 64 gives 16384 bytes.
  if (header_[1] & kFlagPitch)
    level = uint64_t(header_[4]) * height;
  else if (bits)
    level = std::max<uint64_t>(4, uint64_t(bits / 8) * width * height);
  else
    level = header_[4];
  uint64_t available = image_.Size() - 128;
  if (level > available) return 0;
  uint64_t chain = level;
  uint32_t count = (header_[1] & kFlagMipCount) ? header_[6] : 1;
  if (count > 1) {
    count = std::min(count, kMaxLevels);
    mips_.reset(new Mip[count]);
    mips_[0] = {128, uint32_t(level), width};
    uint32_t w = width, h = height;
    uint64_t size0 = level;
    for (uint32_t i = 1; i < count; ++i) {
      w = std::max(1u, w >> 1);
      uint64_t s;
      if (width != height) {
        h = std::max(1u, h >> 1);
        s = uint64_t(std::max(1u, w >> 2)) * std::max(1u, h >> 2) * BlockBytes(fourcc);
      } else {
        // A square texture quarters its size at each level down to a floor: DXT1 at 256 by 256
        // with kFlagLinearSize goes from 32768 bytes to 8192, 2048 and on to 8, where it stays.
        uint64_t floor = !(header_[1] & kFlagLinearSize) ? 4 : BlockBytes(fourcc);
        s = std::max(floor, size0 >> 2);
      }
      size0 = s;
      if (chain + s > available) {
        mips_.reset();
        return 0;
      }
      mips_[i] = {uint32_t(128 + chain), uint32_t(s), w};
      chain += s;
    }
    // Set only once every level fits. It stays 0 for a single level, and Decode then copies level
    // 0 from byte 128.
    mipCount_ = count;
  }
  levelSize_ = uint32_t(level);
  chainSize_ = uint32_t(chain);
  return 1;
}

uint32_t VX_CTexture_DDS::GetFormat() { return header_[20] ? header_[20] : header_[21]; }

uint32_t VX_CTexture_DDS::Decode(void* dst, uint32_t, uint32_t height, uint32_t pitch, uint32_t) {
  if (!dst || !levelSize_) return 1;
  uint64_t capacity = uint64_t(height) * pitch;
  uint64_t offset = 128, size = levelSize_;
  if (mipCount_ > 1) {
    uint32_t bits = header_[21];
    // A compressed row of pitch bytes holds 4 pixels per block of 8 (DXT1) or 16 bytes.
    uint32_t rowLength = header_[20] ? pitch * 4 / BlockBytes(header_[20]) : bits >= 8 ? pitch / (bits / 8) : pitch;
    // The fallback when every level is too wide; this branch has at least two levels, so it cannot
    // go below 0. Otherwise the first level that fits wins: a DXT1 pitch of 512 holds 256 pixels,
    // so a 512-wide texture uses level 1.
    uint32_t chosen = mipCount_ - 2;
    for (uint32_t i = 0; i < mipCount_; ++i)
      if (mips_[i].width <= rowLength) {
        chosen = i;
        break;
      }
    offset = mips_[chosen].offset;
    size = mips_[chosen].size;
  }
  uint64_t n = std::min(capacity, size);
  if (image_.Has(offset, n)) std::memcpy(dst, image_.Data() + offset, n);
  return 1;
}
