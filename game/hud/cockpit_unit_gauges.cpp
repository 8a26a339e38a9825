// Gauges of whole units: the alternative gauge in eight segments with a mark per segment,
// the guard primers with their break, revive and refill effects, the jewel count of
// fighter 10 and the stock marks of fighter 8. Effects are objects made by entry name;
// their handles are remembered in the element and looked up before use.
#include <cstdio>

#include "game/hud/cockpit_element.h"
#include "game/hud/cockpit_kinds.h"
#include "game/modes/training_mode_info.h"
#include "game/ui/etc_manager.h"

namespace {

constexpr uint32_t kOpaque = 0xFF000000;
constexpr uint32_t kUnitGaugeWhite = 0xFFFFFFFF;
constexpr float kBehind = 10.0f;
constexpr int32_t kSegments = 8;
constexpr int32_t kPrimer = 10000;
constexpr int32_t kNoHandle = -1;

// The gauge in eight segments: full ones and the fraction of the one being filled.
struct Segments {
  int32_t value, full;
  float frac;
};

Segments SegmentsOf(const OBJ_CCharBase& f) {
  int32_t seg = f.GetGaugeMax() / kSegments;
  if (seg == 0) seg = 1;  // a maximum below 8 still counts in whole segments
  const int32_t value = f.GetGaugeValue();
  const int32_t full = value / seg;
  const int32_t rem = full == kSegments ? seg : value % seg;
  return {value, full, float(rem) / float(seg)};
}

// Yellow and green alternate from segment to segment; a full gauge is red.
uint32_t SegmentColour(int32_t full) {
  if (full >= kSegments) return 0xFF0000;
  return full > 0 && full % 2 ? 0x80FF00 : 0xFFFF00;
}

void ImageQuad(KS_ColorQuad& q, uint32_t slot, VX_Vector2 at, VX_Vector2 size, VX_Vector2 source) {
  q.kind = KS_ColorQuad::kImageRect;
  q.imageSlot = slot;
  q.points[0] = at;
  q.points[1] = q.uvPoints[1] = size;
  q.uvPoints[0] = source;
}

// Marks below the full count light and pulse (unless told not to); the rest go out.
void LightMarks(GAME_CETCObjParam& o, int32_t full, bool onlySegmentMarks) {
  uint32_t u = o.frameCount % 60;
  if (u >= 30) u = 59 - u;
  const float pulse = float(u);
  GAME_CETCManager* manager = GAME_CETCManager::GetInstance();
  for (GAME_CETCObjParam* m = manager->First(o.layer); m; m = GAME_CETCManager::Next(m)) {
    if (m->parentHandle != o.handle || (onlySegmentMarks && m->kind != hud::kSegmentMark15)) continue;
    if (int8_t(hud::partIndex(*m)) < full) {
      m->switches[0] = 0;
      m->switches[1] = 1;
      if (hud::partFlag(*m) == 0) {
        m->alpha = 0.5f + pulse * 0.5f / 30.0f;
        const float k = 1.0f + pulse * 0.2f / 30.0f;
        m->scale = {k, k};
      }
    } else {
      m->switches[0] = 1;
      m->switches[1] = 0;
    }
  }
}

// The level-k effect name of a family ("...01" to "...08").
GAME_CETCObjParam* CreateLevelEffect(GAME_CETCObjParam& o, const char* family, int32_t k) {
  char name[32];
  std::snprintf(name, sizeof(name), "%s%02d", family, int(k));
  return o.CreateChildByName(name);
}

int32_t JewelCount(const OBJ_CCharBase& f) {
  int32_t seg = f.GetGaugeMax() / kSegments;
  if (seg == 0) seg = 1;
  return f.GetGaugeValue() / seg;
}

bool Fighting() { return hud::Sequence().phase == BATTLE_CSequence::kFight; }

// A remembered handle (kNoHandle for none): its object and descendants go.
void Drop(int32_t& handle) {
  if (handle != kNoHandle) GAME_CETCManager::GetInstance()->DeleteObjectByHandle(uint32_t(handle));
  handle = kNoHandle;
}

// Creates the named child into a remembered handle that holds none.
void Keep(GAME_CETCObjParam& o, int32_t& handle, const char* name) {
  if (handle != kNoHandle) return;
  if (GAME_CETCObjParam* child = o.CreateChildByName(name)) handle = int32_t(child->handle);
}

GAME_CETCObjParam* CreatePrimerElement(GAME_CETCObjParam& o, const char* name, uint32_t kind, int32_t param) {
  GAME_CETCObjParam* child = o.CreateChildByName(name);
  if (child) {
    child->kind = kind;
    hud::elementParam(*child) = param;
    child->side = o.side;
  }
  return child;
}

}  // namespace

void Cockpit_UpdateSegmentGauge(GAME_CETCObjParam& o) {
  const OBJ_CCharBase* f = hud::FighterOf(o);
  if (!f) return;
  constexpr int32_t kWidth = 292;
  const Segments s = SegmentsOf(*f);
  o.quadCount = 0;
  hud::BarQuad(o, hud::AtLeast1(int32_t(s.frac * float(kWidth)), s.value), 0, 0).colour =
      kOpaque | SegmentColour(s.full);
  if (s.full >= 1 && s.frac != 1.0f) {
    KS_ColorQuad& back = o.quads[1];
    const float height = float(o.images.height[0]);
    ImageQuad(back, 0, {0, 0}, {float(kWidth), height}, {0, 0});
    back.priority = kBehind;
    back.colour = kOpaque | SegmentColour(s.full - 1);
    o.quadCount = 2;
  }
  LightMarks(o, s.full, false);
}

// Two texture slots hold the alternating segment colours; the one being filled is drawn
// over the full-width bar of the other.
void Cockpit_UpdateSegmentGauge15(GAME_CETCObjParam& o) {
  const OBJ_CCharBase* f = hud::FighterOf(o);
  if (!f) return;
  constexpr int32_t kWidth = 322;
  const Segments s = SegmentsOf(*f);
  const uint32_t slot = s.full >= kSegments ? 0 : s.full % 2 ? 2 : 1;
  const float height = float(o.images.height[0]);
  const int32_t w = hud::AtLeast1(int32_t(s.frac * float(kWidth)), s.value);
  o.quadCount = 0;
  ImageQuad(o.quads[0], slot, {-24, 2}, {float(w + 4), height}, {0, 0});
  o.quads[0].colour = kUnitGaugeWhite;
  o.quadCount = 1;
  if (s.full > 0 && s.frac < 1.0f && slot != 0) {
    ImageQuad(o.quads[1], slot == 1 ? 2 : 1, {-24, 2}, {float(kWidth + 4), height}, {0, 0});
    o.quads[1].priority = kBehind;
    o.quads[1].colour = kUnitGaugeWhite;
    o.quadCount = 2;
  }
  o.flags |= GAME_CETCObjParam::kQuadsOnly;
  LightMarks(o, s.full, true);
}

void Cockpit_UpdateJewelCount(GAME_CETCObjParam& o) {
  const OBJ_CCharBase* f = hud::FighterOf(o);
  if (!f) return;
  const int32_t count = JewelCount(*f);
  if (hud::elementInit(o) == 0) {
    hud::elementParam(o) = count;
    hud::elementInit(o) = 1;
  }
  ImageQuad(o.quads[0], 0, {-24, -24}, {48, 48}, {float(count % 5 * 48), float(count / 5 * 48)});
  o.quadCount = 1;
  o.flags |= GAME_CETCObjParam::kQuadsOnly;
  if (Fighting())
    for (int32_t k = 1; k <= kSegments; ++k)
      if (hud::elementParam(o) < k && k <= count) CreateLevelEffect(o, "ZKHoujuNumEffBase", k);
  hud::elementParam(o) = count;
}

void Cockpit_UpdateJewelCount15(GAME_CETCObjParam& o) {
  const OBJ_CCharBase* f = hud::FighterOf(o);
  if (!f) return;
  static constexpr VX_Vector2 kCells[] = {{384, 320}, {448, 320}, {256, 384}, {320, 384}, {384, 384},
                                          {448, 384}, {256, 448}, {320, 448}, {384, 448}, {448, 448}};
  constexpr int32_t kLastCell = int32_t(std::size(kCells)) - 1;
  int32_t count = JewelCount(*f);
  count = count < 0 ? 0 : count > kLastCell ? kLastCell : count;
  if (hud::elementInit(o) == 0) {
    hud::elementParam(o) = count;
    hud::elementInit(o) = 1;
  }
  ImageQuad(o.quads[0], 0, {-32, -32}, {64, 64}, kCells[count]);
  o.quadCount = 1;
  o.flags |= GAME_CETCObjParam::kQuadsOnly;
  if (Fighting()) {
    for (int32_t k = kSegments; k >= 1; --k) {
      if (!(hud::elementParam(o) < k && k <= count)) continue;
      if (GAME_CETCObjParam* effect = CreateLevelEffect(o, "ZKHouju15UpEffBase", k)) effect->side = o.side;
      break;
    }
  }
  hud::elementParam(o) = count;
}

// One element per slot 0..3: the slot's action mark while the stock reaches it, the max
// mark from 4 stocks and the fire mark at 5.
void Cockpit_UpdateStockMarks(GAME_CETCObjParam& o) {
  const OBJ_CCharBase* f = hud::FighterOf(o);
  if (!f) return;
  constexpr uint32_t kSlots = 4;
  const uint32_t slot = hud::partIndex(o);
  const int32_t n = f->specialStock;
  int32_t& action = hud::elementParam(o);
  int32_t& max = hud::elementParam2(o);
  int32_t& fire = hud::elementParam3(o);
  if (hud::elementInit(o) == 0) {
    action = max = fire = kNoHandle;
    hud::elementInit(o) = 1;
  }
  char name[32];
  if (int32_t(slot) >= n) {
    Drop(action);
  } else if (slot < kSlots) {
    std::snprintf(name, sizeof(name), "TSSpecialGageAction00_%c", 'A' + slot);
    Keep(o, action, name);
  }
  if (n < 4) {
    Drop(max);
  } else if (slot < kSlots) {
    std::snprintf(name, sizeof(name), "TSSpecialGageMax00_%c", 'A' + slot);
    Keep(o, max, name);
  }
  if (n < 5)
    Drop(fire);
  else
    Keep(o, fire, "TSSpecialGageFire");
}

// The primer row's effects: the last primer, the revival of the next one (from a third,
// with a second stage from two thirds) and the refill from empty.
void Cockpit_UpdatePrimerGauge(GAME_CETCObjParam& o) {
  const OBJ_CCharBase* f = hud::FighterOf(o);
  if (!f) return;
  const OBJ_CCharBase& primers = *f;
  const int32_t full = primers.guardPrimer / kPrimer;
  int32_t limit = primers.guardPrimerCount;
  if (IsTrainingMode()) {
    const int32_t setting = GetTrainingSettingByName("TRI_GuardPrimerMax");
    if (setting < limit) limit = setting;
  }
  int32_t& last = hud::elementParam(o);
  int32_t& revive = hud::elementParam2(o);
  if (hud::elementInit(o) == 0) {
    CreatePrimerElement(o, "UpGage15_DigitalCrushBase", hud::kPrimerRow, 0);
    CreatePrimerElement(o, "UpGage15_DigitalCrushGage", hud::kPrimerRow, 1);
    CreatePrimerElement(o, "UpGage15_DigitalCrushFlash", hud::kPrimerRow, 2);
    last = revive = 0;
    hud::partIndex(o) = uint8_t(full);
    hud::elementInit(o) = 1;
  }
  GAME_CETCManager* manager = GAME_CETCManager::GetInstance();
  if (full == 1 && last == 0) {
    if (GAME_CETCObjParam* effect = o.CreateChildByName("UpGage15_DigitalCrushLast")) last = int32_t(effect->handle);
  } else if (last != 0 && full != 1) {
    if (GAME_CETCObjParam* effect = manager->FindObjectByHandle(uint32_t(last), o.layer)) {
      hud::Signal(*effect);
      last = 0;
    }
  }
  const int32_t rem = primers.guardPrimer % kPrimer;
  const int32_t prev = hud::partIndex(o);
  if (rem >= 3333 && revive == 0) {
    if (GAME_CETCObjParam* effect = CreatePrimerElement(o, "UpGage15_DigitalCrushRev", hud::kPrimerPip, full))
      revive = int32_t(effect->handle);
  } else if (revive != 0) {
    if (GAME_CETCObjParam* effect = manager->FindObjectByHandle(uint32_t(revive), o.layer)) {
      if (full < prev || limit <= prev) {
        manager->DeleteObjectByHandle(uint32_t(revive));
        revive = 0;
      } else if (rem < 6666) {
        if (prev < full) {
          effect->switches[0] = effect->switches[1] = 0;
          revive = 0;
        }
      } else {
        effect->switches[0] = 0;
      }
    }
  }
  if (prev == 0 && full == limit) {
    for (int32_t i = 0; i <= full; ++i)
      if (GAME_CETCObjParam* effect = CreatePrimerElement(o, "UpGage15_DigitalCrushRevAll", hud::kPrimerPip, i))
        revive = int32_t(effect->handle);
  }
  o.flags |= GAME_CETCObjParam::kQuadsOnly;
  hud::partIndex(o) = uint8_t(full);
}

// The base row shows every primer the fighter has; the gauge and flash rows those left.
void Cockpit_UpdatePrimerRow(GAME_CETCObjParam& o) {
  const OBJ_CCharBase* f = hud::FighterOf(o);
  if (!f) return;
  constexpr int32_t kPip = 17;
  const int32_t variant = hud::elementParam(o);
  const OBJ_CCharBase& primers = *f;
  const int32_t count = variant == 1 || variant == 2 ? primers.guardPrimer / kPrimer : primers.guardPrimerCount;
  hud::BarQuad(o, count * kPip, 0, 0).colour = kUnitGaugeWhite;
}

void Cockpit_UpdatePrimerPip(GAME_CETCObjParam& o) {
  o.offset.x = float(hud::elementParam(o) * 17);
  o.flags |= GAME_CETCObjParam::kQuadsOnly;
}
