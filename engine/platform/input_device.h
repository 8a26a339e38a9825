// An input device turns one keyboard or pad into a small state that key controllers read
// by button id. Devices are made by factories, kept in the input device table and polled
// once a frame by the input task, on the main thread.
#pragma once
#include <cstdint>

#include "engine/core/ptr_table.h"

// A 128-bit device identifier as four 32-bit words (bytes 0-3 little-endian first).
struct VX_Guid {
  uint32_t word[4] = {};
  bool operator==(const VX_Guid& other) const {
    return word[0] == other.word[0] && word[1] == other.word[1] && word[2] == other.word[2] &&
           word[3] == other.word[3];
  }
};

// The capability and kind code the key controllers ask with.
constexpr int32_t kInputQueryKind = 6;
constexpr int kInputKindKeyboard = 1;
constexpr int kInputKindPad = 2;

class VX_CInput {
 public:
  virtual ~VX_CInput() = default;
  // Lets go of the system device.
  virtual void Release() {}
  // Takes a new state; 1 when one was read.
  virtual int Poll() = 0;
  // Non-zero while the button with this id is held.
  virtual int GetButtonState(uint32_t id) = 0;
  virtual int IsConnected() = 0;
  virtual int QueryCapability(int32_t) { return 0; }
  virtual int QueryKind(int32_t) { return 0; }
};

class VX_CInputFactory : public VX_Factory<VX_CInput> {};

// Pad button ids (every pad class): buttons 0-11 as below, then directions.
enum : uint32_t {
  kPadButtonA = 0,
  kPadButtonB = 1,
  kPadButtonX = 2,
  kPadButtonY = 3,
  kPadButtonLeftShoulder = 4,
  kPadButtonRightShoulder = 5,
  kPadButtonLeftTrigger = 6,
  kPadButtonRightTrigger = 7,
  kPadButtonStart = 8,
  kPadButtonBack = 9,
  kPadButtonLeftStick = 10,
  kPadButtonRightStick = 11,
  kPadUp = 32,
  kPadRight = 33,
  kPadDown = 34,
  kPadLeft = 35,
  kPadSecondUp = 36,
  kPadSecondRight = 37,
  kPadSecondDown = 38,
  kPadSecondLeft = 39,
};

// Direction word bits of the pad classes.
enum : uint32_t {
  kDirUp = 0x01,
  kDirRight = 0x02,
  kDirDown = 0x04,
  kDirLeft = 0x08,
  kDirSecondUp = 0x10,
  kDirSecondRight = 0x20,
  kDirSecondDown = 0x40,
  kDirSecondLeft = 0x80,
};

// Button state of both pad classes: ids below 32 test the button word, 32 to 63 the
// direction word.
inline int VX_PadButtonState(uint32_t id, uint32_t buttons, uint32_t directions) {
  if (id < 32) return (buttons >> id) & 1;
  if (id < 64) return (directions >> (id - 32)) & 1;
  return 0;
}
