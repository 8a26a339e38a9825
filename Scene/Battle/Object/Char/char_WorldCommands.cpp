// The command handlers the battle world's frame calls besides the core ones: the owner's
// posture lock, the z position and the wind pushes. A stand-in for the fighters' command
// set, which replaces these handlers.
#include "Scene/Battle/Object/Char/char_Base.h"
#include "Scene/Battle/Object/obj_Base.h"

void OBJ_CBase::Command18008() {
  if (OBJ_CBase* o = owner.Get(); o && o->isFighter) static_cast<OBJ_CCharBase*>(o)->charStateFlags &= ~0xC000000u;
}

void OBJ_CBase::Command19001(uint32_t value) {
  posZ = static_cast<int32_t>(static_cast<uint32_t>(posZ) + value);
}

void OBJ_CBase::Command23014() { windPushX = windPushOwnX = windPushHold = 0; }
