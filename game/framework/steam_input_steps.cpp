// The input start-up steps and the pad hot-plug: the device table, the keyboard with the
// system key controller, the pads with the battle and menu key controllers of players 0
// to 3, the pad-enumeration thread and the input polling task. With KS_PAD_SCRIPT=<file>
// in the environment, a scripted pad plays that file (host/input/pad_script.h) in place
// of the real devices, for headless runs.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/platform/input_device_table.h"
#include "engine/platform/input_keyboard.h"
#include "engine/platform/input_null.h"
#include "engine/platform/input_pad.h"
#include "engine/platform/input_task.h"
#include "engine/platform/input_xinput_pad.h"
#include "engine/core/fatal_error.h"
#include "game/framework/input_device_check.h"
#include "game/framework/pc_key_controlers.h"
#include "game/framework/steam_system_manager.h"
#include "host/app/window.h"
#include "host/fs/file.h"
#include "host/input/input_system.h"
#include "host/input/pad_script.h"

namespace {

VX_InputDeviceTable& Devices() { return VX_InputDeviceTable::GetInstance(); }

// Makes a device, puts it in the table and answers its index; -1 when the table is full.
template <typename Factory>
int32_t PutDevice() {
  Factory factory;
  uint32_t index = 0;
  return Devices().Add(&factory, &index) ? int32_t(index) : -1;
}

// An index without a device counts as not connected.
int IsConnected(uint32_t device) {
  VX_CInput* input = Devices().Get(device);
  return input && input->IsConnected();
}

// The cast is unchecked; the callers here pass just the battle and menu controllers that
// InitBattleKey made.
GAMESTEAM_MappedKeyControler* Mapped(GAME_KeyControler* controler) {
  return static_cast<GAMESTEAM_MappedKeyControler*>(controler);
}

// Answers 0 after a fatal report naming the file and the fault when the script cannot be
// read or parsed; 1 when there is none or it plays.
int StartPadScriptOfEnvironment() {
  const char* path = std::getenv("KS_PAD_SCRIPT");
  if (!path) return 1;
  const int64_t size = host::fs::FileSize(path);
  std::vector<uint8_t> bytes;
  // The size is tested before the read, so a file over the limit is never loaded into memory. A
  // negative size counts as unreadable.
  if (size < 0 || uint64_t(size) > host::script::kPadScriptMaxBytes || !host::fs::ReadWholeFile(path, &bytes))
    return VX_FatalError("KS_PAD_SCRIPT: %s cannot be read (or is larger than 1 MiB)", path);
  std::vector<host::script::PadStep> steps;
  std::string error;
  if (!host::script::ParsePadScript(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), &steps,
                                    &error))
    return VX_FatalError("KS_PAD_SCRIPT: %s: %s", path, error.c_str());
  // The backend is chosen before the steps start, and InitInput calls this before it creates any
  // device.
  host::SelectInputBackend(host::InputBackend::Scripted);
  host::script::StartPadScript(std::move(steps));
  return 1;
}

}  // namespace

// The script comes first because it may switch the input backend; a bad script ends the step
// before the device table is created.
int VXSTEAM_SystemManager::InitInput() {
  if (!StartPadScriptOfEnvironment()) return 0;
  Devices().Create(kInputDeviceCapacity);
  return VX_InputDevices::Get().CreateDirectInput(nullptr, host::NativeWindow());
}

// Needs the device table from InitInput, and must itself run before InitBattleKey, which hands
// keyboardId to the controllers of players 0 and 1. The system key controller is set up on a null
// device of its own, separate from the nullId the pads use.
int VXSTEAM_SystemManager::InitSystemKey() {
  int32_t keyboard = PutDevice<VXDX_CInputKeyBoardFactory>();
  if (keyboard < 0) return 0;
  static_cast<VXDX_CInputKeyBoard*>(Devices().Get(uint32_t(keyboard)))->Open();
  int32_t null = PutDevice<VX_CInputFactory_NULL>();
  if (null < 0) return 0;
  GAMESTEAM_SystemKeyControlerFactory factory;
  auto* controler = static_cast<GAME_KeyControler*>(application->TaskList().AddTask(&factory, kSystemKeyPriority));
  const uint32_t device = uint32_t(null);
  controler->Setup(&device, kSystemKeyButtons);
  systemKey = controler;
  keyboardId = keyboard;
  systemNullId = null;
  return 1;
}

// Moves both controllers of a player together, so battle and menus listen to the same pad. It
// leaves padOfSide alone; callers must update that themselves, with -1 when they bind nullId.
void VXSTEAM_SystemManager::BindPad(int player, uint32_t device) {
  Mapped(battleKey[player])->SetPadIndex(device);
  Mapped(menuKey[player])->SetPadIndex(device);
}

// Builds the devices first and the controllers after them, since each controller is bound to a
// device index. A full device table answers 0 and leaves what was made so far in place.
int VXSTEAM_SystemManager::InitBattleKey() {
  for (;;) {
    int32_t id = PutDevice<VXDX_CInputPadFactory>();
    if (id < 0) return 0;
    // The count of pads opened so far is the number of the next one to try. With two pads present,
    // 0 and 1 open and 2 fails: that third device stays in the table as pendingPadId and is not
    // listed in directInputPads.
    if (!static_cast<VXDX_CInputPad*>(Devices().Get(uint32_t(id)))->Open(uint32_t(directInputPads.size()))) {
      pendingPadId = id;
      break;
    }
    directInputPads.push_back(uint32_t(id));
  }
  std::vector<uint32_t> connectedXInput;
  // All four user slots get a device whether or not a controller is there, so one plugged in later
  // can be found by FindFreePad without a new table entry.
  for (uint32_t user = 0; user < 4; ++user) {
    int32_t id = PutDevice<VXDX_CInputXInputPadFactory>();
    if (id < 0) return 0;
    auto* pad = static_cast<VXDX_CInputXInputPad*>(Devices().Get(uint32_t(id)));
    pad->Init(user);
    xinputPads.push_back(uint32_t(id));
    // Polled once here, ahead of the connection checks below and in FindFreePad.
    pad->Poll();
    if (pad->IsConnected()) connectedXInput.push_back(uint32_t(id));
  }
  nullId = PutDevice<VX_CInputFactory_NULL>();
  if (nullId < 0) return 0;

  const uint32_t none = GAME_KeyDeviceMap::kNoDevice;
  std::vector<uint32_t> taken;
  for (int player = 0; player < kPads; ++player) {
    GAMESTEAM_BattleKeyControlerFactory battle;
    GAMESTEAM_MenuKeyControlerFactory menu;
    battleKey[player] = static_cast<GAME_KeyControler*>(application->TaskList().AddTask(&battle, kBattleKeyPriority + player));
    menuKey[player] = static_cast<GAME_KeyControler*>(application->TaskList().AddTask(&menu, kMenuKeyPriority + player));
    for (GAME_KeyControler* controler : {battleKey[player], menuKey[player]}) {
      controler->padNumber = player;
      // Set up with no device at first; the keyboard and pad indexes are then set separately.
      // Players 2 and 3 get no keyboard.
      controler->Setup(&none, kPadKeyButtons);
      if (player < 2) Mapped(controler)->SetKeyboardIndex(uint32_t(keyboardId));
    }
    menuKey[player]->ResetAssign(player);
    // Players 0 and 1 alone search for a pad. `taken` keeps them apart: with a single pad, player
    // 0 gets it, while player 1 is bound to nullId and has padOfSide -1.
    int32_t pad = player < 2 ? FindFreePad(taken) : -1;
    if (player < 2) padOfSide[player] = pad;
    if (pad >= 0) taken.push_back(uint32_t(pad));
    BindPad(player, pad >= 0 ? uint32_t(pad) : uint32_t(nullId));
  }
  // Started last, when the pad lists and both sides' controllers are in place.
  InputDeviceCheck::Get()->Start();
  return 1;
}

// Controller-slot pads first (in slot order), then joystick-style pads that are no
// controllers; none that another side already has.
int32_t VXSTEAM_SystemManager::FindFreePad(const std::vector<uint32_t>& taken) const {
  auto free = [&](uint32_t id) { return IsConnected(id) && std::find(taken.begin(), taken.end(), id) == taken.end(); };
  for (uint32_t id : xinputPads)
    if (free(id)) return int32_t(id);
  for (uint32_t id : directInputPads) {
    auto* pad = static_cast<VXDX_CInputPad*>(Devices().Get(id));
    // Pads that report themselves as XInput are passed over, because their controller already has
    // a device in xinputPads; taking both could give one controller to two sides.
    if (pad && !pad->IsXInput() && free(id)) return int32_t(id);
  }
  return -1;
}

int VXSTEAM_SystemManager::InitInputTask() {
  GAME_InputTaskFactory factory;
  application->TaskList().AddTask(&factory, 0x1001000);
  return 1;
}

// Hands the other side's pad to a side that has none; if this side has a pad or the other has
// none, nothing changes. `side` must be 0 or 1, since side ^ 1 names the other. The other side
// ends on nullId with -1, so the pad is never left bound to both, and the key assignments of both
// sides are then applied again.
void VXSTEAM_SystemManager::TakeOverPad(int side) {
  const int other = side ^ 1;
  if (padOfSide[side] >= 0 || padOfSide[other] < 0) return;
  BindPad(side, uint32_t(padOfSide[other]));
  padOfSide[side] = padOfSide[other];
  BindPad(other, uint32_t(nullId));
  padOfSide[other] = -1;
  battleKey[0]->ApplyAssign(0);
  battleKey[1]->ApplyAssign(1);
}

void VXSTEAM_SystemManager::OpenPreparedPads() {
  uint32_t index = 0;
  // A negative answer ends the loop. Of the others, just 1 adds the device to directInputPads,
  // which makes it visible to FindFreePad.
  for (int opened; (opened = InputDeviceCheck::Get()->Prepared().OpenNext(Devices(), &index)) >= 0;)
    if (opened == 1) directInputPads.push_back(index);
}

// Gives pads to sides that lack one. It does nothing while the enumeration is busy, so the
// prepared list is not touched during its work, nor before InitBattleKey has made both battle
// controllers.
void VXSTEAM_SystemManager::RefillPads() {
  InputDeviceCheck* check = InputDeviceCheck::Get();
  if (check->IsBusy() || !battleKey[0] || !battleKey[1]) return;
  // Done before the search, so a newly prepared pad can be given out in this same call.
  OpenPreparedPads();
  int missing = 0;
  for (int side = 0; side < 2; ++side) {
    if (padOfSide[side] < 0) {
      std::vector<uint32_t> taken;
      // The other side's pad is excluded: if side 0 holds device 6, side 1 searches with {6}
      // taken. When both are empty, side 0 chooses first and side 1 then sees that choice.
      if (padOfSide[side ^ 1] >= 0) taken.push_back(uint32_t(padOfSide[side ^ 1]));
      int32_t pad = FindFreePad(taken);
      if (pad >= 0) {
        BindPad(side, uint32_t(pad));
        padOfSide[side] = pad;
      }
    }
    if (padOfSide[side] < 0) ++missing;
  }
  // Another enumeration is asked for only while a side still lacks a pad. It is told how many
  // joystick-style pads are known, opened and prepared together.
  if (missing > 0) check->Wake(uint32_t(directInputPads.size() + check->Prepared().Count()));
}
