// The computer player's move choice over a full move table: a headless world whose first
// fighter is computer-controlled holds 100 moves, every one usable now (the common set and
// 87 button moves, all free in the neutral situation), so each call weighs all 100, sharpens
// the weights and draws one. Target on one core: under 10 µs a call.
#include <benchmark/benchmark.h>

#include "Scene/Battle/battle_ObjectMngr.h"
#include "bench/bench_world.h"
#include "game/framework/game_work.h"

namespace {

// Fills the table to 100 moves; every record is the computer's and free in the neutral group.
void DefineMoves(OBJ_CCharBase* f) {
  bench::FillMoveTable(f, [](OBJ_CCharBase*, int32_t) {});
  for (int32_t i = 0; i < f->skillTable.skillCount; ++i) {
    SkillRecord& r = f->skillTable.records[i];
    r.flags |= skill_flags::kFlagCPU | skill_flags::kFlagFreeGroup1;
    r.conditions[0] = 0;
    r.cpuCooldownMin = 0;
  }
}

void BM_ChooseCPUMove(benchmark::State& state) {
  bench::HeadlessHost();
  BattleWorld world;
  world.Start();
  GAME_GetGameWork().PlayerRecord[0].State = 0;
  BATTLE_CObjectManager::GetInstance()->sequence.phase = BATTLE_CSequence::kFight;
  OBJ_CCharBase* f = world.Fighter(0);
  DefineMoves(f);
  int64_t chosen = 0, candidates = 0;
  for (auto _ : state) {
    CPUParams& c = f->cpuParams;
    c.macroSkill = -1;
    c.cpuThinkDelay = 0;
    c.cpuThinkUntil = 0;
    for (SkillRecord& r : f->skillTable.records) r.cpuHoldA = r.cpuHoldB = r.cpuCooldown = 0;
    f->ChooseCPUMove();
    chosen += c.macroSkill >= 0;
  }
  for (int32_t i = 0; i < f->skillTable.skillCount; ++i) candidates += f->CheckSkill(i, false, nullptr, nullptr) != 0;
  state.counters["chosen"] = benchmark::Counter(double(chosen), benchmark::Counter::kAvgIterations);
  state.counters["usable"] = double(candidates);
  state.counters["moves"] = f->skillTable.skillCount;
}
BENCHMARK(BM_ChooseCPUMove)->Unit(benchmark::kMicrosecond);

}  // namespace
