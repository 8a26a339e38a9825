// The command handlers the battle world's frame calls besides the core ones: the main
// colour's channel steps, a particle at a reference point, a common effect object, the
// owner's posture lock, the z position and the wind pushes. A stand-in for the fighters'
// command set, which replaces these handlers.
#include "Scene/Battle/Object/Char/char_Base.h"
#include "Scene/Battle/Object/obj_Base.h"
#include "Scene/Battle/battle_ObjectMngr.h"
#include "engine/asset/particle_task.h"

void OBJ_CBase::Command3004(uint32_t value) { mainColor.alphaStep = static_cast<int32_t>(value); }
void OBJ_CBase::Command3010(uint32_t value) { mainColor.redStep = static_cast<int32_t>(value); }
void OBJ_CBase::Command3016(uint32_t value) { mainColor.greenStep = static_cast<int32_t>(value); }
void OBJ_CBase::Command3022(uint32_t value) { mainColor.blueStep = static_cast<int32_t>(value); }

void OBJ_CBase::Command4001(VX_String32 name, uint32_t point) {
  int32_t x = GetWorldPosX(), y = GetWorldPosY();
  GetReferencePoint(static_cast<int32_t>(point), &x, &y);
  PlayParticleByName(name.c_str(), x, y, 0, facing == 0 ? 1 : 0, 0, nullptr);
}

void OBJ_CBase::Command4004(VX_String32 name, uint32_t point) {
  ObjectCreateParam param;
  param.kind = 19;
  param.player = 2;
  param.team = team;
  param.parent = this;
  param.x = GetWorldPosX();
  param.y = GetWorldPosY();
  param.actionName = name;
  param.runAtOnce = 1;
  param.referencePoint = static_cast<int32_t>(point);
  AssignObjectRef(lastCreated, BATTLE_CObjectManager::GetInstance()->CreateObject(param));
}

void OBJ_CBase::Command18008() {
  if (OBJ_CBase* o = owner.Get(); o && o->isFighter) static_cast<OBJ_CCharBase*>(o)->charStateFlags &= ~0xC000000u;
}

void OBJ_CBase::Command19001(uint32_t value) {
  posZ = static_cast<int32_t>(static_cast<uint32_t>(posZ) + value);
}

void OBJ_CBase::Command23014() { windPushX = windPushOwnX = windPushHold = 0; }
