// DDS files loaded and decoded into surfaces of varied pitch.
#include <cstdint>
#include <vector>

#include "engine/asset/texture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  uint32_t height = data[0] % 64 + 1, pitch = (data[1] % 64 + 1) * 4;
  std::vector<uint8_t> surface(size_t(height) * pitch);
  VX_CTexture_DDS dds;
  dds.Load(data + 2, uint32_t(size - 2));
  dds.Decode(surface.data(), pitch / 4, height, pitch, 0);
  return 0;
}
