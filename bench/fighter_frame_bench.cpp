// The fighter part of a battle frame in a headless world: both fighters hold 100 moves
// (the common set and 87 button moves) and 198 other objects carry attacks that can reach
// them; each frame each fighter rebuilds its recognised-input table, takes its guard
// decision (scanning every object), runs its automatic-action chain (the move check walks
// the whole table) and its gauge rules. Target on one core: under 50 µs a frame for both
// fighters.
#include <benchmark/benchmark.h>

#include "Scene/Battle/battle_ObjectMngr.h"
#include "bench/bench_world.h"

namespace {

constexpr int kOtherObjects = 198;

// Fills the table to 100 moves on the ground presets of the five buttons, free in the
// neutral situation, none of whose inputs the neutral pad sets.
void DefineMoves(OBJ_CCharBase* f) {
  bench::FillMoveTable(f, [](OBJ_CCharBase* g, int32_t) { g->Command14018(1, 0, 0); });
}

void BM_FighterFrame(benchmark::State& state) {
  bench::HeadlessHost();
  BattleWorld world;
  world.Start();
  BATTLE_CObjectManager* manager = BATTLE_CObjectManager::GetInstance();
  OBJ_CCharBase* fighters[2] = {world.Fighter(0), world.Fighter(1)};
  for (OBJ_CCharBase* f : fighters) DefineMoves(f);
  for (int i = 0; i < kOtherObjects; ++i) {
    ObjectCreateParam param = bench::LoopingEffect(world, i);
    param.x = -500000 + 5000 * i;
    param.y = 20000;
    manager->CreateObject(param);
  }
  manager->AllActiveCheck();
  manager->ForEachActive([&](OBJ_CBase* o) {
    if (o->isFighter) return;
    o->typeFlags |= 0x100;
    o->maxHits = 1;
    o->attackData.words[20] = 0x0101;
  });
  int64_t guards = 0;
  for (auto _ : state) {
    for (OBJ_CCharBase* f : fighters) {
      f->UpdateInputTable();
      f->pendingRequest.Clear();
      f->CheckGuard();
      f->CheckAutoActions();
      f->UpdateGaugeRules();
      guards += (f->typeFlags & 0x800000) != 0;
    }
  }
  state.counters["objects"] = manager->activeCount;
  state.counters["moves"] = fighters[0]->skillTable.skillCount;
  state.counters["guards"] = benchmark::Counter(double(guards), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_FighterFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
