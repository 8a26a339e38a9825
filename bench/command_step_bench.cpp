// The script step of two fighters and 200 effects whose actions run about 20 commands a
// frame (movement, variables, flags, constants, defence). Target: under 0.1 ms a frame.
#include <benchmark/benchmark.h>

#include <vector>

#include "Scene/Battle/Object/obj_KSScript.h"
#include "Scene/Battle/battle_ObjectMngr.h"
#include "Scene/Battle/test/fighters_and_effects.h"
#include "engine/core/random.h"
#include "tools/kit/ksscript.h"

namespace {

void BM_CommandStepTwoFightersAnd200Effects(benchmark::State& state) {
  VX_Random::CreateGenerators(2);
  VX_Random::GetTable()[1].Seed(2);
  kit::ScriptBuilder b;
  // A goto closes the loop, so the action never changes: what is measured is the commands.
  b.Action("Loop").Label(1);
  for (const char* cell : {"a", "b", "c", "d"}) {
    b.Cell(cell, 1)
        .Command(1002, {100})
        .Command(1016, {5})
        .Command(1019, {99})
        .Command(1073, {1000})
        .Command(1010, {-5, 5})
        .Command(2038, {1})
        .Command(40, {0u, 1u, 2u, 0u, 3u})
        .Command(47, {2u, 1u, 0u, 0u, 3u, 2u, 3u})
        .Command(45, {1u, 3u, 0u, 100u})
        .Command(39, {2u, 0u, 50u})
        .Command(22006, {1})
        .Command(22008, {2})
        .Command(20000, {1})
        .Command(2017, {1})
        .Command(12000, {5300})
        .Command(22001, {1})
        .Command(1097, {1})
        .Command(46, {23u})
        .Command(2043, {3})
        .Command(61, {0u, 0u, 0u, 9u, 0u, 3u, 0u, 4u, 0u, 5u, 0u, 6u});
  }
  b.Goto(1).End();
  const kit::Bytes file = b.Build();
  KSScript script;
  script.Build(file.data(), static_cast<uint32_t>(file.size()));

  BATTLE_CObjectManager* manager = BATTLE_CObjectManager::GetInstance();
  manager->CreatePools();
  manager->ResetObjectIds();
  const std::vector<OBJ_CBase*> objects = CreateFightersAndEffects(200, &script, "Loop");
  // The objects start on different cells, so each frame runs every cell's commands.
  for (size_t i = 0; i < objects.size(); ++i)
    for (size_t s = 0; s < i % 4; ++s) objects[i]->ScriptStep();
  for (auto _ : state)
    for (OBJ_CBase* o : objects) o->ScriptStep();
  state.SetItemsProcessed(state.iterations() * int64_t(objects.size()));
  manager->ReleaseAll();
}
BENCHMARK(BM_CommandStepTwoFightersAnd200Effects)->Unit(benchmark::kMicrosecond);

}  // namespace
