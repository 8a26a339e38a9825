// Motion-command matching for one battle frame: both players' fighters ask for all 44
// commands and the three rotations against a full 50-entry history.
#include <benchmark/benchmark.h>

#include "game/framework/key_controler.h"
#include "game/framework/motion_command.h"

namespace {

class FullHistory : public GAME_KeyControler {
 public:
  explicit FullHistory(uint32_t seed) {
    const uint32_t none = 0;
    Setup(&none, 26);
    // A busy history: a quarter circle, a charge, taps and buttons, each change recorded.
    static constexpr uint32_t kMasks[] = {4, 6, 2, 0, 8, 12, 4, 0x1000, 2, 0, 2, 9, 1, 3, 0x4000, 0};
    for (uint32_t i = 0; i < 2 * kHistoryLength; ++i) {
      injectedMask = kMasks[(i + seed) % 16];
      injectionPending = 1;
      for (uint32_t f = 0; f <= (i * 7 + seed) % 3; ++f) UpdateHistory();
    }
  }
  int TestDeviceButton(uint32_t) override { return 0; }
  void BindDefaults() override {}
};

void BM_MotionCommandsBothPlayers(benchmark::State& state) {
  FullHistory players[2] = {FullHistory(0), FullHistory(5)};
  for (auto _ : state) {
    uint32_t matched = 0;
    for (uint32_t p = 0; p < 2; ++p) {
      for (uint32_t c = 0; c < kMotionCommandCount; ++c) matched += players[p].MatchCommand(c, p);
      matched += players[p].MatchRotation(30, 1) + players[p].MatchRotation(45, 2) + players[p].MatchRotation(70, 3);
    }
    benchmark::DoNotOptimize(matched);
  }
  state.SetLabel("per battle frame, both players");
}

BENCHMARK(BM_MotionCommandsBothPlayers);

}  // namespace
