// The event-script engines. Linking a story script of 8,192 lines (every command of the
// set, a label every 16 lines): target under 5 ms. Stepping the arcade, story and lesson
// engines with 32 waiting events each: target under 20 µs a frame.
#include <benchmark/benchmark.h>

#include <string>

#include "game/modes/story/event_manager.h"
#include "tools/kit/event_script.h"

namespace {

void BM_LinkStoryScript8192Lines(benchmark::State& state) {
  const std::vector<std::string> names = kit::EventCommandNames(kit::EventSet::kStory);
  kit::EventScriptWriter writer;
  for (uint32_t i = 0; i < 8192; ++i) {
    if (i % 16 == 0)
      writer.Line("label", {writer.String(std::string("L").append(std::to_string(i)))});
    else
      writer.Line(names[i % names.size()], {1, 2, 3});
  }
  const kit::Bytes script = writer.Take();
  GAME_CStoryScript engine;
  for (auto _ : state) {
    benchmark::DoNotOptimize(engine.AttachScript(script.data(), script.size()));
    engine.StopAll();
  }
}
BENCHMARK(BM_LinkStoryScript8192Lines)->Unit(benchmark::kMillisecond);

void BM_StepThreeEnginesOf32WaitingEvents(benchmark::State& state) {
  kit::Bytes scripts[3];
  const kit::EventSet sets[3] = {kit::EventSet::kArcade, kit::EventSet::kStory, kit::EventSet::kLesson};
  const char* sources[3] = {"EventHead \"e\"\nWait 2000000000\nEventEnd\n", "subhead \"e\"\nwaitex 2000000000\nreturn\n",
                            "EventHead \"e\"\nWait 2000000000\nEventEnd\n"};
  GAME_CEventManager* events = GAME_CEventManager::GetInstance();
  for (int i = 0; i < 3; ++i) {
    std::string error;
    kit::CompileEventScript(sources[i], sets[i], &scripts[i], &error);
    events->engines[i]->AttachScript(scripts[i].data(), scripts[i].size());
    for (int slot = 0; slot < GAME_CEventScriptBase::kSlots; ++slot) events->engines[i]->StartEvent("e", 1);
  }
  events->StepAll();
  for (auto _ : state) events->StepAll();
  events->StopAll();
}
BENCHMARK(BM_StepThreeEnginesOf32WaitingEvents)->Unit(benchmark::kMicrosecond);

}  // namespace
