// Battle objects in a live object manager: the pools are built, both fighters are
// initialised as the round reset does (serial ids 1 and 2) and the random generators are
// seeded, so every test sees the same battle from its first object.
#pragma once
#include "Scene/Battle/Object/Char/char_Base.h"
#include "Scene/Battle/battle_ObjectMngr.h"
#include "Scene/Battle/test/script_fixture.h"

class ObjectTest : public ScriptTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Fresh pools with both fighters initialised, serial ids from 1.
  void StartBattle();
  // The fighter of a player slot.
  OBJ_CCharBase* Fighter(int player) { return manager->GetPlayer(player); }
  // A pool object of the player slot, created by parent (null: none).
  OBJ_CBase* Spawn(OBJ_CBase* parent, int player = 0, const char* action = "");

  BATTLE_CObjectManager* manager = nullptr;
};

// Fighters 0 (f) and 1 (g) as each other's opponents in a versus fight played by people,
// the round in its fight phase; TearDown gives the game work back its mode and players.
class VersusFightTest : public ObjectTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  OBJ_CCharBase* f = nullptr;
  OBJ_CCharBase* g = nullptr;
};

// Fighter 0 with an effect object it owns: move-table commands run on either write the
// fighter's table.
class OwnedEffectTest : public ObjectTest {
 protected:
  void SetUp() override;
  SkillRecord& Record(int n) { return f->skillTable.records[n]; }
  // True when a recorded report holds the text.
  bool ReportsContain(const char* text) const;

  OBJ_CCharBase* f = nullptr;
  OBJ_CBase* e = nullptr;
};
