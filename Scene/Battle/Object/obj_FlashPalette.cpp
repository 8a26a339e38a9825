// The colours and palette a battle object draws a part with: the flash model that turns
// the object's flash counters and status pulses into a multiply factor per channel and an
// add colour, and the palette choice with its two generated palette effects.
#include "Scene/Battle/Object/Char/char_Base.h"
#include "Scene/Battle/Object/obj_Base.h"
#include "Scene/Battle/Object/obj_ColorLerp.h"
#include "Scene/Battle/battle_ObjectMngr.h"
#include "engine/asset/particle_task.h"
#include "engine/asset/texture.h"
#include "engine/asset/texture_list.h"
#include "engine/core/det_math.h"
#include "game/framework/game_work.h"
#include "game/framework/shared_services.h"
#include "game/modes/abyss_mode.h"

namespace {

// Works out the colours and the palette one part of an object is drawn with. ComputeFlashColor
// gathers an add colour and a factor per channel from the object's counters, scales the caller's
// colour in place and returns the add colour, leaving the object unchanged. SelectPalette answers
// through its list and index arguments; in its two effect modes it first rewrites the object's
// reserved palette from the frame clocks. What is drawn therefore follows from frameCount,
// actionFrame, actionTicks and the counters.
constexpr int kParamCollision = 18;
constexpr int kParamDemoRed = 22;

// A counter of 5 or more gives full strength and each unit below takes off a fifth: flashRed at 3
// adds 3 * 250 / 5 = 150.
int32_t Level(uint8_t counter) { return counter < 5 ? counter : 5; }
int32_t Clamp255(int32_t v) { return v < 0 ? 0 : v > 255 ? 255 : v; }
uint32_t Channel(uint32_t c, int shift) { return (c >> shift) & 0xFF; }

// c x factor truncated and clamped to a byte.
uint32_t ScaleChannel(uint32_t c, float factor) {
  return uint32_t(Clamp255(VX_FloatToInt(float(c) * factor)));
}

}  // namespace

// The order of the steps matters, because some assign a value where others add or multiply. Sums
// and factors may leave the byte range on the way; clamping waits until the end.
uint32_t OBJ_CBase::ComputeFlashColor(uint32_t* color) {
  int32_t addR = 0, addG = 0, addB = 0;
  float mulR = 1.0f, mulG = 1.0f, mulB = 1.0f;
  const bool inHitReaction = (stateFlags & kStateHitReaction) != 0;
  const OBJ_CCharBase* fighter = isFighter ? static_cast<const OBJ_CCharBase*>(this) : nullptr;
  // Level 5 gives 0.7 and level 0 gives 1.0.
  auto fade = [](int32_t level) { return 1.0f - 0.3f * float(level) / 5.0f; };

  if (flashWhite) addR = addG = addB = Level(flashWhite) * 200 / 5;
  {
    // A hit reaction whose header word 4 is set holds this flash at full level whatever the
    // counter says.
    const int32_t l = inHitReaction && resolvedHitParams.header[4] != 0 ? 5 : Level(flashWhiteAlt);
    if (l > 0) {
      addR += l * 180 / 5;
      addG += l * 180 / 5;
      addB += l * 180 / 5;
    }
  }
  // A triangle wave over 41 frames: 0 at frame 0, 1 at frame 20, 0.95 at frame 21 and 0 again at
  // frame 40.
  const uint32_t p41 = frameCount % 41;
  const float tri = float(p41 <= 20 ? p41 : 40 - p41) / 20.0f;
  if (pulseGreen) addG = VX_FloatToInt(float(addG) + 120.0f * tri);
  if (pulseRed) {
    addR = VX_FloatToInt(float(addR) + 40.0f * tri);
    // Assigning is harmless here because both factors are still 1. After a step that scales green
    // or blue it would discard that step's factor.
    mulG = mulB = 0.3f + 0.5f * tri;
  }
  if (flashRed) {
    const int32_t l = Level(flashRed);
    addR += l * 250 / 5;
    mulG *= fade(l);
    mulB *= fade(l);
  }
  if (flashGreen) {
    const int32_t l = Level(flashGreen);
    addG += l * 250 / 5;
    // Assigned, not multiplied: no earlier step touches the red factor, so this must stay ahead of
    // the blue and later steps.
    mulR = fade(l);
    mulB *= fade(l);
  }
  if (flashYellow) {
    const int32_t l = Level(flashYellow);
    addR += l * 250 / 5;
    addG += l * 186 / 5;
    mulB *= fade(l);
  }
  {
    int32_t l = Level(flashRedAlt);
    if (GetGlobalParam(kParamDemoRed) && fighter && fighter->IsPoseBusy()) l = 5;
    // Applies to any object, not just fighters, as long as it has hits left and at least one hit
    // box.
    if (GetGlobalParam(kParamCollision) && GetRemainingHits() > 0 && collision.GetBoxCount(kCollisionHitBox) > 0) l = 5;
    if (l > 0) {
      addR += l * 180 / 5;
      mulG *= fade(l);
      mulB *= fade(l);
    }
  }
  if (flashBlue) {
    const int32_t l = Level(flashBlue);
    addB += l * 250 / 5;
    mulR *= fade(l);
    mulG *= fade(l);
  }
  if (flashBlueAlt) {
    const int32_t l = Level(flashBlueAlt);
    addB += l * 180 / 5;
    mulR *= fade(l);
    mulG *= fade(l);
  }
  if (poisonTimer > 0) {
    // A sawtooth on the timer itself: a remainder of 0 adds 60, 20 adds 140 and 40 adds 220.
    const float s = 60.0f + 160.0f * (float(poisonTimer % 41) / 40.0f);
    addR = VX_FloatToInt(float(addR) + s);
    addB = VX_FloatToInt(float(addB) + s);
    mulR *= 1.3f;
    mulG *= 0.7f;
    mulB *= 1.3f;
  }
  if (fighter && fighter->specialStock >= 5) {
    // p climbs from 0 to 30 and falls back to 0 over 61 frames. Blue joins only above 15 but twice
    // as fast, so at p = 30 all three channels gain 200.
    int32_t p = int32_t(frameCount % 61);
    if (p >= 30) p = 60 - p;
    const int32_t a = p * 200 / 30;
    addR += a;
    addG += a;
    if (p > 15) addB += (p - 15) * 400 / 30;
    mulR *= 1.1f;
    mulG *= 1.1f;
    mulB *= 0.9f;
  }
  auto scaleAll = [&](float f) {
    mulR *= f;
    mulG *= f;
    mulB *= f;
  };
  // These dimmings stack (0.5 and 0.25 leave 0.125) and act on the factors only, so the add colour
  // keeps its strength.
  if (burnTimer > 0 && inHitReaction && resolvedHitParams.header[2] != 0) scaleAll(0.5f);
  const GAME_CGameWork& work = GAME_GetGameWork();
  if (fighter && IsStorySideFlagSet()) scaleAll(0.25f);
  if (work.GameMode == kModeAbyss && GetAbyssState()->intrusionActive && fighter && IsEnemySide()) scaleAll(0.4f);

  // The caller's alpha byte passes through unchanged.
  const uint32_t c = *color;
  *color = (c & 0xFF000000u) | ScaleChannel(Channel(c, 16), mulR) << 16 | ScaleChannel(Channel(c, 8), mulG) << 8 |
           ScaleChannel(Channel(c, 0), mulB);
  return uint32_t(Clamp255(addR + subColor.red)) << 16 | uint32_t(Clamp255(addG + subColor.green)) << 8 |
         uint32_t(Clamp255(addB + subColor.blue));
}

bool OBJ_CBase::IsEnemySide() const {
  // With no single human side (neither 0 nor 1) nobody counts as an enemy.
  const int human = GAME_GetGameWork().GetHumanSide();
  return (human == 0 || human == 1) && (team & 1) != human;
}

uint32_t OBJ_CBase::SelectPalette(uint32_t* list, uint32_t* index, uint32_t, const VX_CCollision_JON& cell,
                                  uint32_t part) {
  if (paletteFxMode != 1 && paletteFxMode != 2) {
    // The first slot wins over the second; a negative or unavailable slot falls through to the
    // next choice.
    if (paletteSlot >= 0 && GetCustomPalette(paletteSlot, list, index)) return 0;
    if (paletteSlot2 >= 0 && GetCustomPalette(paletteSlot2, list, index)) return 0;
    // The part's word is one-based: 0 leaves the choice to paletteSub, 3 picks sub-palette 2.
    const uint32_t field = cell.GetChunkWord(part, kChunkPalette);
    GetPaletteEntry(paletteColor, field != 0 ? int32_t(field - 1) : paletteSub, list, index);
    return 0;
  }
  // A generated palette needs a reserved slot to write into; without one (or with a mode-1
  // fade of no length) the object keeps its ordinary palette.
  uint32_t baseList = 0, baseRow = 0;
  GetPaletteEntry(paletteColor, paletteSub, &baseList, &baseRow);
  uint32_t customList = 0, customRow = 0;
  VX_CPalette_Custom* custom = nullptr;
  if (paletteSlot >= 0 && GetCustomPalette(paletteSlot, &customList, &customRow)) {
    VX_CTextureList* l = VX_TextureListTable::Get()->Get(customList);
    custom = l ? dynamic_cast<VX_CPalette_Custom*>(l->GetTexture(customRow)) : nullptr;
  }
  // The length test guards the division in mode 1. Mode 2 uses the same field as an entry number,
  // where 0 is valid.
  if (!custom || (paletteFxMode == 1 && paletteFxLength == 0)) {
    *list = baseList;
    *index = baseRow;
    return 0;
  }
  // Must run before the key colours are read: the loops below overwrite entries 1 to 255 of this
  // same palette.
  CopyParticlePalette(&customList, customRow, &baseList, baseRow);
  const uint32_t a = custom->GetEntry(uint32_t(paletteFxEntryA) & 0xFF);
  const uint32_t b = custom->GetEntry(uint32_t(paletteFxEntryB) & 0xFF);
  if (paletteFxMode == 1) {
    // The top bit of paletteFxSelect picks the clock, the other 31 bits are the softness.
    const uint32_t clock = (uint32_t(paletteFxSelect) & 0x80000000u) ? actionFrame : actionTicks;
    const float progress = float(clock) / float(paletteFxLength);
    // The threshold sinks as the clock runs, so high entries fade first. With length 60, clock 30
    // and softness 200 it is 0.5, and entry 255 reaches alpha 1 - 200 * 0.5 / 100 = 0.
    const float threshold = 1.0f - progress;
    const float softness = float(uint32_t(paletteFxSelect) & 0x7FFFFFFFu);
    for (uint32_t i = 1; i < 256; ++i) {
      const float x = float(i) / 255.0f;
      float alpha = 1.0f;
      if (x > threshold) {
        alpha = 1.0f - softness * (x - threshold) / 100.0f;
        alpha = alpha < 0.0f ? 0.0f : alpha > 1.0f ? 1.0f : alpha;
      }
      // Weight of colour a against b: an unfaded entry 255 is half of each, and fading moves it
      // towards b.
      const float w = alpha * (1.0f - 0.5f * x);
      uint32_t entry = uint32_t(Clamp255(VX_FloatToInt(alpha * 255.0f))) << 24;
      for (int shift = 16; shift >= 0; shift -= 8)
        entry |= uint32_t(Clamp255(VX_FloatToInt(float(Channel(a, shift)) * w + float(Channel(b, shift)) * (1.0f - w))))
                 << shift;
      custom->SetEntry(i, entry);
    }
  } else {
    const uint32_t c = custom->GetEntry(uint32_t(paletteFxLength) & 0xFF);
    const float clock = float(paletteFxSelect != 0 ? actionFrame : actionTicks);
    const float s = 1.0f + 0.1f * float(paletteFxParam7);
    // With param4 1790, param5 -1402, param6 75 and param7 0 the terms are neutral: entry 10 at
    // clock 5 gives v = 15 and alpha 1 - 0.05 * 15 = 0.25.
    const float base = (1.0f + 0.01f * float(paletteFxParam5 + 1402)) * clock;
    const float off = 0.1f * float(paletteFxParam4 - 1790);
    const float d = 1.0f + 0.01f * float(paletteFxParam6 - 75);
    for (uint32_t i = 1; i < 256; ++i) {
      const float v = float(i) * s + base + off;
      float alpha = 1.0f - 0.05f * d * v;
      alpha = alpha < 0.0f ? 0.0f : alpha > 1.0f ? 1.0f : alpha;
      const uint32_t g = LerpColorARGB(float(i) / 255.0f, b, a);
      const uint32_t mixed = LerpColorARGB(alpha, g, c);
      custom->SetEntry(i, (mixed & 0x00FFFFFFu) | uint32_t(Clamp255(VX_FloatToInt(alpha * 255.0f))) << 24);
    }
  }
  *list = customList;
  *index = customRow;
  return 0;
}
