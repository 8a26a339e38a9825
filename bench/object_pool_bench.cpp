// The object manager's list rebuild over its 402 slots with 200 objects active (the two
// fighters and 198 pool objects), as every frame runs it up to three times. Each pass a
// few objects take new update priorities, as contacts give them. Target: under 20 us.
#include <benchmark/benchmark.h>

#include "Scene/Battle/Object/Char/char_Base.h"
#include "Scene/Battle/battle_ObjectMngr.h"

namespace {

void BM_AllActiveCheck200Of402(benchmark::State& state) {
  BATTLE_CObjectManager* manager = BATTLE_CObjectManager::GetInstance();
  manager->CreatePools();
  manager->ResetObjectIds();
  for (int player = 0; player < 2; ++player) {
    ObjectCreateParam param;
    param.player = player;
    param.isFighter = 1;
    manager->CreateObject(param);
  }
  OBJ_CBase* objects[198];
  for (int i = 0; i < 198; ++i) {
    ObjectCreateParam param;
    param.player = i % 3;
    param.parent = i % 2 ? manager->GetPlayer(i % 2) : nullptr;
    objects[i] = manager->CreateObject(param);
  }
  manager->AllActiveCheck();
  uint32_t contact = 0;
  for (auto _ : state) {
    for (int k = 0; k < 4; ++k) {
      ++contact;
      objects[(contact * 37 + k * 53) % 198]->updatePriority = contact;
    }
    manager->AllActiveCheck();
    benchmark::DoNotOptimize(manager->activeList[0]);
  }
  manager->ReleaseAll();
}
BENCHMARK(BM_AllActiveCheck200Of402)->Unit(benchmark::kMicrosecond);

}  // namespace
