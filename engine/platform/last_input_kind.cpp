/*
 * Compares what each device holds now with what its table slot held at the last look, so that only
 * a fresh press changes the remembered kind. The getter and the note share one static record.
 */
#include "engine/platform/last_input_kind.h"

#include <bitset>

#include "engine/platform/input_device_table.h"

namespace {

// Keys are ids 0 to 255; a pad's buttons 0 to 11 and its directions 32 to 39.
constexpr uint32_t kIds = 256;
constexpr uint32_t kPadButtons = 12, kFirstPadDirection = 32, kLastPadDirection = 39;

struct LastInput {
  VX_InputKind kind = VX_InputKind::Keyboard;
  std::bitset<kIds> held[kInputDeviceCapacity];
};

LastInput& State() {
  static LastInput state;
  return state;
}

bool IsKeyboard(VX_CInput* device) {
  return device->QueryCapability(kInputQueryKind) && device->QueryKind(kInputQueryKind) == kInputKindKeyboard;
}

bool IsPadId(uint32_t id) { return id < kPadButtons || (id >= kFirstPadDirection && id <= kLastPadDirection); }

}  // namespace

VX_InputKind VX_GetLastInputKind() { return State().kind; }

void VX_NoteLastInputKind(VX_InputDeviceTable& table) {
  LastInput& s = State();
  for (uint32_t i = 0; i < table.Count() && i < kInputDeviceCapacity; ++i) {
    VX_CInput* device = table.Get(i);
    if (!device) continue;
    const bool keyboard = IsKeyboard(device);
    std::bitset<kIds>& held = s.held[i];
    for (uint32_t id = 0; id < kIds; ++id) {
      // For a pad, ids such as 12 or 40 fall outside both ranges and are never read.
      if (!keyboard && !IsPadId(id)) continue;
      const bool down = device->GetButtonState(id) != 0;
      // Holding is not enough: with a pad button kept down, a new key turns the kind to Keyboard,
      // and it stays so until another press.
      if (down && !held[id]) s.kind = keyboard ? VX_InputKind::Keyboard : VX_InputKind::Pad;
      held[id] = down;
    }
  }
}
