// The training menu's frame: start opens and closes it, the player moves between lines and
// pages, steps values, runs the page-0 actions and answers their questions; the panel's
// decorations are set up here and drawn by DrawMenu. The keys pass the empty focus name, so
// they are dead while the command list, key configuration or a question holds the focus.
#include <cstdio>
#include <string_view>

#include "Scene/Battle/battle_ObjectMngr.h"
#include "Scene/Consumer/cons_KeyConfigMenu.h"
#include "Scene/Consumer/cons_MenuSE.h"
#include "Scene/Consumer/cons_MenuTextRecord.h"
#include "Scene/Consumer/cons_MsgWindow.h"
#include "Scene/Consumer/cons_UIFocusStack.h"
#include "engine/core/name_buffer.h"
#include "engine/core/trace_log.h"
#include "game/framework/game_work.h"
#include "game/framework/key_queries.h"
#include "game/framework/key_value_text.h"
#include "game/framework/menu_key_context.h"
#include "game/framework/system_manager.h"
#include "game/modes/training/command_list.h"
#include "game/modes/training/training_info.h"
#include "game/modes/training/training_menu_look.h"
#include "game/online/network_mode.h"

// Turns one frame's keys into a snapshot and drives the pause menu from it. Update first settles
// opening and closing through two countdowns, an exit request and the open and hidden flags; only
// then, with the menu open, does it hand the same snapshot to UpdateOpenMenu. That moves the
// cursor and page, changes the value under the cursor and lets RunAction open a window or ask a
// question. The answer may come on a later frame, so TakeAnswer looks for it on each frame
// UpdateOpenMenu runs and tells what to do from the question's text. SetUpSprites comes last, when
// page and line are final.
struct TrainingMenuKeys {
  bool start, up, down, left, right, pageUp, pageDown, minus10, plus10, decide, cancel, hide;
  bool decideHeld, cancelHeld;
};

namespace {

// Length of the opening and closing slides. Update divides the countdowns by a literal 10.0f, so a
// change here must reach both slide formulas, or the slides would no longer start at their end
// positions.
constexpr uint32_t kCountdownFrames = 10;
constexpr uint32_t kMenuContextPaused = 0, kMenuContextAfterPause = 5;
constexpr uint32_t kTopModeMainMenu = 2, kTopModeCharacterSelect = 3;
constexpr int32_t kEventCharacterSelectRank = 65, kEventBackToNetworkMenu = 66;
constexpr int32_t kEventCharacterSelectRoom = 68, kEventBackToRoom = 69;


TrainingMenuKeys ReadKeys() {
  const int pad = GAME_GetGameWork().GetCurrentSidePad();
  const VX_String32 none{};
  const auto pressed = [&](uint32_t key) { return GAME_IsKeyTrigger(pad, key, none) != 0; };
  const auto repeat = [&](uint32_t key) { return GAME_IsKeyRepeat(pad, key, none) != 0; };
  const auto held = [&](uint32_t key) { return GAME_IsKeyOn(pad, key, none) != 0; };
  // Filled by position, so the order must follow the struct's fields: the first value is start,
  // the twelfth hide. Moves and value steps repeat while held, but start, decide, cancel and hide
  // count once a press.
  TrainingMenuKeys k{pressed(5), repeat(7),   repeat(8),  repeat(9),  repeat(10), repeat(15), repeat(16),
                     repeat(17), repeat(18), pressed(3), pressed(4), pressed(6), held(3),    held(4)};
  // One direction a frame: up, down, right, left in that order.
  if (k.up) k.down = k.right = k.left = false;
  if (k.down) k.right = k.left = false;
  if (k.right) k.left = false;
  return k;
}

bool NameIs(const TrainingSettingRow& row, const char* name) { return std::string_view(row.name) == name; }

// Going back from page 0 takes the last page from the table's row count, going forward stops at
// kTrainingPageCount; the two must agree, or the wraps would disagree about which page is last.
int32_t WrapPage(int32_t page) {
  if (page < 0) return kTrainingSettingCount / kTrainingLinesPerPage - 1;
  return page >= kTrainingPageCount ? 0 : page;
}

// Training in a network wait: the step of those waits, else 0.
uint32_t NetworkWaitStep() {
  const uint32_t step = GAME_GetNetworkModeWork()->stepId;
  return step == GAME_CNetworkModeWork::kRankBattleWait || step == GAME_CNetworkModeWork::kPlayerTrainingWait ? step : 0;
}

// A pause needs a running fight. kNoPauseInWait counts only during one of the two network waits;
// outside them it is ignored.
bool PausingAllowed() {
  if (!(BATTLE_CObjectManager::GetInstance()->sequence.flags & BATTLE_CSequence::kFighting)) return false;
  return !(NetworkWaitStep() != 0 && (GAME_GetNetworkModeWork()->waitFlags & GAME_CNetworkModeWork::kNoPauseInWait));
}

// The text id is also the question's identity: TakeAnswer compares it with its own literals, so an
// id changed in one place must change in the other.
void Ask(const char* question) {
  GAME_CMessageBoxParam request;
  request.Init();
  request.text.Assign(question);
  MsgWindow_SetYesNo(&request);
  MsgWindow_Open(GetMessageWindow(0), request);
}

}  // namespace

CMenuTextRecord* GetTrainingInfoLine() {
  static CMenuTextRecord line(1);
  return &line;
}

// Only starts the slide; Update raises kMenuOpen later in the same call. The closing countdown is
// cleared because Update tests it before the opening one.
void GAME_CTrainingModeInfo::OpenMenu() {
  exitRequest = 0;
  menuAlpha = 0.0f;
  closingCountdown = 0;
  openingCountdown = kCountdownFrames;
  CMenuTextRecord::Reset(GetControlTipsLine());
  CMenuTextRecord::Reset(GetHelpLine());
  GetUIInputState()->ClearPadRemoved();
  VX_TraceLine("training menu");
  PlayMenuSE_04();
  GAME_SetMenuKeyContext(kMenuContextPaused);
}

// kMenuOpen stays set so that the panel is still drawn while it slides out; Update drops the flag
// when the countdown reaches zero.
void GAME_CTrainingModeInfo::CloseMenu() {
  exitRequest = 0;
  closingCountdown = kCountdownFrames;
  openingCountdown = 0;
  PlayMenuSE_06();
  GAME_SetMenuKeyContext(kMenuContextAfterPause);
}

void GAME_CTrainingModeInfo::Update() {
  const TrainingMenuKeys keys = ReadKeys();
  // Taken before the countdowns change, so an open or close begun by start below holds back input
  // only from the next frame on.
  bool interactive = closingCountdown == 0 && openingCountdown == 0 && exitRequest == 0;
  if (flags & kMenuHidden) {
    closingCountdown = 0;
    // The key that brings the menu back is used up by the return below, so a cancel here does not
    // also close the menu.
    if (interactive && (keys.decide || keys.cancel || keys.start || keys.hide)) flags &= ~kMenuHidden;
    return;
  }
  // True only on the frame the menu opens: SetUpSprites then puts the cursor bar straight on its
  // line instead of easing it from its old place.
  bool openedNow = false;
  if (!(flags & kMenuOpen)) {
    if (PausingAllowed() && interactive && openingCountdown == 0 && keys.start) {
      OpenMenu();
      openedNow = true;
    }
  } else if (exitRequest == 0) {
    if (interactive && openingCountdown == 0) {
      if (keys.start) {
        CloseMenu();
      } else {
        const TrainingSettingRow& row = GetTrainingSettingTable()[page * kTrainingLinesPerPage + line];
        // Decide on the close row and cancel only ask for the exit; the branch below closes once
        // both are released. Start closes at once.
        exitRequest = (keys.decide && NameIs(row, "TRI_Close")) || keys.cancel ? 1 : 0;
        if (exitRequest) interactive = false;
      }
    }
  } else {
    interactive = false;
    // Closing waits until decide and cancel are both let go.
    if (!keys.decideHeld && !keys.cancelHeld) CloseMenu();
  }
  if (closingCountdown > 0) {
    // Starts slowly and speeds up: countdown 10 gives offset 0, 5 gives 7.5 and 1 gives 9.9, after
    // which the open flag falls and this frame skips UpdateOpenMenu.
    const float c = float(closingCountdown) / 10.0f;
    slideOffset = 10.0f - 10.0f * c * c;
    if (--closingCountdown == 0) flags &= ~kMenuOpen;
  } else if (openingCountdown > 0) {
    flags |= kMenuOpen;
    // The mirror of closing, fast first and then settling: countdown 10 gives -10, 5 gives -2.5
    // and 1 gives -0.1, then the offset rests at 0.
    const float c = float(openingCountdown) / 10.0f;
    slideOffset = -10.0f * c * c;
    --openingCountdown;
  } else {
    slideOffset = 0.0f;
  }
  // Runs with the menu open or closed, but not on hidden frames, which have returned above.
  UpdateDummyRecording();
  if (!(flags & kMenuOpen)) return;
  UpdateOpenMenu(keys, interactive, openedNow);
}

void GAME_CTrainingModeInfo::UpdateOpenMenu(const TrainingMenuKeys& keys, bool interactive, bool openedNow) {
  // Full after seven frames (six steps make 0.9, the seventh is capped at 1), so the rows have
  // arrived before the ten-frame slide ends.
  menuAlpha = menuAlpha + 0.15f < 1.0f ? menuAlpha + 0.15f : 1.0f;
  const TrainingSettingRow* rows = GetTrainingSettingTable();
  // Looks the row up anew at each call, so it follows changes of page and line made further down.
  const auto current = [&]() -> const TrainingSettingRow& { return rows[page * kTrainingLinesPerPage + line]; };
  const int32_t startLine = line, startPage = page;
  if (interactive) {
    const bool down = keys.down;
    if (keys.down) line = (line + 1) % kTrainingLinesPerPage;
    if (keys.up) line = (line + kTrainingLinesPerPage - 1) % kTrainingLinesPerPage;
    // Steps over empty rows in the direction of travel, upwards when down was not pressed. Each
    // page needs at least one row that is not empty, or this would never end. Pages turn after
    // this loop, so a cursor that lands on an empty row moves off it on the next interactive
    // frame.
    while (current().kind == TrainingSettingRow::kEmpty)
      line = down ? (line + 1) % kTrainingLinesPerPage : (line + kTrainingLinesPerPage - 1) % kTrainingLinesPerPage;
    if (keys.pageUp)
      page = WrapPage(page - 1);
    else if (keys.pageDown)
      page = WrapPage(page + 1);
  }
  if (NameIs(current(), "TRI_ActiveSlot")) {
    const char* code = GAME_FighterCode(SlotFighter(ClampSlot(GetTrainingSettingByName("TRI_ActiveSlot"))));
    char text[64];
    std::snprintf(text, sizeof text, "TRI_SlotSave_%s", code ? code : "NONE");
    UIText_SetIfOwner(GetTrainingInfoLine(), nullptr, text, VX_String32{}, 0, 0);
  }
  const TrainingSettingRow& row = current();
  const bool action = row.kind == TrainingSettingRow::kSetting && (row.flags & TrainingSettingRow::kAction);
  if (interactive && ((keys.decide && action && NameIs(row, "TRI_MenuHide")) || keys.hide)) flags |= kMenuHidden;
  if (interactive) {
    if (row.kind == TrainingSettingRow::kPageTop) {
      if (keys.left) page = WrapPage(page - 1);
      if (keys.right) page = WrapPage(page + 1);
    } else if (row.kind == TrainingSettingRow::kSetting) {
      const bool numeric = row.flags & TrainingSettingRow::kNumeric;
      const int32_t d = keys.left                ? -1
                        : keys.right             ? 1
                        : numeric && keys.minus10 ? -10
                        : numeric && keys.plus10  ? 10
                                                  : 0;
      // Wide: a save may hold any value, and a step from it must not overflow.
      int64_t n = int64_t(GetSettingValue(&row)) + d;
      // A step off either end wraps to the other; a step past it stops there.
      if (d > 0) {
        // Equality with maximum + d means the value stood exactly at the end. In a range of 0 to
        // 100, 95 + 10 = 105 stops at 100, and the next 100 + 10 = 110 wraps to 0.
        if (n == row.maximum + d)
          n = row.minimum;
        else if (n >= row.maximum)
          n = row.maximum;
      } else if (d < 0) {
        if (n == row.minimum + d)
          n = row.maximum;
        else if (n <= row.minimum)
          n = row.minimum;
      }
      // Also called without a step, writing back the value just read. The cast fits: a step up
      // ends at most at maximum, a step down at least at minimum.
      ChangeSettingValue(&row, int32_t(n));
      if (keys.left || keys.right) PlayMenuSE_03();
    }
  }
  // Compared with the frame's start, so several moves in one frame make one sound. The glow
  // restarts at 0 and is full again after four steps of 25.
  if (line != startLine || page != startPage) {
    cursorGlow = 0;
    PlayMenuSE_02();
  }
  if (cursorGlow < 100) cursorGlow += 25;
  if (interactive && keys.decide) RunAction(current());
  TakeAnswer();
  SetUpSprites(openedNow);
}

// Rows with no branch here do nothing, which is right for the close and hide rows: Update and
// UpdateOpenMenu handle those by name.
void GAME_CTrainingModeInfo::RunAction(const TrainingSettingRow& row) {
  const uint32_t step = NetworkWaitStep();
  if (NameIs(row, "TRI_SetToDefault")) {
    Ask("TrainingEtc_SetToDefaultWindow");
  } else if (NameIs(row, "TRI_KeyConfig")) {
    OpenKeyConfigMenu(GAME_GetGameWork().GetCurrentSidePad());
  } else if (NameIs(row, "TRI_CharacterSelect")) {
    Ask("BTPM_CharacterSelectYesNo");
  } else if (NameIs(row, "TRI_CommandList")) {
    const GAME_CGameWork& work = GAME_GetGameWork();
    GetCommandListManager()->Open(work.GetCurrentSidePad(), work.BattleSlot[0].Fighter, work.BattleSlot[1].Fighter);
  } else if (NameIs(row, "TRI_DeleteSlot")) {
    Ask("TrainingEtc_DeleteSlot");
  } else if (NameIs(row, "BTPM_ReturnToMainMenu")) {
    // One row asks one of three questions by network wait; DrawPanel changes the row's label by
    // the same step, so keep the two in line.
    Ask(step == GAME_CNetworkModeWork::kRankBattleWait      ? "NTWK_DoYouGoBackToNetworkMenu"
        : step == GAME_CNetworkModeWork::kPlayerTrainingWait ? "NTWK_DoYouGoBackToRoom"
                                                             : "BTPM_ReturnToMainMenuYesNo");
  }
}

void GAME_CTrainingModeInfo::TakeAnswer() {
  const MsgWindow* window = GetMessageWindow(0);
  if (MsgWindow_GetResult(window) != 1) return;
  const std::string_view question = window->request.text.text;
  const uint32_t step = NetworkWaitStep();
  GAME_CNetworkModeWork* network = GAME_GetNetworkModeWork();
  if (question == "TrainingEtc_SetToDefaultWindow") {
    const TrainingSettingRow* rows = GetTrainingSettingTable();
    // Goes through the rows of all pages, not just the one shown, and the recordings are cleared
    // along with the settings.
    for (int32_t r = 0; r < kTrainingSettingCount; ++r) ChangeSettingValue(&rows[r], rows[r].defaultValue);
    ClearRecordings();
  } else if (question == "TrainingEtc_DeleteSlot") {
    ClearRecordings();
  } else if (question == "BTPM_CharacterSelectYesNo") {
    if (step == GAME_CNetworkModeWork::kRankBattleWait)
      network->PushEvent(kEventCharacterSelectRank, -1, -1);
    else if (step == GAME_CNetworkModeWork::kPlayerTrainingWait)
      network->PushEvent(kEventCharacterSelectRoom, -1, -1);
    else
      GAME_GetGameWork().RequestedTopMode = kTopModeCharacterSelect;
  } else if (question == "BTPM_ReturnToMainMenuYesNo") {
    GAME_GetGameWork().RequestedTopMode = kTopModeMainMenu;
  } else if (question == "NTWK_DoYouGoBackToNetworkMenu") {
    // The step is read again when the answer arrives: if the wait has ended or changed since the
    // question, no event is sent.
    if (step == GAME_CNetworkModeWork::kRankBattleWait) network->PushEvent(kEventBackToNetworkMenu, -1, -1);
  } else if (question == "NTWK_DoYouGoBackToRoom") {
    if (step == GAME_CNetworkModeWork::kPlayerTrainingWait) network->PushEvent(kEventBackToRoom, -1, -1);
  }
}
