/*
 * Composes footstep file names from a prefix for the kind of step, a material word and a suffix
 * for the sole or the weight. Both public functions check the material first, then go to SoftName
 * for garden and water or to HardName for the other floors. They differ in how they pick the
 * suffix: one by table column, the other by the choosers' sole and weight rules.
 */
#include "game/stage/step_sounds.h"

#include <cstdio>

#include "game/stage/stage_params.h"

namespace {

constexpr uint32_t kColumns = 5;
// Material names as the files spell them.
constexpr const char* kMaterials[] = {"stone", "marble", "steal", "wood", "garden", "water"};
// Doubles as the range check for a material, so the names must keep the order of KS_FloorMaterial.
constexpr uint32_t kMaterialCount = sizeof(kMaterials) / sizeof(kMaterials[0]);
constexpr const char* kSoles[] = {"h_gum", "l_gum", "l_leather", "h_steal"};
// Columns by weight class of the base tables' soft rows and of bounds and downs.
constexpr const char* kGardenColumns[kColumns] = {"l", "l", "m", "m", "h"};
constexpr const char* kWaterColumns[kColumns] = {"l", "l", "l", "l", "h"};
constexpr const char* kImpactColumns[kColumns] = {"m", "m", "m", "h", "h"};

bool IsSoft(uint32_t material) { return material == kFloorGarden || material == kFloorWater; }

const char* Prefix(KS_StepSound kind) {
  switch (kind) {
    case KS_StepSound::Walk:
      return "walk_";
    case KS_StepSound::Bound:
      return "bound_";
    case KS_StepSound::Down:
      return "down_";
    // HardName names brakes from brakeSet before it asks for a prefix, so from there this case
    // serves RunJump.
    default:
      return "runjump_";
  }
}

bool Compose(VX_String32* out, const char* a, const char* b, const char* c, const char* d) {
  char text[64];
  std::snprintf(text, sizeof text, "%s%s%s%s.wav", a, b, c, d);
  out->Assign(text);
  return true;
}

// A hard floor's file for a sole column (0 to 3).
bool HardName(KS_StepSound kind, uint32_t material, const char* brakeSet, uint32_t sole, const char* impact,
              VX_String32* out) {
  if (kind == KS_StepSound::Bound || kind == KS_StepSound::Down)
    return Compose(out, Prefix(kind), kMaterials[material], "_", impact);
  // The brake set already carries the floor's word: "brake_normal_" and sole 0 give
  // brake_normal_h_gum.wav.
  if (kind == KS_StepSound::Brake) return Compose(out, brakeSet, "", "", kSoles[sole]);
  return Compose(out, Prefix(kind), kMaterials[material], "_", kSoles[sole]);
}

// A garden or water file: bounds and downs use the "down_" files, brakes the run and jump
// file.
bool SoftName(KS_StepSound kind, uint32_t material, const char* column, VX_String32* out) {
  const char* prefix = kind == KS_StepSound::Bound || kind == KS_StepSound::Down ? "down_"
                       : kind == KS_StepSound::Walk                            ? "walk_"
                                                                               : "runjump_";
  return Compose(out, prefix, kMaterials[material], "_", column);
}

}  // namespace

bool KS_BaseStepSoundName(KS_StepSound kind, uint32_t material, uint32_t column, VX_String32* out) {
  if (material >= kMaterialCount || column >= kColumns) return false;
  const bool impact = kind == KS_StepSound::Bound || kind == KS_StepSound::Down;
  if (IsSoft(material)) {
    // The soft floors differ in the middle columns: a step in column 2 ends in "m" on garden but
    // in "l" on water.
    const char* const* columns = impact ? kImpactColumns : material == kFloorGarden ? kGardenColumns : kWaterColumns;
    return SoftName(kind, material, columns[column], out);
  }
  // Column 4 is a sole for steps but a weight class for impacts, so bounds and downs must pass
  // here.
  if (!impact && column >= 4) return false;  // the silent sole has no file
  const char* brakeSet = material == kFloorMarble ? "brake_marble_" : "brake_normal_";
  return HardName(kind, material, brakeSet, column, kImpactColumns[column], out);
}

bool KS_ChosenStepSoundName(KS_StepSound kind, uint32_t material, const char* brakeSet, int32_t sole, int32_t weight,
                            VX_String32* out) {
  if (material >= kMaterialCount) return false;
  const char* impact = weight < 3 ? "m" : "h";
  if (kind == KS_StepSound::Bound || kind == KS_StepSound::Down) {
    if (IsSoft(material)) return SoftName(kind, material, impact, out);
    // Sole 0 is a filler; HardName does not read it for impacts.
    return HardName(kind, material, brakeSet, 0, impact, out);
  }
  // A negative weight falls through to "m" here, while 0 and 1 give "l".
  if (IsSoft(material)) return SoftName(kind, material, weight == 0 || weight == 1 ? "l" : weight == 4 ? "h" : "m", out);
  return HardName(kind, material, brakeSet, sole >= 1 && sole <= 3 ? uint32_t(sole) : 0, impact, out);
}
