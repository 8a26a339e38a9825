/*
 * Serialises images and palettes to the HIP layout. WriteHip encodes the pixels into a buffer of
 * their own, then writes the header, the optional crop block, the palette and that buffer, and
 * patches the total size in last. Run scheme B passes through EncodeHipSchemeB, which works on
 * whole elements rather than single bytes.
 */
#include "tools/kit/hip.h"

#include <algorithm>

namespace kit {
namespace {

uint32_t ElementSize(uint32_t format) { return format == 4 ? 2 : format == 16 ? 4 : 1; }

// Writes the low bytes first and drops the rest: 0x1234 at size 2 becomes 34 12.
void PutElement(ByteWriter& w, uint32_t value, uint32_t size) {
  for (uint32_t i = 0; i < size; ++i) w.U8(uint8_t(value >> (8 * i)));
}

}  // namespace

// The stream opens with the escape byte and the unit size, then mixes literal units with back
// references of escape, distance code and length. The unit must not be zero, and bytes left over
// after the last whole unit are not encoded.
Bytes EncodeHipSchemeB(const Bytes& bytes, uint32_t unit, uint8_t escape) {
  ByteWriter w;
  w.U8(escape);
  w.U8(uint8_t(unit));
  size_t units = bytes.size() / unit;
  auto same = [&](size_t a, size_t b) { return std::equal(&bytes[a * unit], &bytes[a * unit] + unit, &bytes[b * unit]); };
  auto bestReference = [&](size_t p, uint32_t* distance) {
    uint32_t best = 0;
    for (uint32_t d = 1; d <= 256 && d <= p; ++d) {
      uint32_t code = d - 1;
      // 0xFF names the distance E + 1; the escape itself cannot follow the escape.
      if (code == 0xFF) continue;
      // A match may run on into the units being encoded, so distance 1 expresses a run: 7 7 7 7
      // becomes a literal 7, then escape, 0, 3. On equal lengths the nearest distance wins.
      uint32_t n = 0;
      while (n < 255 && p + n < units && same(p + n - d, p + n)) ++n;
      if (n > best) {
        best = n;
        *distance = d;
      }
    }
    return best;
  };
  size_t p = 0;
  while (p < units) {
    uint32_t distance = 0;
    uint32_t length = bestReference(p, &distance);
    if (length >= 2) {
      uint32_t code = distance - 1;
      w.U8(escape);
      w.U8(code == escape ? 0xFF : uint8_t(code));
      w.U8(uint8_t(length));
      p += length;
    } else if (bytes[p * unit] == escape) {
      // A literal that starts with the escape byte gets another in front. The doubled escape
      // therefore always means a literal, which is why no distance code may equal it.
      w.U8(escape);
      w.Raw(&bytes[p * unit], unit);
      ++p;
    } else {
      // A literal run ends only where the next unit begins with the escape byte, so it
      // runs until a unit that does (or until a reference, which begins with one).
      do {
        w.Raw(&bytes[p * unit], unit);
        ++p;
      } while (p < units && bytes[p * unit] != escape && bestReference(p, &distance) < 2);
    }
  }
  return w.Take();
}

HipImage BlankHip(uint32_t width, uint32_t height) {
  HipImage image;
  image.width = width;
  image.height = height;
  image.pixels.assign(size_t(width) * height, 0u);
  return image;
}

Bytes WriteHip(const HipImage& image) {
  uint32_t element = ElementSize(image.format);
  uint32_t storedW = image.cropped ? image.cropWidth : image.width;
  uint32_t storedH = image.cropped ? image.cropHeight : image.height;
  ByteWriter data;
  if (image.scheme == HipScheme::Raw) {
    for (uint32_t v : image.pixels) PutElement(data, v, element);
  } else if (image.scheme == HipScheme::RunA) {
    for (size_t i = 0; i < image.pixels.size();) {
      // The count is a single byte, so a run of 300 equal pixels is stored as 255 and then 45.
      size_t n = 1;
      while (i + n < image.pixels.size() && n < 255 && image.pixels[i + n] == image.pixels[i]) ++n;
      PutElement(data, image.pixels[i], element);
      data.U8(uint8_t(n));
      i += n;
    }
  } else {
    ByteWriter raw;
    for (uint32_t v : image.pixels) PutElement(raw, v, element);
    data.Raw(EncodeHipSchemeB(raw.Data(), element, image.escape));
  }
  uint32_t flags = image.format | (image.scheme == HipScheme::RunA ? 0x100 : 0) |
                   (image.scheme == HipScheme::RunB ? 0x200 : 0) | (image.cropped ? 0x20000000 : 0);
  uint32_t extension = image.cropped ? 32 : 0;
  ByteWriter w;
  w.Text("HIP");
  w.U32(0);
  size_t sizeAt = w.Size();
  w.U32(0);
  w.U32(uint32_t(image.palette.size()));
  w.U32(image.width);
  w.U32(image.height);
  w.U32(flags);
  w.U32(extension);
  if (image.cropped) {
    w.U32(storedW);
    w.U32(storedH);
    w.U32(image.cropX);
    w.U32(image.cropY);
    w.U32(image.fill);
    // Five crop words take 20 bytes; these 12 fill the block to the 32 announced as the extension.
    w.Zeros(12);
  }
  for (uint32_t entry : image.palette) w.U32(entry);
  w.Raw(data.Data());
  w.PatchU32(sizeAt, uint32_t(w.Size()));
  return w.Take();
}

Bytes WriteHipPalette(const std::vector<uint32_t>& entries, bool hpalMagic) {
  ByteWriter w;
  if (hpalMagic)
    w.Text("HPAL", false);
  else
    w.Text("HIP");
  w.U32(0);
  // The size covers eight 4-byte header words and 256 entries of 4 bytes, 1056 in all; entries
  // past 256 are ignored.
  w.U32(32 + 1024);
  w.U32(256);
  w.U32(256);
  w.U32(1);
  w.U32(1);  // 8-bit palette format
  w.U32(0);
  for (uint32_t i = 0; i < 256; ++i) w.U32(i < entries.size() ? entries[i] : 0);
  return w.Take();
}

}  // namespace kit
