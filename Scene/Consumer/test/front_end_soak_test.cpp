// A long run of the front end: 200,000 frames of random keys on pad 0 over ten menus of
// twenty rows (layout windows and own windows, with and without delays and flags), both
// message windows with random questions, the hide mode and, now and then, a scene change.
// After every frame the focus stack holds exactly the names of what is open (each open
// menu that pushes, window 0, the hide mode), never more than nine, the invitation window
// holds the override, and nothing was fatal. Labelled long: tools/long-tests runs it.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "Scene/Consumer/cons_MsgWindow.h"
#include "Scene/Consumer/cons_UIFocusStack.h"
#include "Scene/Consumer/test/menu_harness_fixture.h"
#include "engine/core/fatal_error.h"

namespace {

using Keys = ScriptedMenuKeys;

constexpr int kFrames = 200000;
constexpr int kMenus = 10;

class FrontEndSoak : public MenuHarness {
 protected:
  void SetUp() override {
    MenuHarness::SetUp();
    Localize({{"ASK", u"Go on?"}, {"ROW", u"Row"}, {"MSGW_OK", u"OK"}, {"MSGW_NG", u"Cancel"}});
    for (int m = 0; m < kMenus; ++m) {
      menus.push_back(std::make_unique<RecordingMenu>());
      layouts.push_back(std::make_unique<MenuWindowLayout>());
      MenuWindowLayout::Init(layouts.back().get());
      RecordingMenu& menu = *menus.back();
      menu.Ring(("MENU" + std::to_string(m)).c_str(), 20, m % 2 ? layouts.back().get() : nullptr);
      for (int32_t i = 0; i < 20; ++i) {
        CMenuItem& row = menu.rows[size_t(i)];
        row.label.Assign("ROW");
        if (i % 3 == 0) row.Set("ROW", i % 4, 5, 0, i, CMenuItem::kNoLink, CMenuItem::kNoLink, (i + 19) % 20,
                                (i + 1) % 20, 100, 60 + 30 * i, 500, 28, nullptr, 0),
                            row.SetFlags(CMenuItem::kSteps);
        if (i % 7 == 6) row.ClearFlags(CMenuItem::kShown);
      }
      static constexpr uint32_t kFlags[kMenus] = {0, 0x20, 0x4, 0x8, 0x10, 0x2, 0x1, 0, 0x20 | 0x8, 0};
      menu.flags = kFlags[m];
      menu.priority = int32_t((m * 37) % 11) * 100;
      menu.closeDelay = m % 3 == 0 ? 8 : 0;
      menu.clipTop = m == 4 ? 100 : -9999;
      menu.clipBottom = m == 4 ? 500 : 9999;
    }
  }
  // What the stack must hold: the names of the open holders.
  std::vector<std::string> Expected() const {
    std::vector<std::string> names;
    for (const auto& menu : menus)
      if (menu->active && !menu->closing && !(menu->flags & CMenuItemManager::kNoFocusPush)) names.push_back(menu->name.text);
    if (GetMessageWindow(0)->open) names.push_back("MsgWindow");
    if (GetUIHideState()->uiHidden) names.push_back("WindowHide");
    std::sort(names.begin(), names.end());
    return names;
  }
  static std::vector<std::string> Held() {
    const UIExclusiveNameStack* stack = GetUIExclusiveNameStack();
    std::vector<std::string> names;
    for (int32_t d = 1; d <= stack->depth; ++d) names.push_back(stack->names[d].text);
    std::sort(names.begin(), names.end());
    return names;
  }
  static GAME_CMessageBoxParam Question(std::mt19937& random) {
    GAME_CMessageBoxParam r;
    r.text.Assign("ASK");
    switch (random() % 4) {
      case 0: MsgWindow_SetYesNo(&r); break;
      case 1: MsgWindow_ClearButtons(&r); break;
      case 2: r.countdown = int32_t(random() % 200); break;
      default: r.cancellable = 1; break;
    }
    if (random() % 5 == 0) r.flags |= GAME_CMessageBoxParam::kReopen;
    return r;
  }

  std::vector<std::unique_ptr<RecordingMenu>> menus;
  std::vector<std::unique_ptr<MenuWindowLayout>> layouts;
};

TEST_F(FrontEndSoak, TwoHundredThousandRandomFramesKeepTheFocusStackInStep) {
  std::mt19937 random(20260214);
  static constexpr uint32_t kMasks[] = {0, Keys::kDecide, Keys::kCancel, Keys::kUp, Keys::kDown, Keys::kLeft,
                                        Keys::kRight, Keys::kStart, Keys::kBack, Keys::kUp | Keys::kLeft,
                                        Keys::kDecide | Keys::kCancel, 1u << 12, 1u << 18};
  const uint32_t fatal = VX_FatalReportCount();
  int32_t deepest = 0, opens = 0, answers = 0;
  for (int frame = 0; frame < kFrames; ++frame) {
    const uint32_t roll = random() % 1000;
    const bool room = GetUIExclusiveNameStack()->depth < UIExclusiveNameStack::kSlots - 1;
    if (roll < 20 && room) {
      RecordingMenu& menu = *menus[random() % kMenus];
      menu.SetActive(1);
      opens += menu.active;
    } else if (roll < 24 && room) {
      MsgWindow_Open(GetMessageWindow(0), Question(random));
    } else if (roll < 26) {
      MsgWindow_Open(GetMessageWindow(1), Question(random));
    } else if (roll < 28) {
      MsgWindow_Close(GetMessageWindow(random() % 2));
    } else if (roll < 30 && room) {
      SetUIHidden(1, 0);
    } else if (roll < 31) {
      SetUIHidden(0, 0);
    } else if (roll == 999 && random() % 20 == 0) {
      GetUIInputState()->ResetUIState();
      ASSERT_EQ(GetUIExclusiveNameStack()->depth, 0);
    }
    Frame(random() % 3 == 0 ? kMasks[random() % (sizeof kMasks / sizeof kMasks[0])] : 0);
    answers += GetMessageWindow(0)->result != 0 || GetMessageWindow(1)->result != 0;
    deepest = std::max(deepest, GetUIExclusiveNameStack()->depth);
    ASSERT_LE(GetUIExclusiveNameStack()->depth, UIExclusiveNameStack::kSlots - 1) << frame;
    ASSERT_EQ(Held(), Expected()) << "frame " << frame;
    ASSERT_EQ(GetUIExclusiveNameStack()->overrideActive, GetMessageWindow(1)->open) << frame;
    ASSERT_EQ(VX_FatalReportCount(), fatal) << frame;
  }
  // The run went deep and both opened and answered often.
  EXPECT_GE(deepest, 6);
  EXPECT_GT(opens, 1000);
  EXPECT_GT(answers, 100);
}

}  // namespace
