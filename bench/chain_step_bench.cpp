// One step of the chain fighter's chain: the simulation step and the draw of its two
// ribbons through a spline of 15 links, both reached by name as the script reaches them.
// Target on one core: under 20 us per step.
#include <benchmark/benchmark.h>

#include "Scene/Battle/Object/Char/char_Base.h"
#include "Scene/Battle/battle_ObjectMngr.h"
#include "Scene/Battle/battle_camera.h"
#include "engine/core/random.h"
#include "engine/render/render_command_buffer.h"

namespace {

VX_String32 NameOf(const char* text) {
  VX_String32 name;
  name.Assign(text);
  return name;
}

void BM_ChainStep(benchmark::State& state) {
  VX_RenderCommandBuffer::Get()->Init(VX_RenderCommandBuffer::kCapacity);
  VX_Random::CreateGenerators(2);
  BATTLE_CObjectManager* manager = BATTLE_CObjectManager::GetInstance();
  manager->CreatePools();
  manager->ResetObjectIds();
  ObjectCreateParam fighterParam;
  fighterParam.isFighter = 1;
  fighterParam.x = 200000;
  OBJ_CCharBase* fighter = static_cast<OBJ_CCharBase*>(manager->CreateObject(fighterParam));
  fighter->charCode.Assign("vg");
  ObjectCreateParam chainParam;
  chainParam.parent = fighter;
  OBJ_CBase* chain = manager->CreateObject(chainParam);
  manager->AllActiveCheck();

  const int32_t links[8] = {0, 15};
  chain->PrivateFunction(NameOf("KusariKansetsu"), links);
  for (int32_t i = 0; i < 15; ++i) {
    const int32_t a = i == 0 ? 7770 : i == 14 ? 7771 : i * 7;
    const int32_t param[8] = {0, i, 0, a, 0, i % 3 - 1, 0, 0};
    chain->PrivateFunction(NameOf("KusariParam"), param);
  }
  const int32_t none[8] = {};
  chain->PrivateFunction(NameOf("KusariFirstPosition"), none);
  const VX_String32 idling = NameOf("KusariIdling"), draw = NameOf("KusariDraw");
  chain->PrivateFunction(draw, none);  // the shared spline is sized on the first draw

  for (auto _ : state) {
    VX_RenderCommandBuffer::Get()->Reset();
    chain->PrivateFunction(idling, none);
    chain->PrivateFunction(draw, none);
  }
  state.counters["bytes"] = VX_RenderCommandBuffer::Get()->Used();
  manager->ReleaseAll();
  VX_RenderCommandBuffer::Get()->Reset();
}
BENCHMARK(BM_ChainStep)->Unit(benchmark::kMicrosecond);

}  // namespace
