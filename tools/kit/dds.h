// Writer of DDS files: uncompressed 32-bit ARGB or DXT1 / DXT5 blocks, with mip levels,
// and a plain block compressor for test images.
#pragma once
#include <cstdint>
#include <vector>

#include "tools/kit/byte_writer.h"

namespace kit {

constexpr uint32_t kDxt1 = 0x31545844;
constexpr uint32_t kDxt5 = 0x35545844;

struct DdsImage {
  uint32_t width = 0, height = 0;
  uint32_t fourcc = 0;  // 0: uncompressed 32-bit ARGB
  std::vector<Bytes> levels;  // level 0 first, each the level's bytes as stored
};

Bytes WriteDds(const DdsImage& image);
// Compresses ARGB pixels (width x height, multiples of 4) into DXT1 or DXT5 blocks.
Bytes CompressDxt(const std::vector<uint32_t>& argb, uint32_t width, uint32_t height, uint32_t fourcc);
// 32-bit level bytes of ARGB pixels.
Bytes ArgbBytes(const std::vector<uint32_t>& argb);

}  // namespace kit
