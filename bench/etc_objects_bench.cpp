// 400 UI objects, each with four layout parts, two quads and a text, running a script
// that turns them every frame: one frame of the scene layer's update and draw.
#include <benchmark/benchmark.h>

#include "engine/core/pac_archive.h"
#include "game/framework/game_work.h"
#include "game/ui/etc_layout_pack.h"
#include "game/ui/etc_manager.h"
#include "tools/kit/ui_layout.h"
#include "tools/testing/null_ui.h"

namespace {

constexpr uint32_t kObjects = 400;

kit::Bytes Layout() {
  kit::UiLayout layout;
  layout.images = {"pic.bmp"};
  // The outer loop walks y and the inner x, giving four 16 x 16 tiles. The second rectangle is the
  // first moved by -16 on both axes, so the tiles join into a 32 x 32 square centred on the
  // origin: x = 16, y = 0 lands at (0, -16).
  for (float y : {0.0f, 16.0f})
    for (float x : {0.0f, 16.0f}) layout.parts.push_back({{x, y, 16, 16}, {x - 16, y - 16, 16, 16}});
  return kit::WriteUiLayout(layout);
}

kit::Bytes Script() {
  using kit::Ui;
  kit::UiScript script;
  script.names = {"SCORE 0123"};
  // The quads and the text come before SetLabel, so the jump back repeats only the rotation, the
  // move and the one-frame wait; inside the loop they would be issued again on every pass.
  script.entries.push_back({"Spinner",
                            {Ui("ChangeAnimation", {0}), Ui("AddBlackRect", {-20, -20, 40, 40, 500}),
                             Ui("AddImageRect", {0, 0, 0, 32, 32}), Ui("SetText", {0}), Ui("SetLabel", {0}),
                             Ui("AddRotationZ", {1500, 1}), Ui("AddPositionX", {1, 0}), Ui("Wait", {1}),
                             Ui("JumpToLabel", {0})}});
  return kit::WriteUiScript(script);
}

void BM_EtcObjectsFrame(benchmark::State& state) {
  ks_testing::NullUi& ui = ks_testing::NullUi::Get();
  GAME_CETCManager* manager = GAME_CETCManager::GetInstance();
  // The packs and the script stay in named locals because the archives are built on raw pointers
  // into them; the bytes outlive every frame run below.
  const kit::Bytes images = kit::WritePac({{"pic.hip", {1}}});
  ui.RegisterImages(VX_PacArchive(images.data(), images.size()));
  const kit::Bytes animations = kit::WritePac({{"spinner.jon", Layout()}});
  const kit::Bytes script = Script();
  GAME_AttachLayoutScript(VX_PacArchive(animations.data(), animations.size()), script.data(), script.size(), 0);
  GAME_GetGameWork().SceneId = 0;
  for (uint32_t i = 0; i < kObjects; ++i) {
    GAME_CETCObjParam* o = manager->CreateObjectByName("Spinner", 0, 0);
    // Forty columns 32 apart and, by integer division, ten rows 64 apart: i = 399 sits at (1248,
    // 576).
    o->position = {float(i % 40) * 32, float(i / 40) * 64};
  }
  uint32_t bytes = 0, texts = 0;
  // Each frame overwrites both values, so the counters report the last frame, not a sum.
  for (auto _ : state) bytes = ui.Frame(0, &texts);
  state.counters["command_bytes"] = bytes;
  state.counters["texts"] = texts;
  ui.Reset();
}
BENCHMARK(BM_EtcObjectsFrame)->Unit(benchmark::kMillisecond);

}  // namespace
