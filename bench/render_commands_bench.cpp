// A frame of 5,000 mixed draw commands (sprites, quad lists, multi-texture sprites,
// rectangles and lines) appended and then run through the render controller: begin,
// execute into stream nodes, end (layer drawing on the null device), and the buffer,
// runs and text queue emptied. Reports the CPU time per frame.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/asset/texture_list.h"
#include "engine/render/command_execution.h"
#include "engine/render/device_renderer.h"
#include "engine/render/device_resource_registry.h"
#include "engine/render/draw_commands.h"
#include "engine/render/render_command_buffer.h"
#include "engine/render/render_controller.h"
#include "engine/render/renderer_setup.h"
#include "engine/render/stream_table.h"
#include "engine/render/test/stepping_timer.h"

namespace {

constexpr uint32_t kSprites = 2500, kQuadLists = 1500, kMultiTex = 450, kRects = 400, kLines = 150;
static_assert(kSprites + kQuadLists + kMultiTex + kRects + kLines == 5000);

void AppendFrame(uint32_t frame) {
  const uint32_t list = 0;
  VX_Vector2 uvs[4] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
  for (uint32_t i = 0; i < kSprites; ++i) {
    float x = float((i * 37 + frame) % 1200), y = float((i * 53) % 700);
    VX_Vector2 c[4] = {{x, y}, {x + 32, y}, {x, y + 32}, {x + 32, y + 32}};
    VX_Draw::SpriteEx(&list, 0, nullptr, 0, nullptr, float(i % 16), 0xFFFFFFFF, 0, 1, 0, i % 100, c, uvs, nullptr,
                      nullptr, nullptr, 0, 0, 0, 0);
  }
  VX_PolygonVertex quad[4] = {{0, 0, 0, 0, 0xFFFFFFFF, 0}, {16, 0, 1, 0, 0xFFFFFFFF, 0},
                              {0, 16, 0, 1, 0xFFFFFFFF, 0}, {16, 16, 1, 1, 0xFFFFFFFF, 0}};
  VX_PolygonDrawParam poly;
  poly.listId = &list;
  poly.vertexCount = 4;
  poly.vertices = quad;
  for (uint32_t i = 0; i < kQuadLists; ++i) {
    poly.layer = 100 + i % 20;
    poly.depth = float(i % 8);
    VX_Draw::Polygon(&poly);
  }
  const uint32_t types[2] = {1, 15}, lists[2] = {0, 0}, indices[2] = {0, 0};
  VX_MultiTexSpriteParam multi;
  multi.stageCount = 2;
  multi.listIds = lists;
  multi.textureIndices = indices;
  multi.stageTypes = types;
  for (uint32_t i = 0; i < kMultiTex; ++i) {
    multi.layer = 120 + i % 10;
    VX_Draw::Command100D(&multi);
  }
  VX_RectDrawParam rect;
  rect.corner[1] = {20, 20};
  rect.flags = kRectFilled;
  for (uint32_t i = 0; i < kRects; ++i) {
    rect.layer = 130 + i % 10;
    rect.depth = float(i % 5);
    VX_Draw::Command1007(&rect);
  }
  VX_Vector2 a{0, 0}, b{100, 50};
  for (uint32_t i = 0; i < kLines; ++i) VX_Draw::Command1006(&a, &b, 0.0f, 0xFFFFFFFF, 1, 140, 0);
}

void BM_MixedCommandFrame(benchmark::State& state) {
  host::gfx::SelectDeviceBackend(host::gfx::DeviceBackend::Null);
  VXSTEAM_CRenderer* r = VXSTEAM_CRenderer::Get();
  VX_FrameTimer timer(new VX_SteppingTimer());
  r->SetFrameTimer(&timer);
  if (!r->InitDevice(VX_RendererInitParam())) {
    state.SkipWithError("no graphics device");
    return;
  }
  r->CreateStreamNodes(VX_CRenderer::kNodeCount, VX_CRenderer::kLayerCount);
  VX_EffectPool::Create();
  VX_TextureListTable::Get()->Create(64);
  VX_RendererSetup::CreateAll(1280, 768);
  // 5,000 commands of these sizes need more room than the game's budget of one frame
  // (0x80000 buffer bytes, 3,000 runs): the benchmark measures the work per command.
  VX_RenderStreamSizes sizes;
  sizes.runCapacity = 2 * 5000;
  VX_RendererSetup::CreateRenderStreams(sizes);
  VX_InstallCommandExecution(r);
  VX_RenderCommandBuffer::Get()->Init(4 * VX_RenderCommandBuffer::kCapacity);
  VX_CRenderController controller(r);
  uint32_t frame = 0;
  for (auto _ : state) {
    AppendFrame(frame++);
    controller.Update();
  }
  state.counters["commands"] = 5000;
  // Nodes the last frame queued: one per command that fitted.
  state.counters["nodes"] = double(VX_CRenderer::kNodeCount - r->FreeCount());
  VX_TextureListTable::Get()->Clear();
  VX_ShaderTable::Get()->Clear();
  VX_StreamTable::Get()->Destroy();
  VX_RendererSetup::Reset();
  r->Shutdown();
  r->SetFrameTimer(nullptr);
  VX_DeviceResourceRegistry::Destroy();
  VX_EffectPool::Destroy();
}

BENCHMARK(BM_MixedCommandFrame)->Unit(benchmark::kMillisecond);

}  // namespace
