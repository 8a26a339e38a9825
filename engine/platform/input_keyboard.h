// The keyboard device: a 256-byte key state by key code (bit 7 = down); button id = key
// code. Ids of 256 and above are never held.
#pragma once
#include <cstdint>

#include "engine/platform/input_device.h"

class VXDX_CInputKeyBoard : public VX_CInput {
 public:
  ~VXDX_CInputKeyBoard() override { Release(); }
  // 1 when the keyboard could be opened.
  int Open();
  void Release() override { opened_ = 0; }
  int Poll() override;
  int GetButtonState(uint32_t id) override { return id < 256 ? keys_[id] & 0x80 : 0; }
  int IsConnected() override { return 1; }
  int QueryCapability(int32_t code) override { return code == kInputQueryKind; }
  int QueryKind(int32_t code) override { return code == kInputQueryKind ? kInputKindKeyboard : 0; }

 private:
  int opened_ = 0;
  uint8_t keys_[256] = {};
};

class VXDX_CInputKeyBoardFactory : public VX_CInputFactory {
 public:
  VX_CInput* Create() override { return new VXDX_CInputKeyBoard; }
};
