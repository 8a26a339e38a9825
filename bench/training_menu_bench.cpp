// The training menu's frame on the null device with the kit's sample images and texts:
// Update and DrawMenu with the menu open on page 3 (values, a gauge, greyed rows), the
// damage panel and sixteen input-history events shown (target: under 0.2 ms for both).
#include <benchmark/benchmark.h>

#include <vector>

#include "Scene/Battle/battle_ObjectMngr.h"
#include "Scene/Consumer/cons_LocalizeText.h"
#include "Scene/Consumer/cons_ResidentPack.h"
#include "bench/null_front_end.h"
#include "engine/core/random.h"
#include "engine/render/render_command_buffer.h"
#include "engine/render/stream_table.h"
#include "game/framework/game_work.h"
#include "game/framework/save_data_manager.h"
#include "game/modes/training/training_info.h"
#include "tools/kit/front_end_packs.h"
#include "tools/kit/hip.h"
#include "tools/kit/localize_pack.h"

namespace {

struct TrainingMenu {
  TrainingMenu() {
    bench::StartNullFrontEnd();
    bench::LoadSampleJohchu(&files);
    VX_Random::CreateGenerators(2);
    text = kit::WriteLocalizeText(kit::SampleEnglishTexts());
    GetLocalizeText()->ParseMainText(reinterpret_cast<uint16_t*>(text.data()), uint32_t(text.size()));
    CSaveDataManager::GetInstance()->ResetAndDefaults();
    GAME_GetGameWork().GameMode = kModeTraining;
    BATTLE_CObjectManager::GetInstance()->sequence.flags |= BATTLE_CSequence::kFighting;
    GAME_CTrainingModeInfo* training = GAME_CTrainingModeInfo::GetInstance();
    training->SetSettingByName("TRI_AttackInfo", 1);
    training->SetSettingByName("TRI_InputInfo", 1);
    for (uint32_t i = 0; i < 16; ++i) training->inputHistory[i] = i % 2 ? 0x80000000u | (1 + i % 9) : 0x40000070u;
    training->inputHistoryIndex = 16;
    training->flags = GAME_CTrainingModeInfo::kMenuOpen;
    training->menuAlpha = 1.0f;
    training->page = 3;
    training->line = 2;
  }

  std::vector<kit::Bytes> files;
  kit::Bytes text;
};

void BM_TrainingMenuFrame(benchmark::State& state) {
  static TrainingMenu menu;
  GAME_CTrainingModeInfo* training = GAME_CTrainingModeInfo::GetInstance();
  for (auto _ : state) {
    training->Update();
    training->DrawMenu();
    VX_RenderCommandBuffer::Get()->Reset();
    VX_StreamTable::Get()->Clear();
  }
}
BENCHMARK(BM_TrainingMenuFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
