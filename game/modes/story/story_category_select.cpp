/*
 * Runs the two-panel choice between story and tips as one global record that is drawn and polled
 * by the same Update call. Open resets the record and pushes a focus name; input counts only after
 * the slide-in has finished and while that name holds the focus. Confirm pops the focus and opens
 * the chosen menu, while cancel keeps the focus and the panels and requests the exit. The texts
 * are set under the same focus name.
 */
#include "game/modes/story/story_category_select.h"

#include "Scene/Consumer/cons_MenuBackdrop.h"
#include "Scene/Consumer/cons_MenuSE.h"
#include "Scene/Consumer/cons_MenuTextRecord.h"
#include "Scene/Consumer/cons_ResidentPack.h"
#include "Scene/Consumer/cons_UIFocusStack.h"
#include "Scene/Consumer/cons_UISprite.h"
#include "engine/core/color.h"
#include "game/framework/key_queries.h"
#include "game/modes/story/story_menus.h"
#include "game/modes/story/story_ui_scene.h"

namespace {

constexpr uint32_t kCategoryKeyConfirm = 1, kCategoryKeyCancel = 2, kCategoryKeyLeft = 9, kCategoryKeyRight = 10;
constexpr uint32_t kLayer = 104;
constexpr float kPanelY = 434.0f, kTitleY = 342.0f;

struct Category {
  const char* panel;
  const char* title;
  const char* help;
  int32_t menu;
  int32_t variant;
};

// The order must match kStory and kTips, since category indexes this table directly.
constexpr Category kCategories[2] = {
    {"panel_storyselect.hip", "storyselect_2.hip", "STMN_CategoryStoryT", kStoryMainMenu, 0},
    {"panel_senmei.hip", "tips_2.hip", "STMN_CategoryTipsT", kStoryEditionTipsMenu, 8},
};

// Push, pop, the focus test and the text owner all build the name here, so they cannot drift
// apart.
VX_String32 FocusName() {
  VX_String32 name;
  name.Assign("StoryCategorySelect");
  return name;
}

void Draw(const char* image, float x, float y, uint32_t colour) {
  uint32_t handle = 0;
  FindResidentTexture(GetResidentGroup("gr_storyselect"), &handle, image, nullptr);
  DrawUISprite(handle, x, y, 0.5f, colour, 1, kLayer, 1, 1.0f, 1.0f, nullptr, 0);
}

}  // namespace

CStoryCategorySelect* GetStoryCategorySelect() {
  static CStoryCategorySelect select;
  return &select;
}

void CStoryCategorySelect::Open(uint32_t which) {
  // Keeps the index inside the two-entry table: 2 becomes 0 and 3 becomes 1.
  category = which & 1;
  active = 1;
  closing = 0;
  frames = 0;
  PushUIExclusiveName(FocusName());
}

void CStoryCategorySelect::Update() {
  if (!active) return;
  const VX_String32 focus = FocusName();
  // The counter stops at 16, so the first 16 updates after opening take no input and t never
  // exceeds 1.
  if (frames < kInputFrame) {
    ++frames;
  } else if (IsUIExclusiveName(focus) && !closing) {
    const auto pressed = [](uint32_t key) { return GAME_IsKeyOnAny(kCurrentSidePlayer, key) != 0; };
    if (pressed(kCategoryKeyConfirm)) {
      active = 0;
      // The focus is given up before OpenStoryMenu runs, so this name is not left on the stack
      // above or below the next menu's.
      PopUIExclusiveName(focus);
      PlayMenuSE_00();
      OpenStoryMenu(kCategories[category].menu, 1);
      MenuBackdrop::SetVariant(kCategories[category].variant);
    } else if (pressed(kCategoryKeyCancel)) {
      // The record stays active, so the panels are still drawn while further keys are ignored.
      closing = 1;
      PlayMenuSE_01();
      RequestStoryUIExit(StoryUIShared::kBackToMainMenu, nullptr);
    } else if (pressed(kCategoryKeyLeft) || pressed(kCategoryKeyRight)) {
      category = 1 - category;
      PlayMenuSE_03();
    }
  }
  // The panels slide in from both sides while they fade in.
  const float t = float(frames) * 0.0625f;
  // At frame 8, t is 0.5 and slide is 150, which puts the panels at 200 and 1080; at frame 16 they
  // rest at 350 and 930.
  const int32_t slide = int32_t((1.0f - t) * 300.0f);
  const float x[2] = {float(350 - slide), float(930 + slide)};
  for (uint32_t k = 0; k < 2; ++k) {
    const bool selected = k == category;
    const float panel = selected ? 1.0f : 0.5f, title = selected ? 1.0f : 0.75f;
    Draw(selected ? "panel_01.hip" : "panel_00.hip", x[k], kPanelY, VX_ColorFromFloat4(t, 1.0f, 1.0f, 1.0f));
    Draw(kCategories[k].panel, x[k], kPanelY, VX_ColorFromFloat4(t, panel, panel, panel));
    Draw(kCategories[k].title, x[k], kTitleY, VX_ColorFromFloat4(t, title, title, title));
  }
  CResidentPack* johchu = GetResidentGroup_Johchu();
  UIText_SetIfOwner(GetHelpLine(), johchu, kCategories[category].help, focus, 0, 1);
  UIText_SetIfOwner(GetControlTipsLine(), johchu, "CTRL_StoryCategory", focus, 0, 1);
}
