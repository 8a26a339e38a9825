// The PC key controllers. The system key controller reads 29 keys of one device by key
// code. Battle and menu key controllers (26 buttons) read a keyboard and a pad through a
// device map: for each logical bit a row of up to six keyboard key codes and a row of up
// to six pad button ids; the bit is held when any of them is. Battle controllers take
// their rows from the player's saved key assignment (key_assign.h), menu controllers from
// the current menu key context (menu_key_context.h).
#pragma once
#include <cstdint>

#include "game/framework/key_controler.h"

constexpr uint32_t kSystemKeyPriority = 0x1002000;
constexpr uint32_t kBattleKeyPriority = 0x1003000;  // + pad
constexpr uint32_t kMenuKeyPriority = 0x1003800;    // + pad
constexpr uint32_t kSystemKeyButtons = 29;
constexpr uint32_t kPadKeyButtons = 26;

struct GAME_KeyDeviceMap {
  static constexpr uint32_t kRows = 26;
  static constexpr uint32_t kPlaces = 6;
  static constexpr uint32_t kNoDevice = 0xFFFFFFFFu;
  static constexpr uint16_t kEmpty = 0xFFFF;
  // Key codes and pad ids from this value up are never tested.
  static constexpr uint16_t kFirstUntested = 4096;

  void ClearKeyRows();
  void ClearPadRows();
  // Place 1 to 6 of a row; out-of-range rows or places are ignored.
  void SetKey(uint32_t row, uint32_t place, uint32_t key);
  void SetPad(uint32_t row, uint32_t place, uint32_t id);

  uint32_t keyboardIndex = kNoDevice;
  uint32_t padIndex = kNoDevice;
  uint16_t keyRows[kRows][kPlaces];
  uint16_t padRows[kRows][kPlaces];
};

class GAME_SystemKeyControler : public GAME_KeyControler {};

class GAMESTEAM_SystemKeyControler : public GAME_SystemKeyControler {
 public:
  int TestDeviceButton(uint32_t id) override;
  void BindDefaults() override;
};

class GAME_BattleKeyControler : public GAME_KeyControler {};

// What battle and menu controllers of the PC share: the device map and reading it.
class GAMESTEAM_MappedKeyControler : public GAME_BattleKeyControler {
 public:
  GAMESTEAM_MappedKeyControler();
  int TestDeviceButton(uint32_t id) override;
  void BindDefaults() override;
  uint32_t* DeviceIndexRef() override;
  int IsDeviceConnected() override;

  void SetKeyboardIndex(uint32_t index) { map.keyboardIndex = index; }
  void SetPadIndex(uint32_t index) { map.padIndex = index; }
  uint32_t* PadIndexRef() { return &map.padIndex; }

  GAME_KeyDeviceMap map;

 protected:
  // 1 when the device answers the kind query with a keyboard.
  static int IsKeyboardDevice(uint32_t index);
};

class GAMESTEAM_BattleKeyControler : public GAMESTEAM_MappedKeyControler {
 public:
  // Keyboard players get the default keys; then the pad assignment is reset.
  int ResetAssign(int32_t player) override;
  int ApplyAssign(int32_t player) override;
};

class GAMESTEAM_MenuKeyControler : public GAMESTEAM_MappedKeyControler {
 public:
  // Rebuilds the rows for the current menu key context.
  int ResetAssign(int32_t player) override;
};

using GAMESTEAM_SystemKeyControlerFactory = VX_TaskNodeFactoryOf<GAMESTEAM_SystemKeyControler>;
using GAMESTEAM_BattleKeyControlerFactory = VX_TaskNodeFactoryOf<GAMESTEAM_BattleKeyControler>;
using GAMESTEAM_MenuKeyControlerFactory = VX_TaskNodeFactoryOf<GAMESTEAM_MenuKeyControler>;
