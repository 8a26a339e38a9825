// The object manager's draw pass as the battle scene calls it: a stand-in until the
// objects draw themselves; it draws nothing.
#include "Scene/Battle/battle_ObjectMngr.h"

void BATTLE_CObjectManager::Draw() {}
