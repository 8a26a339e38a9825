// The menu backdrop on the null device with the sample's images: one frame's Update and
// Draw with the story board (variant 0), a page change replaying now and then, as a mode
// menu runs it each frame (target: under 50 us).
#include <benchmark/benchmark.h>

#include <vector>

#include "Scene/Consumer/cons_MenuBackdrop.h"
#include "Scene/Consumer/cons_ResidentPack.h"
#include "bench/null_front_end.h"
#include "engine/render/render_command_buffer.h"
#include "engine/render/stream_table.h"
#include "tools/kit/backdrop_packs.h"
#include "tools/kit/hip.h"

namespace {

struct BackdropScene {
  BackdropScene() {
    bench::StartNullFrontEnd();
    CResidentPack* group = GetResidentGroup("gr_background");
    for (const auto& [name, image] : kit::BackdropImages()) {
      files.push_back(kit::WriteHip(image));
      group->AddTexture(files.back().data(), uint32_t(files.back().size()), name.c_str(), CResidentPack::kHipImages,
                        CResidentPack::kCommon);
    }
    for (const auto& [name, image] : kit::BackdropDds(false)) {
      files.push_back(kit::WriteDds(image));
      group->AddTexture(files.back().data(), uint32_t(files.back().size()), name.c_str(), CResidentPack::kDdsImages,
                        CResidentPack::kCommon);
    }
    group->SortTextureNames();
    group->ready = 1;
    MenuBackdrop::Init(nullptr);
    MenuBackdrop::SetVariant(0);
  }
  std::vector<kit::Bytes> files;
};

void BM_MenuBackdropFrame(benchmark::State& state) {
  static BackdropScene scene;
  int32_t frames = 0;
  for (auto _ : state) {
    if (++frames % 120 == 0) MenuBackdrop::SetMode(frames / 120 % 2);
    MenuBackdrop::Update();
    MenuBackdrop::Draw();
    VX_RenderCommandBuffer::Get()->Reset();
    VX_StreamTable::Get()->Clear();
  }
}
BENCHMARK(BM_MenuBackdropFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
