#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/platform/sound_format_ogg.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> copy(data, data + size);
  VX_CSoundFormat_OGG ogg;
  if (!ogg.Open(copy.data(), static_cast<uint32_t>(copy.size()))) return 0;
  ogg.GetDataBytes();
  ogg.GetLengthFrames();
  uint8_t out[8192];
  // A few blocks reach every path of the reader; the decoding beyond them is the codec's.
  for (int i = 0; i < 4 && ogg.GetState() < VX_CSoundFormat::kStateEnd; ++i) ogg.Read(out, sizeof(out));
  ogg.Rewind();
  ogg.Read(out, sizeof(out));
  ogg.SetPosition(1000);
  ogg.GetPosition();
  return 0;
}
