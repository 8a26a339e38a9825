// The fighter's script-defined counters drawn as pulsing segment rows, digits or a "NEXT"
// caption with an icon, and the row of burst marks, each mark an element of its own.
#include <cstring>

#include "Scene/Battle/Object/obj_ColorLerp.h"
#include "game/framework/game_work.h"
#include "game/hud/cockpit_element.h"
#include "game/hud/cockpit_kinds.h"

namespace {

constexpr uint32_t kCounterGaugeWhite = 0xFFFFFFFF;
// Gives lit quads a priority of their own, so they cover the dark quads at the same place.
constexpr float kInFront = -10.0f;
constexpr int32_t kMaxSegments = 8;
constexpr uint32_t kEasyControl = 2;


// The counter record the element shows, or null when it must draw nothing: no fighter, no
// such record, a record not shown, hidden by its flags, or one whose segments and maximum
// cannot be drawn (none or more than 8 segments, a maximum of 0 or less).
const CharCounterRecord* ShownCounter(GAME_CETCObjParam& o) {
  const OBJ_CCharBase* f = hud::FighterOf(o);
  // The cast turns a negative parameter into a huge number, so the one range check below rejects
  // it too.
  const uint32_t n = uint32_t(hud::elementParam(o));
  if (!f || n >= uint32_t(OBJ_CCharBase::kCounterRecords)) return nullptr;
  const CharCounterRecord& c = f->counterRecords[n];
  if (c.kind == 0 || ((c.flags & CharCounterRecord::kHideEmpty) && c.value < 1) ||
      ((c.flags & CharCounterRecord::kHideFull) && c.value >= c.maximum))
    return nullptr;
  return c.segments >= 1 && c.segments <= kMaxSegments && c.maximum > 0 ? &c : nullptr;
}

// The wave of the pulse that ripples along a row, p frames behind.
float Wave101(const GAME_CETCObjParam& o, uint32_t p) {
  // A triangle wave over 101 frames: it climbs from 0 to 1 at step 50 and falls back to 0 at step
  // 100. Frame 60 with p = 10 gives step 70, folded to 30, so 0.6.
  uint32_t u = (o.frameCount + p) % 101;
  if (u > 50) u = 100 - u;
  return float(u) / 50.0f;
}

// The next quad, reset; null when all twelve are in use.
KS_ColorQuad* AddQuad(GAME_CETCObjParam& o) {
  if (o.quadCount >= GAME_CETCObjParam::kQuads) return nullptr;
  KS_ColorQuad* q = &o.quads[o.quadCount++];
  q->Reset();
  return q;
}

KS_ColorQuad* AddFlat(GAME_CETCObjParam& o, VX_Vector2 at, VX_Vector2 size, uint32_t colour) {
  KS_ColorQuad* q = AddQuad(o);
  // FlatQuad takes an index, which is found from the quad's place in the object's array. Callers
  // pass negative widths to make a bar grow to the left.
  if (q) hud::FlatQuad(o, uint32_t(q - o.quads), at, size, colour);
  return q;
}

// The last digits of the value, as many as the maximum has, with leading zeros.
void Digits(GAME_CETCObjParam& o, const CharCounterRecord& r) {
  // The maximum sets the width: with a maximum of 100, a value of 7 becomes "007".
  uint32_t digits = 1;
  for (uint32_t m = uint32_t(r.maximum); m >= 10; m /= 10) ++digits;
  uint32_t v = uint32_t(r.value);
  for (uint32_t i = digits; i > 0; --i, v /= 10) o.text[i - 1] = char('0' + v % 10);
  o.text[digits] = 0;
}

void Caption(GAME_CETCObjParam& o, uint32_t font) {
  // Takes the next text slot without a limit check, so StartCounter must have reset the count
  // earlier in the same update. The slot points at the object's own text, which must be filled
  // before drawing.
  ETCTextSlot& label = o.textSlots[o.textSlotCount++];
  label.Reset();
  label.text = o.text;
  label.fontSelector = font;
  label.flags = o.side != 0 ? 0x10102 : 0x10100;
  label.offset = {-20, 0};
}

// Icons are 40 x 40 cells, six a row; side 0's is mirrored.
void Icon(GAME_CETCObjParam& o, uint32_t icon) {
  KS_ColorQuad* q = AddQuad(o);
  if (!q) return;
  // The first point is the cell's corner and the second its size: icon 8 is column 2, row 1, so
  // (80, 40).
  q->uvPoints[0] = {40.0f * float(icon % 6), 40.0f * float(icon / 6)};
  q->uvPoints[1] = {40, 40};
  if (o.side == 0) {
    // Starting at 20 with a width of -40 covers the same area as the other side but flips the
    // image.
    q->points[0] = {20, -20};
    q->points[1] = {-40, 40};
  } else {
    q->points[0] = {-20, -20};
    q->points[1] = {40, 40};
  }
}

// Quads and captions are rebuilt on every update. Clearing both counts first means an early return
// leaves nothing from the previous frame.
void StartCounter(GAME_CETCObjParam& o) {
  o.flags |= GAME_CETCObjParam::kQuadsOnly;
  o.quadCount = 0;
  o.textSlotCount = 0;
}

// Mark k's x in a row of `count` marks, mirrored for side 1.
float MarkX(uint32_t side, uint32_t count, uint32_t k) {
  // Three marks on side 0 stand at 96, 32 and -32, and on side 1 at -96, -32 and 32. The casts to
  // signed keep the results below zero correct.
  return float((int32_t(count) - 1 - int32_t(k)) * 64 - 32) * (side == 0 ? 1.0f : -1.0f);
}

// The row element keeps the last seen state of its marks in four byte fields, one per mark, so
// only marks 0 to 3 are remembered separately.
uint8_t& RememberedMark(GAME_CETCObjParam& o, uint32_t k) {
  switch (k) {
    case 0:
      return hud::partIndex(o);
    case 1:
      return hud::partFlag(o);
    case 2:
      return hud::partRow(o);
    default:
      return hud::partColumn(o);
  }
}

GAME_CETCObjParam* CreateMark(GAME_CETCObjParam& o, const char* name, float x, int32_t k, int32_t variant) {
  GAME_CETCObjParam* mark = o.CreateChildByName(name);
  if (mark) {
    mark->offset.x = x;
    mark->kind = hud::kBurstMark;
    // Cockpit_UpdateBurstMark reads these two back: the first says which mark to ask the fighter
    // about, the second which of its three behaviours to use.
    hud::elementParam(*mark) = k;
    hud::elementParam2(*mark) = variant;
    mark->side = o.side;
  }
  return mark;
}

}  // namespace

void Cockpit_UpdateCounterGauge(GAME_CETCObjParam& o) {
  StartCounter(o);
  const CharCounterRecord* r = ShownCounter(o);
  if (!r) return;
  const int32_t n = r->segments;
  // One pixel is kept free between segments: a width of 203 with 4 segments leaves 200, so 50
  // each. A value of half the maximum then fills 100 pixels.
  const float length = r->width - float(n - 1);
  const float seg = length / float(n);
  float fill = length * float(r->value) / float(r->maximum);
  if (r->flags & CharCounterRecord::kDigits) {
    Digits(o, *r);
    Caption(o, 1);
  } else {
    float x = -25.0f;
    for (int32_t i = 1; i <= n; ++i, x -= seg + 1.0f)
      if (fill <= float(i) * seg) AddFlat(o, {x, 2}, {-seg, 12}, 0xBF000000);
    const uint32_t perSegment = uint32_t(r->maximum) / uint32_t(n);
    // Full segments are counted in whole units: a maximum of 10 in 4 segments gives 2 each, so a
    // value of 7 makes 3 full. With fewer units than segments the division gives 0, and every
    // segment counts as full.
    const uint32_t full = perSegment ? uint32_t(r->value) / perSegment : uint32_t(n);
    x = -25.0f;
    // Each segment runs 10 frames ahead of the one before in the wave, which makes the pulse
    // travel along the row. The last quad is cut to what remains of the fill.
    for (uint32_t i = 0, p = 0; fill > 0.0f; ++i, p += 10, x -= seg + 1.0f, fill -= seg) {
      const bool pulse = i < full || (r->flags & CharCounterRecord::kPulseAll);
      KS_ColorQuad* q = AddFlat(o, {x, 2}, {-(fill < seg ? fill : seg), 12},
                                pulse ? LerpColorARGB(Wave101(o, p), r->colourAlt, kCounterGaugeWhite) : r->colour);
      if (!q) break;
      q->priority = kInFront;
    }
  }
  Icon(o, r->hudParam);
}

void Cockpit_UpdateCounterGauge2(GAME_CETCObjParam& o) {
  StartCounter(o);
  const CharCounterRecord* r = ShownCounter(o);
  if (!r) return;
  const OBJ_CCharBase& f = *hud::FighterOf(o);
  const bool special = std::strcmp(f.charCode.c_str(), "rp") == 0;
  const int32_t variant = hud::elementParam2(o);
  if (variant != 0) {
    // Children with a non-zero variant add no quads or text. They only lift the quads-only flag
    // set by StartCounter, and variant 2 keeps it when the row shows digits, the caption or the
    // staircase.
    if (!(variant == 2 && ((r->flags & (CharCounterRecord::kDigits | CharCounterRecord::kNextCaption)) || special)))
      o.flags &= ~GAME_CETCObjParam::kQuadsOnly;
    return;
  }
  // The special fighter's three bars are sized by its rising thresholds and stand on a
  // common base as a staircase; others have equal segments.
  uint32_t sizes[kMaxSegments] = {};
  float h = 12.0f, step = 0.0f;
  if (special) {
    // The script words are running totals, so differences give the sizes: 30, 70 and 100 become
    // 30, 40 and 30.
    sizes[0] = uint32_t(f.scriptWords[0]);
    sizes[1] = uint32_t(f.scriptWords[1] - f.scriptWords[0]);
    sizes[2] = uint32_t(f.scriptWords[2] - f.scriptWords[1]);
    h = step = 6.0f;
  } else {
    for (uint32_t& s : sizes) s = uint32_t(r->maximum) / uint32_t(r->segments);
  }
  const int32_t n = r->segments;
  const float length = r->width - float(n - 1);
  float pix[kMaxSegments];
  bool lit[kMaxSegments];
  uint64_t sum = 0;
  for (int32_t k = 0; k < n; ++k) {
    sum += sizes[k];
    // A segment is lit once the value reaches the total of all sizes up to it: with three of 33, a
    // value of 66 lights two.
    lit[k] = int64_t(r->value) >= int64_t(sum);
    pix[k] = float(sizes[k]) * length / float(r->maximum);
  }
  float fill = length * float(r->value) / float(r->maximum);
  if (r->flags & CharCounterRecord::kDigits) {
    Digits(o, *r);
    Caption(o, 1);
  } else if (r->flags & CharCounterRecord::kNextCaption) {
    // Five bytes include the terminating zero.
    std::memcpy(o.text, "NEXT", 5);
    Caption(o, 0);
  } else {
    const float left = -25.0f - (o.side == 1 ? 1.0f : 0.0f);
    float x = left, hh = h, acc = 0.0f;
    for (int32_t i = 0; i < n; ++i) {
      acc += pix[i];
      // The top is 14 minus the height, so all bars end at 14: heights of 6, 12 and 18 start at 8,
      // 2 and -4. Equal segments keep a height of 12.
      if (fill <= acc) AddFlat(o, {x, 14 - hh}, {-pix[i], hh}, special ? 0xFF000000 : 0xBF000000);
      hh += step;
      x -= pix[i] + 1.0f;
    }
    x = left;
    hh = h;
    // Less than one pixel of fill is not drawn, and the count check keeps the loop inside the pix
    // and lit arrays.
    for (int32_t i = 0, p = 0; fill >= 1.0f && i < n; ++i, p += 10) {
      uint32_t colour = r->colour;
      if (lit[i] || (r->flags & CharCounterRecord::kPulseAll))
        colour = r->flags & CharCounterRecord::kNoPulse ? r->colourAlt
                                                        : LerpColorARGB(Wave101(o, uint32_t(p)), r->colourAlt, kCounterGaugeWhite);
      KS_ColorQuad* q = AddFlat(o, {x, 14 - hh}, {-(fill < pix[i] ? fill : pix[i]), hh}, colour);
      if (!q) break;
      q->priority = kInFront;
      x -= pix[i] + 1.0f;
      fill -= pix[i];
      hh += step;
    }
  }
  Icon(o, r->hudParam);
}

void Cockpit_UpdateBurstMark(GAME_CETCObjParam& o) {
  const OBJ_CCharBase* f = hud::FighterOf(o);
  if (!f) return;
  constexpr uint32_t kAvailable = 1, kUsed = 2;
  const uint32_t m = f->GetBurstMark(uint32_t(hud::elementParam(o)));
  switch (hud::elementParam2(o)) {
    // Variant 0 is the base, shown until its mark is used. Variant 1 is the round mark, signalled
    // once its mark is used. Variant 2 is the disabled sign, shown while the mark is available but
    // the fighter cannot burst.
    case 0:
      hud::ShowIf(o, m != kUsed);
      break;
    case 1:
      if (m == kUsed && o.switches[0] != 0) hud::Signal(o);
      break;
    case 2:
      hud::ShowIf(o, !f->CanBurst(1) && m == kAvailable);
      break;
  }
}

// Built once for the marks in play; a mark that comes back gets a new round mark.
void Cockpit_UpdateBurstRow(GAME_CETCObjParam& o) {
  const OBJ_CCharBase* f = hud::FighterOf(o);
  if (!f) return;
  static constexpr const char* kMarkEntries[3] = {"UpGage15_BurstBase", "UpGage15_BurstMarkRound",
                                                  "UpGage15_BurstDisable"};
  const GAME_CGameWork& work = GAME_GetGameWork();
  const bool easy = work.PlayerRecord[o.side].ControlStyle == kEasyControl && hud::elementLatch(o) != 0;
  const uint32_t count = f->GetBurstMarksInPlay();
  auto placeControlMark = [&](const char* name) {
    // The marker is 84 pixels from the centre offset of 640: x + 556 for side 0 and x + 724 for
    // side 1.
    if (GAME_CETCObjParam* mark = o.CreateChildByName(name))
      mark->position = {o.position.x + 640.0f + (o.side == 0 ? -84.0f : 84.0f), o.position.y + 536.0f};
  };
  if (hud::elementInit(o) == 0) {
    hud::elementLatch(o) = work.BattleSlot[o.side].Committed;
    // The test is repeated here because the latch was only just filled; the value computed above
    // predates it.
    if (work.PlayerRecord[o.side].ControlStyle == kEasyControl && hud::elementLatch(o) != 0) {
      placeControlMark("UpGage175_KeyTypeMarkA");
    } else {
      for (uint32_t k = 0; k < count; ++k) {
        for (int32_t j = 0; j < 3; ++j)
          if (j != 1 || f->GetBurstMark(k) == 1)
            CreateMark(o, kMarkEntries[j], MarkX(o.side, count, k), int32_t(k), j);
        RememberedMark(o, k) = uint8_t(f->GetBurstMark(k));
      }
      placeControlMark("UpGage175_KeyTypeMarkB");
    }
    hud::elementInit(o) = 1;
    return;
  }
  // With the easy control style no burst marks were built, so there is nothing to follow.
  if (easy) return;
  for (uint32_t k = 0; k < count; ++k) {
    const uint32_t m = f->GetBurstMark(k);
    const uint8_t before = RememberedMark(o, k);
    // Only the change to available creates new elements; without the remembered state, a fresh
    // pair would be added on every update.
    if ((before == 0 || before == 2) && m == 1) {
      const float x = MarkX(o.side, count, k);
      if (GAME_CETCObjParam* add = o.CreateChildByName("UpGage15_BurstAdd")) add->offset.x = x;
      if (GAME_CETCObjParam* first = CreateMark(o, "UpGage15_BurstMarkFirst", x, int32_t(k), 1))
        hud::elementParam2(o) = int32_t(first->handle);
    }
    RememberedMark(o, k) = uint8_t(m);
  }
}
