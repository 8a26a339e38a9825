// The object manager's draw pass, called by the battle scene when it draws a frame (after
// the stage, before the HUD): the training and replay overlays, the hold-charge gauges of
// players with control style 2, every active battle object in slot order, and the
// camera's view flags passed to the battle's particle groups. What lies in front is
// decided by each command's layer and depth, not by this order.
#include "Scene/Battle/Object/Char/char_Base.h"
#include "Scene/Battle/battle_ObjectMngr.h"
#include "Scene/Battle/battle_camera.h"
#include "Scene/Consumer/cons_ResidentPack.h"
#include "Scene/Consumer/cons_UISprite.h"
#include "engine/asset/particle_manager.h"
#include "engine/core/color.h"
#include "engine/core/det_math.h"
#include "game/framework/game_env.h"
#include "game/modes/training_mode_info.h"
#include "game/online/replay_data.h"

namespace {

// Draws the battle objects and their overlays and raises the per-object draw event. Draw and
// RaiseDrawEvents share one gate: the slot table and fighter 0 must exist and that fighter's
// frameCount must have left 0. Both then take the slots whose pool state is active, so a change to
// one test belongs in the other too. The gauge reduces a fighter's hold counters to a value and a
// colour kind before drawing anything.
constexpr int32_t kFightPhase = 3;
constexpr uint32_t kGaugeLayer = 0x21;
constexpr uint32_t kBattleParticleMask = 2;
constexpr uint32_t kColourLocked = 0xFFFFFF00u;
constexpr uint32_t kColourFirst = 0xFF0080FFu;
constexpr uint32_t kColourSecond = 0xFF00FF20u;

}  // namespace

// Full is where the bar stops growing and the cap is where it disappears: 23 and 140 with the
// system function on, 40 and 70 without it.
int32_t BATTLE_GetHoldChargeFull() { return GAME_CGameEnv::GetEtcFunction(GAME_GetCurrentSystemSettings()) ? 23 : 40; }
int32_t BATTLE_GetHoldChargeCap() { return GAME_CGameEnv::GetEtcFunction(GAME_GetCurrentSystemSettings()) ? 140 : 70; }

void BATTLE_CObjectManager::DrawHoldChargeGauge(int side) {
  const OBJ_CCharBase* f = fighter[side];
  if (!f || !f->IsHumanControlStyle2()) return;
  const int32_t cap = BATTLE_GetHoldChargeCap(), full = BATTLE_GetHoldChargeFull();
  enum { kLocked, kFirst, kSecond } kind = kLocked;
  int32_t v = 0;
  const int32_t* h = f->holdCounters;
  const int32_t a = h[OBJ_CCharBase::kHoldA], b = h[OBJ_CCharBase::kHoldB];
  // The grace counters outrank the live ones. They use cap - 1, the highest value that is still
  // shown, which is above full in both settings and so draws a whole bar.
  if (h[OBJ_CCharBase::kHoldGraceC] != 0) {
    v = cap - 1, kind = kLocked;
  } else if (h[OBJ_CCharBase::kHoldGraceA] != 0) {
    v = cap - 1, kind = kFirst;
  } else if (h[OBJ_CCharBase::kHoldGraceB] != 0) {
    v = cap - 1, kind = kSecond;
  } else if (h[OBJ_CCharBase::kChargeClass] != 0) {
    v = a > b ? a : b, kind = kLocked;
  } else if (a > b) {
    // Equal counters fall to the second kind, since only a strictly larger a selects the first.
    v = a, kind = kFirst;
  } else {
    v = b, kind = kSecond;
  }
  // The gauge shows from 9 up to cap - 1 and is hidden outside that range.
  if (!(v < cap && v > 8)) return;
  const uint32_t base = kind == kLocked ? kColourLocked : kind == kFirst ? kColourFirst : kColourSecond;
  uint32_t colour = 0, blend = 0;
  // Below full the colour is dimmed; from full on it pulses.
  if (v < full) {
    colour = VX_ColorScale(base, 0.7f, 0.8f, 0.8f, 0.8f);
    blend = 1;
  } else {
    float a = 0.0f;
    if (kind == kLocked) {
      // The locked kind pulses with the value itself, so it holds one brightness while a grace
      // counter fixes v.
      a = 0.5f + 0.5f * VX_DetSin(float(v) * 0.4f);
    } else {
      // Follows the fighter's frame count and peaks at 0.9, which adds about 229 to each channel.
      a = (0.5f + 0.5f * VX_DetSin(float(f->frameCount) * 0.2f)) * 0.9f;
    }
    const int d = VX_FloatToInt(a * 255.0f);
    colour = VX_ColorAdd(base, d, d, d, d);
    blend = 2;
  }
  float ratio = float(v) / float(full);
  // Needed because v runs on past full: 69 against 40 would draw a bar 276 wide instead of 160.
  if (ratio > 1.0f) ratio = 1.0f;

  // Player 1's gauge mirrors player 0's about the screen centre.
  KS_TextTransform transform;
  if (side == 1) {
    // Moves the centre to 0, flips and moves back, so x becomes 1280 - x: the edge at 40 lands at
    // 1240.
    transform.matrix = VX_Matrix::Translation(-640.0f, 0.0f, 0.0f);
    transform.matrix.MultiplyBy(VX_Matrix::Scaling(-1.0f, 1.0f, 1.0f));
    transform.matrix.MultiplyBy(VX_Matrix::Translation(640.0f, 0.0f, 0.0f));
  }
  DrawUISprite2(40.0f, 171.0f, 160.0f, 23.0f, 0.0f, 0x40000000u, 1, 0, 0, kGaugeLayer, &transform);
  DrawUISprite2(40.0f, 171.0f, ratio * 160.0f, 23.0f, 0.0f, colour, blend, 0, 0, kGaugeLayer, &transform);
  // Preset, so the draw below has a defined handle even if the lookup stores none.
  uint32_t frame = kNoTextureHandle;
  FindResidentTexture(nullptr, &frame, "gage.hip", nullptr);
  DrawUISprite3(frame, 50.0f, 182.0f, 140.0f, 1.0f, 0.0f, kGaugeLayer, 0xFFFFFFFFu, 0, 1, &transform);
}

void BATTLE_CObjectManager::Draw() {
  if (IsTrainingMode()) GAME_CTrainingModeInfo::GetInstance()->DrawMenu();
  if (IsReplayPlaybackMode()) GetReplayData()->DrawPlaybackOverlay();
  if (sequence.phase == kFightPhase) {
    DrawHoldChargeGauge(0);
    DrawHoldChargeGauge(1);
  }
  if (slots && fighter[0] && fighter[0]->frameCount != 0) {
    for (int32_t i = 0; i < kSlotCount; ++i) {
      OBJ_CBase* o = slots[i];
      if (o && o->poolState == OBJ_CBase::kPoolActive) o->Draw();
    }
  }
  const uint32_t view = BATTLE_CCamera::GetInstance()->viewFlags;
  // Bit 0x1 wins when both are set; with neither, 0 is still passed on.
  const uint32_t flags = (view & 0x1) ? 0x10u : (view & 0x2) ? 0x20u : 0u;
  ParticleModify record;
  // The record holds only a pointer, so flags has to live until the call below returns.
  record.flags = &flags;
  VX_ParticleManager::Get().ModifyGroupsByMask(kBattleParticleMask, &record);
}

void BATTLE_CObjectManager::RaiseDrawEvents() {
  if (!slots || !fighter[0] || fighter[0]->frameCount == 0) return;
  for (int32_t i = 0; i < kSlotCount; ++i) {
    OBJ_CBase* o = slots[i];
    if (!o || o->poolState != OBJ_CBase::kPoolActive) continue;
    o->RaiseEvent(OBJ_CBase::kEventDraw);
    o->ApplyDebugAfterimages();
  }
}
