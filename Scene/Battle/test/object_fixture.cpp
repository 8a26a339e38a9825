#include "Scene/Battle/test/object_fixture.h"

#include "engine/core/random.h"

void ObjectTest::SetUp() {
  ScriptTest::SetUp();
  manager = BATTLE_CObjectManager::GetInstance();
  VX_Random::CreateGenerators(2);
  VX_Random::GetTable()[0].Seed(1);
  VX_Random::GetTable()[1].Seed(2);
  StartBattle();
}

void ObjectTest::StartBattle() {
  manager->CreatePools();
  manager->ResetObjectIds();
  for (int player = 0; player < 2; ++player) {
    ObjectCreateParam param;
    param.player = player;
    param.isFighter = 1;
    param.facing = player;
    manager->CreateObject(param);
  }
}

void ObjectTest::TearDown() {
  manager->ReleaseAll();
  ScriptTest::TearDown();
}

OBJ_CBase* ObjectTest::Spawn(OBJ_CBase* parent, int player, const char* action) {
  ObjectCreateParam param;
  param.player = player;
  param.parent = parent;
  param.actionName.Assign(action);
  return manager->CreateObject(param);
}
