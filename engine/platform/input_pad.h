// The joystick-style pad: a pad that is not a game controller, read through its axes, hat
// and 16 buttons. A source word collects what is pressed (bits 0-15 buttons, 16-19 hat
// up/left/right/down, 20-31 each axis below -600 / above 600); the pad map names, for each
// direction and logical button, the source bit that drives it.
// Finding the n-th pad (Prepare) may run on any thread; opening and polling are main-thread.
#pragma once
#include <cstdint>

#include "engine/platform/input_device.h"

constexpr uint32_t kPadProductNameSize = 260;

// Source-word bits; a map entry below 0 is none.
struct VX_PadMap {
  int8_t direction[4];  // up, left, right, down
  int8_t button[12];    // logical buttons 0-11
  int8_t axis[4];       // axis feeding first-stick y, first-stick x, second-stick y, second-stick x
};
static_assert(sizeof(VX_PadMap) == 20);

extern const VX_PadMap kGenericPadMap;
// A controller-type product read as a joystick.
extern const VX_PadMap kXInputThroughJoystickMap;

// 1 when the product is a game controller (served by the controller slots instead).
int VX_IsXInputDevice(const VX_Guid& product);

class VXDX_CInputPad : public VX_CInput {
 public:
  ~VXDX_CInputPad() override { Release(); }

  // Prepare then OpenPrepared, on the main thread.
  int Open(uint32_t padNumber);
  // Finds the attached device counted as pad number n (every device counts; a game
  // controller or a pad already held at n is passed over) and copies its identity and
  // map; 1 when found. Safe on any thread.
  int Prepare(uint32_t padNumber);
  // Opens the prepared pad (main thread); 1 on success.
  int OpenPrepared();

  void Release() override;
  int Poll() override;
  int GetButtonState(uint32_t id) override { return VX_PadButtonState(id, buttons_, directions_); }
  int IsConnected() override { return 1; }
  int QueryCapability(int32_t code) override { return code == kInputQueryKind; }
  int QueryKind(int32_t code) override { return code == kInputQueryKind ? kInputKindPad : 0; }

  int IsXInput() const { return isXInput_; }
  const VX_Guid& GetInstanceGuid() const { return instanceGuid_; }
  const VX_Guid& GetProductGuid() const { return productGuid_; }
  const char* GetProductName() const { return productName_; }
  const VX_PadMap& GetPadMap() const { return map_; }
  // Replaces the map (a pad configuration file's record).
  void SetPadMap(const VX_PadMap& map) { map_ = map; }

 private:
  uint32_t BuildSourceWord(const int32_t axis[6], uint32_t pov, const uint8_t buttons[16]) const;

  int32_t device_ = -1;  // host joystick handle
  int32_t hostId_ = -1;  // the prepared pad
  VX_Guid instanceGuid_;
  VX_Guid productGuid_;
  char productName_[kPadProductNameSize] = {};
  uint32_t enumTarget_ = 0;
  uint32_t enumCounter_ = 0;
  uint32_t buttons_ = 0;
  uint32_t directions_ = 0;
  int32_t analog_[4] = {};  // first-stick x, y, second-stick x, y
  int isXInput_ = 0;
  VX_PadMap map_ = kGenericPadMap;
};

class VXDX_CInputPadFactory : public VX_CInputFactory {
 public:
  VX_CInput* Create() override { return new VXDX_CInputPad; }
};
