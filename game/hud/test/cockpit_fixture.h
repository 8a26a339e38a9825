// The HUD tests' harness: the UI-object harness in a battle scene (so layer 0 runs on the
// HUD's command set), the battle's object manager with its two fighters and round
// sequence, the battle slots set per test, and a way to run one HUD command on an object
// directly. A test describes each side's fighter as a FakeFighter; ApplyFighters (run by
// the harness's Frame and by each test's Update) writes it into the fighter, its gauge
// words and the side's burst marks.
#pragma once
#include <cstring>
#include <vector>

#include "Scene/Battle/Object/Char/char_Base.h"
#include "Scene/Battle/battle_ObjectMngr.h"
#include "game/framework/game_work.h"
#include "game/hud/cockpit_base.h"
#include "game/hud/cockpit_element.h"
#include "game/ui/test/etc_fixture.h"

// A counter record with its look, in the order kind, icon, segments, maximum, value,
// width, colour, full colour, flags.
struct FakeCounter {
  int32_t kind = 0;
  int32_t hudParam = 0;
  int32_t segments = 0;
  int32_t maximum = 0;
  int32_t value = 0;
  float width = 0.0f;
  uint32_t colour = 0;
  uint32_t colourAlt = 0;
  uint32_t flags = 0;
};

struct FakeFighter {
  int32_t kind = 1;
  int32_t healthRatio = 10000;
  int32_t damageBarRatio = 0;
  int32_t heatGauge = 0;
  int32_t gaugeValue = 0;  // the alternative gauge
  int32_t gaugeMax = 10000;
  int32_t barrierGauge = 10000;
  int32_t barrierBreakTimer = 0;
  bool burstAllowed = true;
  int32_t burstMarks[4] = {};
  bool finisherReady = false;
  int32_t guardPrimer = 0;
  int32_t guardPrimerCount = 0;
  int32_t specialStock = 0;
  FakeCounter counters[5];
  char charCode[16] = {};
  int32_t scriptWords[3] = {};
  int32_t comboCount = 0;
  int32_t comboShownFrames = 0;
  int32_t comboFrames = 0;
  int32_t comboDamageShown = 0;
  uint32_t comboBroken = 0;
  int32_t comboGapA = 0, comboGapB = 0, comboGapC = 0;
};

class CockpitTest : public EtcTest {
 protected:
  static constexpr uint32_t kBattleScene = 11;

  void SetUp() override {
    EtcTest::SetUp();
    GAME_CGameWork& work = GAME_GetGameWork();
    work.SceneId = kBattleScene;
    work.BattleSlot[0].Fighter = 0;
    work.BattleSlot[1].Fighter = 0;
    Battle()->CreatePools();
    Battle()->sequence = BATTLE_CSequence();
    Sequence().phase = BATTLE_CSequence::kFight;
    for (uint32_t side = 0; side < 2; ++side) SetFighterPresent(side, true);
    ApplyFighters();
  }
  void TearDown() override {
    GAME_GetGameWork().GameMode = 0;
    Battle()->Clear();
    Battle()->sequence = BATTLE_CSequence();
    EtcTest::TearDown();
  }

  static BATTLE_CObjectManager* Battle() { return BATTLE_CObjectManager::GetInstance(); }
  static BATTLE_CSequence& Sequence() { return Battle()->sequence; }
  static FakeFighter& Fighter(uint32_t side = 0) { return Fakes()[side & 1]; }
  // Gives the side a fighter with every word at its default, or takes it away.
  static void SetFighterPresent(uint32_t side, bool present) {
    Fighter(side) = FakeFighter();
    Present()[side & 1] = present;
  }
  static void ApplyFighters() {
    BATTLE_CObjectManager* battle = Battle();
    for (uint32_t side = 0; side < 2; ++side) {
      battle->fighter[side] = Present()[side] ? &battle->fighterObjects[side] : nullptr;
      OBJ_CCharBase& f = battle->fighterObjects[side];
      const FakeFighter& fake = Fighter(side);
      f.player = int32_t(side);
      f.kind = fake.kind;
      f.maxHealth = 10000;
      f.health = fake.healthRatio;
      f.ratioKneeReal = f.ratioKneeShown = 0;
      f.heatGauge = fake.heatGauge;
      f.altGauge = fake.gaugeValue;
      f.specialStock = fake.specialStock;
      f.charCode.Assign(fake.charCode);
      std::memcpy(f.scriptWords, fake.scriptWords, sizeof(f.scriptWords));
      std::memcpy(battle->burstMarks[side], fake.burstMarks, sizeof(fake.burstMarks));
      f.damageBarRatio = fake.damageBarRatio;
      f.barrierGauge = fake.barrierGauge;
      f.barrierBreakTimer = fake.barrierBreakTimer;
      f.altGaugeMax = fake.gaugeMax;
      f.guardPrimer = fake.guardPrimer;
      f.guardPrimerCount = fake.guardPrimerCount;
      f.comboCount = fake.comboCount;
      f.comboShownFrames = fake.comboShownFrames;
      f.comboFrames = fake.comboFrames;
      f.comboDamageShown = fake.comboDamageShown;
      f.comboBroken = fake.comboBroken;
      f.comboGapA = fake.comboGapA, f.comboGapB = fake.comboGapB, f.comboGapC = fake.comboGapC;
      for (int n = 0; n < OBJ_CCharBase::kCounterRecords; ++n) {
        const FakeCounter& c = fake.counters[n];
        f.counterRecords[n] = {c.kind, c.hudParam, c.segments, c.maximum, c.value, c.width, c.colour, c.colourAlt, c.flags};
      }
      f.burstFlags = fake.burstAllowed ? 0 : 0x8;  // the bit that forbids bursting
    }
    for (uint32_t side = 0; side < 2; ++side) SetFinisherConditions(side);
  }
  // A ready finisher: at match point in the fight, with a mark, full heat and the
  // opponent's health low; otherwise the opponent's low-health mark is cleared.
  static void SetFinisherConditions(uint32_t side) {
    BATTLE_CObjectManager* battle = Battle();
    OBJ_CCharBase& f = battle->fighterObjects[side];
    OBJ_CCharBase& other = battle->fighterObjects[side ^ 1];
    AssignObjectRef(f.opponent, &other);
    other.featureFlags &= ~0x80000u;
    if (!Fighter(side).finisherReady) return;
    other.featureFlags |= 0x80000u;
    if (f.heatGauge < 10000) f.heatGauge = 10000;
    if (f.CountBurstStock() == 0) battle->burstMarks[side][0] = 1;
    Sequence().roundWins[side] = Sequence().roundsToWin - 1;
  }
  // One frame of the UI manager with the fighters as the test set them.
  std::vector<RecordedCommand> Frame(uint32_t layer = 0) {
    ApplyFighters();
    return EtcTest::Frame(layer);
  }

  // A script of entries named in order, each waiting 1000 frames.
  void LoadIdleEntries(const std::vector<const char*>& names) {
    std::vector<kit::UiEntry> entries;
    for (const char* name : names) entries.push_back({name, {kit::Ui("Wait", {1000})}});
    Load({entries, {}});
  }
  // The per-kind update of the object (the test's element by default), with the fighters
  // as the test set them.
  void Update(GAME_CETCObjParam* o = nullptr) {
    ApplyFighters();
    cockpit()->currentObject = o ? o : element;
    cockpit()->UpdateKind();
  }
  // The objects of layer 0 made from script entry `entry`, oldest first.
  std::vector<GAME_CETCObjParam*> Made(uint32_t entry) {
    std::vector<GAME_CETCObjParam*> out;
    for (GAME_CETCObjParam* r = manager->First(0); r; r = GAME_CETCManager::Next(r))
      if (r->entryIndex == entry) out.push_back(r);
    return out;
  }

  // Runs command `opcode` with the arguments on the object; answers what Execute answers.
  int Run(GAME_CETCObjParam* on, uint32_t opcode, const std::vector<int32_t>& args = {}) {
    ApplyFighters();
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

  GAME_CETCObjParam* element = nullptr;  // the element a test drives

 private:
  static FakeFighter* Fakes() {
    static FakeFighter fakes[2];
    return fakes;
  }
  static bool* Present() {
    static bool present[2] = {true, true};
    return present;
  }
};
