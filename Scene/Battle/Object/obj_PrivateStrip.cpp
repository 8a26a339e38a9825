/*
 * Hands caller-built vertices and colours to the renderer as one textured ribbon, the texture
 * being found by name in the sprite set of the object's player; StripFlags and CameraZoom read the
 * live battle camera, so their results hold for the current view only.
 */
#include "Scene/Battle/Object/obj_PrivateStrip.h"

#include "Scene/Battle/Object/obj_Base.h"
#include "Scene/Battle/battle_ObjectMngr.h"
#include "Scene/Battle/battle_camera.h"
#include "engine/render/draw_commands.h"

uint32_t StripFlags(uint32_t base) {
  const uint32_t view = BATTLE_CCamera::GetInstance()->viewFlags;
  // Bit 0x1 wins when both view bits are set: base 0x20000000 with view 0x3 gives 0x20000010.
  if (view & 0x1) return base | 0x10;
  if (view & 0x2) return base | 0x20;
  return base;
}

float CameraZoom() { return BATTLE_CCamera::GetInstance()->zoom; }

void DrawStrip(const OBJ_CBase* self, const char* texture, const StripStyle& style, uint32_t count,
               const VX_Vector3* vertices, const uint32_t* colours) {
  uint32_t number = 0;
  const uint32_t handle =
      BATTLE_CObjectManager::GetInstance()->SpriteSetOf(self->player).GetTextureHandle(texture, &number);
  const uint32_t shader = kStripShader;
  VX_Draw::Command1005(&handle, 0, &shader, style.blend, style.flags, count, vertices, colours, style.width,
                       style.layer, style.uOffset, style.uScale, style.widthFactors);
}
