/*
 * Keeps the list of attached pads and the two tables that refer back to it by id, one for joystick
 * handles and one for controller slots. Removing a pad clears its entry in both, so neither table
 * names a pad that has left the list.
 */
#include "host/input/input_registry.h"

#include <cstring>

namespace host::detail {

InputRegistry& Registry() {
  static InputRegistry registry;
  return registry;
}

PadEntry* FindPad(int32_t id) {
  for (PadEntry& pad : Registry().pads)
    if (pad.info.id == id) return &pad;
  return nullptr;
}

PadEntry& AddPad(int32_t id, const PadGuid& product, const char* name, int isGameController) {
  PadEntry pad;
  pad.info.id = id;
  pad.info.product = product;
  pad.info.instance = product;
  const uint32_t tag = static_cast<uint32_t>(id);
  // The id replaces the last four bytes, low byte first, so two pads of one product differ: id 5
  // ends the GUID in 05 00 00 00.
  for (int i = 0; i < 4; ++i) pad.info.instance.bytes[12 + i] = static_cast<uint8_t>(tag >> (8 * i));
  if (name) std::strncpy(pad.info.name, name, kPadNameSize - 1);
  pad.info.isGameController = isGameController;
  Registry().pads.push_back(pad);
  return Registry().pads.back();
}

void RemovePad(int32_t id) {
  InputRegistry& r = Registry();
  for (size_t i = 0; i < r.pads.size(); ++i) {
    PadEntry& pad = r.pads[i];
    if (pad.info.id != id) continue;
    if (pad.joystick) SDL_JoystickClose(pad.joystick);
    if (pad.controller) SDL_GameControllerClose(pad.controller);
    // The handle stays used and keeps its product, which lets AcquireJoystick match it to a pad
    // later.
    if (pad.handle >= 0) r.handles[pad.handle].padId = -1;
    if (pad.slot >= 0) r.slotPad[pad.slot] = -1;
    r.pads.erase(r.pads.begin() + static_cast<ptrdiff_t>(i));
    return;
  }
}

void RemoveAllPads() {
  while (!Registry().pads.empty()) RemovePad(Registry().pads.back().info.id);
}

void AssignSlots() {
  InputRegistry& r = Registry();
  for (PadEntry& pad : r.pads) {
    // A pad keeps the slot it has; with all four taken, a new one stays at -1 and is tried again
    // on the next call.
    if (!pad.info.isGameController || pad.slot >= 0) continue;
    for (uint32_t s = 0; s < kXPadSlots; ++s) {
      if (r.slotPad[s] >= 0) continue;
      r.slotPad[s] = pad.info.id;
      pad.slot = static_cast<int32_t>(s);
      break;
    }
  }
}

}  // namespace host::detail
