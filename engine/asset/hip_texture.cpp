#include <algorithm>

#include "engine/asset/hip_stream.h"
#include "engine/asset/texture.h"

namespace {

constexpr uint32_t kSchemeA = 0x100;
constexpr uint32_t kSchemeB = 0x200;

struct Stored {
  uint32_t width, height, x, y;
};

// Scheme B: an escape byte E and a unit size U open the stream; E D L copies L units from
// (D + 1) units back (D 0xFF meaning E), E E is a literal unit beginning with E, anything
// else a literal run of whole units up to the next unit that begins with E. Positions are
// bytes of the stored image; a reference before the start ends the decode.
void DecodeSchemeB(const VX_ByteView& data, const VX_HipOutput& out, const Stored& s, uint32_t srcSize) {
  uint32_t escape = data.U8(0), unit = data.U8(1);
  if (!data.Has(0, 2) || unit == 0) return;
  uint64_t rowBytes = uint64_t(s.width) * srcSize;
  uint64_t total = rowBytes * s.height;
  uint32_t widen = out.pixelSize / srcSize;
  auto dest = [&](uint64_t p, uint8_t** at) {
    uint64_t row = p / rowBytes, col = p % rowBytes;
    uint64_t pixel = col / srcSize + s.x;
    *at = out.At(row + s.y, pixel);
    if (*at) *at += (col % srcSize) * widen;
  };
  auto put = [&](uint64_t p, uint8_t byte) {
    uint8_t* at;
    dest(p, &at);
    if (!at) return;
    if (widen == 4) {
      uint32_t word = byte;
      std::memcpy(at, &word, 4);
    } else {
      *at = byte;
    }
  };
  auto get = [&](uint64_t p) -> uint8_t {
    uint8_t* at;
    dest(p, &at);
    return at ? *at : 0;
  };
  uint64_t in = 2, pos = 0;
  auto done = [&]() { return pos >= total || pos / rowBytes + s.y >= out.height; };
  while (!done() && data.Has(in, 1)) {
    uint8_t b = data.U8(in);
    if (b == escape && data.Has(in, 2) && data.U8(in + 1) != escape) {
      if (!data.Has(in, 3)) return;
      uint32_t d = data.U8(in + 1);
      if (d == 0xFF) d = escape;
      uint64_t length = uint64_t(data.U8(in + 2)) * unit;
      uint64_t back = (uint64_t(d) + 1) * unit;
      in += 3;
      if (back > pos) return;
      for (uint64_t i = 0; i < length && !done(); ++i, ++pos) put(pos, get(pos - back));
    } else if (b == escape) {
      in += 1;
      for (uint32_t i = 0; i < unit && data.Has(in, 1) && !done(); ++i, ++in, ++pos) put(pos, data.U8(in));
    } else {
      do {
        for (uint32_t i = 0; i < unit && data.Has(in, 1) && !done(); ++i, ++in, ++pos) put(pos, data.U8(in));
      } while (!done() && data.Has(in, 1) && data.U8(in) != escape);
    }
  }
}

// Unencoded pixels, row by row, as putting each pixel in turn would: a stored row is cut at
// the surface's edge, pixels past its capacity are skipped, and the data's end ends the decode.
// Stored images are large and this is the load's busiest loop, so the checks go a row at a time.
template <uint32_t kSrc, uint32_t kDst>
void DecodeRaw(const VX_ByteView& data, const VX_HipOutput& out, const Stored& s) {
  const uint64_t storedPixels = data.Size() / kSrc;
  const uint64_t columns = out.rowLength > s.x ? std::min<uint64_t>(s.width, out.rowLength - s.x) : 0;
  for (uint64_t r = 0; r < s.height && r + s.y < out.height; ++r) {
    const uint64_t first = r * s.width;
    const uint64_t present = storedPixels > first ? std::min(columns, storedPixels - first) : 0;
    const uint64_t offset = (r + s.y) * out.pitch + uint64_t(s.x) * kDst;
    const uint64_t room = offset < out.capacity ? (out.capacity - offset) / kDst : 0;
    for (uint64_t c = 0, n = std::min(present, room); c < n; ++c) {
      const uint8_t* from = data.Data() + (first + c) * kSrc;
      uint32_t value = 0;
      for (uint32_t b = kSrc; b-- > 0;) value = (value << 8) | from[b];
      std::memcpy(out.base + offset + c * kDst, &value, kDst);
    }
    if (present < columns) return;
  }
}

}  // namespace

uint32_t VX_CTexture_HIP::Load(const void* image, uint32_t size) {
  if (!image) return 0;
  image_ = VX_ByteView(image, size);
  for (int i = 0; i < 16; ++i) header[i] = image_.U32(uint64_t(i) * 4);
  return image_.Has(0, 32) && header[0] == 0x00504948 ? 1 : 0;  // "HIP\0"
}

uint32_t VX_CTexture_HIP::GetFormat() {
  switch (FormatByte()) {
    case 1:
    case 2:
      return 8;
    case 4:
      return 16;
    case 16:
      return 32;
    default:
      return 0;
  }
}

uint32_t VX_CTexture_HIP::GetWidth() { return Cropped() && (options & 1) ? header[8] : header[4]; }
uint32_t VX_CTexture_HIP::GetHeight() { return Cropped() && (options & 1) ? header[9] : header[5]; }
uint32_t VX_CTexture_HIP::GetCropX() const { return Cropped() && (options & 1) ? header[10] : 0; }
uint32_t VX_CTexture_HIP::GetCropY() const { return Cropped() && (options & 1) ? header[11] : 0; }

VX_ByteView VX_CTexture_HIP::PixelData() const {
  uint64_t offset = 32ull + header[7] + uint64_t(header[3]) * 4;
  return offset <= image_.Size() ? image_.Sub(offset, image_.Size() - offset) : VX_ByteView();
}

const void* VX_CTexture_HIP::GetData() {
  VX_ByteView data = PixelData();
  return data.Size() ? data.Data() : nullptr;
}

uint32_t VX_CTexture_HIP::Decode(void* dst, uint32_t width, uint32_t height, uint32_t pitch, uint32_t flags) {
  if (!dst || !image_.Size()) return 1;
  uint32_t format = FormatByte();
  uint32_t srcSize = format == 4 ? 2 : format == 16 ? 4 : 1;
  uint32_t dstSize = format == 4 ? 2 : format == 16 || (flags & kDecodeWideIndex) ? 4 : 1;
  VX_HipOutput out{static_cast<uint8_t*>(dst), uint64_t(pitch) * height, width, height, dstSize, pitch};
  Stored s{header[4], header[5], 0, 0};
  if (Cropped()) {
    s = {header[8], header[9], 0, 0};
    if (!(options & 1)) {
      s.x = header[10];
      s.y = header[11];
      uint32_t fill = header[12];
      for (uint32_t r = 0; r < header[5] && r < height; ++r) out.PutRun(r, 0, header[4], fill, dstSize);
    }
  }
  VX_ByteView data = PixelData();
  uint32_t scheme = header[6] & (kSchemeA | kSchemeB);
  if (scheme & kSchemeA) {
    uint64_t lastRow = uint64_t(s.height) + s.y < height ? uint64_t(s.height) + s.y : height;
    VX_ForEachHipRun(data, srcSize, uint64_t(s.width) * s.height, [&](uint64_t first, uint32_t count, uint32_t value) {
      // The run row by row: the part in each stored row goes as one.
      for (uint64_t p = first, end = first + count; p < end;) {
        const uint64_t row = p / s.width + s.y, col = p % s.width;
        if (row >= lastRow) return false;
        const uint64_t n = end - p < s.width - col ? end - p : s.width - col;
        out.PutRun(row, col + s.x, n, value, srcSize);
        p += n;
      }
      return true;
    });
  } else if (scheme & kSchemeB) {
    if (format != 4) DecodeSchemeB(data, out, s, srcSize);
  } else {
    switch (srcSize * 8 + dstSize) {
      case 1 * 8 + 1:
        DecodeRaw<1, 1>(data, out, s);
        break;
      case 1 * 8 + 4:
        DecodeRaw<1, 4>(data, out, s);
        break;
      case 2 * 8 + 2:
        DecodeRaw<2, 2>(data, out, s);
        break;
      default:
        DecodeRaw<4, 4>(data, out, s);
    }
  }
  return 1;
}
