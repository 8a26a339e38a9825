// The HUD tests' harness: the UI-object harness in a battle scene (so layer 0 runs on the
// HUD's command set), the round-sequence stand-in and the battle slots set per test, and
// a way to run one HUD command on an object directly.
#pragma once
#include <vector>

#include "game/framework/game_work.h"
#include "game/hud/cockpit_base.h"
#include "game/hud/cockpit_element.h"
#include "game/hud/cockpit_sequence.h"
#include "game/ui/test/etc_fixture.h"

class CockpitTest : public EtcTest {
 protected:
  static constexpr uint32_t kBattleScene = 11;

  void SetUp() override {
    EtcTest::SetUp();
    GAME_CGameWork& work = GAME_GetGameWork();
    work.SceneId = kBattleScene;
    work.BattleSlot[0].Fighter = 0;
    work.BattleSlot[1].Fighter = 0;
    *Cockpit_GetSequence() = Cockpit_SequenceStandIn();
  }
  void TearDown() override {
    *Cockpit_GetSequence() = Cockpit_SequenceStandIn();
    EtcTest::TearDown();
  }

  // Runs command `opcode` with the arguments on the object; answers what Execute answers.
  int Run(GAME_CETCObjParam* on, uint32_t opcode, const std::vector<int32_t>& args = {}) {
    uint32_t words[7] = {};
    for (size_t i = 0; i < args.size() && i < 7; ++i) words[i] = uint32_t(args[i]);
    cockpit()->currentObject = on;
    return cockpit()->Execute(opcode, words);
  }
  Cockpit_CBase* cockpit() { return &manager->cockpit; }
  // The newest record of layer 0.
  GAME_CETCObjParam* Newest() {
    GAME_CETCObjParam* last = nullptr;
    for (GAME_CETCObjParam* r = manager->First(0); r; r = GAME_CETCManager::Next(r)) last = r;
    return last;
  }
};
