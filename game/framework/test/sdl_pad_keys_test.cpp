/*
 * Follows a button press from an SDL virtual joystick to the menu key masks. The joystick is
 * opened as a pad and put in the device table, the input task reads it, and the menu key
 * controller turns the reading into logical buttons. In each step the joystick state is set first,
 * then the task list runs, then UpdateHistory is called; another order would test the previous
 * state.
 */
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "engine/core/task_list.h"
#include "engine/platform/input_device_table.h"
#include "engine/platform/input_pad.h"
#include "engine/platform/input_task.h"
#include "game/framework/pc_key_controlers.h"
#include "game/framework/system_manager.h"
#include "host/input/input_system.h"

namespace {

TEST(SdlPadKeys, VirtualJoystickDrivesTheMenuButtons) {
  host::SelectInputBackend(host::InputBackend::Sdl);
  ASSERT_EQ(host::InitInput(), 1);
  SDL_VirtualJoystickDesc d;
  SDL_zero(d);
  d.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  d.type = SDL_JOYSTICK_TYPE_UNKNOWN;
  d.naxes = 6;
  d.nbuttons = 16;
  d.nhats = 1;
  d.name = "virtual stick";
  const int index = SDL_JoystickAttachVirtualEx(&d);
  ASSERT_GE(index, 0);
  host::UpdateInput();

  VX_InputDeviceTable& table = VX_InputDeviceTable::GetInstance();
  table.Create(kInputDeviceCapacity);
  auto* pad = new VXDX_CInputPad;
  ASSERT_EQ(pad->Open(0), 1);
  EXPECT_STREQ(pad->GetProductName(), "virtual stick");
  uint32_t padIndex = 0;
  ASSERT_EQ(table.AddObject(pad, &padIndex), 1);

  GAMESTEAM_MenuKeyControler menu;
  const uint32_t none = GAME_KeyDeviceMap::kNoDevice;
  menu.Setup(&none, kPadKeyButtons);
  menu.SetPadIndex(padIndex);
  menu.ResetAssign(0);
  VX_TaskList tasks;
  GAME_InputTaskFactory factory;
  tasks.AddTask(&factory, kInputTaskPriority);

  // SDL finds a joystick by instance id only while it is open, so this has to follow the pad's
  // Open.
  SDL_Joystick* stick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index));
  SDL_JoystickSetVirtualButton(stick, 0, 1);
  SDL_JoystickSetVirtualHat(stick, 0, SDL_HAT_LEFT);
  tasks.Run();
  menu.UpdateHistory();
  // Comparing the whole mask also shows that no other button is on: button 0 arrives as bit 14 and
  // the hat as left.
  EXPECT_EQ(menu.TestOn(0xFFFFFFFF), (1u << 14) | kMaskLeft);
  EXPECT_EQ(menu.TestTrigger(1u << 14), 1u << 14);

  SDL_JoystickSetVirtualButton(stick, 0, 0);
  SDL_JoystickSetVirtualHat(stick, 0, SDL_HAT_CENTERED);
  SDL_JoystickSetVirtualAxis(stick, 1, 32767);  // stick down
  tasks.Run();
  menu.UpdateHistory();
  EXPECT_EQ(menu.TestOn(0xFFFFFFFF), kMaskDown);
  EXPECT_EQ(menu.TestRelease(1u << 14), 1u << 14);

  // Teardown reverses the set-up: the table is emptied before the joystick is detached and input
  // shut down.
  table.Clear();
  SDL_JoystickDetachVirtual(index);
  host::ShutdownInput();
}

}  // namespace
