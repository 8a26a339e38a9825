/*
 * Polls one controller slot, tracks its connection and translates its state into the shared pad
 * button and direction words. Init picks the slot; each Poll settles the connection flags first,
 * and only a connected pad goes on to have its triggers, sticks and buttons decoded.
 */
#include "engine/platform/input_xinput_pad.h"

#include "engine/platform/stick_direction.h"

namespace {

constexpr uint8_t kTriggerThreshold = 30;

struct ButtonBit {
  uint16_t pad;
  uint32_t bit;
};

constexpr ButtonBit kButtons[] = {
    {host::kXPadA, 1u << kPadButtonA},
    {host::kXPadB, 1u << kPadButtonB},
    {host::kXPadX, 1u << kPadButtonX},
    {host::kXPadY, 1u << kPadButtonY},
    {host::kXPadLeftShoulder, 1u << kPadButtonLeftShoulder},
    {host::kXPadRightShoulder, 1u << kPadButtonRightShoulder},
    {host::kXPadStart, 1u << kPadButtonStart},
    {host::kXPadBack, 1u << kPadButtonBack},
    {host::kXPadLeftThumb, 1u << kPadButtonLeftStick},
    {host::kXPadRightThumb, 1u << kPadButtonRightStick},
};

constexpr ButtonBit kDpad[] = {
    {host::kXPadUp, kDirUp}, {host::kXPadRight, kDirRight}, {host::kXPadDown, kDirDown}, {host::kXPadLeft, kDirLeft}};

}  // namespace

int VXDX_CInputXInputPad::Init(uint32_t userIndex) {
  user_ = userIndex;
  // With the flags cleared, the next successful poll counts as a new connection and fetches the
  // capabilities again.
  flags_ = 0;
  raw_ = 0;
  return 1;
}

int VXDX_CInputXInputPad::Poll() {
  host::XPadState state;
  const uint32_t was = flags_ & kConnected;
  const uint32_t now = host::GetXPadState(user_, state) ? kConnected : 0;
  flags_ = (flags_ & ~kConnected) | now;
  // The two change flags each last one poll: connecting, staying, dropping out and staying away
  // give flags 5, 1, 2 and 0.
  if (!was && now) {
    flags_ = (flags_ | kConnectedNow) & ~kDisconnectedNow;
  } else {
    flags_ &= ~kConnectedNow;
    flags_ = was && !now ? flags_ | kDisconnectedNow : flags_ & ~kDisconnectedNow;
  }
  if (!now) {
    // Clearing here keeps buttons held at the moment of disconnection from staying down.
    raw_ = directions_ = buttons_ = 0;
    return 0;
  }
  if (flags_ & kConnectedNow) {
    raw_ = 0;
    flags_ = kConnected | kConnectedNow;
    host::GetXPadCaps(user_, caps_);
  }
  state_ = state;
  // A trigger value of 30 is still released; 31 is held.
  const bool left = state.leftTrigger > kTriggerThreshold;
  const bool right = state.rightTrigger > kTriggerThreshold;
  raw_ = state.buttons | (left ? kRawLeftTrigger : 0) | (right ? kRawRightTrigger : 0);

  // Y is negated on both sticks, so a thumbLY of 16384 is passed as -0.5.
  directions_ = VX_StickToDirection(state.thumbLX / 32768.0f, -state.thumbLY / 32768.0f, kDirUp, kDirLeft, kDirRight,
                                    kDirDown) |
                VX_StickToDirection(state.thumbRX / 32768.0f, -state.thumbRY / 32768.0f, kDirSecondUp,
                                    kDirSecondLeft, kDirSecondRight, kDirSecondDown);
  for (const ButtonBit& d : kDpad)
    if (state.buttons & d.pad) directions_ |= d.bit;
  buttons_ = 0;
  for (const ButtonBit& b : kButtons)
    if (state.buttons & b.pad) buttons_ |= b.bit;
  if (left) buttons_ |= 1u << kPadButtonLeftTrigger;
  if (right) buttons_ |= 1u << kPadButtonRightTrigger;
  return 1;
}
