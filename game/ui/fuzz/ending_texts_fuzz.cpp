// The ending's texts from the fuzzer: the input is a text pack as the ending text and the
// staff rolls hold, built into a scene text that serves as the ending text and all three
// staff-roll texts; every entry of the table is then shown for a frame each through an
// object of each text kind (the ending text, a staff line left and centred with its second
// line, the third staff text) on the null device.
#include <cstddef>
#include <cstdint>

#include "engine/core/text_table.h"
#include "game/framework/class_generator_steam.h"
#include "game/framework/game_work.h"
#include "game/framework/scene_resources.h"
#include "game/ui/ending_scene.h"
#include "game/ui/etc_manager.h"
#include "tools/kit/ui_layout.h"
#include "tools/testing/null_ui.h"

namespace {

constexpr uint32_t kMaxEntries = 64;

const kit::Bytes& EndingFuzzScript() {
  static const kit::Bytes script = kit::WriteUiScript({{{"Text", {kit::Ui("Wait", {5})}}}, {}});
  return script;
}

void ShowKind(uint32_t kind, int32_t entry, uint32_t centred) {
  GAME_CETCManager* manager = GAME_CETCManager::GetInstance();
  manager->GetScriptFile(0)->Attach(EndingFuzzScript().data(), EndingFuzzScript().size());
  GAME_CETCObjParam* object = manager->CreateObjectByName("Text", 0xFFFFFFFFu, 0);
  if (object) {
    object->kind = kind;
    object->userInt[0] = object->userInt[1] = uint32_t(entry);
    object->userState[0] = kind == Ending_CBase::kStaffText ? centred : 0;
  }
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
  GAME_GetGameWork().SceneId = SCENE_CEnding::kSceneNumber;
  uint32_t text = 0;
  if (CreateSceneText(data, uint32_t(size), &text)) {
    const auto* table = dynamic_cast<const VX_CText_ATF*>(GAME_SceneTextTable::Get().Get(text));
    const uint32_t count = table ? table->GetCount() : 0;
    EndingState& state = GAME_CETCManager::GetInstance()->endingState;
    state.arcadeText = state.staffText0 = state.staffText1 = state.staffText2 = text;
    for (uint32_t entry = 0; entry < count && entry < kMaxEntries; ++entry) {
      ShowKind(Ending_CBase::kEndingText, int32_t(entry), 0);
      ShowKind(Ending_CBase::kStaffText, int32_t(entry), 0);
      ShowKind(Ending_CBase::kStaffText, int32_t(entry), 1);
      ShowKind(Ending_CBase::kStaffTextB, int32_t(entry), 0);
    }
  }
  GAME_SceneTextTable::Get().Empty();
  ui.Reset();
  return 0;
}
