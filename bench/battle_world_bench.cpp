// A battle frame of a headless world: two fighters and 200 effects of looping scripts,
// both fighters blowing wind. Targets on one core: BATTLE_CObjectManager::Update under
// 0.3 ms a frame, the frame's state hash under 0.5 ms.
#include <benchmark/benchmark.h>

#include "Scene/Battle/battle_ObjectMngr.h"
#include "bench/bench_world.h"

namespace {

constexpr int kEffects = 200;

// A started world with the effects running and the fighters blowing.
void Populate(BattleWorld& world) {
  bench::HeadlessHost();
  world.Start();
  BATTLE_CObjectManager* manager = BATTLE_CObjectManager::GetInstance();
  VX_String32 loop;
  loop.Assign("EffLoop");
  for (int i = 0; i < kEffects; ++i) {
    ObjectCreateParam param;
    param.player = i % 3;
    param.kind = 19;
    param.parent = world.Fighter(i % 2);
    param.actionName = loop;
    param.x = -600000 + 6000 * i;
    param.y = 1000 * (i % 50);
    manager->CreateObject(param);
  }
  for (int p = 0; p < 2; ++p) {
    world.Fighter(p)->windFrames = 1000000;
    world.Fighter(p)->windForce = 30 - 60 * p;
    world.Fighter(p)->windLift = 5;
  }
  world.Run("6*30", "4*30");
}

void BM_WorldUpdate(benchmark::State& state) {
  BattleWorld world;
  Populate(world);
  BATTLE_CObjectManager* manager = BATTLE_CObjectManager::GetInstance();
  for (auto _ : state) {
    manager->ProcessEvents();
    manager->Update();
  }
  state.counters["active"] = manager->activeCount;
}
BENCHMARK(BM_WorldUpdate)->Unit(benchmark::kMicrosecond);

void BM_WorldStateHash(benchmark::State& state) {
  BattleWorld world;
  Populate(world);
  uint64_t hash = 0;
  for (auto _ : state) benchmark::DoNotOptimize(hash = world.HashNow());
  state.counters["active"] = BATTLE_CObjectManager::GetInstance()->activeCount;
}
BENCHMARK(BM_WorldStateHash)->Unit(benchmark::kMicrosecond);

}  // namespace
