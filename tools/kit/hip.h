// Writers of the engine's image files: HIP images (raw, run scheme A, run scheme B,
// optionally cropped) and palettes ("HIP" or "HPAL" magic, 256 ARGB entries).
#pragma once
#include <cstdint>
#include <vector>

#include "tools/kit/byte_writer.h"

namespace kit {

enum class HipScheme { Raw, RunA, RunB };

struct HipImage {
  uint32_t width = 0, height = 0;
  // 1 or 2: 8-bit palette indices; 4: 16-bit; 16: 32-bit ARGB.
  uint32_t format = 16;
  // The stored pixels, row by row: width x height, or the crop rectangle when cropped.
  std::vector<uint32_t> pixels;
  std::vector<uint32_t> palette;
  HipScheme scheme = HipScheme::Raw;
  bool cropped = false;
  uint32_t cropX = 0, cropY = 0, cropWidth = 0, cropHeight = 0, fill = 0;
  uint8_t escape = 0xE5;  // scheme B escape byte
};

// A raw 32-bit image of the size, every texel transparent black.
HipImage BlankHip(uint32_t width, uint32_t height);
Bytes WriteHip(const HipImage& image);
// A palette file; fewer than 256 entries are padded with zeros.
Bytes WriteHipPalette(const std::vector<uint32_t>& entries, bool hpalMagic = true);
// The scheme-B stream of a byte image in units of `unit` bytes.
Bytes EncodeHipSchemeB(const Bytes& bytes, uint32_t unit, uint8_t escape);

}  // namespace kit
