/*
 * Checks the scripted input back end through the public input calls: the script functions attach
 * devices and set their state, and the pad, joystick and keyboard functions must show it. The
 * fixture selects the back end before InitInput and then resets the script's state, so each test
 * starts without devices left by the one before. AttachPad's ids, the controller slots and the
 * joystick handles are separate numberings.
 */
#include <gtest/gtest.h>

#include "host/input/input_system.h"
#include "host/input/keyboard.h"
#include "host/input/pads.h"
#include "host/input/scripted_input.h"

namespace host {
namespace {

PadGuid Product(uint8_t tag) {
  PadGuid g;
  g.bytes[0] = tag;
  return g;
}

class ScriptedPads : public ::testing::Test {
 protected:
  void SetUp() override {
    SelectInputBackend(InputBackend::Scripted);
    ASSERT_EQ(InitInput(), 1);
    script::Reset();
  }
  void TearDown() override { ShutdownInput(); }
};

// The stick attached between the two pads takes no slot, so pad b lands in slot 1 and slot 2 stays
// empty.
TEST_F(ScriptedPads, ControllersTakeTheLowestFreeSlotAndAreNeverJoysticks) {
  const int32_t a = script::AttachPad("pad a", Product(1), 1);
  const int32_t stick = script::AttachPad("stick", Product(2), 0);
  const int32_t b = script::AttachPad("pad b", Product(3), 1);
  UpdateInput();
  XPadState st;
  st.buttons = kXPadA;
  script::SetXPadState(b, st);
  XPadState got;
  ASSERT_EQ(GetXPadState(1, got), 1);
  EXPECT_EQ(got.buttons, kXPadA);
  EXPECT_EQ(GetXPadState(2, got), 0);
  EXPECT_EQ(OpenJoystick(a), -1);
  EXPECT_EQ(IsGameControllerProduct(Product(1)), 1);
  EXPECT_EQ(IsGameControllerProduct(Product(2)), 0);

  // Pulling the first pad out frees slot 0 for the next controller; slot 1 stays put.
  script::DetachPad(a);
  const int32_t c = script::AttachPad("pad c", Product(4), 1);
  UpdateInput();
  script::SetXPadState(c, st);
  EXPECT_EQ(GetXPadState(0, got), 1);
  EXPECT_EQ(GetXPadState(1, got), 1);
  EXPECT_GE(OpenJoystick(stick), 0);
}

TEST_F(ScriptedPads, ListKeepsAttachmentOrderWithGuidAndName) {
  script::AttachPad("first", Product(7), 0);
  script::AttachPad("second", Product(7), 0);
  ASSERT_EQ(PadCount(), 2u);
  PadInfo one, two;
  ASSERT_EQ(DescribePad(0, one), 1);
  ASSERT_EQ(DescribePad(1, two), 1);
  EXPECT_STREQ(one.name, "first");
  // Both sticks have the same product, so only the instance tells them apart.
  EXPECT_TRUE(one.product == two.product);
  EXPECT_FALSE(one.instance == two.instance);
  EXPECT_EQ(DescribePad(2, one), 0);
}

TEST_F(ScriptedPads, PulledOutJoystickIsTakenOverWhenPluggedInAgain) {
  const int32_t id = script::AttachPad("stick", Product(5), 0);
  const int32_t h = OpenJoystick(id);
  ASSERT_GE(h, 0);
  EXPECT_EQ(OpenJoystick(id), -1);
  JoyState s;
  s.axis[0] = 700;
  script::SetJoyState(id, s);
  JoyState got;
  ASSERT_EQ(ReadJoystick(h, got), 1);
  EXPECT_EQ(got.axis[0], 700);

  script::DetachPad(id);
  EXPECT_EQ(JoystickLive(h), 0);
  EXPECT_EQ(ReadJoystick(h, got), 0);
  EXPECT_EQ(AcquireJoystick(h), 0);
  script::AttachPad("other", Product(6), 0);
  // The handle waits for its own device: a stick of another product and name does not bring it
  // back to life.
  EXPECT_EQ(AcquireJoystick(h), 0);
  const int32_t again = script::AttachPad("stick", Product(5), 0);
  EXPECT_EQ(AcquireJoystick(h), 1);
  // State goes in under the new id and comes out through the old handle.
  script::SetJoyState(again, s);
  EXPECT_EQ(ReadJoystick(h, got), 1);
  CloseJoystick(h);
  EXPECT_EQ(ReadJoystick(h, got), 0);
  EXPECT_GE(OpenJoystick(again), 0);
}

TEST_F(ScriptedPads, KeyboardReportsHeldKeysByCode) {
  script::SetKey(kKeyUp, 1);
  // The array starts uninitialised, so the zero expected for kKeyDown needs ReadKeyboard to write
  // released keys too.
  uint8_t keys[256];
  ASSERT_EQ(ReadKeyboard(keys), 1);
  EXPECT_EQ(keys[kKeyUp], 0x80);
  EXPECT_EQ(keys[kKeyDown], 0);
}

}  // namespace
}  // namespace host
