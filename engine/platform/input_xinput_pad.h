// The controller-slot pad (slots 0 to 3): buttons, triggers (held above 30) and two
// sticks. Its connection flags change only when it is polled.
#pragma once
#include <cstdint>

#include "engine/platform/input_device.h"
#include "host/input/pads.h"

class VXDX_CInputXInputPad : public VX_CInput {
 public:
  static constexpr uint32_t kConnected = 1;
  static constexpr uint32_t kDisconnectedNow = 2;
  static constexpr uint32_t kConnectedNow = 4;
  static constexpr uint32_t kRawLeftTrigger = 0x1000000;
  static constexpr uint32_t kRawRightTrigger = 0x2000000;

  // Binds the pad to a slot; answers 1.
  int Init(uint32_t userIndex);
  int Poll() override;
  int GetButtonState(uint32_t id) override { return VX_PadButtonState(id, buttons_, directions_); }
  int IsConnected() override { return flags_ & kConnected; }

  uint32_t GetFlags() const { return flags_; }
  uint32_t GetRawButtons() const { return raw_; }

 private:
  host::XPadCaps caps_;
  host::XPadState state_;
  uint32_t user_ = 0;
  uint32_t flags_ = 0;
  uint32_t raw_ = 0;
  uint32_t directions_ = 0;
  uint32_t buttons_ = 0;
};

class VXDX_CInputXInputPadFactory : public VX_CInputFactory {
 public:
  VX_CInput* Create() override { return new VXDX_CInputXInputPad; }
};
