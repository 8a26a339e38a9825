/*
 * Answers the program's questions about pads and reads their state, from SDL devices or from the
 * values stored in scripted pads. Joysticks go through numbered handles that outlive the pad they
 * hold, so a handle can lose its pad and take over another of the same product. Game controllers
 * are reached through the slots that UpdateInput assigns, never through a handle. The public calls
 * take the registry lock, and the helpers above them rely on it being held.
 */
#include "host/input/pads.h"

#include <SDL2/SDL.h>

#include <cstring>

#include "host/input/input_registry.h"

namespace host {
namespace {

using detail::FindPad;
using detail::PadEntry;
using detail::Registry;

// SDL opens devices by index, and indices shift as devices come and go, so the index is looked up
// from the id at the time of opening.
int DeviceIndexOf(int32_t id) {
  const int n = SDL_NumJoysticks();
  for (int i = 0; i < n; ++i)
    if (SDL_JoystickGetDeviceInstanceID(i) == id) return i;
  return -1;
}

// Opens the pad as a joystick for a handle; answers 1 on success.
int TakePad(PadEntry& pad, int32_t handle) {
  // Scripted pads have no SDL device to open. For the others, both failures return before the pad
  // or the handle is linked, so neither ends up pointing at the other.
  if (!pad.scripted) {
    const int index = DeviceIndexOf(pad.info.id);
    if (index < 0) return 0;
    pad.joystick = SDL_JoystickOpen(index);
    if (!pad.joystick) return 0;
  }
  pad.handle = handle;
  detail::JoystickHandle& h = Registry().handles[handle];
  h.padId = pad.info.id;
  // The copy outlives the pad's entry and is what AcquireJoystick compares after the pad is gone.
  h.product = pad.info.product;
  return 1;
}

// Null for a number out of range or a closed handle. The pointer is good only until the handles
// vector grows.
detail::JoystickHandle* HandleOf(int32_t handle) {
  detail::InputRegistry& r = Registry();
  if (handle < 0 || static_cast<size_t>(handle) >= r.handles.size() || !r.handles[handle].used) return nullptr;
  return &r.handles[handle];
}

// Each side has its own divisor so both ends are exact: 32767 gives 1000 and -32768 gives -1000.
// Division drops the fraction, so 16384 gives 500.
int32_t ScaleAxis(int16_t v) { return v >= 0 ? v * 1000 / 32767 : v * 1000 / 32768; }

uint32_t PovOfHat(uint8_t hat) {
  switch (hat) {
    case SDL_HAT_UP: return 0;
    case SDL_HAT_RIGHTUP: return 4500;
    case SDL_HAT_RIGHT: return 9000;
    case SDL_HAT_RIGHTDOWN: return 13500;
    case SDL_HAT_DOWN: return 18000;
    case SDL_HAT_LEFTDOWN: return 22500;
    case SDL_HAT_LEFT: return 27000;
    case SDL_HAT_LEFTUP: return 31500;
    // Covers the centred hat and any mix of directions not listed above.
    default: return kPovCentred;
  }
}

void ReadSdlJoystick(SDL_Joystick* joystick, JoyState& out) {
  // Axes, hat and buttons the device lacks keep these defaults: 0, centred and up.
  out = JoyState();
  const int axes = SDL_JoystickNumAxes(joystick);
  for (int a = 0; a < 6 && a < axes; ++a) out.axis[a] = ScaleAxis(SDL_JoystickGetAxis(joystick, a));
  if (SDL_JoystickNumHats(joystick) > 0) out.pov = PovOfHat(SDL_JoystickGetHat(joystick, 0));
  const int buttons = SDL_JoystickNumButtons(joystick);
  for (int b = 0; b < 16 && b < buttons; ++b) out.buttons[b] = SDL_JoystickGetButton(joystick, b) ? 0x80 : 0;
}

// Negating -32768 gives 32768, which does not fit in 16 bits, so it becomes 32767.
int16_t Negate(int16_t v) { return v == -32768 ? 32767 : static_cast<int16_t>(-v); }
// Maps 0..32767 to 0..255, with negative values taken as 0; 16384 gives 127.
uint8_t TriggerOf(int16_t v) { return v <= 0 ? 0 : static_cast<uint8_t>(v * 255 / 32767); }

void ReadSdlController(SDL_GameController* c, XPadState& out) {
  static constexpr struct {
    SDL_GameControllerButton button;
    uint16_t bit;
  } kButtons[] = {
      {SDL_CONTROLLER_BUTTON_DPAD_UP, kXPadUp},       {SDL_CONTROLLER_BUTTON_DPAD_DOWN, kXPadDown},
      {SDL_CONTROLLER_BUTTON_DPAD_LEFT, kXPadLeft},   {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, kXPadRight},
      {SDL_CONTROLLER_BUTTON_START, kXPadStart},      {SDL_CONTROLLER_BUTTON_BACK, kXPadBack},
      {SDL_CONTROLLER_BUTTON_LEFTSTICK, kXPadLeftThumb},
      {SDL_CONTROLLER_BUTTON_RIGHTSTICK, kXPadRightThumb},
      {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, kXPadLeftShoulder},
      {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, kXPadRightShoulder},
      {SDL_CONTROLLER_BUTTON_A, kXPadA},              {SDL_CONTROLLER_BUTTON_B, kXPadB},
      {SDL_CONTROLLER_BUTTON_X, kXPadX},              {SDL_CONTROLLER_BUTTON_Y, kXPadY},
  };
  // The loop only adds bits, so buttons from an earlier read must be cleared first.
  out = XPadState();
  for (const auto& b : kButtons)
    if (SDL_GameControllerGetButton(c, b.button)) out.buttons |= b.bit;
  out.leftTrigger = TriggerOf(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_TRIGGERLEFT));
  out.rightTrigger = TriggerOf(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_TRIGGERRIGHT));
  out.thumbLX = SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTX);
  // SDL's y axis grows downwards, while XPadState has y up.
  out.thumbLY = Negate(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTY));
  out.thumbRX = SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_RIGHTX);
  out.thumbRY = Negate(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_RIGHTY));
}

// Null for a slot number out of range or an empty slot.
PadEntry* PadInSlot(uint32_t slot) {
  if (slot >= kXPadSlots) return nullptr;
  const int32_t id = Registry().slotPad[slot];
  return id < 0 ? nullptr : FindPad(id);
}

}  // namespace

bool PadGuid::operator==(const PadGuid& other) const {
  return std::memcmp(bytes, other.bytes, sizeof(bytes)) == 0;
}

uint32_t PadCount() {
  std::lock_guard<std::mutex> hold(Registry().lock);
  return static_cast<uint32_t>(Registry().pads.size());
}

int DescribePad(uint32_t n, PadInfo& out) {
  std::lock_guard<std::mutex> hold(Registry().lock);
  if (n >= Registry().pads.size()) return 0;
  // The index n is a place in the list and can mean another pad after an update, so callers that
  // need to keep hold of a pad should use info.id.
  out = Registry().pads[n].info;
  // Worked out on each call from the entry's handle, since the stored info is not updated when a
  // pad is opened or closed.
  out.held = Registry().pads[n].handle >= 0 ? 1 : 0;
  return 1;
}

int IsGameControllerProduct(const PadGuid& product) {
  std::lock_guard<std::mutex> hold(Registry().lock);
  for (const PadEntry& pad : Registry().pads)
    if (pad.info.isGameController && pad.info.product == product) return 1;
  return 0;
}

int32_t OpenJoystick(int32_t id) {
  detail::InputRegistry& r = Registry();
  std::lock_guard<std::mutex> hold(r.lock);
  PadEntry* pad = FindPad(id);
  if (!r.ready || !pad || pad->info.isGameController || pad->handle >= 0) return -1;
  // Takes the lowest closed handle: with 0 and 2 in use the answer is 1. Entries are not erased
  // when closed, so the other handle numbers stay valid.
  int32_t handle = 0;
  while (static_cast<size_t>(handle) < r.handles.size() && r.handles[handle].used) ++handle;
  if (static_cast<size_t>(handle) == r.handles.size()) r.handles.emplace_back();
  r.handles[handle] = detail::JoystickHandle();
  r.handles[handle].used = 1;
  if (!TakePad(*pad, handle)) {
    // Gives the number back, so a failed open does not use up a handle.
    r.handles[handle].used = 0;
    return -1;
  }
  return handle;
}

void CloseJoystick(int32_t handle) {
  std::lock_guard<std::mutex> hold(Registry().lock);
  detail::JoystickHandle* h = HandleOf(handle);
  if (!h) return;
  // After the pad was pulled out padId is -1 and no pad is found; then only the handle itself is
  // cleared.
  if (PadEntry* pad = FindPad(h->padId)) {
    if (pad->joystick) SDL_JoystickClose(pad->joystick);
    pad->joystick = nullptr;
    pad->handle = -1;
  }
  *h = detail::JoystickHandle();
}

int JoystickLive(int32_t handle) {
  std::lock_guard<std::mutex> hold(Registry().lock);
  detail::JoystickHandle* h = HandleOf(handle);
  return h && h->padId >= 0 ? 1 : 0;
}

// A handle that still has its pad answers 1 at once. Otherwise it takes the first pad in the list
// with the same product that no handle holds. With two alike plugged in, that may be a different
// unit from the one pulled out.
int AcquireJoystick(int32_t handle) {
  std::lock_guard<std::mutex> hold(Registry().lock);
  detail::JoystickHandle* h = HandleOf(handle);
  if (!h) return 0;
  if (h->padId >= 0) return 1;
  for (PadEntry& pad : Registry().pads)
    if (!pad.info.isGameController && pad.handle < 0 && pad.info.product == h->product)
      return TakePad(pad, handle);
  return 0;
}

int ReadJoystick(int32_t handle, JoyState& out) {
  std::lock_guard<std::mutex> hold(Registry().lock);
  detail::JoystickHandle* h = HandleOf(handle);
  PadEntry* pad = h ? FindPad(h->padId) : nullptr;
  // Reached for a closed handle and for one whose pad is gone; out is left as it was.
  if (!pad) return 0;
  if (pad->scripted)
    out = pad->joy;
  else
    ReadSdlJoystick(pad->joystick, out);
  return 1;
}

int DescribeJoystick(int32_t handle, PadInfo& out) {
  std::lock_guard<std::mutex> hold(Registry().lock);
  detail::JoystickHandle* h = HandleOf(handle);
  PadEntry* pad = h ? FindPad(h->padId) : nullptr;
  if (!pad) return 0;
  out = pad->info;
  return 1;
}

int GetXPadState(uint32_t slot, XPadState& out) {
  std::lock_guard<std::mutex> hold(Registry().lock);
  PadEntry* pad = PadInSlot(slot);
  if (!pad) return 0;
  if (pad->scripted) {
    out = pad->xpad;
  } else {
    // A controller that SDL could not open still takes up a slot, but has no state to give.
    if (!pad->controller) return 0;
    ReadSdlController(pad->controller, out);
  }
  return 1;
}

int GetXPadCaps(uint32_t slot, XPadCaps& out) {
  std::lock_guard<std::mutex> hold(Registry().lock);
  if (!PadInSlot(slot)) return 0;
  out = XPadCaps();
  out.type = 1;
  out.subType = 1;
  // Every XPadButton bit together: 0x00FF for directions, start, back and thumbs, 0x0300 for
  // shoulders, 0xF000 for A, B, X and Y. The answer is the same for any pad in a slot.
  out.gamepad.buttons = 0xF3FF;
  out.gamepad.leftTrigger = out.gamepad.rightTrigger = 255;
  out.gamepad.thumbLX = out.gamepad.thumbLY = out.gamepad.thumbRX = out.gamepad.thumbRY = 32767;
  return 1;
}

}  // namespace host
