/*
 * Supplies palette colours from two sources behind the same calls: an image loaded from memory and
 * an editable table. The table keeps a base copy and a working copy; edits and decoding use the
 * working copy, and Restore brings the base back. Changes raise its dirty mark and a decode lowers
 * it. When they write, both decoders fill the whole pitch and then apply the alpha flags.
 */
#include <algorithm>
#include <cstring>

#include "engine/asset/texture.h"

namespace {

// Clears the alpha of entries 0 and 255 of a written palette as the flags ask.
void ClearEntryAlpha(uint8_t* out, uint64_t bytes, uint32_t entryBits, uint32_t flags) {
  uint32_t entry = entryBits / 8;
  for (uint32_t index : {0u, 255u}) {
    if (!(flags & (index == 0 ? kDecodeClearAlpha0 : kDecodeClearAlpha255))) continue;
    // Alpha sits in the entry's last byte: for 16-bit entry 255 that is 255 * 2 + 1 = 511, so a
    // buffer shorter than 512 bytes skips it.
    uint64_t top = uint64_t(index) * entry + entry - 1;
    if (top >= bytes) continue;
    // A 16-bit entry gives up just its top bit, as the rest of that byte holds colour.
    if (entryBits == 16)
      out[top] &= 0x7F;
    else
      out[top] = 0;
  }
}

}  // namespace

uint32_t VX_CPalette_HIP::Load(const void* image, uint32_t size) {
  if (!image) return 0;
  image_ = VX_ByteView(image, size);
  for (int i = 0; i < 8; ++i) header_[i] = image_.U32(uint64_t(i) * 4);
  return image_.Has(0, 32) && (header_[0] == 0x00504948 || header_[0] == 0x4C415048) ? 1 : 0;  // "HIP\0", "HPAL"
}

const void* VX_CPalette_HIP::GetData() { return image_.At(32ull + header_[7], 4); }

uint32_t VX_CPalette_HIP::Decode(void* dst, uint32_t, uint32_t, uint32_t pitch, uint32_t flags) {
  uint32_t format = header_[6] & 0xFF;
  if (format == 16) return 0;
  if ((format != 1 && format != 2) || !dst) return 1;
  auto* out = static_cast<uint8_t*>(dst);
  uint64_t first = 32ull + header_[7];
  uint64_t available = first < image_.Size() ? image_.Size() - first : 0;
  uint64_t n = std::min<uint64_t>(pitch, available);
  if (n) std::memcpy(out, image_.Data() + first, n);
  // A short image is padded: with a pitch of 1024 and 256 bytes left, 768 zero bytes follow.
  std::memset(out + n, 0, pitch - n);
  ClearEntryAlpha(out, pitch, 32, flags);
  return 1;
}

void VX_CPalette_Custom::Setup(int32_t count, uint32_t bits) {
  bits_ = bits <= 16 ? 16 : 32;
  count_ = std::clamp<int32_t>(count, 0, int32_t(kBytes * 8 / bits_));
  std::memset(base_, 0, Bytes());
  std::memset(work_, 0, Bytes());
  dirty = 1;
}

void VX_CPalette_Custom::CopyFrom(VX_CTexture* source) {
  if (!source) return;
  uint64_t count = uint64_t(source->GetWidth()) * source->GetHeight();
  uint32_t bits = source->GetFormat();
  bits_ = bits;
  // Zero bits would divide by zero, so that case yields no entries.
  uint64_t limit = bits ? kBytes * 8 / bits : 0;
  count_ = int32_t(std::min(count, limit));
  uint32_t bytes = Bytes();
  source->Decode(base_, uint32_t(count_), 1, bytes, 0);
  source->Decode(work_, uint32_t(count_), 1, bytes, 0);
  dirty = 1;
}

void VX_CPalette_Custom::Restore() {
  std::memcpy(work_, base_, Bytes());
  dirty = 1;
}

void VX_CPalette_Custom::SetEntry(uint32_t i, uint32_t value) {
  uint32_t size = bits_ / 8;
  if ((bits_ != 16 && bits_ != 32) || (uint64_t(i) + 1) * size > kBytes) return;
  if (bits_ == 16) value &= 0xFFFF;
  // An unchanged value returns early and does not raise dirty.
  if (GetEntry(i) == value) return;
  std::memcpy(work_ + i * size, &value, size);
  dirty = 1;
}

uint32_t VX_CPalette_Custom::GetEntry(uint32_t i) const {
  if ((bits_ != 16 && bits_ != 32) || (uint64_t(i) + 1) * (bits_ / 8) > kBytes) return 0;
  uint32_t value = 0;
  std::memcpy(&value, work_ + i * (bits_ / 8), bits_ / 8);
  return value;
}

const void* VX_CPalette_Custom::GetData() {
  dirty = 1;
  return work_;
}

uint32_t VX_CPalette_Custom::Decode(void* dst, uint32_t, uint32_t, uint32_t pitch, uint32_t flags) {
  if (!dst) return 1;
  auto* out = static_cast<uint8_t*>(dst);
  uint32_t bytes = Bytes();
  // Repeats the table until the pitch is full: 32 bytes go into 1024 as 32 copies, and the last
  // piece is cut to fit. An empty table writes zeros in one pass.
  for (uint32_t at = 0; at < pitch;) {
    uint32_t n = bytes ? std::min(bytes, pitch - at) : pitch - at;
    if (bytes)
      std::memcpy(out + at, work_ + start_, n);
    else
      std::memset(out + at, 0, n);
    at += n;
  }
  ClearEntryAlpha(out, pitch, bits_ == 16 ? 16 : 32, flags);
  dirty = 0;
  return 1;
}
