// The front-end frame on the null device: ten open menus of twenty rows (five option
// windows, five own windows), both message windows asking a question, and the help and
// control-tips lines, updated and drawn as the event-control task runs them each frame
// (target: under 0.3 ms).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "Scene/Consumer/cons_LocalizeText.h"
#include "Scene/Consumer/cons_MenuItemManager.h"
#include "Scene/Consumer/cons_MsgWindow.h"
#include "Scene/Consumer/cons_ResidentPack.h"
#include "Scene/Consumer/cons_UIFocusStack.h"
#include "bench/null_front_end.h"
#include "engine/render/render_command_buffer.h"
#include "engine/render/stream_table.h"
#include "tools/kit/front_end_packs.h"
#include "tools/kit/hip.h"
#include "tools/kit/localize_pack.h"

namespace {

constexpr int kMenus = 10;
constexpr int32_t kRows = 20;

struct FrontEnd {
  FrontEnd() {
    bench::StartNullFrontEnd();
    bench::LoadSampleJohchu(&files);
    text = kit::WriteLocalizeText({{"ROW", u"Screen brightness"}, {"ROWV2", u"Brighter"}, {"ROWT", u"How bright"},
                                   {"ASK", u"Save the settings?"}, {"MSGW_OK", u"OK"}, {"MSGW_NG", u"Cancel"},
                                   {"CTRL_UD_LR_Back", u"^mUpDown; Select  ^mLeftRight; Change"}});
    GetLocalizeText()->ParseMainText(reinterpret_cast<uint16_t*>(text.data()), uint32_t(text.size()));
    for (int m = 0; m < kMenus; ++m) {
      menus.push_back(std::make_unique<CMenuItemManager>());
      layouts.push_back(std::make_unique<MenuWindowLayout>());
      rows.push_back(std::vector<CMenuItem>(kRows));
      MenuWindowLayout::Init(layouts.back().get());
      CMenuItemManager& menu = *menus.back();
      menu.Setup(("MENU" + std::to_string(m)).c_str(), rows.back().data(), kRows, nullptr,
                 m % 2 ? layouts.back().get() : nullptr);
      for (int32_t i = 0; i < kRows; ++i) {
        rows.back()[size_t(i)].Set("ROW", 2, 5, 0, i, CMenuItem::kNoLink, CMenuItem::kNoLink, (i + kRows - 1) % kRows,
                                   (i + 1) % kRows, 100, 60 + 30 * i, 500, 28, nullptr, 0);
        rows.back()[size_t(i)].SetFlags(CMenuItem::kSteps);
      }
      // The stack holds nine names: one menu holds the focus, the others push nothing.
      if (m != kMenus - 1) menu.flags = CMenuItemManager::kNoFocusPush;
      menu.SetActive(1);
    }
    GAME_CMessageBoxParam question;
    question.text.Assign("ASK");
    MsgWindow_SetYesNo(&question);
    MsgWindow_Open(GetMessageWindow(0), question);
    MsgWindow_Open(GetMessageWindow(1), question);
  }

  std::vector<kit::Bytes> files;
  kit::Bytes text;
  std::vector<std::unique_ptr<CMenuItemManager>> menus;
  std::vector<std::unique_ptr<MenuWindowLayout>> layouts;
  std::vector<std::vector<CMenuItem>> rows;
};

void BM_FrontEndFrame(benchmark::State& state) {
  static FrontEnd frontEnd;
  for (auto _ : state) {
    GetUIInputState()->UpdateFrontEnd();
    VX_RenderCommandBuffer::Get()->Reset();
    VX_StreamTable::Get()->Clear();
  }
}
BENCHMARK(BM_FrontEndFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
