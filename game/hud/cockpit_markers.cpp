// The markers that point at a fighter, or at fighter 9's companion, while it is off
// screen: kind 30 places and fades the marker, kind 31 turns it with its target's facing.
#include <cstdio>

#include "Scene/Battle/battle_camera.h"
#include "game/framework/game_work.h"
#include "game/hud/cockpit_element.h"
#include "game/hud/cockpit_kinds.h"

namespace {

constexpr int32_t kFighterWithCompanion = 9;
constexpr uint32_t kCompanionLink = 11;
constexpr float kMarkerSize = 64.0f;
constexpr float kCompanionDepth = 10.0f;
constexpr float kFade = 0.1f;
constexpr int64_t kScreenWidth = 1280;

OBJ_CCharBase* Fighter(const GAME_CETCObjParam& o) {
  return BATTLE_CObjectManager::GetInstance()->GetPlayer(int(o.side));
}

// A companion marker of any fighter but the one with a companion shows nothing.
bool IsIdleCompanionMarker(GAME_CETCObjParam& o) {
  return hud::elementParam(o) >= 1 && GAME_GetGameWork().BattleSlot[o.side].Fighter != kFighterWithCompanion;
}

void SetUpMarker(GAME_CETCObjParam& o) {
  hud::elementInit(o) = 1;
  char name[32];
  std::snprintf(name, sizeof(name), "cmn_ch_l_%u%d.hip", o.side, hud::elementParam(o));
  o.SetTexture(0, name);
  o.images.width[0] = o.images.height[0] = uint32_t(kMarkerSize);
  o.images.textureNo[0] = 0;
  if (o.quadCount < GAME_CETCObjParam::kQuads) {
    KS_ColorQuad& q = o.quads[o.quadCount++];
    q.kind = KS_ColorQuad::kImageRect;
    q.imageSlot = 0;
    q.points[0] = {-kMarkerSize / 2, -kMarkerSize / 2};
    q.points[1] = q.uvPoints[1] = {kMarkerSize, kMarkerSize};
    q.uvPoints[0] = {0, 0};
  }
  o.alpha = 0.0f;
  if (hud::elementParam(o) >= 1) o.priorityOffset = kCompanionDepth;
}

}  // namespace

void Cockpit_UpdateOffscreenMarker(GAME_CETCObjParam& o) {
  OBJ_CCharBase* f = Fighter(o);
  if (!f) return;
  if (IsIdleCompanionMarker(o)) {
    o.position = {5000, 5000};
    return;
  }
  if (!hud::elementInit(o)) SetUpMarker(o);
  int32_t x = 0, y = 0;
  if (hud::elementParam(o) == 0) {
    x = f->GetWorldPosX();
    y = f->GetWorldPosY();
  } else if (const OBJ_CBase* companion = f->GetControlObject(kCompanionLink)) {
    x = companion->GetWorldPosX();
    y = companion->GetCenterPosY();
  }
  // The visible range in world pixels: its left edge and width across, its top edge and
  // the world pixels per thousand screen pixels down; limitY lies one screen height below
  // the top edge.
  const BATTLE_CCamera& camera = *BATTLE_CCamera::GetInstance();
  const int64_t width = int64_t(camera.visibleRight) - camera.visibleLeft;
  const int64_t sx = width > 0 ? (int64_t(x / 1000) - camera.visibleLeft) * kScreenWidth / width : 0;
  const int64_t rangeY = width * 1000 / kScreenWidth;
  const int64_t limitY = camera.visibleTop - rangeY * 768 / 1000;
  const bool outside = int64_t(y / 1000) - limitY < -500 || sx < -100 || sx > kScreenWidth + 100;
  o.alphaVelocity = outside && hud::Sequence().phase == BATTLE_CSequence::kFight ? kFade : -kFade;
  o.position.x = float(sx < 64 ? 64 : sx > 1216 ? 1216 : sx);
  if (o.side == 0) o.offset.y = -32.0f;
}

void Cockpit_UpdateMarkerFacing(GAME_CETCObjParam& o) {
  OBJ_CCharBase* f = Fighter(o);
  if (!f || IsIdleCompanionMarker(o)) return;
  if (!hud::elementInit(o)) {
    hud::elementInit(o) = 1;
    if (hud::elementParam(o) >= 1) o.priorityOffset = kCompanionDepth;
  }
  if (hud::elementParam(o) == 0) {
    o.mirror = f->inputSide != 0 ? 1 : 0;
  } else if (const OBJ_CBase* companion = f->GetControlObject(kCompanionLink)) {
    o.mirror = companion->GetRootFacing() != 0 ? 1 : 0;
  }
}
