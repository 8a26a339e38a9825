// HIP images, HIP palettes and composites decoded into small surfaces of varied shapes.
#include <cstdint>
#include <vector>

#include "engine/asset/texture.h"

// The first four bytes choose the surface shape and the flags, and the rest is the file. Both
// sides stay within 1 to 70, so the surface is at most 70 * 70 * 4 = 19600 bytes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  uint32_t width = data[0] % 70 + 1, height = data[1] % 70 + 1;
  uint32_t flags = (data[2] & 1 ? kDecodeWideIndex : 0) | (data[2] & 2 ? kDecodeClearAlpha0 : 0) |
                   (data[2] & 4 ? kDecodeClearAlpha255 : 0);
  const uint8_t* file = data + 4;
  uint32_t fileSize = uint32_t(size - 4);
  std::vector<uint8_t> surface(size_t(width) * height * 4);
  VX_CTexture_HIP hip;
  // The result is not tested, so Decode also runs after a refused load.
  hip.Load(file, fileSize);
  hip.options = data[3] & 1;
  hip.Decode(surface.data(), width, height, width * 4, flags);
  // Four times the width at the same pitch, with the wide-index flag cleared.
  hip.Decode(surface.data(), width * 4, height, width * 4, flags & ~uint32_t(kDecodeWideIndex));
  VX_CPalette_HIP palette;
  palette.Load(file, fileSize);
  palette.Decode(surface.data(), width, height, uint32_t(surface.size()), flags);
  VX_CPalette_Custom custom;
  custom.CopyFrom(&palette);
  custom.Decode(surface.data(), width, height, uint32_t(surface.size()), flags);
  VX_CTexture_CmpHIP composite;
  // One image and two placements, as added below.
  composite.Init(1, 2);
  if (composite.AddImage(file, fileSize, nullptr)) {
    composite.AddPlacement(0, data[0] % 8, data[1] % 8, data[3] & 2);
    composite.AddPlacement(0, 0, 0, 0);
    composite.Decode(surface.data(), width, height, width * 4, 0);
  }
  return 0;
}
