/*
 * Finds, opens and reads a joystick-style pad. Prepare stores the device's host id, identity and
 * map, and OpenPrepared needs that id to open it. Each Poll then folds buttons, hat and axes into
 * one source word, which the map translates into the button and direction words that key
 * controllers query.
 */
#include "engine/platform/input_pad.h"

#include <cstring>

#include "engine/platform/stick_direction.h"
#include "host/input/pads.h"

const VX_PadMap kGenericPadMap = {{16, 17, 18, 19}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, {1, 0, -1, -1}};
// Entries 25 and 24 are the two ends of axis 2 (21 + 2 * 2 and 20 + 2 * 2), so logical button 6 is
// held above 600 and button 7 below -600.
const VX_PadMap kXInputThroughJoystickMap = {
    {16, 17, 18, 19}, {3, 1, 0, 2, 4, 5, 25, 24, 7, 6, 8, 9}, {1, 0, 4, 3}};

namespace {

// Bytes 78 56 34 12 (hex) become the word 0x12345678; HostGuidOf reverses this.
VX_Guid GuidOf(const host::PadGuid& g) {
  VX_Guid out;
  for (int w = 0; w < 4; ++w)
    for (int b = 0; b < 4; ++b) out.word[w] |= uint32_t(g.bytes[4 * w + b]) << (8 * b);
  return out;
}

host::PadGuid HostGuidOf(const VX_Guid& g) {
  host::PadGuid out;
  for (int w = 0; w < 4; ++w)
    for (int b = 0; b < 4; ++b) out.bytes[4 * w + b] = static_cast<uint8_t>(g.word[w] >> (8 * b));
  return out;
}

int SourceBit(uint32_t source, int8_t entry) { return entry >= 0 && entry < 32 ? (source >> entry) & 1 : 0; }

// Hat eighths from up clockwise, as source bits (16 up, 17 left, 18 right, 19 down).
constexpr uint32_t kHatBits[8] = {
    1u << 16, (1u << 16) | (1u << 18), 1u << 18, (1u << 18) | (1u << 19),
    1u << 19, (1u << 19) | (1u << 17), 1u << 17, (1u << 17) | (1u << 16),
};

}  // namespace

int VX_IsXInputDevice(const VX_Guid& product) { return host::IsGameControllerProduct(HostGuidOf(product)); }

int VXDX_CInputPad::Open(uint32_t padNumber) { return Prepare(padNumber) && OpenPrepared(); }

int VXDX_CInputPad::Prepare(uint32_t padNumber) {
  enumTarget_ = padNumber;
  enumCounter_ = 0;
  // Every attached device counts. At the pad's own number a game controller (read through
  // a controller slot) and a pad another pad object holds (which cannot be opened twice)
  // are passed over without counting, and the next device takes the number.
  host::PadInfo info;
  for (uint32_t i = 0; host::DescribePad(i, info); ++i) {
    if (enumCounter_ != padNumber) {
      ++enumCounter_;
      continue;
    }
    const VX_Guid product = GuidOf(info.product);
    // Asked for pad 1 with a pad, a game controller and a free pad attached, the loop counts the
    // first, skips the second and takes the third.
    if (VX_IsXInputDevice(product) || info.held) continue;
    hostId_ = info.id;
    instanceGuid_ = GuidOf(info.instance);
    productGuid_ = product;
    std::memcpy(productName_, info.name, sizeof(productName_));
    productName_[kPadProductNameSize - 1] = 0;
    isXInput_ = VX_IsXInputDevice(productGuid_);
    map_ = isXInput_ ? kXInputThroughJoystickMap : kGenericPadMap;
    return 1;
  }
  return 0;
}

int VXDX_CInputPad::OpenPrepared() {
  // Refusing a second open keeps the current handle from being overwritten and never closed.
  if (hostId_ < 0 || device_ >= 0) return 0;
  device_ = host::OpenJoystick(hostId_);
  return device_ >= 0 ? 1 : 0;
}

void VXDX_CInputPad::Release() {
  if (device_ >= 0) host::CloseJoystick(device_);
  device_ = -1;
}

uint32_t VXDX_CInputPad::BuildSourceWord(const int32_t axis[6], uint32_t pov, const uint8_t buttons[16]) const {
  uint32_t source = 0;
  // The hat angle is in hundredths of a degree, and a low word of 0xFFFF means centred. 9000 /
  // 4500 gives entry 2, right; angles from 36000 up are dropped, which keeps the index inside the
  // table.
  if ((pov & 0xFFFF) != 0xFFFF && pov / 4500 < 8) source |= kHatBits[pov / 4500];
  for (int b = 0; b < 16; ++b)
    if (buttons[b] & 0x80) source |= 1u << b;
  for (int a = 0; a < 6; ++a) {
    if (axis[a] < -600) source |= 1u << (20 + 2 * a);
    if (axis[a] > 600) source |= 1u << (21 + 2 * a);
  }
  return source;
}

int VXDX_CInputPad::Poll() {
  if (device_ < 0) return 0;
  if (!host::JoystickLive(device_)) {
    host::AcquireJoystick(device_);
    return 0;
  }
  // Cleared before the read, so a failed read reports everything released.
  buttons_ = 0;
  directions_ = 0;
  std::memset(analog_, 0, sizeof(analog_));
  host::JoyState state;
  if (!host::ReadJoystick(device_, state)) {
    host::AcquireJoystick(device_);
    return 1;
  }
  const uint32_t source = BuildSourceWord(state.axis, state.pov, state.buttons);
  auto axisOf = [&](int8_t selector) { return selector >= 0 && selector < 6 ? state.axis[selector] : 0; };
  // The map lists y before x while analog_ holds x before y, hence the crossed indices. A selector
  // of -1 yields 0, so the generic map has no second stick.
  analog_[0] = axisOf(map_.axis[1]);
  analog_[1] = axisOf(map_.axis[0]);
  analog_[2] = axisOf(map_.axis[3]);
  analog_[3] = axisOf(map_.axis[2]);
  directions_ = VX_StickToDirection(analog_[2] / 1000.0f, analog_[3] / 1000.0f, kDirSecondUp, kDirSecondLeft,
                                    kDirSecondRight, kDirSecondDown) |
                VX_StickToDirection(analog_[0] / 1000.0f, analog_[1] / 1000.0f, kDirUp, kDirLeft, kDirRight, kDirDown);
  // Follows the map's order of up, left, right, down, which differs from the order of the
  // direction bits.
  static constexpr uint32_t kMapDirections[4] = {kDirUp, kDirLeft, kDirRight, kDirDown};
  for (int d = 0; d < 4; ++d)
    if (SourceBit(source, map_.direction[d])) directions_ |= kMapDirections[d];
  for (int b = 0; b < 12; ++b)
    if (SourceBit(source, map_.button[b])) buttons_ |= 1u << b;
  return 1;
}
