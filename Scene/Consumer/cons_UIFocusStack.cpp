/*
 * Keeps the shared state that decides who receives front-end input, each piece a static object
 * created on first use. An opener pushes its name and later removes it by that same name, so menus
 * may close out of order without disturbing the others. Focus tests compare against the override
 * name while that is active, otherwise against the top slot. Hiding the UI takes part in the same
 * stack by pushing a name of its own.
 */
#include "Scene/Consumer/cons_UIFocusStack.h"

#include <cstring>

#include "engine/core/fatal_error.h"
#include "engine/core/trace_log.h"

namespace {

constexpr uint32_t kPulseCycle = 300;
constexpr uint32_t kPulseStepFrames = 30;
constexpr float kPulseStep = 20.0f;
constexpr float kPulseEase = 0.7f;

bool Equal(const VX_String32& a, const VX_String32& b) { return std::memcmp(a.text, b.text, sizeof a.text) == 0; }

}  // namespace

void UIInputState::ClearPadRemoved() {
  for (int32_t& r : padRemoved) r = 0;
}

void UIInputState::SetPadPresent(int pad, int32_t present) {
  if (pad < 0 || pad >= kPads) return;
  // Only the step from present to absent sets the latch; it then stays set, even if the pad
  // returns, until ClearPadRemoved.
  if (padPresent[pad] && !present) padRemoved[pad] = 1;
  padPresent[pad] = present;
}

UIExclusiveNameStack* GetUIExclusiveNameStack() {
  static UIExclusiveNameStack stack;
  return &stack;
}

const VX_String32* GetUIExclusiveName() {
  const UIExclusiveNameStack* s = GetUIExclusiveNameStack();
  return s->overrideActive ? &s->overrideName : &s->names[s->depth];
}

void PushUIExclusiveName(VX_String32 name) {
  UIExclusiveNameStack* s = GetUIExclusiveNameStack();
  if (s->depth >= UIExclusiveNameStack::kSlots - 1) {
    VX_FatalError("PushUIExclusiveName");
    return;
  }
  s->names[++s->depth] = name;
  VX_TraceLine("focus %s", name.text);
}

int PopUIExclusiveName(VX_String32 name) {
  UIExclusiveNameStack* s = GetUIExclusiveNameStack();
  if (s->depth < 1) {
    VX_FatalError("PopUIExclusiveName");
    return 0;
  }
  // The search runs from the top down and stops before slot 0, so the base name can't be removed
  // and the newest of two equal names goes first.
  int32_t at = s->depth;
  while (at >= 1 && !Equal(s->names[at], name)) --at;
  if (at < 1) return 0;
  if (at != s->depth) VX_Warning("PopUIExclusiveName: \"%s\" is not on top (\"%s\" is)", name.text, s->names[s->depth].text);
  // Closes the gap so the names above the removed one keep their order; the old top slot is then
  // emptied.
  for (int32_t i = at; i < s->depth; ++i) s->names[i] = s->names[i + 1];
  s->names[s->depth--] = VX_String32{};
  return 1;
}

int IsUIExclusiveName(const VX_String32& name) { return Equal(*GetUIExclusiveName(), name) ? 1 : 0; }

int IsKeyConfigMenuFocused() { return IsUIExclusiveName(VX_String32::Of("KeyConfigMenu")); }

UIInputState* GetUIInputState() {
  static UIInputState state;
  return &state;
}

UIHideState* GetUIHideState() {
  static UIHideState state;
  return &state;
}

void SetUIHidden(int32_t hide, int32_t player) {
  UIHideState* h = GetUIHideState();
  if (hide == h->uiHidden) return;
  h->uiHidden = hide;
  h->uiHideOwner = player;
  if (hide)
    PushUIExclusiveName(VX_String32::Of("WindowHide"));
  else
    PopUIExclusiveName(VX_String32::Of("WindowHide"));
}

UIPulse* GetUIPulse() {
  static UIPulse pulse;
  return &pulse;
}

void StepUIPulse(uint32_t* counter, float* value) {
  const uint32_t n = *counter % kPulseCycle;
  // Counts 0 to 30 give step 0, 31 to 60 step 1, and 271 to 299 step 9. The test also keeps n - 1
  // from wrapping at 0. At step 1 a value of 0 moves to 14, then 18.2, towards 20.
  const uint32_t step = n <= kPulseStepFrames ? 0 : (n - 1) / kPulseStepFrames;
  *value = float(step) * kPulseStep * kPulseEase + *value * (1.0f - kPulseEase);
  ++*counter;
}
