// A battle object's draw for the frame: its attachments, its current picture, then its
// auras (extra copies of the picture, slightly enlarged and tinted: debug and fighter
// auras, glow outlines, abyss auras) and its afterimage trail from the ring. Each copy
// gets the next draw index, which moves its sort depth a little; the renderer's sort by
// depth and layer decides what lies in front, not the order of the calls. The draw event
// (30) and the afterimage presets of the debug type are run by the object manager's event
// pass, not here: drawing writes no simulated state.
#include <cstring>

#include "Scene/Battle/Object/Char/char_Base.h"
#include "Scene/Battle/Object/obj_Base.h"
#include "Scene/Battle/Object/obj_ColorLerp.h"
#include "Scene/Consumer/cons_Keyframes.h"
#include "engine/core/color.h"
#include "engine/core/det_math.h"
#include "game/framework/game_work.h"
#include "game/framework/shared_services.h"
#include "game/modes/abyss_mode.h"

namespace {

constexpr int kParamZanzohType = 159;
constexpr uint32_t kStateAfterimages = 1u << 9;
constexpr uint32_t kStateAirAfterimages = 1u << 3;
constexpr uint32_t kNoTrail = 1u << 7;  // flags word B
// The blend field is bits 16 to 19 of flags word A, read as one number. GetDrawBlend accepts 1 to
// 4 and answers 0 for other values, so 0x50000 draws like an unset field.
constexpr uint32_t kBlendMask = 0xF0000;

// The isFighter test must come first: it guards the cast to OBJ_CCharBase, so other objects answer
// false without being read as fighters.
bool CodeIs(const OBJ_CBase* o, const char* code) {
  return o->isFighter && std::strcmp(static_cast<const OBJ_CCharBase*>(o)->charCode.c_str(), code) == 0;
}

float Alpha(uint32_t argb) { return float(argb >> 24) / 255.0f; }

}  // namespace

uint32_t OBJ_CBase::GetDrawBlend() const {
  switch (behaviourFlags & kBlendMask) {
    case 0x10000: return 1;
    case 0x20000: return 2;
    case 0x30000: return 3;
    case 0x40000: return 4;
    default: return 0;
  }
}

// The picture and the auras read the ring slot at afterimageIndex, so that slot must already hold
// this frame's snapshot. The picture takes draw index 0 and copies count up from 1.
int OBJ_CBase::Draw() {
  const uint32_t blend = GetDrawBlend();
  UpdateAttachedParticle();
  DrawAttachedModel(blend);
  DrawFloorDecal();

  DrawCellParam picture;
  picture.blend = blend;
  picture.multiplyColor = mainColor.GetColor();
  DrawCell(afterimages[afterimageIndex], picture, 0, 0, 0);
  uint32_t drawIndex = 1;

  if (isFighter) {
    const int32_t zanzoh = GetGlobalParam(kParamZanzohType);
    // Types 2 and 3 show themselves as a trail set up by ApplyDebugAfterimages, so they get no
    // auras here.
    if (ShowsDebugAuras() && zanzoh != 2 && zanzoh != 3) {
      for (uint32_t k = 0; k < 4; ++k) {
        // Four copies run 15 frames apart on a 61-frame cycle, each growing while it fades. At
        // frameCount 0 they stand at 0, 15, 30 and 45, giving alphas 1.0, 0.775, 0.55 and 0.325
        // and scales from 1.005 to about 1.064.
        const uint32_t c = (15 * k + frameCount) % 61;
        const float t = float(c) / 60.0f;
        DrawAura((1.0f - t) * 0.9f + 0.1f, float(c) * 0.0013f + 1.005f, 2, 0xFFA0A0A0u,
                 LerpColorARGB(t, 0xFFFF00u, 0x00FFFFu), &drawIndex);
      }
    }
    // This work value is both the clock of the cycle and the input of the envelope that scales
    // every copy's alpha. Zero means no aura.
    const int32_t w = workValues[5];
    if (CodeIs(this, "kd") && w != 0) {
      const uint32_t p = GetPaletteEntryColour(paletteColor, 1, 95) & 0x00FFFFFFu;
      const float envelope = InterpolateKeyframes(float(w), 0.0f, 8.0f, 1.0f, 22.0f, 1.0f, 34.0f, 0.0f, 0.0f, 0.0f);
      for (uint32_t k = 0; k < 4; ++k) {
        const uint32_t c = uint32_t(int64_t(15 * k) + w) % 61;
        const float t = float(c) / 60.0f;
        DrawAura(((1.0f - t) * 0.9f + 0.1f) * envelope, float(c) * 0.0013f + 1.005f, 2,
                 VX_ColorFromFloat4(1.0f, 0.6f, 0.6f, 0.6f), p, &drawIndex);
      }
    }
  }

  // The last row's add colour is a placeholder: the loop recognises the custom glow by its
  // position, index 4, and computes the colour. Adding or moving rows means changing that index
  // and the loop bound too.
  const struct {
    uint8_t level;
    float f;
    uint32_t multiply;
    uint32_t add;
  } glows[] = {{glowWhite, 0.2f, 0xFF202020u, 0xE0E0E0u},
               {glowRed, 0.2f, 0xFF202020u, 0xFF0000u},
               {glowGreen, 0.15f, 0xFF202020u, 0x00FF00u},
               {glowOrange, 0.15f, 0xFF202020u, 0xFFBE00u},
               {glowCustom, 0.2f, 0xFF808080u, 0}};
  for (uint32_t g = 0; g < 5; ++g) {
    if (glows[g].level == 0) continue;
    // Levels count in sixteenths. For the white glow, level 8 gives alpha 0.5 and scale 1.11, and
    // level 16 gives alpha 1.0 and scale 1.01, so a glow closes in on the body as it strengthens.
    const float a = float(glows[g].level) * 0.0625f;
    const uint32_t add = g == 4 ? LerpColorARGB(a, 0x00FFFFFFu, glowCustomColor) : glows[g].add;
    DrawAura(a, (1.0f - a) * glows[g].f + 1.01f, 2, glows[g].multiply, add, &drawIndex);
  }

  // Order matters: the item aura is drawn only while the index is still 1, so this call must
  // follow the auras above and precede the trail, which also advances the index.
  DrawAbyssAuras(blend, &drawIndex);
  DrawAfterimages(blend, &drawIndex);
  return 0;
}

bool OBJ_CBase::ShowsDebugAuras() const {
  return isFighter && (GetGlobalParam(kParamZanzohType) != 0 ||
                       (CodeIs(this, "mi") && (workValues[7] != 0 || workValues[8] != 0)));
}

// Afterimage types 2 and 3 rewrite the settings through the object's own commands: that is
// simulated state, so it runs in the step at the draw's place, drawn or not.
void OBJ_CBase::ApplyDebugAfterimages() {
  // The handlers are called directly, so DispatchCommand's redirect does not apply and the
  // settings land on this object. Types other than 2 and 3 change nothing.
  if (!ShowsDebugAuras()) return;
  const int32_t zanzoh = GetGlobalParam(kParamZanzohType);
  if (zanzoh == 3) {
    Command3029(1), Command3069(1), Command3071(4), Command3074(0, 0, 0, 32), Command3075(0, 0, 0, 0);
    Command3076(1010), Command3077(1010), Command3070(2), Command3072(180, 10, 10, 10);
    Command3073(170, 10, 10, 10);
  } else if (zanzoh == 2) {
    Command3029(1), Command3069(4), Command3071(6), Command3072(100, 80, 80, 80), Command3073(50, 80, 80, 80);
    Command3074(0, 100, 200, 200), Command3075(0, 0, 200, 200), Command3076(1020), Command3077(1050);
    Command3078(1);
    afterimageWobble = 1;
  }
}

void OBJ_CBase::DrawAura(float alpha, float scale, uint32_t blend, uint32_t multiply, uint32_t add,
                         uint32_t* drawIndex) {
  DrawCellParam param;
  param.alpha = alpha;
  param.scaleX = param.scaleY = scale;
  param.blend = blend;
  param.multiplyColor = multiply;
  param.addColor = add;
  DrawCell(afterimages[afterimageIndex], param, 1, (*drawIndex)++, 0);
}

void OBJ_CBase::DrawAbyssAuras(uint32_t blend, uint32_t* drawIndex) {
  const GAME_CGameWork& work = GAME_GetGameWork();
  // These early exits leave itemAuraMark as it was.
  if (work.GameMode != kModeAbyss || !isFighter) return;
  if ((CodeIs(this, "dv") || CodeIs(this, "im")) && work.IsSideActive(player)) return;
  AbyssState* abyss = GetAbyssState();
  const uint32_t side = uint32_t(team) & 1;

  float a0 = Alpha(mainColor.GetColor());
  bool matched = false;
  const uint32_t parts = collision.GetChunkCount();
  // Looks for the first visible part that shares part 0's image, or both its palette and blend,
  // the same rule DrawCell uses to choose parts for these auras. Its alpha multiplies a0, so main
  // alpha 0.5 and part alpha 0.5 give 0.25. Without a match no abyss aura is drawn.
  if (!(featureFlags & kNoTrail) && parts > 0 && a0 > 0.0f) {
    const uint32_t image0 = collision.GetChunkWord(0, kChunkImage);
    const uint32_t palette0 = collision.GetChunkWord(0, kChunkPalette);
    const uint32_t blend0 = collision.GetChunkWord(0, kChunkBlend);
    for (uint32_t i = 0; i < parts; ++i) {
      const bool qualifies = collision.GetChunkWord(i, kChunkImage) == image0 ||
                             (collision.GetChunkWord(i, kChunkPalette) == palette0 &&
                              collision.GetChunkWord(i, kChunkBlend) == blend0);
      if (!qualifies) continue;
      const float pa = blend != 0 ? 1.0f : collision.GetChunkFloat(i, kChunkAlpha);
      if (pa > 0.0f) {
        matched = true;
        a0 *= pa;
        break;
      }
    }
  }

  if (abyss->intrusionActive && IsEnemySide() && matched) {
    const uint32_t p = frameCount % 61;
    // Folds the cycle into a rise and fall: p 31 gives 31 and p 60 gives 2, so the scale swells
    // from 1.025 to 1.05 and returns.
    const uint32_t q = p < 31 ? p : 62 - p;
    const uint32_t c = VX_MakeColorARGB(a0, 1.0f, 0.0f, 0.0f);
    DrawAura((1.0f - float(p) / 60.0f) * 0.2f + 0.8f, float(q) / 31.0f * 0.025f + 1.025f, 2, c, c & 0xFFFFFFu,
             drawIndex);
  }

  // An index above 1 means another aura was already drawn, including the red one just above; the
  // item aura then gives way and the mark is cleared.
  if (!(typeFlags & kStateAfterimages) && *drawIndex == 1 && matched) {
    static constexpr struct {
      int item;
      float r, g, b;
      uint32_t blend;
    } kItems[] = {{39, 1.0f, 0.1f, 0.1f, 2}, {40, 0.9f, 0.9f, 0.9f, 4}, {41, 0.9f, 0.9f, 0.9f, 2},
                  {42, 1.0f, 1.0f, 0.1f, 2}};
    // Table order is priority: the break after the first active item keeps several items from
    // stacking auras.
    for (const auto& item : kItems) {
      if (!abyss->IsItemActive(int(side), item.item, 1)) continue;
      abyss->itemAuraMark[side] = 1;
      const uint32_t c = VX_MakeColorARGB(a0, item.r, item.g, item.b);
      for (uint32_t k = 0; k < 4; ++k) {
        const uint32_t cycle = (15 * k + frameCount) % 61;
        const float t = float(cycle) / 60.0f;
        DrawAura((1.0f - t) * 0.9f + 0.1f, float(cycle) * 0.0013f + 1.005f, item.blend, c, c & 0xFFFFFFu, drawIndex);
      }
      break;
    }
  } else {
    abyss->itemAuraMark[side] = 0;
  }
}

void OBJ_CBase::DrawAfterimages(uint32_t blend, uint32_t* drawIndex) {
  const bool on = (typeFlags & kStateAfterimages) || ((typeFlags & kStateAirAfterimages) && IsAirborne());
  if (!on || (featureFlags & kNoTrail)) return;
  const uint32_t count = afterimageCount;
  const float mainAlpha = Alpha(mainColor.GetColor());
  for (uint32_t k = 0; k < count; ++k) {
    // With spacing 3 the copies lie 4, 8, 12 and so on slots back in the ring.
    const int64_t back = int64_t(afterimageSpacing + 1) * int64_t(k + 1);
    // The remainder of a negative number is negative in C++, so the ring size is added before the
    // second remainder; slot -2 becomes the last but one.
    const int64_t j = ((int64_t(afterimageIndex) - back) % kAfterimageCount + kAfterimageCount) % kAfterimageCount;
    const AfterimageRecord& record = afterimages[j];
    if (record.valid == 0) continue;
    // A single copy takes t = 1, which avoids dividing by zero and gives it the far scale.
    const float t = count == 1 ? 1.0f : float(k) / float(count - 1);
    DrawCellParam param;
    param.multiplyColor =
        VX_ColorScale(LerpColorARGB(t, afterimageFarColor, afterimageNearColor), mainAlpha, 1.0f, 1.0f, 1.0f);
    const float nearScale = float(afterimageNearScale) / 1000.0f, farScale = float(afterimageFarScale) / 1000.0f;
    float s = nearScale + (farScale - nearScale) * t;
    // The factor swings between 1.0 and 1.1, and each copy is 20 frames out of step with the one
    // before.
    if (afterimageWobble)
      s *= (VX_DetSin(float(frameCount + 20 * k) * 0.12f) * 0.5f + 0.5f) * 0.025f * 4.0f + 1.0f;
    param.scaleX = param.scaleY = s;
    param.blend = afterimageBlend != 0 ? afterimageBlend : blend;
    param.addColor = LerpColorARGB(t, afterimageFarAdd, afterimageNearAdd);
    // Only a trail of one copy asks DrawCell to skip preparing the record's textures.
    DrawCell(record, param, 2, (*drawIndex)++, k == 0 && count == 1 ? 1 : 0);
  }
}
