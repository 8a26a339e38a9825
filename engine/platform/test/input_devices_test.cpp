/*
 * Checks pads, controllers, the keyboard and the stick-to-direction function against a scripted
 * input backend, so no real device is needed. Each device test attaches pads by script, sets their
 * state, polls the device object and compares the buttons it reports. A scripted state becomes
 * visible to a device only through its Poll, which is why each change is followed by one. The
 * answer of Poll itself is checked too, since it tells whether the pad is there.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/input_keyboard.h"
#include "engine/platform/input_pad.h"
#include "engine/platform/input_xinput_pad.h"
#include "engine/platform/stick_direction.h"
#include "host/input/input_system.h"
#include "host/input/key_codes.h"
#include "host/input/scripted_input.h"

namespace {

class InputDevices : public ::testing::Test {
 protected:
  void SetUp() override {
    // The backend is chosen before the input system starts, and the reset afterwards drops
    // whatever an earlier test scripted.
    host::SelectInputBackend(host::InputBackend::Scripted);
    ASSERT_EQ(host::InitInput(), 1);
    host::script::Reset();
  }
  void TearDown() override { host::ShutdownInput(); }

  // Makes a product id told apart by its first byte alone, so tag 9 reads back as 9 in the first
  // word.
  static host::PadGuid Product(uint8_t tag) {
    host::PadGuid g;
    g.bytes[0] = tag;
    return g;
  }
};

TEST(StickToDirection, DeadZoneAndEighths) {
  constexpr uint32_t U = 1, L = 8, R = 2, D = 4;
  // The pairs sit on both sides of each limit: 0.6 squared does not exceed 0.36, and 0.42 on both
  // axes gives 0.3528 while 0.43 gives 0.3698. For the split, 0.34 / 0.9 is 0.378 and stays plain
  // right, but 0.35 / 0.9 is 0.389 and adds down.
  struct Case {
    float x, y;
    uint32_t want;
  } cases[] = {
      {0.6f, 0.0f, 0},          {0.0f, -0.6f, 0},         {0.61f, 0.0f, R},        {0.0f, -0.61f, U},
      {-0.61f, 0.0f, L},        {0.0f, 0.61f, D},         {0.7f, 0.7f, R | D},     {-0.7f, -0.7f, U | L},
      {0.7f, -0.7f, U | R},     {-0.7f, 0.7f, L | D},     {0.9f, 0.34f, R},        {0.9f, 0.35f, R | D},
      {0.3f, -0.9f, U},         {0.36f, -0.9f, U | R},    {0.42f, 0.42f, 0},       {0.43f, 0.43f, R | D},
  };
  for (const Case& c : cases)
    EXPECT_EQ(VX_StickToDirection(c.x, c.y, U, L, R, D), c.want) << c.x << "," << c.y;
}

TEST_F(InputDevices, JoystickHatAxesAndMapping) {
  const int32_t id = host::script::AttachPad("stick", Product(9), 0);
  VXDX_CInputPad pad;
  ASSERT_EQ(pad.Open(0), 1);
  EXPECT_STREQ(pad.GetProductName(), "stick");
  EXPECT_EQ(pad.GetProductGuid().word[0], 9u);
  EXPECT_EQ(pad.IsXInput(), 0);
  VX_PadMap map = kGenericPadMap;
  map.button[0] = 21;  // X above 600
  map.button[1] = 20;  // X below -600
  pad.SetPadMap(map);

  // The hat is in hundredths of a degree, so 4500 is the first value that adds right to up. A full
  // turn of 36000 and a value whose low word is all ones both count as no direction. On the axis
  // 600 itself is still at rest; 601 gives the direction and the mapped button together.
  struct Case {
    uint32_t pov;
    int32_t x;
    uint32_t up, right, left, b0, b1;
  } cases[] = {
      {4499, 0, 1, 0, 0, 0, 0},     {4500, 0, 1, 1, 0, 0, 0},      {31500, 0, 1, 0, 1, 0, 0},
      {36000, 0, 0, 0, 0, 0, 0},    {host::kPovCentred, 0, 0, 0, 0, 0, 0},
      {0x1234FFFF, 0, 0, 0, 0, 0, 0},
      {host::kPovCentred, 600, 0, 0, 0, 0, 0},  {host::kPovCentred, 601, 0, 1, 0, 1, 0},
      {host::kPovCentred, -600, 0, 0, 0, 0, 0}, {host::kPovCentred, -601, 0, 0, 1, 0, 1},
  };
  for (const Case& c : cases) {
    host::JoyState s;
    s.pov = c.pov;
    s.axis[0] = c.x;
    host::script::SetJoyState(id, s);
    ASSERT_EQ(pad.Poll(), 1);
    EXPECT_EQ(pad.GetButtonState(kPadUp), int(c.up)) << c.pov << " " << c.x;
    EXPECT_EQ(pad.GetButtonState(kPadRight), int(c.right)) << c.pov << " " << c.x;
    EXPECT_EQ(pad.GetButtonState(kPadLeft), int(c.left)) << c.pov << " " << c.x;
    EXPECT_EQ(pad.GetButtonState(kPadButtonA), int(c.b0)) << c.x;
    EXPECT_EQ(pad.GetButtonState(kPadButtonB), int(c.b1)) << c.x;
  }
  // An id far beyond the pad's buttons answers released.
  EXPECT_EQ(pad.GetButtonState(1000), 0);

  // Pulled out: reads as released and the poll answers 0 until the pad is back.
  host::JoyState held;
  // Only entries 0 and 1 of the map were replaced, so device button 2 still reaches its generic
  // target.
  held.buttons[2] = 0x80;
  host::script::SetJoyState(id, held);
  pad.Poll();
  EXPECT_EQ(pad.GetButtonState(kPadButtonX), 1);
  host::script::DetachPad(id);
  EXPECT_EQ(pad.Poll(), 0);
  EXPECT_EQ(pad.Poll(), 0);
  const int32_t back = host::script::AttachPad("stick", Product(9), 0);
  // The state goes to the id this attachment returned, not to the detached one.
  host::script::SetJoyState(back, held);
  EXPECT_EQ(pad.Poll(), 0);  // re-acquired on this poll
  EXPECT_EQ(pad.Poll(), 1);
  EXPECT_EQ(pad.GetButtonState(kPadButtonX), 1);
}

TEST_F(InputDevices, PadNumbersCountEveryDeviceAndPassOverAControllerAtTheNumber) {
  // Attachment order per case; the name each pad number finds ("" for none).
  struct Case {
    std::vector<int> controller;
    std::vector<const char*> found;
  } cases[] = {
      {{1, 0, 0}, {"1", "1", "2", ""}},  // controller, stick 1, stick 2
      {{0, 1, 0}, {"0", "2", "2", ""}},  // stick 0, controller, stick 2
      {{0, 0, 1}, {"0", "1", "", ""}},
      {{1, 1, 0}, {"2", "2", "2", ""}},
  };
  for (const Case& c : cases) {
    host::script::Reset();
    // Each device is named after its place in the order, so the name found tells which device was
    // chosen.
    for (size_t i = 0; i < c.controller.size(); ++i)
      host::script::AttachPad(std::to_string(i).c_str(), Product(uint8_t(i + 1)), c.controller[i]);
    for (uint32_t n = 0; n < c.found.size(); ++n) {
      VXDX_CInputPad pad;
      EXPECT_EQ(pad.Prepare(n), *c.found[n] ? 1 : 0) << n;
      EXPECT_STREQ(pad.GetProductName(), c.found[n]) << n;
      EXPECT_EQ(pad.IsXInput(), 0);
    }
  }
  // Opened one after another: a stick already held at the number is passed over too, so
  // each stick opens once.
  host::script::Reset();
  host::script::AttachPad("controller", Product(1), 1);
  host::script::AttachPad("stick a", Product(2), 0);
  host::script::AttachPad("stick b", Product(3), 0);
  VXDX_CInputPad first, second, third;
  ASSERT_EQ(first.Open(0), 1);
  EXPECT_STREQ(first.GetProductName(), "stick a");
  // Number 1 is stick a, already held by the first pad, so the search goes on to stick b. Number 2
  // is then stick b, also held, with nothing after it.
  ASSERT_EQ(second.Open(1), 1);
  EXPECT_STREQ(second.GetProductName(), "stick b");
  EXPECT_EQ(third.Open(2), 0);
  EXPECT_FALSE(first.GetInstanceGuid() == second.GetInstanceGuid());
}

TEST_F(InputDevices, ControllerTriggersSticksAndConnectionFlags) {
  VXDX_CInputXInputPad pad;
  // Init succeeds with no controller attached; only Poll and the flags tell that it is missing.
  ASSERT_EQ(pad.Init(0), 1);
  EXPECT_EQ(pad.Poll(), 0);
  EXPECT_EQ(pad.IsConnected(), 0);

  const int32_t id = host::script::AttachPad("controller", Product(1), 1);
  host::UpdateInput();
  host::XPadState s;
  // The two values straddle the trigger limit: 30 is released, 31 is pressed and also sets its own
  // bit in the raw buttons.
  s.leftTrigger = 30;
  s.rightTrigger = 31;
  s.buttons = host::kXPadA | host::kXPadRight;
  s.thumbRY = 32767;  // second stick up
  host::script::SetXPadState(id, s);
  ASSERT_EQ(pad.Poll(), 1);
  EXPECT_EQ(pad.GetFlags(), VXDX_CInputXInputPad::kConnected | VXDX_CInputXInputPad::kConnectedNow);
  EXPECT_EQ(pad.GetButtonState(kPadButtonLeftTrigger), 0);
  EXPECT_EQ(pad.GetButtonState(kPadButtonRightTrigger), 1);
  EXPECT_EQ(pad.GetRawButtons(), uint32_t(host::kXPadA | host::kXPadRight) | VXDX_CInputXInputPad::kRawRightTrigger);
  EXPECT_EQ(pad.GetButtonState(kPadButtonA), 1);
  EXPECT_EQ(pad.GetButtonState(kPadRight), 1);
  EXPECT_EQ(pad.GetButtonState(kPadSecondUp), 1);
  ASSERT_EQ(pad.Poll(), 1);
  // The connected-now flag lasts for one poll, as does the disconnected-now flag below.
  EXPECT_EQ(pad.GetFlags(), VXDX_CInputXInputPad::kConnected);

  host::script::DetachPad(id);
  EXPECT_EQ(pad.Poll(), 0);
  EXPECT_EQ(pad.GetFlags(), VXDX_CInputXInputPad::kDisconnectedNow);
  // The scripted state still had this button down when the pad went, so a lost controller must
  // read as released.
  EXPECT_EQ(pad.GetButtonState(kPadButtonA), 0);
  EXPECT_EQ(pad.Poll(), 0);
  EXPECT_EQ(pad.GetFlags(), 0u);
}

TEST_F(InputDevices, KeyboardReadsKeyCodesAndIgnoresIdsPastTheTable) {
  VXDX_CInputKeyBoard keyboard;
  ASSERT_EQ(keyboard.Open(), 1);
  host::script::SetKey(host::kKeyPad7, 1);
  EXPECT_EQ(keyboard.Poll(), 1);
  // A held key is checked as non-zero, not as 1, so the test does not fix the value.
  EXPECT_NE(keyboard.GetButtonState(host::kKeyPad7), 0);
  EXPECT_EQ(keyboard.GetButtonState(host::kKeyPad8), 0);
  EXPECT_EQ(keyboard.GetButtonState(4095), 0);
  EXPECT_EQ(keyboard.QueryKind(kInputQueryKind), kInputKindKeyboard);
}

}  // namespace
