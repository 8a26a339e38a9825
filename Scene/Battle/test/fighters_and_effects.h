// Two fighters and their effect objects playing one action, as the command benchmark and
// the command-stream fuzz target set them up: player 0 faces right and player 1 left,
// each is the other's opponent, and effect i is created by fighter i % 2. Every object is
// bound to the script and forced into the action; an object the pool refuses is null.
#pragma once
#include <vector>

#include "Scene/Battle/Object/Char/char_Base.h"
#include "Scene/Battle/Object/obj_KSScript.h"
#include "Scene/Battle/battle_ObjectMngr.h"

inline std::vector<OBJ_CBase*> CreateFightersAndEffects(int effects, const KSScript* script, const char* action) {
  BATTLE_CObjectManager* manager = BATTLE_CObjectManager::GetInstance();
  std::vector<OBJ_CBase*> objects;
  for (int player = 0; player < 2; ++player) {
    ObjectCreateParam param;
    param.player = player;
    param.isFighter = 1;
    param.facing = player;
    objects.push_back(manager->CreateObject(param));
  }
  if (objects[0] && objects[1]) {
    AssignObjectRef(objects[0]->opponent, objects[1]);
    AssignObjectRef(objects[1]->opponent, objects[0]);
  }
  for (int i = 0; i < effects; ++i) {
    ObjectCreateParam param;
    param.player = i % 2;
    param.parent = objects[i % 2];
    objects.push_back(objects[i % 2] ? manager->CreateObject(param) : nullptr);
  }
  VX_String32 name;
  name.Assign(action);
  for (OBJ_CBase* o : objects) {
    if (!o) continue;
    o->InitScript(script);
    o->RequestActionForced(name);
  }
  return objects;
}
