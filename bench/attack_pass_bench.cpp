// The attack pass of a headless world: two fighters and 100 projectiles carrying hit
// boxes, half of each side, spread over the stage so that some touch the fighters and
// each other; the shots' hit counts start again every frame, so the fighters are hit anew. Target on one core: BATTLE_CObjectManager::UpdateAttacks under 0.2 ms a
// frame.
#include <benchmark/benchmark.h>

#include "Scene/Battle/battle_ObjectMngr.h"
#include "bench/bench_world.h"
#include "tools/kit/jonbin.h"

namespace {

constexpr int kProjectiles = 100;

kit::Bytes ShotCell() {
  kit::JonFile file;
  file.boxes.resize(2);  // no hurt box: the shots hit the fighters and clash with each other
  file.boxes[1].push_back(kit::JonBox{0, kit::JonRect{-30, -70, 60, 60}});
  return kit::WriteJonbin(file);
}

void BM_AttackPass(benchmark::State& state) {
  bench::HeadlessHost();
  BattleWorld world;
  world.Start();
  BATTLE_CObjectManager* manager = BATTLE_CObjectManager::GetInstance();
  const kit::Bytes cell = ShotCell();
  for (int i = 0; i < kProjectiles; ++i) {
    ObjectCreateParam param = bench::LoopingEffect(world, i);
    param.x = -500000 + 10000 * i;
    param.y = 20000;
    manager->CreateObject(param);
  }
  manager->AllActiveCheck();
  manager->ForEachActive([&](OBJ_CBase* o) {
    if (o->isFighter) return;
    o->collision.Attach(cell.data(), cell.size());
    o->typeFlags |= 0x100;
    o->attackData.words[20] = 0x0101;  // a projectile of level 1 and a strike
  });
  for (auto _ : state) {
    manager->ForEachActive([](OBJ_CBase* o) {
      o->hitsDone = 0;
      o->stopFrames = 0;
    });
    manager->UpdateAttacks();
  }
  state.counters["active"] = manager->activeCount;
}
BENCHMARK(BM_AttackPass)->Unit(benchmark::kMicrosecond);

}  // namespace

