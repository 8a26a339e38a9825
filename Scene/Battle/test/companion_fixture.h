// A fighter with a companion object for the companions' routine tests: the companion is a
// pool object the fighter created, held in the fighter's link register 11 where the private
// functions find it. Versus mode, both sides played by people, the round in its fight phase.
#pragma once
#include <string>

#include "Scene/Battle/Object/obj_ScriptNames.h"
#include "Scene/Battle/test/object_fixture.h"
#include "game/framework/game_work.h"

class CompanionTest : public ObjectTest {
 protected:
  // Call from SetUp with the fighter's two-letter code.
  void SetUpCompanion(const char* code) {
    ObjectTest::SetUp();
    GAME_CGameWork& work = GAME_GetGameWork();
    work.GameMode = kModeVersus;
    work.PlayerRecord[0].State = work.PlayerRecord[1].State = 1;
    f = Fighter(0);
    g = Fighter(1);
    f->charCode.Assign(code);
    AssignObjectRef(f->opponent, g);
    AssignObjectRef(g->opponent, f);
    companion = Spawn(f, 0);
    AssignObjectRef(f->linkRegisters[11 - 4], companion);
    manager->sequence.phase = BATTLE_CSequence::kFight;
  }
  void TearDown() override {
    GAME_CGameWork& work = GAME_GetGameWork();
    work.GameMode = kModeVersus;
    work.PlayerRecord[0].State = work.PlayerRecord[1].State = 0;
    work.PlayerRecord[0].RunMark = 0;
    ObjectTest::TearDown();
  }
  // The companion in an action (at an active frame), no request pending.
  void In(const char* action) {
    companion->actionName = KS_Name32(action);
    companion->pendingRequest.Clear();
  }
  void In(const char* action, uint32_t frame) {
    In(action);
    companion->actionFrame = frame;
  }
  int32_t& Value(int id) { return companion->workValues[id - 47]; }
  std::string Pending() const { return companion->pendingRequest.name.c_str(); }

  OBJ_CCharBase* f = nullptr;
  OBJ_CCharBase* g = nullptr;
  OBJ_CBase* companion = nullptr;
};
