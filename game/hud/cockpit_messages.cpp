// Side messages, the tutorial window's face changes, the face portraits and the element
// that scrolls sideways with the camera's yaw.
#include <cmath>
#include <cstdio>

#include "Scene/Battle/battle_camera.h"
#include "engine/asset/camera.h"
#include "engine/asset/font.h"
#include "engine/core/text_table.h"
#include "game/framework/game_work.h"
#include "game/framework/scene_resources.h"
#include "game/hud/cockpit_element.h"
#include "game/hud/cockpit_kinds.h"
#include "game/modes/story/event_manager.h"
#include "game/ui/etc_manager.h"

namespace {

constexpr uint32_t kMessageShown = GAME_CETCObjParam::kVisible;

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
  o.flags |= kMessageShown;
  if (GAME_GetGameWork().GameMode == kModeTitleDemo) o.flags &= ~kMessageShown;
  if (o.offset.y < hud::elementValue(o)) o.offset.y += kSlide;
  ETCTextSlot& label = o.textSlots[0];
  label.Reset();
  label.text = o.text;
  label.fontSelector = kFontQueue1;
  label.flags = o.side != 0 ? 0x102 : 0x100;
  o.textSlotCount = 1;
}

// Types message N of the event scripts' table, one more character a frame (the whole
// text with a growing reveal count from language 4 on), unless the whole text is asked
// for; a number the table does not hold shows nothing.
void Cockpit_UpdateMessageWindow(GAME_CETCObjParam& o) {
  constexpr uint32_t kMaxCharacters = GAME_CETCObjParam::kTextBytes / 2 - 1;
  constexpr int32_t kFirstEuropeanLanguage = 4;
  o.textSlotCount = 0;
  const int32_t n = hud::elementParam(o);
  const auto* table = static_cast<const VX_CText_ATF*>(
      GAME_SceneTextTable::Get().Get(GAME_CEventManager::GetInstance()->eventText));
  if (n >= 0 && table && uint32_t(n) < table->GetCount()) {
    uint32_t length = 0;
    const char16_t* message = table->GetTextByIndex(uint32_t(n), &length);
    int32_t& shown = hud::elementParam2(o);
    const bool european = GAME_GetLanguageIndex() >= kFirstEuropeanLanguage;
    int64_t count = shown;
    if (hud::elementLatch(o)) {
      shown = int32_t(length);
      count = length;
    } else if (european) {
      count = length;
    }
    count = count < 0 ? 0 : count > int64_t(length) ? length : count;
    if (count > kMaxCharacters) count = kMaxCharacters;
    char16_t* text = reinterpret_cast<char16_t*>(o.text);
    for (int64_t i = 0; i < count; ++i) text[i] = message ? message[i] : u' ';
    text[count] = 0;
    ETCTextSlot& label = o.textSlots[0];
    label.Reset();
    label.text = o.text;
    label.fontSelector = table->fontId + 16;
    label.flags = kTextWide;
    label.offset = {-400, -45};
    label.priority = -10.0f;
    if (european) {
      label.params[2] = 800;
      label.params[3] = uint32_t(shown);
    }
    o.textSlotCount = 1;
    if (++shown > int32_t(length)) {
      shown = int32_t(length);
      hud::elementLatch(o) = 1;
    }
  }
  ChangeFace(o, hud::kMessageFace);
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
