/*
 * Binds logical bits to ids and answers whether the input behind an id is held. BindDefaults gives
 * each bit its id; TestDeviceButton takes an id as a key code of one device in the system
 * controller, but as a row number of the device map in the mapped ones. The map's rows start
 * empty, so a mapped controller reports nothing held until its rows are filled.
 */
#include "game/framework/pc_key_controlers.h"

#include <algorithm>

#include "engine/platform/input_device_table.h"
#include "game/framework/key_assign.h"
#include "game/framework/menu_key_context.h"

namespace {

VX_CInput* Device(uint32_t index) { return VX_InputDeviceTable::GetInstance().Get(index); }

// The position is the logical bit: code 200 goes to bit 0 and code 7 to bit 28.
constexpr uint32_t kSystemKeys[kSystemKeyButtons] = {
    200, 205, 208, 203, 28, 1, 44, 45, 72, 77, 80, 75, 76, 82, 78,
    74,  82,  79,  80,  201, 209, 55, 181, 2, 3, 4, 5, 6, 7,
};

int AnyHeld(const uint16_t (&row)[GAME_KeyDeviceMap::kPlaces], uint32_t deviceIndex) {
  if (deviceIndex == GAME_KeyDeviceMap::kNoDevice) return 0;
  VX_CInput* device = Device(deviceIndex);
  if (!device) return 0;
  // Empty places hold 0xFFFF, which is above the 4096 limit, so they are skipped without asking
  // the device.
  for (uint16_t code : row)
    if (code < GAME_KeyDeviceMap::kFirstUntested && device->GetButtonState(code) > 0) return 1;
  return 0;
}

}  // namespace

void GAME_KeyDeviceMap::ClearKeyRows() { std::fill(&keyRows[0][0], &keyRows[0][0] + kRows * kPlaces, kEmpty); }
void GAME_KeyDeviceMap::ClearPadRows() { std::fill(&padRows[0][0], &padRows[0][0] + kRows * kPlaces, kEmpty); }

void GAME_KeyDeviceMap::SetKey(uint32_t row, uint32_t place, uint32_t key) {
  // Places count from 1, so place 6 lands in column 5; place 0 is refused before the subtraction
  // could wrap.
  if (row < kRows && place >= 1 && place <= kPlaces) keyRows[row][place - 1] = static_cast<uint16_t>(key);
}

void GAME_KeyDeviceMap::SetPad(uint32_t row, uint32_t place, uint32_t id) {
  if (row < kRows && place >= 1 && place <= kPlaces) padRows[row][place - 1] = static_cast<uint16_t>(id);
}

int GAMESTEAM_SystemKeyControler::TestDeviceButton(uint32_t id) {
  if (id == kNoButton) return 0;
  VX_CInput* device = Device(deviceIndex);
  return device ? device->GetButtonState(id) : 0;
}

void GAMESTEAM_SystemKeyControler::BindDefaults() {
  for (uint32_t bit = 0; bit < kSystemKeyButtons; ++bit) SetButtonId(bit, kSystemKeys[bit]);
}

GAMESTEAM_MappedKeyControler::GAMESTEAM_MappedKeyControler() {
  map.ClearKeyRows();
  map.ClearPadRows();
}

int GAMESTEAM_MappedKeyControler::TestDeviceButton(uint32_t id) {
  // The id indexes both row arrays below, so anything from 26 up must stop here.
  if (id >= GAME_KeyDeviceMap::kRows) return 0;
  return AnyHeld(map.keyRows[id], map.keyboardIndex) | AnyHeld(map.padRows[id], map.padIndex);
}

void GAMESTEAM_MappedKeyControler::BindDefaults() {
  // Binding each bit to its own number makes the id a row number; the real codes live in the map.
  for (uint32_t bit = 0; bit < kPadKeyButtons; ++bit) SetButtonId(bit, bit);
}

// Gives the address of the index in use, the pad's before the keyboard's, so a caller can also
// change it; with neither set it falls back to the inherited index.
uint32_t* GAMESTEAM_MappedKeyControler::DeviceIndexRef() {
  if (map.padIndex != GAME_KeyDeviceMap::kNoDevice) return &map.padIndex;
  if (map.keyboardIndex != GAME_KeyDeviceMap::kNoDevice) return &map.keyboardIndex;
  return &deviceIndex;
}

int GAMESTEAM_MappedKeyControler::IsDeviceConnected() {
  if (map.padIndex != GAME_KeyDeviceMap::kNoDevice) {
    VX_CInput* pad = Device(map.padIndex);
    // A missing or unplugged pad does not settle the answer; the keyboard is asked next.
    if (pad && pad->IsConnected()) return 1;
  }
  if (map.keyboardIndex != GAME_KeyDeviceMap::kNoDevice) {
    VX_CInput* keyboard = Device(map.keyboardIndex);
    return keyboard ? keyboard->IsConnected() : 0;
  }
  return 0;
}

int GAMESTEAM_MappedKeyControler::IsKeyboardDevice(uint32_t index) {
  VX_CInput* device = index == GAME_KeyDeviceMap::kNoDevice ? nullptr : Device(index);
  return device && device->QueryCapability(kInputQueryKind) && device->QueryKind(kInputQueryKind) == kInputKindKeyboard;
}

int GAMESTEAM_BattleKeyControler::ResetAssign(int32_t player) {
  // Either index may refer to a keyboard, so both are tested.
  if (IsKeyboardDevice(map.keyboardIndex) || IsKeyboardDevice(map.padIndex)) GAME_DefaultKeyAssign(player);
  if (player < 2) GAME_ResetKeyAssign(player);
  return 1;
}

int GAMESTEAM_BattleKeyControler::ApplyAssign(int32_t player) {
  if (IsKeyboardDevice(map.padIndex) || IsKeyboardDevice(map.keyboardIndex)) GAME_ApplyKeyboardAssign(player);
  GAME_ApplyPadAssign(player);
  return 1;
}

int GAMESTEAM_MenuKeyControler::ResetAssign(int32_t player) {
  GAME_BuildMenuKeyRows(map, player);
  return 1;
}
