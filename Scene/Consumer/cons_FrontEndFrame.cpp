// The two routines that tie the front end together: the frame the event-control task runs
// once per frame after the scenes, and the reset every scene change makes.
#include <initializer_list>

#include "Scene/Consumer/cons_FrontEndRecords.h"
#include "Scene/Consumer/cons_KeyConfigMenu.h"
#include "Scene/Consumer/cons_Keyframes.h"
#include "Scene/Consumer/cons_LocalizeDraw.h"
#include "Scene/Consumer/cons_MenuItemManager.h"
#include "Scene/Consumer/cons_MenuTextRecord.h"
#include "Scene/Consumer/cons_MsgWindow.h"
#include "Scene/Consumer/cons_NoticeLine.h"
#include "Scene/Consumer/cons_PlayerCard.h"
#include "Scene/Consumer/cons_TextKeyword.h"
#include "Scene/Consumer/cons_UIFocusStack.h"
#include "game/framework/game_work.h"
#include "game/framework/key_queries.h"
#include "game/framework/save_data_manager.h"
#include "game/framework/save_sequence.h"
#include "game/modes/abyss_mode.h"
#include "game/modes/play_count_settle.h"
#include "game/modes/training/command_list.h"
#include "game/modes/training_mode_info.h"
#include "game/online/replay_data.h"

namespace {

// The save data's counters: play time (frames, up to 792,000) and time spent in training
// (the statistic of achievement 7, which the battle grants at 108,000 frames).
constexpr uint32_t kPlayFramesStat = 12;
constexpr uint32_t kTrainingFramesStat = 7;
constexpr uint32_t kPlayFramesLimit = 792000;
constexpr int32_t kTrainingIdleLimit = 54000;
constexpr int32_t kPadsAlwaysPresent = 2;
constexpr uint32_t kHintLayer = 94;

// While the UI is hidden: the blinking hint and the owner's keys that show it again.
void RunHiddenUI(UIHideState* hide) {
  // The hint fades in over 15 counts, holds until 75 and is gone at 90. The counter is read before
  // it is stepped, so a cycle opens at n = 0 with alpha 0.
  const int32_t n = hide->hintCounter % UIHideState::kHintCycle;
  ++hide->hintCounter;
  const float alpha = InterpolateKeyframes(float(n), 0.0f, 15.0f, 1.0f, 75.0f, 1.0f, 90.0f, 0.0f, 0.0f, 0.0f);
  // The wording flips on an alpha of exactly zero, so the swap between the two texts is not seen.
  if (alpha == 0.0f) hide->hintText ^= 1;
  VX_String64 text;
  text.Assign(hide->hintText == 0 ? "MenuHideCancelSTEAM" : "MenuHideCancel");
  // Alpha goes into the top byte over white: 0.5 gives 127, hence 0x7FFFFFFF.
  const uint32_t colour = uint32_t(alpha * 255.0f) << 24 | 0x00FFFFFF;
  const int32_t iconSet = GetTextKeywordFlags()->keywordIconsForceKeyboard;
  // One of the two wordings needs icon set 1. The flag was read beforehand and is put back after
  // the draw, so texts drawn later keep the set they had.
  if (hide->hintText == 0) SetKeywordIconSet(1);
  DrawLocalizeTextEx(0, 100.0f, 200.0f, 0.5f, kHintLayer, text, colour, 0, -1, -1, 1, 0, 0, 0);
  SetKeywordIconSet(iconSet);
  const VX_String32 focus = VX_String32::Of("WindowHide");
  // The first key found ends the routine, so two keys pressed in one frame still pop "WindowHide"
  // once. The flag and the focus name must go together: a name left behind would keep the focus
  // from the menus.
  for (uint32_t button : {3u, 6u, 4u, 5u}) {
    if (!GAME_IsKeyTrigger(hide->uiHideOwner, button, focus)) continue;
    hide->uiHidden = 0;
    PopUIExclusiveName(focus);
    return;
  }
}

}  // namespace

// Returns the shared front-end state to its starting point for a new scene. The hidden-UI flag and
// the focus stack are cleared in the same call, so a "WindowHide" focus cannot outlive the hidden
// state it belongs to.
void UIInputState::ResetUIState() {
  MsgWindow_ResetAll();
  *GetUIPulse() = UIPulse{};
  CMenuTextRecord::Reset(GetHelpLine());
  CMenuTextRecord::Reset(GetControlTipsLine());
  UIHideState* hide = GetUIHideState();
  hide->uiHidden = 0;
  hide->uiHideOwner = -100;
  CMenuItemManager::CloseAll();
  UIExclusiveNameStack* stack = GetUIExclusiveNameStack();
  // Depth zero drops all the stacked names at once, without a pop for each; the override is stored
  // apart from the stack and needs its own clearing.
  stack->depth = 0;
  stack->overrideName = VX_String32{};
  stack->overrideActive = 0;
  inputBlocked = 0;
  trainingIdleFrames = 0;
  GAME_CMissionModeInfo* mission = GAME_CMissionModeInfo::GetInstance();
  mission->ClearFirstWords();
  mission->Reset();
  if (GetCommandListManager()->IsActive()) GetCommandListManager()->Reset();
  GAME_CTrainingModeInfo::GetInstance()->flags = 0;
  CSaveSequence::GetInstance()->Reset();
  CSaveDataManager::GetInstance()->Refresh();
  GetReplayData()->ResetPlaybackControls();
}

// Runs one front-end frame. The pads and the pulse are refreshed first because the drawing below
// reads them; the save counters are stepped near the end, whether or not the UI is hidden.
void UIInputState::UpdateFrontEnd() {
  const GAME_CGameWork& work = GAME_GetGameWork();
  for (int pad = 0; pad < kPads; ++pad) {
    SetPadPresent(pad, pad < kPadsAlwaysPresent ? 1 : 0);
    padControls[pad] = work.IsControllingPad(pad);
  }
  UIPulse* pulse = GetUIPulse();
  StepUIPulse(&pulse->pulseCounter, &pulse->pulseValue);
  UIHideState* hide = GetUIHideState();
  // Hiding the UI also halts the updates in this branch, not just their drawing. RunHiddenUI may
  // clear the flag in the other branch, and the menus then come back on the next frame.
  if (!hide->uiHidden) {
    if (work.GameMode == kModeAbyss) {
      if (IsBattlePauseMenuOpen())
        DrawAbyssItemBoxes();
      else
        GetAbyssUIState()->Update();
    }
    for (CMenuTextRecord* line : {GetHelpLine(), GetControlTipsLine()})
      if (line->keepAlive) CMenuTextRecord::Draw(line);
    CMenuItemManager::UpdateAll();
    GetMessageWindow(0)->Update();
    GetMessageWindow(1)->Update();
    UpdatePlayCountSettlement();
  } else {
    RunHiddenUI(hide);
  }
  UpdateKeyConfigMenus();
  CCommandListManager* commands = GetCommandListManager();
  if (commands->IsActive()) {
    // The active test is made once, before the update, so a list that closes itself in Update
    // still gets its Draw call this frame.
    commands->Update();
    commands->Draw();
  }
  CSaveSequence::GetInstance()->Update();
  UpdateNoticeLine(GetNoticeLine());
  CSaveDataManager* save = CSaveDataManager::GetInstance();
  const uint32_t played = save->GetAchievementStat(kPlayFramesStat);
  // The counter takes its last step from 791,999 to 792,000 and then stays there.
  if (played < kPlayFramesLimit) save->SetAchievementStat(kPlayFramesStat, played + 1);
  if (work.GameMode == kModeTraining) {
    // This statistic measures an unbroken stay: a single frame in another mode sets it back to
    // zero.
    save->SetAchievementStat(kTrainingFramesStat, save->GetAchievementStat(kTrainingFramesStat) + 1);
    ++trainingIdleFrames;
  } else {
    save->SetAchievementStat(kTrainingFramesStat, 0);
    trainingIdleFrames = 0;
  }
  // This has to follow the increment above. From 54,000 frames on, the statistic is written back
  // to zero each frame, so it cannot climb to the achievement's mark until trainingIdleFrames is
  // cleared.
  if (trainingIdleFrames >= kTrainingIdleLimit) save->SetAchievementStat(kTrainingFramesStat, 0);
  UpdatePlayerCardPage(GetPlayerCardPageState());
  UpdateRoomNotices(GetRoomNotices());
  ShowVoicePanelWhenSpeechStarts(GetVoicePanel());
  UpdateVoicePanel(GetVoicePanel());
}
