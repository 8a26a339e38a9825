#include "Scene/Battle/Object/obj_PrivateStrip.h"

#include "Scene/Battle/Object/obj_Base.h"
#include "Scene/Battle/battle_ObjectMngr.h"
#include "Scene/Battle/battle_camera.h"
#include "engine/render/draw_commands.h"

namespace {
constexpr uint32_t kStripShader = 9;
}  // namespace

uint32_t StripFlags() {
  const uint32_t view = BATTLE_CCamera::GetInstance()->viewFlags;
  if (view & 0x1) return 0x60000010;
  if (view & 0x2) return 0x60000020;
  return 0x60000000;
}

float CameraZoom() { return BATTLE_CCamera::GetInstance()->zoom; }

void DrawStrip(const OBJ_CBase* self, const char* texture, const StripStyle& style, uint32_t count,
               const VX_Vector3* vertices, const uint32_t* colours) {
  const BATTLE_CObjectManager* manager = BATTLE_CObjectManager::GetInstance();
  const int32_t set = self->player >= 0 && self->player < BATTLE_CObjectManager::kScriptSets ? self->player : 0;
  uint32_t number = 0;
  const uint32_t handle = manager->spriteSets[set].GetTextureHandle(texture, &number);
  const uint32_t shader = kStripShader;
  VX_Draw::Command1005(&handle, 0, &shader, style.blend, style.flags, count, vertices, colours, style.width,
                       style.layer, style.uOffset, style.uScale, style.widthFactors);
}
