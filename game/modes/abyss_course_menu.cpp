/*
 * Runs the screen on which a course or the suspended run is chosen. Reset takes the choices from
 * the save, Update turns the pad into a cursor or the continue flag, and Draw shows that state. A
 * decision goes through WarnDropReward, which may open a question; the menu then stays active and
 * Update polls the answer before it reads the pad again. Leaving clears the active flag and tells
 * the shared UI state, with `decided` set only when a choice was made.
 */
#include "game/modes/abyss_course_menu.h"

#include <cstdio>

#include "Scene/Consumer/cons_FrontEndPanels.h"
#include "Scene/Consumer/cons_LocalizeDraw.h"
#include "Scene/Consumer/cons_MenuSE.h"
#include "Scene/Consumer/cons_MenuTextRecord.h"
#include "Scene/Consumer/cons_MsgWindow.h"
#include "Scene/Consumer/cons_SpriteDrawParam.h"
#include "game/framework/game_work.h"
#include "game/framework/key_queries.h"
#include "game/framework/save_block.h"
#include "game/framework/save_data_manager.h"
#include "game/framework/save_sequence.h"
#include "game/modes/abyss_param_window.h"
#include "game/modes/abyss_save.h"
#include "game/modes/abyss_sprites.h"
#include "game/modes/abyss_state.h"
#include "game/modes/abyss_ui_state.h"

namespace {

enum : uint32_t { kDecide = 1, kCancel = 2, kUp = 7, kDown = 8, kLeft = 9, kRight = 10 };
constexpr int32_t kRepeatDelay = 8;
constexpr int32_t kRepeatPeriod = 6;
constexpr int32_t kPanelWidth = 270;

const uint8_t* SaveBlock() { return CSaveDataManager::GetSaveData()->At(kSaveAbyssBlock, kAbyssSaveBlockBytes); }

uint32_t SavedWord(uint32_t offset) { return CSaveDataManager::GetSaveData()->GetU32(kSaveAbyssBlock + offset); }

}  // namespace

AbyssCourseMenu* GetAbyssCourseMenu() {
  static AbyssCourseMenu menu;
  return &menu;
}

// Leaves the active flag alone, so whoever opens the menu has to set it. The cleared count is cut
// to 3, which allows at most four panels, 0 to 3.
void AbyssCourseMenu::Reset() {
  flags = 0;
  cursor = 0;
  const uint32_t cleared = SavedWord(kAbyssSaveCourseCleared) & 0xFF;
  highest = uint8_t(cleared > 3 ? 3 : cleared);
  if (AbyssHasSuspendedRun(SaveBlock(), kAbyssSaveBlockBytes)) flags |= kHasSuspendedRun;
  result = kResultBack;
  warning = 0;
  repeatFrames = 0;
}

// Compares the depth of the dropped purse with the goal and the starting depth of the chosen way.
// A purse beyond the goal is reported first, even if the other test would match too. For a goal of
// 20 and a start at 10, a purse at 25 or at 5 warns, and one at 15 does not.
int AbyssCourseMenu::WarnDropReward() {
  const AbyssState* run = GetAbyssState();
  if (!run->HasDropReward()) return 0;
  uint32_t depth = run->depth, course = run->course;
  // Continuing starts from the saved run, so its depth and course replace the current ones; the
  // saved depth is held between 1 and the shown cap.
  if (flags & kContinueSelected) {
    depth = SavedWord(kAbyssSaveRunDepth);
    depth = depth < 1 ? 1 : depth > kAbyssDepthShownCap ? kAbyssDepthShownCap : depth;
    course = SavedWord(kAbyssSaveRunCourse);
  }
  // A negative goal means there is none to compare with, and only the starting depth is tested.
  const int32_t goal = AbyssGoalForCourse(course);
  const char* text = nullptr;
  if (goal >= 0 && run->dropDepth > uint32_t(goal))
    text = "ABY_MM_DROP_REWARD_DISABLE_GET";
  else if (run->dropDepth < depth)
    text = "ABY_MM_DROP_REWARD_DEPTH_UNDER";
  if (!text) return 0;
  GAME_CMessageBoxParam request;
  request.Init();
  request.text.Assign(text);
  MsgWindow_SetYesNo(&request);
  warning = MsgWindow_Open(GetMessageWindow(0), request);
  flags |= kWaitingForWarning;
  return 1;
}

void AbyssCourseMenu::Update() {
  if (!active || CSaveSequence::GetInstance()->IsBusy()) return;
  AbyssUIState* ui = GetAbyssUIState();
  // The question has the input to itself. Yes leaves with the choice already stored; another
  // answer, or a window closed without one, returns to the menu, and no answer yet keeps waiting.
  if (flags & kWaitingForWarning) {
    const int32_t answer = MsgWindow_GetResultIf(GetMessageWindow(0), warning);
    if (answer == 1) {
      active = 0;
      ui->StartLeaving();
      ui->decided = 1;
    } else if (answer != 0 || !MsgWindow_IsOpen(GetMessageWindow(0))) {
      flags &= uint8_t(~kWaitingForWarning);
    }
    return;
  }
  const int pad = AbyssPlayerPad();
  const VX_String32 none{};
  const bool held[4] = {GAME_IsKeyOn(pad, kLeft, none) != 0, GAME_IsKeyOn(pad, kRight, none) != 0,
                        GAME_IsKeyOn(pad, kUp, none) != 0, GAME_IsKeyOn(pad, kDown, none) != 0};
  const bool any = held[0] || held[1] || held[2] || held[3];
  // One counter serves all four directions, so sliding from one to another without letting go does
  // not restart it.
  repeatFrames = any ? repeatFrames + 1 : 0;
  // Fires on frame 1, then on 14, 20, 26 and so on: after the delay of 8 the first multiple of 6
  // falls on 8 + 6.
  const bool fire = repeatFrames == 1 || (repeatFrames > kRepeatDelay && (repeatFrames - kRepeatDelay) % kRepeatPeriod == 0);
  if (fire && highest > 0 && (held[0] || held[1])) {
    // Wraps at both ends: with a highest of 2, left from 0 goes to 2 and right from 2 goes to 0.
    // Left wins when both are held.
    cursor = uint8_t(held[0] ? (cursor == 0 ? highest : cursor - 1) : (cursor >= highest ? 0 : cursor + 1));
    PlayMenuSE_02();
  }
  if (fire && (flags & kHasSuspendedRun) && (held[2] || held[3])) {
    // There are only two lines to choose from, so up and down both just toggle.
    flags ^= kContinueSelected;
    PlayMenuSE_02();
  }
  if (GAME_IsKeyTrigger(pad, kDecide, none)) {
    if (flags & kContinueSelected) {
      result = kResultContinue;
    } else {
      result = uint8_t(cursor > 6 ? 6 : cursor);
      // Courses count from 1 and the cursor from 0. This must be stored before WarnDropReward,
      // which reads the run's course.
      GetAbyssState()->course = uint32_t(cursor) + 1;
    }
    if (!WarnDropReward()) {
      active = 0;
      ui->StartLeaving();
      ui->decided = 1;
    }
    PlayMenuSE_00();
  } else if (GAME_IsKeyTrigger(pad, kCancel, none)) {
    active = 0;
    result = kResultBack;
    ui->StartLeaving();
    PlayMenuSE_01();
  }
}

// Centres the row on x 640. Panels are 512 wide but only 270 apart, so they overlap. With a
// highest of 1 the row is 782 wide, and the left edges are 640 - 391 + 1 = 250 and 520.
int32_t AbyssCourseMenu::PanelLeft(int32_t highest, int32_t course) {
  return 640 - (highest * kPanelWidth + 512) / 2 + 1 + course * kPanelWidth;
}

void AbyssCourseMenu::Draw() const {
  const bool continuing = (flags & kContinueSelected) != 0;
  for (int32_t c = 0; c <= highest; ++c) {
    // While "continue" is selected no course is lit, although the cursor keeps its place.
    const bool lit = c == cursor && !continuing;
    const float x = float(PanelLeft(highest, c));
    DrawAbyssImage(lit ? "panel_01.hip" : "panel_00.hip", x, 115.0f, 0xFFFFFFFF, kAbyssScreenLayer, false);
    char art[24];
    std::snprintf(art, sizeof art, "abyss_menu%02d.hip", c);
    DrawAbyssImage(art, x, 115.0f, lit ? 0xFFFFFFFF : 0xFF909090, kAbyssScreenLayer, false);
  }
  const bool suspended = (flags & kHasSuspendedRun) != 0;
  if (suspended) {
    DrawAbyssImage(continuing ? "sentaku_on.hip" : "sentaku_off.hip", 384.0f, 497.0f, 0xFFFFFFFF, kAbyssScreenLayer, false);
    DrawAbyssImage(continuing ? "continuity_on.hip" : "continuity_off.hip", 384.0f, 497.0f, 0xFFFFFFFF, kAbyssScreenLayer,
                   false);
  }
  const char* hint = suspended ? (highest > 0 ? "CTRL_ABY_MENU_LRUD" : "CTRL_ABY_MENU_UD")
                               : (highest > 0 ? "CTRL_ABY_MENU_LR" : "CTRL_ABY_MENU");
  UIText_SetIfOwner(GetControlTipsLine(), nullptr, hint, VX_String32{}, 0, 1);
  char tip[32];
  if (continuing)
    std::snprintf(tip, sizeof tip, "ABY_MENU_TIPS_CONTINUE");
  else
    std::snprintf(tip, sizeof tip, "ABY_MENU_TIPS_LV%d", cursor + 1);
  UIText_SetIfOwner(GetHelpLine(), nullptr, tip, VX_String32{}, 0, 1);
}
