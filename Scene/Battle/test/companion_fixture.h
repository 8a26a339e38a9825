// A fighter with a companion object for the companions' routine tests: the companion is a
// pool object the fighter created, held in the fighter's link register 11 where the private
// functions find it. Versus mode, both sides played by people, the round in its fight phase.
#pragma once
#include <string>

#include "Scene/Battle/Object/obj_ScriptNames.h"
#include "Scene/Battle/test/object_fixture.h"
#include "game/framework/game_work.h"

class CompanionTest : public VersusFightTest {
 protected:
  // Call from SetUp with the fighter's two-letter code.
  void SetUpCompanion(const char* code) {
    VersusFightTest::SetUp();
    f->charCode.Assign(code);
    companion = Spawn(f, 0);
    AssignObjectRef(f->linkRegisters[11 - 4], companion);
  }
  void TearDown() override {
    GAME_GetGameWork().PlayerRecord[0].RunMark = 0;
    VersusFightTest::TearDown();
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

  OBJ_CBase* companion = nullptr;
};
