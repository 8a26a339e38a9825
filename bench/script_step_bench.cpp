// The script step of a full pool: 402 objects play looping scripts of one-frame cells
// with a conditional and an action request. Target: under 0.1 ms per frame on one core.
// The second case gives the script functions, the entry hooks among them, as fighter
// scripts have.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "Scene/Battle/Object/obj_Base.h"
#include "Scene/Battle/Object/obj_KSScript.h"
#include "tools/kit/ksscript.h"

namespace {

void BM_ScriptStep402Objects(benchmark::State& state) {
  const bool withFunctions = state.range(0) != 0;
  kit::ScriptBuilder b;
  b.Action("Loop")
      .Cell("a", 1)
      .If(kit::kLiteral, 1)
      .Command(1001, {1000})
      .EndIf()
      .Else()
      .Command(1003, {10})
      .EndElse()
      .Cell("b", 1)
      .IfNot(kit::kLiteral, 0)
      .Command(1014, {500})
      .EndIfNot()
      .Cell("c", 1)
      .Request("Loop")
      .Cell("d", 1)
      .End();
  if (withFunctions) {
    for (const char* hook : {"OnActionBeginPre", "OnActionBegin", "OnFinalize"})
      b.Function(hook).Command(1003, {1}).EndFunction();
    for (int i = 0; i < 40; ++i) b.Function("Func" + std::to_string(i)).EndFunction();
  }
  const kit::Bytes file = b.Build();
  KSScript script;
  script.Build(file.data(), static_cast<uint32_t>(file.size()));

  std::vector<std::unique_ptr<OBJ_CBase>> objects;
  VX_String32 loop;
  loop.Assign("Loop");
  for (int i = 0; i < 402; ++i) {
    objects.push_back(std::make_unique<OBJ_CBase>());
    objects.back()->InitScript(&script);
    objects.back()->Command21(loop);
    // Objects start on different frames of the loop.
    for (int s = 0; s < i % 4; ++s) objects.back()->ScriptStep();
  }
  for (auto _ : state) {
    for (auto& object : objects) object->ScriptStep();
  }
  state.SetItemsProcessed(state.iterations() * 402);
}
BENCHMARK(BM_ScriptStep402Objects)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
