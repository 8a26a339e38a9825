// A battle HUD of both sides (life, heat and barrier gauges, percentages, segment gauge
// with its marks, counter gauges, burst row, combo counters, win marks, clock and dial, a
// few side messages) in a running fight, and the sample data set's HUD: one frame of its
// update and draw. Target: under 0.2 ms.
#include <benchmark/benchmark.h>

#include "Scene/Battle/Object/Char/char_Base.h"
#include "Scene/Battle/battle_ObjectMngr.h"

#include "engine/core/pac_archive.h"
#include "game/framework/game_work.h"
#include "game/hud/cockpit_base.h"
#include "game/ui/etc_layout_pack.h"
#include "game/ui/etc_manager.h"
#include "tools/kit/cockpit_pack.h"
#include "tools/kit/ui_layout.h"
#include "tools/testing/null_ui.h"

namespace {

using kit::Ui;

kit::Bytes Layout() {
  kit::UiLayout layout;
  layout.images = {"hud.bmp"};
  layout.parts = {{{0, 0, 64, 32}, {-32, -16, 64, 32}}};
  return kit::WriteUiLayout(layout);
}

// The side's elements, created by the HUD's own commands from entry "Side".
std::vector<kit::UiCommand> SideCommands() {
  return {Ui("ChangeAnimation", {0}),
          Ui("CreateLifeGauge", {1, 100, 40}),
          Ui("CreateHeatBlocks", {1, 100, 700}),
          Ui("CreateBarrierGauge", {1, 100, 80}),
          Ui("CreateHeatPercent", {1, 60, 700}),
          Ui("CreateSegmentGauge", {1, 100, 660}),
          Ui("CreateSegmentMark", {1, 100, 660, 0, 0}),
          Ui("CreateSegmentMark", {1, 130, 660, 1, 0}),
          Ui("CreateSegmentMark", {1, 160, 660, 2, 0}),
          Ui("CreateCounterGauge", {1, 300, 120, 0}),
          Ui("CreateCounterGauge2", {1, 300, 150, 1, 0}),
          Ui("CreateBurstRow", {1, 300, 60, 0}),
          Ui("CreateWinMarks", {1, 520, 30}),
          Ui("CreateLowHealthFlash", {1, 100, 40}),
          Ui("CreateGaugeFullMark", {1, 100, 700}),
          Ui("CreateBurstReadyMark", {1, 300, 60}),
          Ui("Wait", {100000})};
}

kit::Bytes Script() {
  kit::UiScript script;
  const std::vector<kit::UiCommand> idle = {Ui("ChangeAnimation", {0}), Ui("Wait", {100000})};
  script.entries = {{"Side", SideCommands()},
                    {"Element", idle},
                    {"Root", {Ui("CreateTimer", {1, 640, 40}), Ui("CreateTimerDial", {1}),
                              Ui("CreateComboCounter", {1, 200, 300, 0}), Ui("CreateComboCounter15", {1, 1000, 300, 1}),
                              Ui("Wait", {100000})}},
                    {"WinMark", idle},
                    {"CockpitInfo1p15", idle},
                    {"CockpitInfo2p15", idle},
                    {"UpGage15_BurstBase", idle},
                    {"UpGage15_BurstDisable", idle},
                    {"TensionBlockEffect", idle}};
  return kit::WriteUiScript(script);
}

// Both fighters in a running fight: health and gauges part used, a burst mark, a combo.
void SetUpFight() {
  GAME_GetGameWork().SceneId = 11;
  BATTLE_CObjectManager* battle = BATTLE_CObjectManager::GetInstance();
  battle->CreatePools();
  battle->sequence.timer = 5000;
  battle->sequence.secondsShown = 84;
  battle->sequence.roundsToWin = 2;
  for (uint32_t side = 0; side < 2; ++side) {
    OBJ_CCharBase* f = battle->GetPlayer(int(side));
    f->player = int32_t(side);
    f->maxHealth = 10000;
    f->health = 6000;
    f->damageBarRatio = 6500;
    f->heatGauge = f->altGauge = 7300;
    f->altGaugeMax = 10000;
    f->barrierGauge = 4000;
    battle->burstMarks[side][0] = 1;
    f->comboCount = 12;
    f->comboShownFrames = 3;
    f->comboDamageShown = 2345;
    f->counterRecords[0] = {1, 3, 4, 4, 3, 100.0f, 0xFF203040, 0xFFFF8000, 0};
  }
}

// Frames of layer 0 until the benchmark ends; the last frame's command bytes and the
// objects alive are reported.
void RunFrames(benchmark::State& state) {
  ks_testing::NullUi& ui = ks_testing::NullUi::Get();
  GAME_CETCManager* manager = GAME_CETCManager::GetInstance();
  for (int i = 0; i < 3; ++i) Cockpit_ShowInfoMessage(i % 2, "Guard Bonus");
  uint32_t bytes = 0, objects = 0;
  for (auto _ : state) bytes = ui.Frame(0);
  for (GAME_CETCObjParam* o = manager->First(0); o; o = GAME_CETCManager::Next(o)) ++objects;
  state.counters["command_bytes"] = bytes;
  state.counters["objects"] = objects;
  ui.Reset();
}

void BM_CockpitFrame(benchmark::State& state) {
  ks_testing::NullUi& ui = ks_testing::NullUi::Get();
  GAME_CETCManager* manager = GAME_CETCManager::GetInstance();
  const kit::Bytes images = kit::WritePac({{"hud.hip", {1}}});
  ui.RegisterImages(VX_PacArchive(images.data(), images.size()));
  const kit::Bytes animations = kit::WritePac({{"hud.jon", Layout()}});
  const kit::Bytes script = Script();
  GAME_AttachLayoutScript(VX_PacArchive(animations.data(), animations.size()), script.data(), script.size(), 0);
  SetUpFight();
  for (uint32_t side = 0; side < 2; ++side) manager->CreateObjectByName("Side", 0, 0)->side = side;
  manager->CreateObjectByName("Root", 0, 0);
  RunFrames(state);
}
BENCHMARK(BM_CockpitFrame)->Unit(benchmark::kMicrosecond);

// The sample data set's HUD as the content kit writes it.
void BM_SampleCockpitFrame(benchmark::State& state) {
  ks_testing::NullUi& ui = ks_testing::NullUi::Get();
  const kit::Bytes images = kit::WritePac(kit::CockpitPictures());
  ui.RegisterImages(VX_PacArchive(images.data(), images.size()));
  const kit::Bytes animations = kit::WritePac(kit::CockpitAnimations());
  const kit::Bytes script = kit::CockpitScript();
  GAME_AttachLayoutScript(VX_PacArchive(animations.data(), animations.size()), script.data(), script.size(), 0);
  SetUpFight();
  GAME_CETCManager::GetInstance()->CreateObjectByName("CockpitBase15NoAction", 0, 0);
  RunFrames(state);
}
BENCHMARK(BM_SampleCockpitFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
