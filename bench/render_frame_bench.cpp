// A frame of 2,000 textured sprites through the layers into the 1280 x 768 target, timed
// on the off-screen device (Mesa llvmpipe in CI). Each iteration builds the frame's
// nodes, draws the layers, stretches and presents, and reads one pixel back so the time
// includes finishing the GPU work.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>

#include "engine/asset/camera.h"
#include "engine/asset/texture_list.h"
#include "engine/render/device_resource_registry.h"
#include "engine/render/device_renderer.h"
#include "engine/render/engine_shaders.h"
#include "engine/render/stream_table.h"
#include "engine/render/test/stepping_timer.h"
#include "tools/kit/hip.h"

namespace {

void BM_SpriteFrame(benchmark::State& state) {
  const uint32_t sprites = uint32_t(state.range(0));
  VXSTEAM_CRenderer* r = VXSTEAM_CRenderer::Get();
  VX_FrameTimer timer(new VX_SteppingTimer());
  r->SetFrameTimer(&timer);
  if (!r->InitDevice(VX_RendererInitParam())) {
    state.SkipWithError("no graphics device");
    return;
  }
  r->CreateStreamNodes(VX_CRenderer::kNodeCount, VX_CRenderer::kLayerCount);
  VX_EffectPool::Create();
  VX_CreateEngineShaders(1280, 768);
  VX_StreamTable* streams = VX_StreamTable::Get();
  streams->Create(9, 2 * VX_CRenderer::kNodeCount);
  VXSTEAM_CVertexBufferFactory_Sprite spriteFactory;
  VXSTEAM_CStripBufferFactory_Dynamic stripFactory;
  uint32_t spriteStream = 0, stripStream = 0;
  streams->Add(&spriteFactory, 4 * VX_CRenderer::kNodeCount + 1, &spriteStream);
  streams->Add(&stripFactory, 4 * VX_CRenderer::kNodeCount + 1, &stripStream);
  VX_CameraList::Get()->Create(1);
  VXSTEAM_CCameraFactory cameraFactory;
  uint32_t index = 0;
  VX_CameraList::Get()->Add(&cameraFactory, &index);
  VX_TextureListTable::Get()->Create(4);
  VXSTEAM_CStaticTextureListFactory listFactory;
  uint32_t list = 0;
  VX_TextureListTable::Get()->Add(&listFactory, &list);
  kit::HipImage image;
  image.width = image.height = 32;
  for (uint32_t i = 0; i < 32 * 32; ++i) image.pixels.push_back(0xFF000000 | (i * 2654435761u >> 8));
  kit::Bytes file = kit::WriteHip(image);
  VX_CTextureList* textures = VX_TextureListTable::Get()->Get(list);
  textures->Setup(32, 32, 32, 1);
  textures->Reset(1);
  VX_CTextureFactory_HIP hip;
  textures->AddTexture(file.data(), uint32_t(file.size()), &hip, nullptr);
  textures->Upload(0, 0);

  const float offset[2] = {0, 0}, scale[2] = {1, 1};
  const uint16_t strip[4] = {0, 1, 2, 3};
  for (auto _ : state) {
    r->BeginFrame();
    for (uint32_t i = 0; i < sprites; ++i) {
      uint32_t vertexRun = 0, indexRun = 0;
      streams->Append(&spriteStream, 4, &vertexRun);
      streams->Append(&stripStream, 4, &indexRun);
      uint8_t* v = streams->GetOffset(&vertexRun);
      float x = float((i * 37) % 1248), y = float((i * 53) % 736);
      VX_SetSpriteVertex(v, x, y, 0, 0, 0, 0xFFFFFFFF, 0, 0, 0, 0, 0, 0);
      VX_SetSpriteVertex(v + 48, x + 32, y, 0, 1, 0, 0xFFFFFFFF, 0, 0, 0, 0, 0, 0);
      VX_SetSpriteVertex(v + 96, x, y + 32, 0, 0, 1, 0xFFFFFFFF, 0, 0, 0, 0, 0, 0);
      VX_SetSpriteVertex(v + 144, x + 32, y + 32, 0, 1, 1, 0xFFFFFFFF, 0, 0, 0, 0, 0, 0);
      std::memcpy(streams->GetOffset(&indexRun), strip, sizeof(strip));
      VX_CRenderStreamNode* node = r->FreeNode();
      node->Clear();
      node->kind = kNodeGeometry;
      node->drawFlags = kDrawWorld | kDrawPrimitive | kDrawBlend;
      node->world.SetIdentity();
      node->depth = float(i % 7);
      node->stageCount = 0;
      node->AddStage(&list, 0, 1, 0xFFFFFFFF, offset, scale);
      node->vertexRun = vertexRun;
      node->indexRun = indexRun;
      node->shader = 5;
      node->primitive = 0;
      node->blendMode = 1;
      node->placement = 0;
      r->QueueNode(10 + i % 16, VXSTEAM_CRenderInserter_Less::Get());
    }
    r->EndFrame();
    streams->EndFrame();
    uint32_t pixel = 0;
    host::gfx::Rect one = {0, 0, 1, 1};
    r->GetDevice()->ReadPixels(r->BackBuffer(), &one, &pixel, 4);
    benchmark::DoNotOptimize(pixel);
  }
  state.counters["sprites"] = sprites;
  VX_TextureListTable::Get()->Clear();
  VX_ShaderTable::Get()->Clear();
  streams->Destroy();
  VX_CameraList::Get()->Clear();
  r->Shutdown();
  r->SetFrameTimer(nullptr);
  VX_DeviceResourceRegistry::Destroy();
}

BENCHMARK(BM_SpriteFrame)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace
