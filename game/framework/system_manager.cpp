#include "game/framework/system_manager.h"

#include "game/framework/game_work.h"
#include "game/framework/key_controler.h"

namespace {

VX_SystemManager* g_installed = nullptr;

}  // namespace

VX_SystemManager* VX_GetSystemManager() {
  static VX_SystemManager empty;
  return g_installed ? g_installed : &empty;
}

void VX_SetSystemManager(VX_SystemManager* manager) { g_installed = manager; }

GAME_KeyControler* VX_SystemManager::GetMenuKeyControler(int pad) const {
  return pad >= 0 && pad < kPads ? menuKey[pad] : nullptr;
}

GAME_KeyControler* VX_SystemManager::GetBattleKeyControler(int pad) const {
  return pad >= 0 && pad < kPads ? battleKey[pad] : nullptr;
}

GAME_KeyControler* VX_SystemManager::GetMenuKeyControlerOfSide(int side) const {
  return GetMenuKeyControler(GAME_GetGameWork().GetSideValue(side));
}

GAME_KeyControler* VX_SystemManager::GetBattleKeyControlerOfSide(int side) const {
  return GetBattleKeyControler(GAME_GetGameWork().GetSideValue(side));
}

int GAME_ResetMenuKeyLayout(int player) {
  GAME_KeyControler* controler = VX_GetSystemManager()->GetMenuKeyControler(player);
  return controler ? controler->ResetAssign(player) : 0;
}
