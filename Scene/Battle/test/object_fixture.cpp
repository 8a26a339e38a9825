/*
 * Builds and tears down the battle that the object tests run in. ObjectTest::SetUp first lets the
 * script base set itself up, then seeds the generators and calls StartBattle, which resets the
 * camera, builds the pools and creates the fighters before the camera gets its update. The derived
 * fixtures run ObjectTest::SetUp before they ask for a fighter, because the fighters exist only
 * after it.
 */
#include "Scene/Battle/test/object_fixture.h"

#include <string>

#include "Scene/Battle/battle_camera.h"
#include "engine/core/fatal_error.h"
#include "engine/core/random.h"
#include "game/framework/game_work.h"

void ObjectTest::SetUp() {
  ScriptTest::SetUp();
  manager = BATTLE_CObjectManager::GetInstance();
  VX_Random::CreateGenerators(2);
  VX_Random::GetTable()[0].Seed(1);
  VX_Random::GetTable()[1].Seed(2);
  StartBattle();
}

void ObjectTest::StartBattle() {
  // The camera as a battle's first step leaves it: its visible edges hold the objects.
  BATTLE_CCamera* camera = BATTLE_CCamera::GetInstance();
  camera->ResetForScene();
  manager->CreatePools();
  // The ids restart before the first CreateObject, so fighter 0 takes serial id 1 and fighter 1
  // takes 2.
  manager->ResetObjectIds();
  // As a battle's script load does: reports made before it do not halt this battle.
  manager->reportMark = VX_FatalReportCount();
  manager->halted = 0;
  for (int player = 0; player < 2; ++player) {
    ObjectCreateParam param;
    param.player = player;
    param.isFighter = 1;
    // The player number doubles as the facing, so the two fighters start with opposite facings, 0
    // and 1.
    param.facing = player;
    manager->CreateObject(param);
  }
  camera->Update();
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

void OwnedEffectTest::SetUp() {
  ObjectTest::SetUp();
  f = Fighter(0);
  e = Spawn(f);
}

bool OwnedEffectTest::ReportsContain(const char* text) const {
  for (const std::string& r : reports)
    if (r.find(text) != std::string::npos) return true;
  return false;
}

void VersusFightTest::SetUp() {
  ObjectTest::SetUp();
  GAME_CGameWork& work = GAME_GetGameWork();
  work.GameMode = kModeVersus;
  work.PlayerRecord[0].State = work.PlayerRecord[1].State = 1;
  f = Fighter(0);
  g = Fighter(1);
  // Each side needs its own reference, since setting one does not fill in the other.
  AssignObjectRef(f->opponent, g);
  AssignObjectRef(g->opponent, f);
  manager->sequence.phase = BATTLE_CSequence::kFight;
}

void VersusFightTest::TearDown() {
  GAME_CGameWork& work = GAME_GetGameWork();
  work.GameMode = kModeVersus;
  work.PlayerRecord[0].State = work.PlayerRecord[1].State = 0;
  ObjectTest::TearDown();
}
