// A fuzzed boss archive: every course either refuses it or comes out with boss records
// whose fighters and stages exist, and the run's rules read them without leaving range.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "Scene/Battle/battle_content.h"
#include "game/modes/abyss_boss_table.h"
#include "game/modes/abyss_state.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  AbyssState* run = GetAbyssState();
  for (uint32_t course = 1; course <= 4; ++course) {
    run->StartRun(0);
    run->course = course;
    run->bossTableNeeded = 1;
    if (CopyAbyssBossTable(run, data, size)) {
      if (run->bossTableNeeded != 1) std::abort();
      continue;
    }
    for (uint32_t depth : {1u, 99u, 500u, 1000u, 2345u, 101999u}) {
      run->depth = depth;
      run->UpdateDepthBracket();
      run->bossBattle = 1;
      const AbyssBossRecord& boss = run->CurrentBoss();
      for (int c = 0; c < 3; ++c)
        if (uint32_t(boss.words[AbyssBossRecord::kCandidate + c]) >= uint32_t(kAbyssFighterCount) &&
            run->bossIndex < run->GetBossRecordCount())
          std::abort();
      const int32_t level = run->GetCPULevel();
      if (level < 1 || level > 100) std::abort();
      run->ComputeMoneyReward();
      if (run->pendingMoney > kAbyssMoneyCap) std::abort();
      run->SetupEnemy();
      run->ComputeStatLevels(run->GetCpuSide(), 2);
      run->bossBattle = 0;
      if (run->NextStopDepth() < depth / 1000 * 1000) std::abort();
    }
  }
  return 0;
}
