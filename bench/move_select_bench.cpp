// The fighters' input step and human move selection over a full move table: both fighters
// of a headless world hold 100 moves (the common set and 87 button moves); each frame each
// rebuilds its recognised-input table and walks every candidate, the only match being the
// first move defined, so the whole table is checked. Target on one core: under 20 µs a
// frame for both fighters.
#include <benchmark/benchmark.h>

#include "Scene/Battle/battle_ObjectMngr.h"
#include "bench/bench_world.h"

namespace {

constexpr int32_t kTarget = 13;  // the first move after the common set
constexpr uint32_t kTargetEntry = 230;

// Fills the table to 100 moves on the ground presets of the five buttons, free in the
// neutral situation; the first of them takes input entry 230 alone, which no pad sets.
void DefineMoves(OBJ_CCharBase* f) {
  bench::FillMoveTable(f, [](OBJ_CCharBase* g, int32_t i) {
    g->Command14018(1, 0, 0);
    if (i == kTarget) {
      for (int32_t& code : g->skillTable.records[i].inputs) code = 0;
      g->Command14012(kTargetEntry);
    }
  });
}

void BM_MoveSelect(benchmark::State& state) {
  bench::HeadlessHost();
  BattleWorld world;
  world.Start();
  OBJ_CCharBase* fighters[2] = {world.Fighter(0), world.Fighter(1)};
  for (OBJ_CCharBase* f : fighters) DefineMoves(f);
  int64_t selected = 0;
  for (auto _ : state) {
    for (OBJ_CCharBase* f : fighters) {
      f->UpdateInputTable();
      // The first non-common move's input, written after the table is rebuilt.
      f->inputTable[f->inputSide & 1][kTargetEntry] = 1;
      f->pendingRequest.Clear();
      selected += f->SelectSkillByInput();
    }
  }
  state.counters["selected"] = benchmark::Counter(double(selected), benchmark::Counter::kAvgIterations);
  state.counters["moves"] = fighters[0]->skillTable.skillCount;
}
BENCHMARK(BM_MoveSelect)->Unit(benchmark::kMicrosecond);

}  // namespace
