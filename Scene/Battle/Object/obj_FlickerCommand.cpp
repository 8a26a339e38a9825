// The flicker step (command 23016), which scripts call once per frame: a black-and-white
// pattern in the object's private palette that swaps every other frame, and scales that
// jump between entries of a fixed table on odd frames.
#include <cstdint>

#include "Scene/Battle/Object/obj_CommandMath.h"
#include "Scene/Battle/battle_ObjectMngr.h"
#include "engine/asset/texture.h"
#include "engine/asset/texture_list.h"

using namespace ks_cmd_math;

namespace {

constexpr uint32_t kPatternA[4] = {0xFF000000u, 0xFF000000u, 0xFFFFFFFFu, 0xFFFFFFD7u};
constexpr uint32_t kPatternB[4] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFF000000u, 0xFF000014u};
constexpr uint32_t kPaletteEntries = 256;

// Scales in per mille, taken by the flicker in turn.
constexpr int32_t kFlickerScales[] = {
    942, 939, 941, 1116, 872, 901, 1096, 1035, 893,  1091, 1028, 1055, 1017, 1040, 960,  1039, 1068, 946, 854, 975,
    1003, 1007, 885, 1072, 1086, 1101, 963, 977, 953, 1121, 1014, 1058, 1023, 927,  995,  873,  1147, 891, 1092,
    984, 956, 905, 912, 897, 1095, 913, 781, 960, 857, 869, 1039, 1144, 1058, 924, 1019, 968, 1116, 875};
constexpr uint32_t kScaleCount = sizeof kFlickerScales / sizeof kFlickerScales[0];
static_assert(kScaleCount == 58);

// The scale for the user word, its remainder taken unsigned so that every word names an entry.
uint32_t ScaleFor(int32_t userFlags) {
  return static_cast<uint32_t>(kFlickerScales[static_cast<uint32_t>(userFlags) % kScaleCount]);
}

}  // namespace

void OBJ_CBase::Command23016() {
  Command3053(1);
  uint32_t list = 0, row = 0;
  // Without a private palette of its own the object shows no pattern: a shared palette stays
  // as it is.
  if (paletteSlot >= 0 && GetCustomPalette(paletteSlot, &list, &row)) {
    VX_CTextureList* textures = VX_TextureListTable::Get()->Get(list);
    if (auto* palette = textures ? dynamic_cast<VX_CPalette_Custom*>(textures->GetTexture(row)) : nullptr) {
      const uint32_t* pattern = (actionTicks & 3) < 2 ? kPatternA : kPatternB;
      for (uint32_t n = 0; n < kPaletteEntries; ++n) palette->SetEntry(n, pattern[n % 4]);
      palette->SetEntry(0, 0x00000000u);
    }
  }
  if (actionTicks % 2 == 0) {
    Command1096(1000);
    return;
  }
  Command1056(ScaleFor(userFlags));
  Command2038(1);
  Command1064(ScaleFor(userFlags));
  Command2038(1);
}
