/*
 * Connects the I/O board to the game's start-up steps and task list. InitApplication sets
 * boardOpen only once the board is ready and has finished a first cycle; InitCredit and
 * InitBattleKey read that flag, so they must run after it. From then on the board task polls once
 * per update, while the pads and key controllers made here are handed to the platform manager,
 * whose task list holds the tasks.
 */
#include "game/arcade/jvs_system_manager.h"

#include "engine/core/application.h"
#include "engine/platform/input_device_table.h"
#include "game/arcade/jvs_credit_task.h"
#include "game/arcade/jvs_input_pad.h"
#include "game/arcade/jvs_io.h"
#include "game/arcade/jvs_key_controler.h"
#include "game/framework/shared_services.h"

namespace {

// A plain pointer: setting or clearing it deletes nothing.
VXJVS_SystemManager* g_arcade = nullptr;

constexpr int kSuspendPolling = 118;
constexpr char kPort[] = "COM2";

VX_TaskList& Tasks() { return VX_GetSystemManager()->application->TaskList(); }

// The coin input {node, slot} of each player by the devices found; node -1 for none.
void FixCoinInputs(VXJVS_IO* io, int boardOpen) {
  GAMEJVS_CCoinState::Player* players = GAMEJVS_CCoinState::Get().players;
  // Both inputs are cleared first, so without a board, or with a device count other than 1 or 2,
  // neither player has a coin input.
  players[0].node = players[1].node = -1;
  players[0].slot = players[1].slot = 0;
  if (!boardOpen) return;
  auto usable = [io](int node) { return io->GetPlayers(node) > 0 && io->GetCoinSlots(node) > 0; };
  const int devices = io->GetDeviceCount();
  if (devices == 1 && usable(1)) {
    players[0].node = 1;
    // With a single slot player 2 keeps node -1; with two, the players take slots 0 and 1 of the
    // same device.
    if (io->GetCoinSlots(1) >= 2) {
      players[1].node = 1;
      players[1].slot = 1;
    }
  } else if (devices == 2 && usable(1) && usable(2)) {
    // With two devices player 1 belongs to node 2 and player 2 to node 1, the same crossing as in
    // InitBattleKey; change both together.
    players[0].node = 2;
    players[1].node = 1;
  }
}

}  // namespace

uint32_t GAME_JVSSystemCtr::Update() {
  if (!GetGlobalParam(kSuspendPolling)) VXJVS_IO::Get()->Poll();
  return 1;
}

VXJVS_SystemManager::~VXJVS_SystemManager() { VXJVS_IO::Get()->Close(); }

int VXJVS_SystemManager::InitApplication(const uint32_t*) {
  VXJVS_IO* io = VXJVS_IO::Get();
  if (!io->Open(kPort)) return 0;
  // The limit is 120 * 16 = 1920 ms, and the wait for the first cycle has the same limit again.
  io->WaitWhileStarting(kReadyChecks * kCheckMs);
  if (!io->IsReady()) {
    io->Close();
    return 0;
  }
  io->Poll();
  // The first cycle's wait is bounded like the ready wait.
  io->WaitWhileBusy(kReadyChecks * kCheckMs);
  if (!io->GetSwitchBytes(0, 0)) {
    io->Close();
    return 0;
  }
  boardOpen = 1;
  return 1;
}

int VXJVS_SystemManager::InitCredit() {
  VXJVS_IO* io = VXJVS_IO::Get();
  if (boardOpen) {
    GAME_JVSSystemCtrFactory board;
    Tasks().AddTask(&board, GAME_JVSSystemCtr::kPriority);
  }
  GAMEJVS_CCoinState::Get().Reset();
  // The inputs are assigned after the reset and before the credit task is added.
  FixCoinInputs(io, int(boardOpen));
  GAMEJVS_CCreditTaskFactory credit;
  creditTask = static_cast<GAME_CCreditTask*>(Tasks().AddTask(&credit, GAME_CCreditTask::kPriority));
  return 1;
}

int VXJVS_SystemManager::InitBattleKey() {
  VXJVS_IO* io = VXJVS_IO::Get();
  const int devices = boardOpen ? io->GetDeviceCount() : 0;
  if (devices == 1) {
    if (!MakePad(0, 1, 1)) return 0;
    // A device with one player is enough: the second pad is left out and the step still answers 1.
    return io->GetPlayers(1) >= 2 ? MakePad(1, 1, 2) : 1;
  }
  if (devices == 2) {
    if (io->GetPlayers(1) <= 0 || io->GetPlayers(2) <= 0) return 0;
    return MakePad(0, 2, 1) && MakePad(1, 1, 1);
  }
  return 0;
}

int VXJVS_SystemManager::MakePad(int player, int node, int nodePlayer) {
  VX_SystemManager* platform = VX_GetSystemManager();
  VXJVS_CInputPadFactory padFactory;
  uint32_t device = 0;
  if (!VX_InputDeviceTable::GetInstance().Add(&padFactory, &device)) return 0;
  auto* pad = static_cast<VXJVS_CInputPad*>(VX_InputDeviceTable::GetInstance().Get(device));
  // The pad is tied to its node before the two controllers are set up on it. Battle and menu share
  // this one device and differ in their task priority, each offset by the player's index.
  VXJVS_IO::Get()->BindPad(pad, node, nodePlayer);
  GAMEJVS_BattleKeyControlerFactory factory;
  auto* battle = static_cast<GAME_KeyControler*>(Tasks().AddTask(&factory, kBattleKeyPriority + uint32_t(player)));
  auto* menu = static_cast<GAME_KeyControler*>(Tasks().AddTask(&factory, kMenuKeyPriority + uint32_t(player)));
  for (GAME_KeyControler* controler : {battle, menu}) {
    controler->Setup(&device, kPadKeyButtons);
    controler->padNumber = player;
  }
  platform->battleKey[player] = battle;
  platform->menuKey[player] = menu;
  return 1;
}

VXJVS_SystemManager* VXJVS_GetSystemManager() { return g_arcade; }
void VXJVS_SetSystemManager(VXJVS_SystemManager* manager) { g_arcade = manager; }
