// The wind-push reset the battle world's frame calls besides the core handlers: a
// stand-in for the fighters' command set, which replaces it.
#include "Scene/Battle/Object/obj_Base.h"

void OBJ_CBase::Command23014() { windPushX = windPushOwnX = windPushHold = 0; }
