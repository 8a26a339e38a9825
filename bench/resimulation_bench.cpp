// Re-simulating battles headless through the battle scene's step, every frame hashed:
// one 99-second round of random inputs (target: under 2 s on one core), and the
// determinism check of 3,600 frames of random inputs run twice with different random
// draw patterns (the two hash sequences must be equal).
#include <benchmark/benchmark.h>

#include "Scene/Battle/test/resim_fixture.h"
#include "bench/bench_world.h"

namespace {

void Prepare() {
  bench::HeadlessHost();
}

void BM_Resimulate99SecondRound(benchmark::State& state) {
  Prepare();
  MatchDescription desc;
  desc.roundTime = 99;
  const MatchInputs inputs = RandomInputs(99, 8000);
  RunOptions options;
  options.draw = DrawPattern::kNever;
  // The entry, the round call, 99 seconds of fight and the round's end with its win poses.
  options.maxFrames = 99 * 60 + 700;
  for (auto _ : state) {
    const RunResult run = Resimulation::RunLocal(desc, inputs, options);
    benchmark::DoNotOptimize(run.hashes.data());
  }
  state.counters["frames"] = options.maxFrames;
}
BENCHMARK(BM_Resimulate99SecondRound)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_DeterminismFuzz3600Frames(benchmark::State& state) {
  Prepare();
  const MatchDescription desc;
  uint32_t seed = 1;
  int64_t mismatches = 0;
  for (auto _ : state) {
    const MatchInputs inputs = RandomInputs(seed, 3600);
    RunOptions options;
    options.maxFrames = 3600;
    options.draw = DrawPattern::kRandom;
    options.drawSeed = 2 * seed;
    const RunResult a = Resimulation::RunLocal(desc, inputs, options);
    options.drawSeed = 2 * seed + 1;
    const RunResult b = Resimulation::RunLocal(desc, inputs, options);
    mismatches += FirstDifference(a.hashes, b.hashes) >= 0;
    ++seed;
  }
  state.counters["mismatches"] = static_cast<double>(mismatches);
  if (mismatches) state.SkipWithError("the two runs of one input disagree");
}
BENCHMARK(BM_DeterminismFuzz3600Frames)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
