// The main menu's frame on the null device with the kit's sample images: its logic and its
// picture (backdrop, emblem, fourteen rows, the banners, 150 sparkles, the side panel
// open) as the scene runs them each frame (target: under 0.2 ms for both).
#include <benchmark/benchmark.h>

#include <vector>

#include "Scene/Consumer/cons_LocalizeText.h"
#include "Scene/Consumer/cons_MainMenu.h"
#include "Scene/Consumer/cons_ResidentPack.h"
#include "bench/null_front_end.h"
#include "engine/core/random.h"
#include "engine/render/render_command_buffer.h"
#include "engine/render/stream_table.h"
#include "tools/kit/front_end_packs.h"
#include "tools/kit/hip.h"
#include "tools/kit/localize_pack.h"
#include "tools/kit/main_menu_packs.h"

namespace {

struct MainMenu {
  MainMenu() {
    bench::StartNullFrontEnd();
    VX_Random::CreateGenerators(2);
    Load(GetResidentGroup_Johchu(), kit::SampleJohchuImages(), CResidentPack::kCommon);
    CResidentPack* group = GetResidentGroup("gr_mainmenu");
    Load(group, kit::SampleMainMenuImages(), CResidentPack::kCommon);
    Load(group, kit::SampleMainMenuLanguageImages(), CResidentPack::kLanguage);
    const kit::LetterFont font = kit::MakeLetterFont(kit::LetterCharacters());
    files.push_back(kit::WriteToolFont(font.font));
    files.push_back(kit::WriteHip(font.sheet));
    GetLocalizeText()->AttachFont(files[files.size() - 2].data(), uint32_t(files[files.size() - 2].size()),
                                  files.back().data(), uint32_t(files.back().size()));
    text = kit::WriteLocalizeText(kit::MainMenuTexts());
    GetLocalizeText()->ParseMainText(reinterpret_cast<uint16_t*>(text.data()), uint32_t(text.size()));
    MainMenuWork* menu = GetMainMenuWork();
    menu->cursor = kMainMenuVersus;
    menu->StartVisit();
    menu->saveChecked = 1;
    // Past the comet, with the side panel open and a pad on side 1.
    for (int i = 0; i < 150; ++i) menu->Update();
    menu->sidesNeeded = 2;
    menu->panelClock = 0;
    menu->side1Pad = 0;
  }
  void Load(CResidentPack* group, const kit::NamedHips& images, int32_t archive) {
    for (const auto& [name, image] : images) {
      files.push_back(kit::WriteHip(image));
      group->AddTexture(files.back().data(), uint32_t(files.back().size()), name.c_str(), CResidentPack::kHipImages,
                        archive);
    }
    group->SortTextureNames();
    group->ready = 1;
  }

  std::vector<kit::Bytes> files;
  kit::Bytes text;
};

void BM_MainMenuFrame(benchmark::State& state) {
  static MainMenu mainMenu;
  MainMenuWork* menu = GetMainMenuWork();
  for (auto _ : state) {
    menu->Update();
    menu->Draw();
    // The sparkles come back every 360 frames; the counter stays in the busy part.
    if (menu->frameCounter > 340) menu->frameCounter = 100;
    VX_RenderCommandBuffer::Get()->Reset();
    VX_StreamTable::Get()->Clear();
  }
}
BENCHMARK(BM_MainMenuFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
