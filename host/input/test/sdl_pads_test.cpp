/*
 * Drives the SDL back end with virtual devices, so the test brings its own hardware: a stick and a
 * controller are attached, fed raw SDL values and read back through the joystick and XPad calls.
 * SDL applies virtual values at its next update, so UpdateInput has to stand between setting and
 * reading them. A second test checks the scancode mapping without starting input.
 */
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "host/input/input_system.h"
#include "host/input/key_codes.h"
#include "host/input/pads.h"

namespace host {
namespace {

// Answers SDL's device index, negative on failure. SDL refuses a description whose version is not
// set.
int AttachVirtual(SDL_JoystickType type, const char* name, int axes, int buttons, int hats) {
  SDL_VirtualJoystickDesc d;
  SDL_zero(d);
  d.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  d.type = static_cast<Uint16>(type);
  d.naxes = static_cast<Uint16>(axes);
  d.nbuttons = static_cast<Uint16>(buttons);
  d.nhats = static_cast<Uint16>(hats);
  d.name = name;
  return SDL_JoystickAttachVirtualEx(&d);
}

// Searches by name because real devices may be listed too. When it answers -1, out may still hold
// another pad's description.
int32_t FindByName(const char* name, PadInfo& out) {
  for (uint32_t i = 0; i < PadCount(); ++i)
    if (DescribePad(i, out) && SDL_strcmp(out.name, name) == 0) return out.id;
  return -1;
}

TEST(SdlPads, VirtualStickAndControllerReadThroughTheirOwnPaths) {
  SelectInputBackend(InputBackend::Sdl);
  ASSERT_EQ(InitInput(), 1);
  const int stickIndex = AttachVirtual(SDL_JOYSTICK_TYPE_UNKNOWN, "virtual stick", 6, 16, 1);
  const int padIndex = AttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, "virtual pad",
                                     SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
  ASSERT_GE(stickIndex, 0);
  ASSERT_GE(padIndex, 0);
  UpdateInput();

  PadInfo stick, pad;
  ASSERT_GE(FindByName("virtual stick", stick), 0);
  ASSERT_GE(FindByName("virtual pad", pad), 0);
  EXPECT_EQ(stick.isGameController, 0);
  EXPECT_EQ(pad.isGameController, 1);
  EXPECT_EQ(IsGameControllerProduct(pad.product), 1);
  EXPECT_EQ(OpenJoystick(pad.id), -1);

  const int32_t h = OpenJoystick(stick.id);
  ASSERT_GE(h, 0);
  // SDL finds only opened devices by instance id, so OpenJoystick has to come first.
  SDL_Joystick* sj = SDL_JoystickFromInstanceID(stick.id);
  SDL_JoystickSetVirtualAxis(sj, 1, -32768);
  SDL_JoystickSetVirtualAxis(sj, 2, 32767);
  SDL_JoystickSetVirtualHat(sj, 0, SDL_HAT_RIGHTDOWN);
  SDL_JoystickSetVirtualButton(sj, 15, 1);
  UpdateInput();
  JoyState js;
  ASSERT_EQ(ReadJoystick(h, js), 1);
  // Both ends of SDL's range scale to 1000 in size, and right-down is 135 degrees, counted in
  // hundredths as 13500.
  EXPECT_EQ(js.axis[1], -1000);
  EXPECT_EQ(js.axis[2], 1000);
  EXPECT_EQ(js.pov, 13500u);
  EXPECT_EQ(js.buttons[15], 0x80);

  SDL_Joystick* pj = SDL_JoystickFromInstanceID(pad.id);
  SDL_JoystickSetVirtualButton(pj, SDL_CONTROLLER_BUTTON_B, 1);
  SDL_JoystickSetVirtualAxis(pj, SDL_CONTROLLER_AXIS_LEFTY, 32767);
  SDL_JoystickSetVirtualAxis(pj, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
  UpdateInput();
  XPadState xs;
  ASSERT_EQ(GetXPadState(0, xs), 1);
  EXPECT_EQ(xs.buttons, kXPadB);
  // SDL's Y axis grows downwards and the pad's upwards, so 32767 turns into -32767.
  EXPECT_EQ(xs.thumbLY, -32767);
  EXPECT_EQ(xs.rightTrigger, 255);

  // Pulled out: the slot empties and the stick's handle loses its pad.
  SDL_JoystickDetachVirtual(padIndex > stickIndex ? padIndex : stickIndex);
  // The higher device index goes first, because removing the lower one would shift the other down:
  // with the stick at 0 and the pad at 1, 1 goes before 0.
  SDL_JoystickDetachVirtual(padIndex > stickIndex ? stickIndex : padIndex);
  UpdateInput();
  EXPECT_EQ(GetXPadState(0, xs), 0);
  EXPECT_EQ(JoystickLive(h), 0);
  ShutdownInput();
}

TEST(SdlPads, ScancodesMapToTheGameKeyCodes) {
  EXPECT_EQ(KeyCodeOfScancode(SDL_SCANCODE_UP), kKeyUp);
  EXPECT_EQ(KeyCodeOfScancode(SDL_SCANCODE_KP_7), 71);
  EXPECT_EQ(KeyCodeOfScancode(SDL_SCANCODE_RALT), 184);
  EXPECT_EQ(KeyCodeOfScancode(SDL_SCANCODE_KP_DIVIDE), 181);
  // A key without a game code and a scancode out of range both answer kKeyNone.
  EXPECT_EQ(KeyCodeOfScancode(SDL_SCANCODE_F16), kKeyNone);
  EXPECT_EQ(KeyCodeOfScancode(-1), kKeyNone);
}

}  // namespace
}  // namespace host
