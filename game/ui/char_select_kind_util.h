// Small helpers the character select's element kinds share: showing and hiding an element,
// moving a value towards a goal without overshoot, the computer's slots, and the quads the
// elements build. Internal to the char_select_kinds*.cpp files.
#pragma once
#include <cmath>
#include <cstdint>

#include "game/ui/char_select_controller.h"
#include "game/ui/etc_object.h"

namespace charsel {

inline void Show(GAME_CETCObjParam& o, bool shown) {
  if (shown)
    o.flags &= ~GAME_CETCObjParam::kHiddenHard;
  else
    o.flags |= GAME_CETCObjParam::kHiddenHard;
}

// Adds or subtracts step, then clamps at target.
inline float Towards(float value, float target, float step) {
  return value < target ? std::fmin(value + step, target) : std::fmax(value - step, target);
}

inline bool IsCpuSlot(const CharSelectController& c, uint32_t slot) {
  return c.slotState[slot & 1] == CharSelectController::kSlotCpu;
}

// Exactly one slot is the computer's.
inline bool OneCpuSlot(const CharSelectController& c) { return IsCpuSlot(c, 0) != IsCpuSlot(c, 1); }

// A textured rectangle from image slot `slot`: destination (x, y, w, h), source (u, v, w, h) in pixels.
inline KS_ColorQuad& AddImageQuad(GAME_CETCObjParam& o, uint32_t slot, float x, float y, float w, float h, float u = 0,
                                  float v = 0, float uw = -1, float vh = -1) {
  KS_ColorQuad& q = o.quads[o.quadCount++];
  q.Reset();
  q.imageSlot = slot;
  q.points[0] = {x, y};
  q.points[1] = {w, h};
  q.uvPoints[0] = {u, v};
  q.uvPoints[1] = {uw < 0 ? w : uw, vh < 0 ? h : vh};
  return q;
}

}  // namespace charsel
