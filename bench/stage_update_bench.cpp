// One frame of the sample stage (target under 0.2 ms): the node event and its actions, the
// node motion, the ambient volume, the model draw and the glow post-effect commands, on
// the null device with the engine's own particle and sound services.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/asset/matrix_pool.h"
#include "engine/core/pac_archive.h"
#include "engine/render/device_renderer.h"
#include "engine/render/render_command_buffer.h"
#include "engine/render/renderer_setup.h"
#include "engine/render/stream_table.h"
#include "game/stage/bg_base.h"
#include "game/stage/bg_factory.h"
#include "game/stage/test/stage_harness.h"
#include "tools/kit/stage_pack.h"

namespace {

void BM_SampleStageUpdate(benchmark::State& state) {
  host::gfx::SelectDeviceBackend(host::gfx::DeviceBackend::Null);
  VXSTEAM_CRenderer::Get()->InitDevice(VX_RendererInitParam());
  VX_RendererSetup::CreateRenderStreams(VX_RenderStreamSizes());
  VX_RenderCommandBuffer* buffer = VX_RenderCommandBuffer::Get();
  buffer->Init(VX_RenderCommandBuffer::kCapacity);
  StageReaders readers;
  GAME_SetClassGenerator(&readers);
  CreateStageTables();
  VX_TextureListTable::Get()->Create(64);

  const kit::Bytes modelBytes = kit::WriteStageModelPack(kit::SampleStage());
  const kit::Bytes imageBytes = kit::WriteStageTexturePack(kit::SampleStageImages());
  const VX_PacArchive model(modelBytes.data(), modelBytes.size()), images(imageBytes.data(), imageBytes.size());
  BG_CIndividualFactory factory(0);
  std::unique_ptr<BG_CBase> stage(static_cast<BG_CBase*>(factory.Create()));
  if (!stage->LoadModel(&model, &images)) state.SkipWithError("the sample stage does not load");
  for (auto _ : state) {
    buffer->Reset();
    VX_MatrixPool::Get().Clear();
    stage->Update();
  }
  stage.reset();
  GAME_SetClassGenerator(nullptr);
  VXSTEAM_CRenderer::Get()->Shutdown();
}
BENCHMARK(BM_SampleStageUpdate)->Unit(benchmark::kMicrosecond);

}  // namespace
