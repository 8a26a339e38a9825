// The cabinet's input device: one player's switches on a JVS node (player 0: the node's
// system switches only), read once a frame into button states. Button ids follow the JVS
// switch layout, most significant bit first: 0 start, 1 service, 2 up, 3 down, 4 left,
// 5 right, 6 to 13 push buttons 1 to 8; 14 test and 15 to 17 tilt 1 to 3 (the top four
// bits of the system byte). Ids 18 and above are never down. Main thread only.
#pragma once
#include <cstdint>

#include "engine/platform/input_device.h"

class VXJVS_CInputPad : public VX_CInput {
 public:
  static constexpr int kSystemStates = 4;
  static constexpr int kPlayerStates = 14;
  static constexpr uint32_t kFirstSystemId = 14;

  // 0 while the node's switch bytes cannot be read (the states keep their last values).
  int Poll() override;
  int GetButtonState(uint32_t id) override;
  int IsConnected() override { return 1; }

  int32_t node = 0;
  int32_t player = 0;
  uint8_t systemStates[kSystemStates] = {};
  uint8_t playerStates[kPlayerStates] = {};
};

class VXJVS_CInputPadFactory : public VX_CInputFactory {
 public:
  VX_CInput* Create() override { return new VXJVS_CInputPad; }
};
