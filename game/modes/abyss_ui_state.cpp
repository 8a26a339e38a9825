/*
 * Implements the record shared by the abyss screens and the battle, along with their fade. Two
 * small state machines do most of the work: the suspend prompt, stepped by Update, and the removal
 * choice, opened by AskRemoveSkill and finished by UpdateRemoveSkill. Both poll message window 0
 * with the ticket kept in the single message field, so only one question can be followed at a
 * time. ResetScreen and StartLeaving manage the counters that the abyss scene uses to time its
 * transitions.
 */
#include "game/modes/abyss_ui_state.h"

#include "Scene/Consumer/cons_FrontEndPanels.h"
#include "Scene/Consumer/cons_MenuSE.h"
#include "Scene/Consumer/cons_MenuTextRecord.h"
#include "Scene/Consumer/cons_MsgWindow.h"
#include "game/framework/fade_task.h"
#include "game/framework/key_queries.h"
#include "game/modes/abyss_item_ops.h"
#include "game/modes/abyss_state.h"

namespace {

constexpr uint32_t kSuspendKey = 32;
constexpr uint32_t kPromptFrameLimit = 10000;
constexpr uint32_t kSavedFrames = 30;
constexpr uint32_t kWaitPanelSlide = 10;
constexpr int32_t kWaitPanelY = 564;
constexpr int32_t kPanelLayer = 120;
// Results of the removal choice's buttons: 3, 4 and 5 for the three held skills.
constexpr int32_t kFirstSkillButton = 3;
constexpr int32_t kCancelled = 2;

MsgWindow* Window() { return GetMessageWindow(0); }

// Two buttons give yes and no, zero gives a bare notice that the code must close itself, and any
// other count keeps what Init set up.
int32_t OpenWindow(const char* text, int buttons) {
  GAME_CMessageBoxParam request;
  request.Init();
  request.text.Assign(text);
  if (buttons == 2)
    MsgWindow_SetYesNo(&request);
  else if (buttons == 0)
    MsgWindow_ClearButtons(&request);
  return MsgWindow_Open(Window(), request);
}

}  // namespace

void AbyssScreenFade::Start(uint8_t direction, int16_t frames, uint32_t rgb, uint32_t renderLayer) {
  flags = direction;
  frame = 0;
  // A length of at least 1 keeps Cover from dividing by zero. The colour loses its top byte
  // because Draw puts the opacity there.
  length = frames < 1 ? 1 : frames;
  colour = rgb & 0xFFFFFF;
  layer = renderLayer;
}

void AbyssScreenFade::Step() {
  if (!(flags & (kIn | kOut)) || Finished()) return;
  if (++frame >= length) frame = length, flags |= kFinished;
}

// With length 20 and frame 5, a fade out covers 0.25 and a fade in 0.75. A finished fade out stays
// at 1, so the screen remains covered until another Start.
float AbyssScreenFade::Cover() const {
  if (!(flags & (kIn | kOut))) return 0.0f;
  const float t = float(frame) / float(length);
  return (flags & kOut) ? t : 1.0f - t;
}

void AbyssScreenFade::Draw() const {
  const float cover = Cover();
  if (cover > 0.0f) GAME_DrawFadeRect(layer, uint32_t(cover * 255.0f + 0.5f) << 24 | colour);
}

AbyssUIState* GetAbyssUIState() {
  static AbyssUIState state;
  return &state;
}

void AbyssUIState::OpenMessage(uint32_t state) {
  promptState = state;
  promptFrame = 0;
  if (state != kPromptHint && state != kPromptAsking) CMenuTextRecord::Reset(GetControlTipsLine());
  switch (state) {
    case kPromptAsking:
      message = OpenWindow("ABY_MESSAGE_SUSPEND", 2);
      break;
    case kPromptSaved:
      // The run is suspended before the notice appears, so the message never precedes the save
      // step.
      GetAbyssState()->Suspend();
      MsgWindow_Close(Window());
      message = OpenWindow("ABY_MESSAGE_SUSPEND_SAVE", 0);
      break;
    case kPromptWaitGet:
      MsgWindow_Close(Window());
      break;
    default:
      break;
  }
}

// Only the prompt's state is reset; an open message window is not closed here.
void AbyssUIState::CloseMessage() {
  if (promptState == kPromptWaitGet) return;
  promptState = kPromptNone;
  promptFrame = 0;
  CMenuTextRecord::Reset(GetControlTipsLine());
}

void AbyssUIState::Update() {
  AbyssState* run = GetAbyssState();
  if (run->abyssLayerFlag) return;
  switch (promptState) {
    case kPromptHint:
      UIText_SetIfOwner(GetControlTipsLine(), nullptr, "CTRL_ABY_SUSPEND", VX_String32{}, 0, 1);
      if (GAME_IsKeyTrigger(AbyssPlayerPad(), kSuspendKey, VX_String32{})) OpenMessage(kPromptAsking);
      break;
    case kPromptAsking: {
      const int32_t answer = MsgWindow_GetResultIf(Window(), message);
      // Declining, or a window closed without an answer, returns to the hint, so the player can
      // ask again.
      if (answer == 2 || (answer == 0 && !MsgWindow_IsOpen(Window()))) {
        promptState = kPromptHint, promptFrame = 0;
      } else if (answer == 1 && run->bossBattle) {
        run->result = kAbyssSuspended;
        OpenMessage(kPromptWaitGet);
      } else if (answer == 1) {
        OpenMessage(kPromptSaved);
      }
      break;
    }
    case kPromptSaved:
      if (promptFrame >= kSavedFrames) {
        MsgWindow_Close(Window());
        promptState = kPromptNone, promptFrame = 0;
      }
      break;
    case kPromptWaitGet: {
      // The panel slides up 12 units a frame for ten frames: y is 252 at promptFrame 4 and rests
      // at 180 from frame 10.
      const uint32_t slide = promptFrame < kWaitPanelSlide ? kWaitPanelSlide - promptFrame : 0;
      DrawInfoPanel("ABY_MESSAGE_SUSPEND_SAVE_WAIT", 0, kWaitPanelY - 384 + int32_t(slide) * 12, kPanelLayer, 0.0f);
      break;
    }
    default:
      break;
  }
  if (promptState != kPromptNone && promptFrame + 1 < kPromptFrameLimit) ++promptFrame;
}

void AbyssUIState::AskRemoveSkill(int record, int refund) {
  if (record < 0 || record >= kAbyssItemCount || GetAbyssItemTable()[record].category != kAbyssItemSkill) return;
  const AbyssState* run = GetAbyssState();
  const AbyssSkillSlot* skills = run->sides[run->playerSide & 1].skills;
  // The question makes sense only with all three slots taken; with a free one nothing opens and
  // choiceState stays as it was.
  if (!skills[0].id || !skills[1].id || !skills[2].id) return;
  GAME_CMessageBoxParam request;
  request.Init();
  request.text.Assign("ABY_MM_REMOVE_ITEM_SELECT");
  request.buttonCount = 4;
  for (int s = 0; s < 3; ++s) MsgWindow_SetButton(&request, s, skills[s].key ? skills[s].key : "", kFirstSkillButton + s);
  MsgWindow_SetButton(&request, 3, "MSGW_NG", kCancelled);
  request.cancellable = 1;
  message = MsgWindow_Open(Window(), request);
  choiceRecord = uint16_t(record);
  // Reduced to 0 or 1 first, since a refund of 256 would become 0 in eight bits.
  choiceRefund = uint8_t(refund ? 1 : 0);
  choiceState = kChoiceWaiting;
}

void AbyssUIState::UpdateRemoveSkill() {
  if (choiceState != kChoiceWaiting) return;
  const int32_t answer = MsgWindow_GetResultIf(Window(), message);
  if (answer >= kFirstSkillButton && answer < kFirstSkillButton + 3) {
    // The slot is emptied before the new skill is applied, so that it finds room. Answer 4, for
    // example, gives up slot 1.
    UnequipSkillSlot(answer - kFirstSkillButton, choiceRefund);
    ApplyItemRecord(int(GetAbyssState()->playerSide & 1), choiceRecord, -1, choiceRefund);
    choiceState = kChoiceDone;
  } else if (answer == kCancelled || (answer == 0 && !MsgWindow_IsOpen(Window()))) {
    choiceState = kChoiceIdle;
    if (answer == 0) PlayMenuSE_01();
  }
}

// Clears only per-screen counters; mode, decided, quit, the depths and the fade survive, as
// Transition still relies on them across a change of screen.
void AbyssUIState::ResetScreen() {
  frame = 0;
  goalWait = 0;
  purseState = 0;
  departure = 0;
  elevatorState = 0;
  elevatorFrame = 0;
  ascentSpeed = 1;
  hintShown = 0;
  advance = 0;
  page = 0;
  animFrame = 0;
  slide = 0;
  purseResultShown = 0;
  leave = 0;
}

void AbyssUIState::StartLeaving() {
  // Later calls leave a running count alone, so holding a key can't delay the exit.
  if (!leave) leave = 1;
}
