// A character-select portrait map from the fuzzer: the bytes are taken as the map's image
// file and the whole pointer range (and beyond it) is looked up, so a map the reader takes
// is read only inside its own buffer and one it refuses answers -1 everywhere.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "game/ui/char_select_controller.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static CharSelectController controller;
  const int32_t taken = controller.LoadHitMap(data, size);
  for (int32_t y = -400; y <= 800; y += 7)
    for (int32_t x = -700; x <= 4500; x += 11) {
      const int32_t answer = controller.HitTestPortraitMap(x, y);
      if (answer < -1 || answer > 254 || (!taken && answer != -1)) std::abort();
    }
  return 0;
}
