// A full-screen story page on the null device: 32 messages of 40 characters with markup put
// on the page (each laid out as it arrives) and the page drawn with its window and icon
// (target: under 0.3 ms, and no allocation).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "engine/asset/tool_font.h"
#include "engine/core/text_table.h"
#include "engine/render/render_command_buffer.h"
#include "engine/render/text_queue.h"
#include "game/framework/save_block.h"
#include "game/framework/save_data_manager.h"
#include "game/framework/scene_resources.h"
#include "game/modes/story/adv_mode_info.h"
#include "tools/kit/story_text_pack.h"
#include "tools/testing/null_ui.h"

namespace {
// Counts calls of the replaced operator new across the whole process, so it is atomic: other
// threads may allocate too.
std::atomic<uint64_t> g_allocations{0};
}  // namespace

// The default array new also ends up here, so vector, string and plain new are all counted. A size
// of 0 becomes 1 because malloc(0) may return null, which would be thrown as bad_alloc.
void* operator new(size_t size) {
  ++g_allocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
// The replaced new allocates with malloc: free is its match.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

constexpr uint32_t kMessages = 32;

void BM_StoryPage(benchmark::State& state) {
  ks_testing::NullUi::Get();
  std::vector<kit::AtfEntry> entries;
  std::vector<std::string> keys;
  for (uint32_t i = 0; i < kMessages; ++i) {
    keys.push_back("EV01_" + std::to_string(i));
    entries.push_back({keys.back(), u"The <color 255 0 0>road</color> north is long, and the pass is closed."});
  }
  // Static because the benchmark library can call this function several times while it settles the
  // iteration count; the bytes are built on the first call only.
  static const kit::Bytes font = kit::WriteToolFont(kit::StoryTextFont(entries, 16, 24).font);
  static const kit::Bytes atf = kit::WriteAtf(entries);
  GAME_SceneTextTable::Get().Create(GAME_SceneTextTable::kCapacity);
  VX_CFontFactory_Tool factory(font.data(), font.size());
  uint32_t fontIndex = 0;
  VX_TextQueue::Get()->AddFont(&factory, &fontIndex);
  auto* table = new VX_CText_ATF;
  table->Open(atf.data(), atf.size());
  table->fontId = fontIndex;
  uint32_t id = 0;
  GAME_SceneTextTable::Get().AddObject(table, &id);
  CSaveDataBlock* save = CSaveDataManager::GetSaveData();
  save->SetU32(kSaveLanguage, 1);
  // The 28 switches lie 4 bytes apart, so the last one, w = 27, is at offset 108 from the first.
  for (uint32_t w = 0; w < 28; ++w) save->SetU32(kSaveSpeakerVoiceSwitches + 4 * w, 0);
  GAME_CAdvModeInfo* story = GAME_CAdvModeInfo::GetInstance();
  story->InitStory();
  AdvMessageInfo& m = story->message;
  m.textTable = id;
  m.windowType = 1;
  uint64_t allocations = 0;
  for (auto _ : state) {
    // The difference is taken before the two resets below, so their allocations are not counted,
    // though their time is measured.
    const uint64_t before = g_allocations;
    m.ClearPage();
    for (uint32_t i = 0; i < kMessages; ++i) m.ShowMessage(keys[i].c_str(), 1, i, 0);
    // Counts the whole page as shown, so Draw does not work on a partly revealed one.
    m.shownChars = m.totalChars;
    m.Draw();
    allocations += g_allocations - before;
    // Emptied on each pass so that commands and text do not pile up over the iterations.
    VX_RenderCommandBuffer::Get()->Reset();
    VX_TextQueue::Get()->Clear();
  }
  // Checks the page left by the last iteration, which must hold one line per message.
  if (m.lineCount != kMessages) state.SkipWithError("the page did not fill");
  // The sum includes the first iteration, so a single allocation made while warming up also fails
  // the run.
  if (allocations) state.SkipWithError("the page allocated");
  state.counters["allocations"] = double(allocations);
}
BENCHMARK(BM_StoryPage)->Unit(benchmark::kMicrosecond);

}  // namespace
