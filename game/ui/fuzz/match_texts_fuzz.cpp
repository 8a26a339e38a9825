// Victory quotes and profile stories from the fuzzer: the input is a text pack (glyph
// sheet, font, table) as "winmsg.pac" and "profstory.pac" hold, built into a scene text as
// the winner and profile screens build it; every entry of the table is then shown through
// the winner's quote object (kind 1) and the profile's story object (kind 3) for a frame
// each on the null device.
#include <cstddef>
#include <cstdint>

#include "engine/core/text_table.h"
#include "game/framework/class_generator_steam.h"
#include "game/framework/game_work.h"
#include "game/framework/scene_resources.h"
#include "game/ui/etc_manager.h"
#include "tools/kit/ui_layout.h"
#include "tools/testing/null_ui.h"

namespace {

constexpr uint32_t kWinnerScene = 12, kProfileScene = 8;
constexpr uint32_t kMaxEntries = 64;

const kit::Bytes& Script() {
  static const kit::Bytes script = kit::WriteUiScript(
      {{{"Quote", {kit::Ui("WinChildQuote", {2}), kit::Ui("Wait", {5})}},
        {"Story", {kit::Ui("PFChildStoryText", {2}), kit::Ui("Wait", {5})}},
        {"Text", {kit::Ui("Wait", {5})}}},
       {}});
  return script;
}

void Show(uint32_t scene, const char* entry) {
  GAME_CETCManager* manager = GAME_CETCManager::GetInstance();
  GAME_GetGameWork().SceneId = scene;
  manager->GetScriptFile(0)->Attach(Script().data(), Script().size());
  manager->CreateObjectByName(entry, 0xFFFFFFFFu, 0);
  ks_testing::NullUi& ui = ks_testing::NullUi::Get();
  ui.Frame(0);
  ui.Frame(0);
  manager->ReleaseAllObjects();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static GAMESTEAM_CClassGenerator generator;
  GAME_SetClassGenerator(&generator);
  ks_testing::NullUi& ui = ks_testing::NullUi::Get();
  GAME_SceneTextTable::Get().Create(GAME_SceneTextTable::kCapacity);
  uint32_t text = 0;
  if (CreateSceneText(data, uint32_t(size), &text)) {
    const auto* table = dynamic_cast<const VX_CText_ATF*>(GAME_SceneTextTable::Get().Get(text));
    const uint32_t count = table ? table->GetCount() : 0;
    GAME_CETCManager* manager = GAME_CETCManager::GetInstance();
    for (uint32_t entry = 0; entry < count && entry < kMaxEntries; ++entry) {
      manager->winnerState.quoteText = text;
      manager->winnerState.quoteLabel = int32_t(entry);
      Show(kWinnerScene, "Quote");
      manager->profileState.storyText = text;
      manager->profileState.storyEntry = int32_t(entry);
      Show(kProfileScene, "Story");
    }
  }
  GAME_SceneTextTable::Get().Empty();
  ui.Reset();
  return 0;
}
