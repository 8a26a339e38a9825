// Life, heat and barrier gauges: bars cut from the element's image, flat bars for the
// damage trail and the barrier break, tint flashes, percentage digits and the effects of
// a filled heat block. Kinds 1 to 5, 12 and 13 are one generation, 41, 42, 51, 52 and 54
// the next; a HUD script uses one or the other.
#include "game/hud/cockpit_element.h"
#include "game/hud/cockpit_kinds.h"
#include "game/ui/etc_manager.h"

namespace {

constexpr uint32_t kPlainGauge = GAME_CETCObjParam::kEffectDrawA;
constexpr uint32_t kGaugeWhite = 0xFFFFFFFF;
constexpr float kOverBar = 10.0f;  // depth offset of the flat bars over a gauge
constexpr int32_t kLifeWidth = 374;
constexpr int32_t kLifeBandWidth = 400;
constexpr int32_t kLifeBandLow = 120;
constexpr float kLifeBandX = 16.0f;
constexpr int32_t kHeatWidth = 228;
constexpr int32_t kBarrierWidth = 217;
constexpr int32_t kBarrierBandWidth = 185;
constexpr int32_t kBarrierBandHalf = 92;
constexpr float kBarrierBandX = 3.0f;
constexpr int32_t kBarrierFull = 10000;
constexpr int32_t kBreakFrames = 600;
constexpr int32_t kCharacterKind = 1;
constexpr char kHeatBlockEffect[] = "TensionBlockEffect";
constexpr char kQuarterBlockEffect[] = "TensionBlock15_Q_Effect";
constexpr char kHalfBlockEffect[] = "TensionBlock15_H_Effect";
constexpr int32_t kFullGaugeMark = 99;

float HeatRatio(const OBJ_CCharBase& f) { return float(f.GetHeatGauge()) / float(GetRatioScale()); }

// The 2-texel separators skipped between the four heat blocks up to the ratio.
float HeatGap(float r) { return r <= 0.25f ? 0.0f : r <= 0.5f ? 2.0f : r <= 0.75f ? 4.0f : 6.0f; }

// The first extra texture layer scrolls over a bar w texels wide.
void ScrollOverlay(GAME_CETCObjParam& o, int32_t w) {
  // The scroll position runs from 0 up to 127/128 and starts over every 128 frames. Dividing the
  // width by 32 ties the layer's scale to the bar's length, so its pattern is not stretched as the
  // bar changes.
  const float s = float(o.frameCount % 128) / 128.0f;
  o.layerScroll[0] = {s, s};
  o.layerScale[0] = {float(w) / 32.0f, 1.0f};
  o.flags |= GAME_CETCObjParam::kQuadsOnly;
}

// The break bar of an empty barrier: half the bar's width, growing as the break runs out.
int32_t BreakWidth(const OBJ_CCharBase& f, int32_t width) {
  // Multiplying first keeps the integer division from losing the fraction. For a width of 217, a
  // timer of 600 gives 0, 300 gives 54 and 0 gives 108.
  return (kBreakFrames - f.barrierBreakTimer) * width / kBreakFrames / 2;
}

int32_t BarrierWidth(const OBJ_CCharBase& f, int32_t width) {
  const int32_t b = f.barrierGauge;
  // A negative gauge gives 0, while a small positive one still shows: 20 x 217 / 10000 is 0 and is
  // raised to 1.
  return b < 0 ? 0 : hud::AtLeast1(b * width / kBarrierFull, b);
}

void LabelAt(GAME_CETCObjParam& o, uint32_t n, uint32_t textAt, uint32_t font, uint32_t colour, uint32_t add,
             float depth) {
  constexpr uint32_t kDigitFlags = 0x10101;
  // The label points into the element's own text, so the string at textAt must stay there while
  // the label is shown. The caller sets textSlotCount itself.
  ETCTextSlot& label = o.textSlots[n];
  label.Reset();
  label.text = &o.text[textAt];
  label.fontSelector = font;
  label.flags = kDigitFlags;
  label.colour = colour;
  label.addColour = add;
  label.priority = depth;
}

void SetText(GAME_CETCObjParam& o, uint32_t at, char a, char b, char c) {
  o.text[at] = a;
  o.text[at + 1] = b;
  o.text[at + 2] = c;
  o.text[at + 3] = 0;
}

// Label 0 shows the percentage with '$' for 100; label 1 paints grey zeros where label 0
// leaves blanks.
void HeatPercent(GAME_CETCObjParam& o, uint32_t font, uint32_t add) {
  const OBJ_CCharBase* f = hud::FighterOf(o);
  if (!f) return;
  constexpr uint32_t kGrey = 0x7F7F7F7F;
  const int32_t p = f->GetHeatGauge() < 0 ? 0 : int32_t(HeatRatio(*f) * 100.0f);
  // A ratio of 0.07 gives "  7" over grey "00 ", 0.45 gives " 45" over "0  ", and 1.0 gives "$00"
  // over blanks. The grey string starts at byte 10, clear of the four bytes of the first.
  SetText(o, 0, p == 100 ? '$' : ' ', p >= 10 ? char('0' + p % 100 / 10) : ' ', char('0' + p % 10));
  LabelAt(o, 0, 0, font, kGaugeWhite, add, 0.0f);
  SetText(o, 10, p >= 100 ? ' ' : '0', p < 10 ? '0' : ' ', ' ');
  LabelAt(o, 1, 10, font, kGrey, 0, 0.0f);
  o.textSlotCount = 2;
  o.flags |= GAME_CETCObjParam::kQuadsOnly;
}

// Hides the element and answers false unless the band of the variant holds w.
bool InBand(GAME_CETCObjParam& o, int32_t w, int32_t full, int32_t low) {
  bool shown = false;
  // The three bands meet without overlapping, so of three elements with variants 0, 1 and 2 one is
  // visible at a time. Another variant value hides the element.
  switch (uint32_t(hud::elementParam(o))) {
    case 0:
      shown = w >= full;
      break;
    case 1:
      shown = w >= low && w < full;
      break;
    case 2:
      shown = w < low;
      break;
  }
  hud::ShowIf(o, shown);
  return shown;
}

}  // namespace

void Cockpit_UpdateLifeGauge(GAME_CETCObjParam& o) {
  const OBJ_CCharBase* f = hud::FighterOf(o);
  if (!f) return;
  constexpr uint32_t kBarrierEmptyTint = 0xFFFFB4FF;
  constexpr uint32_t kTrailColour = 0x80FF0000;
  o.quadCount = 0;
  const int32_t ratio = f->GetHealthRatio();
  // A ratio of 3000 gives 112 texels; health that is not yet 0 keeps at least one.
  const int32_t w = hud::AtLeast1(ratio * kLifeWidth / GetRatioScale(), ratio);
  hud::BarQuad(o, w, 0, 0).colour = f->IsBarrierEmpty() ? kBarrierEmptyTint : kGaugeWhite;
  if (!(o.flags & kPlainGauge)) {
    const int32_t trail = f->damageBarRatio * kLifeWidth / GetRatioScale();
    hud::FlatQuad(o, 1, {0, 5}, {float(trail), 22}, kTrailColour).priority = kOverBar;
    // BarQuad has set the count to 1, so the trail is drawn only when it is raised here.
    o.quadCount = 2;
  }
  ScrollOverlay(o, w);
}

void Cockpit_UpdateHeatGauge(GAME_CETCObjParam& o) {
  const OBJ_CCharBase* f = hud::FighterOf(o);
  if (!f) return;
  constexpr uint32_t kGreen = 0xFF00C800;
  const float r = HeatRatio(*f);
  // The separators passed so far are added to the length: a ratio of 0.6 gives 136.8 + 4, cut to
  // 140, and a full gauge 228 + 6 = 234.
  hud::BarQuad(o, hud::AtLeast1(int32_t(r * float(kHeatWidth) + HeatGap(r)), f->GetHeatGauge()), 0, 0);
  o.colourT = 0.0f;
  o.colourFrom = kGreen;
}

void Cockpit_UpdateHeatBlocks(GAME_CETCObjParam& o) {
  const OBJ_CCharBase* f = hud::FighterOf(o);
  if (!f) return;
  struct Block {
    float level;
    VX_Vector2 effectAt;
  };
  static constexpr Block kBlocks[] = {{1.0f, {205, 16}}, {0.75f, {146, 16}}, {0.5f, {87, 16}}, {0.25f, {28, 16}}};
  constexpr uint32_t kFlashFrom = 0xFF00FF85;
  constexpr float kFlashStep = 0.05f;
  const int32_t heat = f->GetHeatGauge(), scale = GetRatioScale();
  float level = 1.0f;
  // Finds the last full quarter: with a scale of 10000, a heat of 6000 first fails at k = 3
  // (7500), so the level is 0.5. If no test fails, the level stays 1.
  for (int32_t k = 1; k <= 4; ++k) {
    if (heat < scale * k / 4) {
      level = 0.25f * float(k - 1);
      break;
    }
  }
  const float previous = hud::elementValue(o);
  for (const Block& b : kBlocks) {
    // Compares with the level of the previous call, so each block gets its effect once as it
    // fills; a jump from 0 to 0.5 creates two. A falling level creates none.
    const bool reached = b.level == 1.0f ? level == 1.0f && previous != 1.0f : level >= b.level && previous < b.level;
    if (!reached) continue;
    GAME_CETCObjParam* effect = GAME_CETCManager::GetInstance()->CreateObjectByName(kHeatBlockEffect, o.handle, 0);
    if (!effect) continue;
    effect->position = b.effectAt;
    ++o.childCount;
  }
  hud::elementValue(o) = level;
  // The bar grows by whole blocks: level 0.5 gives 114 + 2 = 116. Heat below the first block still
  // shows one texel.
  hud::BarQuad(o, hud::AtLeast1(int32_t(level * float(kHeatWidth) + HeatGap(level)), heat), 0, 0);
  o.colourFrom = kFlashFrom;
  o.colourTo = kGaugeWhite;
  float& step = o.colourTVelocity;
  // A step of 0 means the pulse has not started. Testing the direction together with the limit
  // keeps the step from being turned round again while colourT is still at the end it has just
  // reached.
  if (step == 0.0f)
    step = kFlashStep;
  else if ((step > 0.0f && o.colourT >= 1.0f) || (step < 0.0f && o.colourT <= 0.0f))
    step = -step;
}

void Cockpit_UpdateBarrierGauge(GAME_CETCObjParam& o) {
  const OBJ_CCharBase* f = hud::FighterOf(o);
  if (!f) return;
  constexpr uint32_t kBreakColour = 0xC8000000;
  constexpr uint32_t kLowTint = 0xFFFF8080;
  constexpr uint32_t kMiddleTint = 0xFFFFFF80;
  constexpr uint32_t kFullTint = 0xFF0064FF;
  o.quadCount = 0;
  hud::BarQuad(o, BarrierWidth(*f, kBarrierWidth), 0, 0);
  if (!(o.flags & kPlainGauge)) {
    // While the barrier is not empty the second bar stays in place with width 0.
    const int32_t v = f->IsBarrierEmpty() ? BreakWidth(*f, kBarrierWidth) : 0;
    KS_ColorQuad& bar = hud::FlatQuad(o, 1, {0, 9}, {float(v), 13}, kBreakColour);
    bar.colourMode = 0;
    bar.priority = kOverBar;
    o.quadCount = 2;
  }
  // Set back on each call, since only a full gauge moves it; otherwise the pulse's last value
  // would carry over into the lower tints.
  o.colourT = 0.0f;
  const int32_t b = f->barrierGauge;
  if (b < 5000) {
    o.colourFrom = kLowTint;
  } else if (b < kBarrierFull) {
    o.colourFrom = kMiddleTint;
  } else {
    o.colourFrom = kFullTint;
    o.colourTo = kGaugeWhite;
    o.colourT = hud::Wave80(o);
  }
}

void Cockpit_UpdateTwoColourBar(GAME_CETCObjParam& o) {
  // Two fixed halves, 100 wide each, meet at x 0. No fighter state is read.
  o.quadCount = 2;
  KS_ColorQuad* bars[2] = {&hud::FlatQuad(o, 0, {-100, -5}, {100, 10}, 0xAFFF4F4F),
                           &hud::FlatQuad(o, 1, {0, -5}, {100, 10}, 0xAF4F4FFF)};
  for (KS_ColorQuad* bar : bars) {
    bar->colourMode = 0;
    bar->priority = kOverBar;
  }
}

void Cockpit_UpdateHeatPercent(GAME_CETCObjParam& o) { HeatPercent(o, 1, 0x00003C00); }

void Cockpit_UpdateHeatPercent15(GAME_CETCObjParam& o) { HeatPercent(o, 6, 0); }

void Cockpit_UpdateHeatPercentFull(GAME_CETCObjParam& o) {
  hud::Show(o);
  // The text is fixed and no gauge is read, so this shows 100 whatever the heat is.
  SetText(o, 0, '$', '0', '0');
  LabelAt(o, 0, 0, 1, kGaugeWhite, 0x00500000, 0.0f);
  SetText(o, 10, ' ', ' ', ' ');
  LabelAt(o, 1, 10, 1, 0x7F7F7F7F, 0, 5.0f);
  o.textSlotCount = 2;
  o.flags |= GAME_CETCObjParam::kQuadsOnly;
}

void Cockpit_UpdateLifeBand(GAME_CETCObjParam& o) {
  const OBJ_CCharBase* f = hud::FighterOf(o);
  if (!f) return;
  o.quadCount = 0;
  const int32_t ratio = f->GetHealthRatio();
  int32_t w = hud::AtLeast1(ratio * kLifeBandWidth / GetRatioScale(), ratio);
  // Variant 3 draws the damage trail, unless the element is a plain gauge; the others draw the
  // life bar while its width lies in their band. A ratio of 3000 gives width 120 and falls in
  // variant 1, 2999 gives 119 and falls in variant 2.
  if (uint32_t(hud::elementParam(o)) == 3) {
    w = f->damageBarRatio * kLifeBandWidth / GetRatioScale();
    hud::ShowIf(o, !(o.flags & kPlainGauge));
    if (o.flags & kPlainGauge) return;
  } else if (!InBand(o, w, kLifeBandWidth, kLifeBandLow)) {
    return;
  }
  hud::BarQuad(o, w, kLifeBandX, 0).colour = kGaugeWhite;
  ScrollOverlay(o, w);
}

void Cockpit_UpdateBarrierBand(GAME_CETCObjParam& o) {
  const OBJ_CCharBase* f = hud::FighterOf(o);
  if (!f) return;
  constexpr uint32_t kBreakColour = 0xFA000000;
  const int32_t w = BarrierWidth(*f, kBarrierBandWidth);
  // Variant 3 only shows or hides the element for a full barrier and leaves its quads alone.
  if (uint32_t(hud::elementParam(o)) == 3) {
    hud::ShowIf(o, w == kBarrierBandWidth);
    return;
  }
  if (!InBand(o, w, kBarrierBandWidth, kBarrierBandHalf)) return;
  o.quadCount = 0;
  KS_ColorQuad& bar = hud::BarQuad(o, w, kBarrierBandX, 0);
  bar.colour = kGaugeWhite;
  // An empty barrier has width 0, so only variant 2 gets this far with one. Its quad then becomes
  // the break bar, with the drawn size and the image cut changed together.
  if (!(o.flags & kPlainGauge) && f->IsBarrierEmpty()) {
    bar.points[1].x = bar.uvPoints[1].x = float(BreakWidth(*f, kBarrierBandWidth));
    bar.colour = kBreakColour;
  }
}

void Cockpit_UpdateHeatGauge15(GAME_CETCObjParam& o) {
  const OBJ_CCharBase* f = hud::FighterOf(o);
  if (!f) return;
  const bool fourBlocks = f->kind == kCharacterKind;
  const float r = HeatRatio(*f);
  // Fighters of kind 1 have four blocks and pass a separator at each quarter; the others have two
  // and pass one at the half. Both lengths end at the same place when full: 320 + 14 and 326 + 8
  // are 334.
  const float gap = r <= 0.25f ? 5.0f
                    : r <= 0.5f ? (fourBlocks ? 8.0f : 5.0f)
                    : r <= 0.75f ? (fourBlocks ? 11.0f : 8.0f)
                                 : (fourBlocks ? 14.0f : 8.0f);
  const float length = fourBlocks ? 320.0f : 326.0f;
  hud::BarQuad(o, hud::AtLeast1(int32_t(r * length + gap), f->GetHeatGauge()), 0, 0);
}

void Cockpit_UpdateHeatBlockMark(GAME_CETCObjParam& o) {
  const OBJ_CCharBase* f = hud::FighterOf(o);
  if (!f) return;
  const float r = HeatRatio(*f);
  // Starting from the current ratio keeps a mark that is created with its block already filled
  // from playing the effect on its first call.
  if (hud::elementInit(o) == 0) {
    hud::elementValue(o) = r;
    hud::elementInit(o) = 1;
  }
  const int32_t variant = hud::elementParam(o);
  float threshold = -1.0f;
  const char* effect = nullptr;
  // Variants 2 to 5 stand for 0.25 to 1.0 and work only for kind 1; variants 0 and 1 stand for 0.5
  // and 1.0 and work only for other kinds. A variant that does not fit the fighter keeps a null
  // effect and is hidden.
  if (f->kind == kCharacterKind) {
    if (variant >= 2 && variant <= 5) threshold = 0.25f * float(variant - 1), effect = kQuarterBlockEffect;
  } else if (variant == 0 || variant == 1) {
    threshold = variant == 0 ? 0.5f : 1.0f, effect = kHalfBlockEffect;
  }
  // The effect is tested first because any ratio from 0 up would pass the unset threshold of -1.
  const bool reached = effect && r >= threshold;
  if (reached && hud::elementValue(o) < threshold) o.CreateChildByName(effect);
  if (variant == kFullGaugeMark) {
    hud::Show(o);
    // This mark stays visible, and its script is signalled through switch 0 for as long as the
    // gauge is full.
    o.switches[0] = r < 1.0f ? 1 : 0;
  } else {
    hud::ShowIf(o, reached);
  }
  // Stored last, because the crossing test above needs the ratio of the previous call.
  hud::elementValue(o) = r;
}
