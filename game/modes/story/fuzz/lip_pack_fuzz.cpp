// Arbitrary bytes as an adventure scene's lip pack: every file it takes is found by name
// and read at every frame its header claims.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/fatal_error.h"
#include "engine/core/pac_archive.h"
#include "game/modes/story/adv_lip_data.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  VX_SetErrorLogWriting(0);
  const std::vector<uint8_t> pack(data, data + size);  // exactly the input's size
  StoryLipPack lips;
  lips.Load(pack.data(), pack.size());
  VX_PacArchive archive(pack.data(), pack.size());
  uint32_t sum = 0;
  for (uint32_t k = 0; k < archive.GetCount(); ++k) {
    const int32_t index = lips.Find(archive.GetName(k));
    if (const StoryLipData* r = lips.Get(index))
      for (uint32_t f = 0; f <= r->frameCount; ++f) sum += lips.FrameByte(index, f);
  }
  lips.Free();
  return int(sum & 0);
}
