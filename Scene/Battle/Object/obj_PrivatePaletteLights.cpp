// Palette lights and colour effects: private functions that recompute visible palette
// entries every frame from key colours kept in entries the sprites do not use (glowing
// eyes, light strips, colour themes), copy the owner's sprite, or start a colour flash.
// Writes to the object's own palette go through command 3056.
#include <algorithm>

#include "Scene/Battle/Object/Char/char_Base.h"
#include "Scene/Battle/Object/obj_ColorLerp.h"
#include "Scene/Battle/Object/obj_PrivateRoutines.h"
#include "Scene/Battle/battle_ObjectMngr.h"
#include "Scene/Consumer/cons_Keyframes.h"
#include "engine/asset/texture.h"
#include "engine/asset/texture_list.h"
#include "engine/core/color.h"
#include "engine/core/det_math.h"
#include "game/framework/game_work.h"

namespace {

constexpr int32_t kCopyFrames = 5;
constexpr int kFadeValue = 62, kFlashValue = 52, kLinkValue = 55;
constexpr int32_t kFadeFull = 35;

VX_CPalette_Custom* PaletteOf(uint32_t list, uint32_t row) {
  VX_CTextureList* l = VX_TextureListTable::Get()->Get(list);
  return l ? dynamic_cast<VX_CPalette_Custom*>(l->GetTexture(row)) : nullptr;
}

// The palette the object draws its sprite with (its colour and sub-index).
VX_CPalette_Custom* ObjectPalette(const OBJ_CBase& self) {
  uint32_t list = 0, row = 0;
  self.GetPaletteEntry(self.paletteColor, self.paletteSub, &list, &row);
  return PaletteOf(list, row);
}

// The object's reserved private palette; null when it has none.
VX_CPalette_Custom* PrivatePalette(const OBJ_CBase& self) {
  uint32_t list = 0, row = 0;
  if (self.paletteSlot < 0 || !self.GetCustomPalette(self.paletteSlot, &list, &row)) return nullptr;
  return PaletteOf(list, row);
}

// One range of "GH_Frame": entries first..last fade toward a gradient sampled across the
// gradient entries, starting `delay` counts after the first range.
struct FadeRange {
  uint32_t first, last, gradientFirst, gradientLast;
  int32_t delay;
};

constexpr FadeRange kFadeRanges[] = {
    {19, 22, 48, 51, 0}, {23, 26, 52, 55, 21}, {27, 29, 52, 55, 14}, {30, 33, 52, 55, 14}, {34, 36, 52, 55, 14},
    {1, 4, 52, 55, 28},  {12, 14, 52, 55, 21}, {15, 18, 52, 55, 7},  {37, 40, 52, 55, 7},
};

// The colour cycle of "YS_Light" and "IV_Light": entry 35 runs through entries 64 to 68
// and back to 64 over 51 frames, a fifth of the cycle per pair.
void CycleLight(OBJ_CBase& self) {
  const VX_CPalette_Custom* palette = ObjectPalette(self);
  if (!palette) return;
  // t = n / 50 in phases of 0.2: the phase and its fraction from n exactly.
  const int32_t n = int32_t(self.frameCount % 51);
  const int32_t phase = std::min(n / 10, 4);
  const float f = float(n - 10 * phase) / 10.0f;
  const uint32_t from = 64 + uint32_t(phase), to = phase == 4 ? 64 : from + 1;
  self.Command3056(35, LerpColorARGB(f, palette->GetEntry(to), palette->GetEntry(from)));
}

// A theme of "TW_Light": base colour, brightness, flash gain and flash colour.
struct LightTheme {
  uint32_t base;
  float brightness, flashGain;
  uint32_t flash;
};

LightTheme ThemeOf(int32_t v) {
  switch (v) {
    case 1: case 7: return {0xFFFF1414, 0.7f, 4.0f, 0xFFFF1414};
    case 2: case 8: return {0xFF1414FF, 0.7f, 5.0f, 0xFF1414FF};
    case 3: case 9: return {0xFF14FF14, 0.7f, 4.0f, 0xFF14FF14};
    case 4: case 10: return {0xFFF5780A, 0.7f, 3.0f, 0xFFF5780A};
    case 5: case 11: return {0xFFF5F505, 0.7f, 3.0f, 0xFFF5F505};
    case 6: case 12: return {0xFF05F5F5, 0.7f, 3.0f, 0xFF05F5F5};
    case 13: return {0xFF1E143C, 0.7f, 2.0f, 0xFFFF1E01};
    default: return {0xFFFF0A80, 1.0f, 0.0f, 0xFFFF0A80};
  }
}

// The colour with its red, green and blue scaled by k.
uint32_t ScaleRgb(uint32_t colour, float k) { return VX_ColorScale(colour, 1.0f, k, k, k); }

}  // namespace

void GH_Copy(OBJ_CBase& self, OBJ_PrivateArgs) {
  if (const OBJ_CBase* owner = self.owner.Get()) self.CellBegin(owner->currentSpriteName, kCopyFrames);
}

void GH_Frame(OBJ_CBase& self, OBJ_PrivateArgs) {
  const OBJ_CCharBase* ownerFighter = PrivateOwnerFighter(self);
  int32_t fade = PrivateValue(self, kFadeValue);
  if (ownerFighter && ownerFighter->fighterCounters[0] != 0) {
    if (fade < kFadeFull) ++fade;
  } else if (fade > 0) {
    --fade;
  }
  SetPrivateValue(self, kFadeValue, fade);

  VX_CPalette_Custom* palette = ObjectPalette(self);
  if (!palette) return;
  palette->Restore();
  for (const FadeRange& r : kFadeRanges) {
    uint32_t faded[4];
    const float span = float(r.last - r.first), steps = float(r.gradientLast - r.gradientFirst);
    const float w = std::clamp(float(fade - r.delay) / 2.0f, 0.0f, 1.0f);
    for (uint32_t k = r.first; k <= r.last; ++k) {
      const float pos = float(k - r.first) / span * steps + float(r.gradientFirst);
      const uint32_t j = uint32_t(pos);
      const uint32_t gradient = LerpColorARGB(pos - float(j), palette->GetEntry(j + 1), palette->GetEntry(j));
      faded[k - r.first] = LerpColorARGB(w, gradient, palette->GetEntry(k));
    }
    for (uint32_t k = r.first; k <= r.last; ++k) self.Command3056(k, faded[k - r.first]);
  }
}

void YS_Light(OBJ_CBase& self, OBJ_PrivateArgs) { CycleLight(self); }

void IV_Light(OBJ_CBase& self, OBJ_PrivateArgs) { CycleLight(self); }

void kd_drive_flash(OBJ_CBase& self, OBJ_PrivateArgs) {
  SetPrivateValue(self, kFlashValue, 1);
  self.Command23118(0);
  self.Command23119(self.GetPaletteEntryColour(1, self.paletteSub, 95), 12, 2);
  self.Command23121(1);
}

void DV_EyeSwitch(OBJ_CBase& self, OBJ_PrivateArgs) {
  const uint32_t facing = self.GetRootFacing();
  VX_CPalette_Custom* palette = ObjectPalette(self);
  if (!palette) return;
  palette->Restore();
  uint32_t eye[6], glow[3];
  for (uint32_t i = 0; i < 6; ++i) eye[i] = palette->GetEntry(34 + i);
  for (uint32_t i = 0; i < 3; ++i) glow[i] = palette->GetEntry(52 + i);
  // Facing left swaps the two triplets.
  const uint32_t swap = facing == 1 ? 3 : 0;
  for (uint32_t i = 0; i < 6; ++i) self.Command3056(34 + i, eye[(i + swap) % 6]);

  const OBJ_CCharBase* ownerFighter = PrivateOwnerFighter(self);
  if (GAME_GetGameWork().IsSideActive(self.player) && ownerFighter && ownerFighter->counterRecords[0].value != 0) {
    const float t = float(self.frameCount % 40);
    const float p = InterpolateKeyframes(t, 0.0f, 10.0f, 0.75f, 20.0f, 1.0f, 30.0f, 0.75f, 40.0f, 0.0f);
    const float q = InterpolateKeyframes(t, 0.0f, 10.0f, 0.05f, 20.0f, 1.0f, 30.0f, 0.05f, 40.0f, 0.0f);
    self.Command3056(52, VX_MakeColorARGB(1.0f, p + 0.15f, q + 0.1f, q + 0.1f));
    self.Command3056(53, VX_MakeColorARGB(1.0f, p + 0.09f, q + 0.06f, q + 0.06f));
    self.Command3056(54, VX_MakeColorARGB(1.0f, p + 0.045f, q + 0.03f, q + 0.03f));
  } else {
    for (uint32_t i = 0; i < 3; ++i) self.Command3056(52 + i, glow[i]);
  }
}

void TW_LinkColor(OBJ_CBase& self, OBJ_PrivateArgs) {
  const int32_t v = PrivateValue(self, kLinkValue);
  if (v == 0) {
    self.paletteSlot2 = -1;
    return;
  }
  const int32_t n = v >= 1 && v <= 12 ? (v - 1) % 6 + 1 : 1;
  char text[] = "PaletteControlObj0";
  text[sizeof text - 2] = char('0' + n);
  VX_String32 name;
  name.Assign(text);
  // Without its control object the link stays as it was.
  if (const OBJ_CBase* control =
          BATTLE_CObjectManager::GetInstance()->FindObject(-1, &name, -1, self.player, nullptr))
    self.paletteSlot2 = control->paletteSlot;
}

void TW_Light(OBJ_CBase& self, OBJ_PrivateArgs args) {
  VX_CPalette_Custom* palette = PrivatePalette(self);
  if (!palette) return;
  const LightTheme theme = ThemeOf(self.GetOperandValue(uint32_t(args[0]), args[1]));
  const float p = InterpolateKeyframes(float(self.frameCount % 15), 0.0f, 7.0f, 1.0f, 14.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                                       0.0f);
  const float breath = p * (1.0f - theme.brightness);
  for (int32_t j = 0; j < 5; ++j) {
    const float g = float(5 - j) * 0.25f;
    const float e = (VX_Pow(g, 1.5f) * 0.94f + 0.06f) * theme.brightness;
    const uint32_t base = VX_ColorAddColor(ScaleRgb(theme.base, e), ScaleRgb(theme.base, g * breath));
    const float sweep = float(int32_t(self.frameCount % 80) - 4 * j);
    const float h =
        InterpolateKeyframes(sweep, 0.0f, 4.0f, 1.0f, 8.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f) * theme.flashGain;
    palette->SetEntry(uint32_t(56 + j), VX_ColorAddColor(base, ScaleRgb(theme.flash, h)));
  }
}
