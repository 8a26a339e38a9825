// Frames of 2,000 textured 32 x 32 sprites on the off-screen GL device (Mesa llvmpipe in
// CI), drawn through the engine's draw commands: appended, executed by the render
// controller into stream nodes, drawn layer by layer into the 1280 x 768 target,
// stretched and presented. One pixel is read back so the time includes finishing the
// rasterizer's work.
//   Sprites: one sprite command per sprite, as game code draws them.
//   One draw (the baseline): the same quads, in the same draw order, with the same
//   shader, texture, blending and frame, as a single draw of one vertex run.
// The ratio is the cost of drawing sprite by sprite; a frame must also fit in 16.67 ms.
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <chrono>
#include <numeric>
#include <vector>

#include "bench/side_by_side.h"
#include "engine/asset/texture_list.h"
#include "engine/render/command_execution.h"
#include "engine/render/device_renderer.h"
#include "engine/render/device_resource_registry.h"
#include "engine/render/draw_commands.h"
#include "engine/render/render_command_buffer.h"
#include "engine/render/render_controller.h"
#include "engine/render/renderer_setup.h"
#include "engine/render/shader.h"
#include "engine/render/sprite_vertex.h"
#include "engine/render/stream_table.h"
#include "engine/render/test/stepping_timer.h"
#include "tools/kit/hip.h"

namespace {

constexpr uint32_t kSprites = 2000;
constexpr uint32_t kBlendAlpha = 1;

struct Quad {
  VX_Vector2 corners[4];
  float depth;
  uint32_t layer;
};

Quad QuadOf(uint32_t i) {
  float x = float((i * 37) % 1248), y = float((i * 53) % 736);
  return {{{x, y}, {x + 32, y}, {x, y + 32}, {x + 32, y + 32}}, float(i % 7), 10 + i % 16};
}

const VX_Vector2 kUVs[4] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};

// The renderer as the game sets it up, with one 32 x 32 texture; the node and run budgets
// are raised to hold 2,000 sprites (the game's 3,000 runs a frame hold 1,500).
class Frame {
 public:
  Frame() {
    renderer_->SetFrameTimer(&timer_);
    ok_ = renderer_->InitDevice(VX_RendererInitParam()) &&
          renderer_->CreateStreamNodes(VX_CRenderer::kNodeCount, VX_CRenderer::kLayerCount);
    if (!ok_) return;
    VX_EffectPool::Create();
    VX_TextureListTable::Get()->Create(64);
    VX_RendererSetup::CreateAll(1280, 768);
    VX_RenderStreamSizes sizes;
    sizes.runCapacity = 2 * kSprites + 16;
    VX_RendererSetup::CreateRenderStreams(sizes);
    VX_InstallCommandExecution(renderer_);
    VX_RenderCommandBuffer::Get()->Init(VX_RenderCommandBuffer::kCapacity);
    VXSTEAM_CStaticTextureListFactory listFactory;
    VX_TextureListTable::Get()->Add(&listFactory, &list_);
    kit::HipImage image;
    image.width = image.height = 32;
    for (uint32_t i = 0; i < 32 * 32; ++i) image.pixels.push_back(0xFF000000 | (i * 2654435761u >> 8));
    file_ = kit::WriteHip(image);
    VX_CTextureList* textures = VX_TextureListTable::Get()->Get(list_);
    textures->Setup(32, 32, 32, 1);
    textures->Reset(1);
    VX_CTextureFactory_HIP hip;
    textures->AddTexture(file_.data(), uint32_t(file_.size()), &hip, nullptr);
    ok_ = textures->Upload(0, 0);
  }
  ~Frame() {
    VX_TextureListTable::Get()->Clear();
    VX_ShaderTable::Get()->Clear();
    VX_StreamTable::Get()->Destroy();
    VX_RendererSetup::Reset();
    renderer_->Shutdown();
    renderer_->SetFrameTimer(nullptr);
    VX_DeviceResourceRegistry::Destroy();
    VX_EffectPool::Destroy();
  }

  bool Ok() const { return ok_; }
  uint32_t List() const { return list_; }

  // Runs the frame's commands, presents and waits for the picture.
  uint32_t Finish() {
    controller_.Update();
    uint32_t pixel = 0;
    host::gfx::Rect one = {0, 0, 1, 1};
    renderer_->GetDevice()->ReadPixels(renderer_->BackBuffer(), &one, &pixel, 4);
    return pixel;
  }

 private:
  VXSTEAM_CRenderer* renderer_ = VXSTEAM_CRenderer::Get();
  VX_FrameTimer timer_{new VX_SteppingTimer()};
  VX_CRenderController controller_{renderer_};
  uint32_t list_ = 0;
  kit::Bytes file_;
  bool ok_ = false;
};

// The sprite commands of a frame.
void AppendSprites(uint32_t list) {
  for (uint32_t i = 0; i < kSprites; ++i) {
    Quad q = QuadOf(i);
    VX_Draw::SpriteEx(&list, 0, nullptr, 0, nullptr, q.depth, 0xFFFFFFFF, 0, kBlendAlpha, 0, q.layer, q.corners, kUVs,
                      nullptr, nullptr, nullptr, 0, 0, 0, 0);
  }
}

// The same quads as one shader draw of one vertex run, in the order the layers draw them.
class OneDraw {
 public:
  OneDraw() : order_(kSprites) {
    // By layer, then (blended) by rising depth.
    std::iota(order_.begin(), order_.end(), 0u);
    std::stable_sort(order_.begin(), order_.end(), [](uint32_t a, uint32_t b) {
      Quad qa = QuadOf(a), qb = QuadOf(b);
      return qa.layer != qb.layer ? qa.layer < qb.layer : qa.depth < qb.depth;
    });
  }

  bool Append(uint32_t list) const {
    VX_StreamTable* streams = VX_StreamTable::Get();
    const uint32_t vertexStream = VX_RendererSetup::StreamId(kStreamSpriteLarge);
    const uint32_t indexStream = VX_RendererSetup::StreamId(kStreamIndex);
    const uint32_t shader = VX_RendererSetup::ShaderIndex(5), stageType = 1, texture = 0;
    uint32_t vertexRun = 0, indexRun = 0;
    if (!streams->Append(&vertexStream, 4 * kSprites, &vertexRun) || !streams->Append(&indexStream, 6 * kSprites, &indexRun))
      return false;
    auto* v = reinterpret_cast<VX_SpriteVertex*>(streams->GetOffset(&vertexRun));
    for (uint32_t i : order_) {
      Quad q = QuadOf(i);
      const float z = VX_ProjectedDepth(q.depth, 0);
      for (int k = 0; k < 4; ++k) *v++ = {q.corners[k].x, q.corners[k].y, z, {{kUVs[k].x, kUVs[k].y}}, 0xFFFFFFFF};
    }
    VX_WriteQuadIndices(reinterpret_cast<uint16_t*>(streams->GetOffset(&indexRun)), kSprites);
    return VX_Draw::Command1004Ex(&vertexRun, &indexRun, &shader, 0.0f, kBlendAlpha, VX_SpritePlacement(0, 0), 2, 1,
                                  &list, &texture, &stageType, 10, 1, nullptr, nullptr, nullptr, nullptr, 0xFFFFFFFF, 0,
                                  nullptr);
  }

 private:
  std::vector<uint32_t> order_;
};

double ProcessCpuSeconds() {
  timespec t;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// Each iteration draws the one-draw frame, then the sprite frame. Times are the sprite
// frames' (wall); the counters give the medians of both, their ratio, and the CPU time of
// the whole process (the rasterizer's threads too) per frame.
void BM_SpritesBesideOneDraw(benchmark::State& state) {
  Frame frame;
  if (!frame.Ok()) return state.SkipWithError("no graphics device");
  const uint32_t list = frame.List();
  OneDraw oneDraw;
  std::vector<double> sprites, single, spritesCpu, singleCpu;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    double cpu = ProcessCpuSeconds();
    if (!oneDraw.Append(list)) return state.SkipWithError("streams too small");
    benchmark::DoNotOptimize(frame.Finish());
    single.push_back(bench::SecondsSince(start));
    singleCpu.push_back(ProcessCpuSeconds() - cpu);
    start = std::chrono::steady_clock::now();
    cpu = ProcessCpuSeconds();
    AppendSprites(list);
    benchmark::DoNotOptimize(frame.Finish());
    sprites.push_back(bench::SecondsSince(start));
    spritesCpu.push_back(ProcessCpuSeconds() - cpu);
    state.SetIterationTime(sprites.back());
  }
  state.counters["sprites_ms"] = bench::Median(sprites) * 1e3;
  state.counters["one_draw_ms"] = bench::Median(single) * 1e3;
  state.counters["ratio"] = bench::Median(sprites) / bench::Median(single);
  state.counters["sprites_cpu_ms"] = bench::Median(spritesCpu) * 1e3;
  state.counters["one_draw_cpu_ms"] = bench::Median(singleCpu) * 1e3;
}

}  // namespace

BENCHMARK(BM_SpritesBesideOneDraw)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(100);
