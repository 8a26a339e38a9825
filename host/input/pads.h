// Pads: every attached joystick is listed with a product GUID, an instance GUID that is
// unique per attachment, and its name. A pad that is a game controller is served only as
// one of four numbered controller slots (the XInput-style pads); every other pad is read
// as a joystick through a handle. The list may be read from any thread; opening, reading
// and closing belong to the main thread.
#pragma once
#include <cstdint>

namespace host {

struct PadGuid {
  uint8_t bytes[16] = {};
  bool operator==(const PadGuid& other) const;
};

constexpr uint32_t kPadNameSize = 260;

struct PadInfo {
  int32_t id = -1;  // the host's id of this attachment
  PadGuid product;
  PadGuid instance;
  char name[kPadNameSize] = {};
  int isGameController = 0;
  int held = 0;  // 1 while a joystick handle holds the pad (DescribePad fills it)
};

// Joystick state: six axes (X, Y, Z, rotation X, Y, Z) in -1000..1000, the first hat as an
// angle in hundredths of a degree clockwise from up (kPovCentred when centred), and buttons
// 0 to 15 (0x80 = down).
constexpr uint32_t kPovCentred = 0xFFFFFFFFu;
struct JoyState {
  int32_t axis[6] = {};
  uint32_t pov = kPovCentred;
  uint8_t buttons[16] = {};
};

// Controller pad state: button bits below, triggers 0..255, thumbs -32768..32767 with y up.
enum XPadButton : uint16_t {
  kXPadUp = 0x0001, kXPadDown = 0x0002, kXPadLeft = 0x0004, kXPadRight = 0x0008,
  kXPadStart = 0x0010, kXPadBack = 0x0020, kXPadLeftThumb = 0x0040, kXPadRightThumb = 0x0080,
  kXPadLeftShoulder = 0x0100, kXPadRightShoulder = 0x0200,
  kXPadA = 0x1000, kXPadB = 0x2000, kXPadX = 0x4000, kXPadY = 0x8000,
};
struct XPadState {
  uint16_t buttons = 0;
  uint8_t leftTrigger = 0;
  uint8_t rightTrigger = 0;
  int16_t thumbLX = 0, thumbLY = 0, thumbRX = 0, thumbRY = 0;
};
struct XPadCaps {
  uint8_t type = 0;     // 1 = a gamepad
  uint8_t subType = 0;  // 1 = a standard pad
  uint16_t flags = 0;
  XPadState gamepad;    // every control the pad has, at its full value
};
constexpr uint32_t kXPadSlots = 4;

// Attached pads in attachment order (any thread).
uint32_t PadCount();
int DescribePad(uint32_t n, PadInfo& out);
// 1 when an attached pad with this product GUID is a game controller (any thread).
int IsGameControllerProduct(const PadGuid& product);

// Joysticks (main thread). Open answers a handle, or -1 when the id is not attached, is a
// game controller or is open already. A handle whose pad was pulled out reads nothing until
// Acquire finds the same product plugged in again and takes it over.
int32_t OpenJoystick(int32_t id);
void CloseJoystick(int32_t handle);
int JoystickLive(int32_t handle);
int AcquireJoystick(int32_t handle);
int ReadJoystick(int32_t handle, JoyState& out);
// The product GUID and name of an open handle's pad (for the pad configuration files).
int DescribeJoystick(int32_t handle, PadInfo& out);

// Controller slots 0 to 3 (main thread): 1 and the state when a controller holds the slot.
int GetXPadState(uint32_t slot, XPadState& out);
int GetXPadCaps(uint32_t slot, XPadCaps& out);

}  // namespace host
