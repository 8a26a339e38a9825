// 2,000 live particles in 64 batches: one frame of update, gathering, far-to-near sort
// and batch command emission.
#include <benchmark/benchmark.h>

#include "engine/asset/particle_manager.h"
#include "engine/asset/particle_random.h"
#include "engine/asset/particle_system.h"
#include "engine/render/render_command_buffer.h"
#include "tools/kit/ltp.h"

namespace {

// Sets the number of templates, the groups started and the last pool size, so the three stay
// equal.
constexpr uint32_t kBatches = 64;

std::vector<kit::LtpTemplate> Templates() {
  std::vector<kit::LtpTemplate> set;
  for (uint32_t i = 0; i < kBatches; ++i) {
    kit::LtpTemplate t;
    t.flags = 0x8 | 0x10;  // limited life, respawned
    // Equal minimum and maximum leave no spread in the count: 48 templates of 31 and 16 of 32 give
    // 1488 + 512 = 2000 particles.
    t.countMin = t.countMax = i < 48 ? 31 : 32;
    t.lifeMin = 200, t.lifeMax = 400;
    t.area.flags = 0x4 | 0x1000;
    t.area.min[0] = t.area.min[1] = -100, t.area.min[2] = 1;
    t.area.max[0] = t.area.max[1] = 100, t.area.max[2] = 300;
    t.motion.flags = 0x2;
    t.motion.velMin[0] = t.motion.velMin[1] = t.motion.velMin[2] = -1;
    t.motion.velMax[0] = t.motion.velMax[1] = t.motion.velMax[2] = 1;
    t.appearance.flagsA = 0x8 | 0x40 | 0x800;  // sorted, spinning, growing
    t.appearance.spinSpeedMax = 0.1f;
    t.appearance.endSize[0] = t.appearance.endSize[2] = 32;
    t.appearance.depthBias = float(i);  // one batch per template
    set.push_back(t);
  }
  return set;
}

void BM_ParticleFrame(benchmark::State& state) {
  kit::Bytes file = kit::WriteLtpTemplates(Templates());
  kit::Bytes tracks = kit::WriteLtpTracks({});
  auto store = std::make_unique<VX_CParticleBaseDataEdit>();
  store->LoadTemplates(file.data(), file.size(), tracks.data(), tracks.size());
  VX_ParticleManager& manager = VX_ParticleManager::Get();
  // The move leaves the local pointer empty, so the templates have to be loaded before this.
  manager.SetStore(std::move(store));
  manager.state = 1;
  VX_ParticleSystem& system = VX_ParticleSystem::Get();
  system.CreatePools(5000, 1024, 512, kBatches);
  system.limitMode = 2;
  VX_RenderCommandBuffer* buffer = VX_RenderCommandBuffer::Get();
  buffer->Init(VX_RenderCommandBuffer::kCapacity);
  // A fixed seed starts each run from the same random sequence.
  VX_ParticleRandom::Seed(1);
  ParticleParam p;
  ParticleParam::Init(&p);
  // One parameter record serves every group; only the index changes, following the order
  // Templates() pushed them.
  for (uint32_t i = 0; i < kBatches; ++i) {
    p.templateIndex = i;
    manager.StartGroup(&p);
  }
  // Three untimed frames keep the groups' first frames out of the measurement.
  for (int i = 0; i < 3; ++i) system.RunFrame();
  for (auto _ : state) {
    // Emptied before each frame, so commands don't pile up over the iterations and the first pass
    // drops those of the untimed frames.
    buffer->Reset();
    system.RunFrame();
    benchmark::DoNotOptimize(buffer->Used());
  }
  // 5000 repeats the particle pool size given to CreatePools and must change with it: 3000 free
  // means 2000 live. Read before ReleaseAll.
  uint32_t live = 5000 - system.FreeParticleCount();
  state.counters["particles"] = live;
  state.counters["batches"] = system.GetScenesUsed();
  system.ReleaseAll();
}

BENCHMARK(BM_ParticleFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
