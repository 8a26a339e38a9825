#include "Scene/Battle/battle_shader_kinds.h"

#include "Scene/Battle/bg_manager.h"
#include "engine/render/shader.h"
#include "game/stage/bg_base.h"

namespace {

// Kinds drawn whatever the battle loaded; which of them a fight reaches depends on its
// fighters' scripts and the HUD's layouts.
constexpr uint32_t kBattleKinds[] = {
    0,   // untextured world rectangles and lines
    2,   // models attached to objects, texts in the world
    4,   // untextured screen rectangles (the basic fades)
    5,   // sprites, texts and the frame's copies
    7,   // particles
    8,   // paletted particles
    9,   // the fighters' strips
    11,  // paletted quads
    14,  // the shattering fades
    16,  // the distortion of cells and of the stage change
    17,  // the cells' shadows
    18,  // floor decals
    19,  // billboard models and quads
    26,  // 26 to 41: sprite layers of cells and UI objects (their modes are data), masks, wipes
    27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41,
    45,  // smooth sprites of cells, UI objects and text effects
    46,  // 46 to 49: the UI objects' gradation and flash sprites
    47, 48, 49,
    51,  // models attached to objects in their special look
    53,  // texts of the menus over a battle
    54,  // sprites over the screen's copy
};

}  // namespace

uint64_t BATTLE_DrawnShaderKinds() {
  uint64_t kinds = 0;
  for (uint32_t kind : kBattleKinds) kinds |= VX_ShaderKindBit(kind);
  BATTLE_CBGManager* stages = BATTLE_CBGManager::GetInstance();
  for (VX_TaskNode* n = stages->First(); n; n = VX_TaskList::Next(n))
    if (const auto* stage = dynamic_cast<const BG_CBase*>(n)) kinds |= stage->DrawnShaderKinds();
  return kinds;
}
