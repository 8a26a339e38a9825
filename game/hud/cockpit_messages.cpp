// Side messages, the tutorial window's face changes, the face portraits and the element
// that scrolls sideways with the camera's yaw.
#include <cmath>
#include <cstdio>

#include "Scene/Battle/battle_camera.h"
#include "engine/asset/camera.h"
#include "game/framework/game_work.h"
#include "game/hud/cockpit_element.h"
#include "game/hud/cockpit_kinds.h"
#include "game/ui/etc_manager.h"

namespace {

constexpr uint32_t kShown = GAME_CETCObjParam::kVisible;

// The previous face leaves; a new face object takes the window's face cell and the other
// portrait texture.
void ChangeFace(GAME_CETCObjParam& o, uint32_t faceKind) {
  if (!hud::elementInit(o)) return;
  int32_t& face = hud::elementParam3(o);
  if (face > 0)
    if (GAME_CETCObjParam* previous = GAME_CETCManager::GetInstance()->FindObjectByHandle(uint32_t(face), o.layer))
      hud::Signal(*previous);
  if (GAME_CETCObjParam* next = o.CreateChildByName("MessageFace")) {
    face = int32_t(next->handle);
    next->kind = faceKind;
    hud::partIndex(*next) = hud::partIndex(o);
    hud::partFlag(*next) = hud::partFlag(o);
    hud::partRow(*next) = hud::partRow(o);
    hud::partColumn(*next) = hud::partColumn(o);
    hud::partFlag(o) ^= 1;
  }
  hud::elementInit(o) = 0;
}

// A face sets itself up on its first frame: where it stands, its portrait and its quad.
void SetUpFace(GAME_CETCObjParam& o, bool tutorial) {
  if (hud::elementInit(o)) return;
  hud::elementInit(o) = 1;
  const bool w = hud::partIndex(o) != 0;
  const bool c = GAME_GetGameWork().GetCurrentSide() != 0;
  const bool same = w == c;
  if (tutorial && w && c)
    o.position = {-568, 14};
  else if (tutorial && !w && !c)
    o.position = {450, 10};
  else
    o.position = same && !tutorial ? VX_Vector2{-568, 14} : VX_Vector2{570, 14};
  char name[32];
  std::snprintf(name, sizeof(name), "cmn_ch_p_%c%c.hip", same ? '0' : '1', char('0' + hud::partFlag(o) % 10));
  o.SetTexture(0, name);
  o.images.textureNo[0] = uint32_t(hud::partColumn(o)) + 8u * uint32_t(hud::partRow(o));
  o.images.width[0] = o.images.height[0] = 256;
  if (o.quadCount >= GAME_CETCObjParam::kQuads) return;
  KS_ColorQuad& q = o.quads[o.quadCount++];
  q.kind = KS_ColorQuad::kImageRect;
  q.imageSlot = 0;
  q.points[0] = {-128, -128};
  q.points[1] = q.uvPoints[1] = {256, 256};
  q.uvPoints[0] = {0, 0};
}

}  // namespace

// A new message starts at offset 0 while the older ones of its side slide down to their
// place, 6 pixels a frame.
void Cockpit_UpdateInfoMessage(GAME_CETCObjParam& o) {
  constexpr uint32_t kFontQueue1 = 17;
  constexpr float kSlide = 6.0f;
  o.flags |= kShown;
  if (GAME_GetGameWork().GameMode == kModeTitleDemo) o.flags &= ~kShown;
  if (o.offset.y < hud::elementValue(o)) o.offset.y += kSlide;
  ETCTextSlot& label = o.textSlots[0];
  label.Reset();
  label.text = o.text;
  label.fontSelector = kFontQueue1;
  label.flags = o.side != 0 ? 0x102 : 0x100;
  o.textSlotCount = 1;
}

void Cockpit_UpdateTutorialWindow(GAME_CETCObjParam& o) {
  o.textSlotCount = 0;
  ChangeFace(o, hud::kTutorialFace);
}

void Cockpit_UpdateMessageFace(GAME_CETCObjParam& o) { SetUpFace(o, false); }

void Cockpit_UpdateTutorialFace(GAME_CETCObjParam& o) { SetUpFace(o, true); }

// 1280 pixels for 75 degrees of yaw; a camera looking straight up or down scrolls 0.
void Cockpit_UpdateCameraScroll(GAME_CETCObjParam& o) {
  const VX_CCamera* camera = VX_CameraList::Get()->Get(BATTLE_CCamera::GetInstance()->cameraHandle);
  if (!camera) return;
  const float dx = camera->target.x - camera->eye.x;
  const float dz = camera->target.z - camera->eye.z;
  const float length = std::sqrt(dx * dx + dz * dz);
  if (length == 0.0f) {
    o.offset.x = 0.0f;
    return;
  }
  constexpr float kDegrees = 180.0f / 3.14159265f;
  const float sign = dx > 0.0f ? -1.0f : 1.0f;
  const float a = std::acos(std::fmin(1.0f, std::fmax(-1.0f, dz / length))) * kDegrees;
  o.offset.x = sign * 1280.0f * a / 75.0f;
}
