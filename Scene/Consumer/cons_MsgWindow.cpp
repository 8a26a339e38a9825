/*
 * Runs two question windows. MsgWindow_Open copies the caller's request, takes the focus and
 * returns a ticket. Update measures the content, eases the window toward that size, calls Draw and
 * then reads the keys; Answer stores the result and gives the focus back. Window 0 pushes its name
 * on the focus stack, while window 1 uses the stack's override slot. A result lasts until that
 * window's next Update, so callers have to poll for it every frame, by ticket or by text key.
 */
#include "Scene/Consumer/cons_MsgWindow.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "Scene/Consumer/cons_FrontEndPanels.h"
#include "Scene/Consumer/cons_Keyframes.h"
#include "Scene/Consumer/cons_LocalizeDraw.h"
#include "Scene/Consumer/cons_MenuDraw.h"
#include "Scene/Consumer/cons_MenuSE.h"
#include "Scene/Consumer/cons_ResidentPack.h"
#include "Scene/Consumer/cons_SpriteDrawParam.h"
#include "Scene/Consumer/cons_TextKeyword.h"
#include "Scene/Consumer/cons_UIFocusStack.h"
#include "Scene/Consumer/cons_UISprite.h"
#include "engine/core/trace_log.h"
#include "engine/render/text_queue.h"
#include "game/framework/key_queries.h"
#include "game/framework/menu_key_context.h"
#include "game/framework/save_sequence.h"
#include "game/framework/system_manager.h"
#include "game/modes/play_count_settle.h"
#include "host/input/pad_script.h"

namespace {

constexpr float kMsgWindowCentreX = 640.0f, kMsgWindowCentreY = 384.0f;
constexpr float kMsgWindowDepth = 0.5f;
constexpr int32_t kWrapWidth = 1088;
constexpr int32_t kButtonPitch = 44;
constexpr uint32_t kBackdropColour = 0xB0000000;
constexpr uint32_t kProgressColour = 0xD0D0D0D0;
constexpr float kProgressWidth = 210.0f;
constexpr uint32_t kMenuContextAsked = 7, kMenuContextWindow = 8;

enum : uint32_t { kDecide = 3, kCancel = 4, kDecide2 = 5, kCancel2 = 6, kUp = 7, kDown = 8 };

VX_String32 FocusNameOf(int32_t index) { return VX_String32::Of(index == 1 ? "MsgWindowForInvite" : "MsgWindow"); }

const CResidentPack* PackOf(const GAME_CMessageBoxParam& request) {
  return request.textureSource ? request.textureSource : GetResidentGroup_Johchu();
}

// A filled text2 replaces the shown text only; MsgWindow_GetResultIfText still compares against
// text.
const char* ShownText(const GAME_CMessageBoxParam& request) {
  return request.text2.text[0] ? request.text2.text : request.text.text;
}

// The value line's text and its line count.
int32_t FormatValueLine(const GAME_CMessageBoxParam& r, char* out, size_t size) {
  // The line counts returned here must agree with Update, which reserves two lines for kinds 1 and
  // 3 and one for the others.
  switch (r.valueLineKind) {
    case 1: std::snprintf(out, size, "%d P$^n;%d exp", r.value1, r.value2); return 2;
    case 2: std::snprintf(out, size, " + %d P$", r.value1); return 1;
    case 3: std::snprintf(out, size, "%6d P$^n;DEPTH %5d", r.value1, r.value2); return 2;
    case 4: std::snprintf(out, size, "Lv %d", r.value2); return 1;
    default: std::snprintf(out, size, "(0x%08x)", uint32_t(r.value1)); return 1;
  }
}

// Text is centred vertically on y, which is why callers pass the middle of a block and add half
// heights.
KS_SpriteDrawParam TextParam(const char* text, float x, float y, uint32_t align, uint32_t literal) {
  KS_SpriteDrawParam p;
  p.textGroup = GetResidentGroup_Johchu();
  p.x = x, p.y = y, p.z = kMsgWindowDepth;
  p.renderLayer = MsgWindow::kLayer;
  p.text = text;
  p.literal = literal;
  p.align = align;
  p.centreVertically = 1;
  return p;
}

}  // namespace

GAME_CMessageBoxParam::GAME_CMessageBoxParam() { Init(); }

void GAME_CMessageBoxParam::Init() {
  textureSource = nullptr;
  text = text2 = VX_String64{};
  flags = 0;
  align = 1;
  cursor = 0;
  buttonCount = 0;
  for (int32_t i = 0; i < kMaxButtons; ++i) buttonText[i] = VX_String64{}, buttonResult[i] = 0;
  for (int32_t& pad : allowedPads) pad = 0;
  progress = 0.0f;
  cancellable = countdown = 0;
  value1 = value2 = valueLine = valueLineKind = 0;
  fileName = VX_String256{};
  // Comes after the clearing above, so a fresh request has one OK button. A request without
  // buttons needs MsgWindow_ClearButtons.
  MsgWindow_SetOK(this);
}

void MsgWindow::Init(int32_t windowIndex) {
  request.Init();
  open = result = frameCounter = openCount = 0;
  spinnerCounter = 0;
  spinnerValue = 0.0f;
  buttonCursor = 0;
  buttonCursorSmooth = 0.0f;
  width = height = kClosedSize;
  index = windowIndex;
  savedFocusName = VX_String32{};
}

// Any index but 0 and 1 gives null, which the MsgWindow functions taking a window accept.
MsgWindow* GetMessageWindow(int32_t index) {
  static MsgWindow windows[2] = {[] {
                                   MsgWindow w;
                                   w.Init(0);
                                   return w;
                                 }(),
                                 [] {
                                   MsgWindow w;
                                   w.Init(1);
                                   return w;
                                 }()};
  return index == 0 || index == 1 ? &windows[index] : nullptr;
}

// Does not raise buttonCount, so a caller adding buttons sets the count itself. An index out of
// range is ignored.
void MsgWindow_SetButton(GAME_CMessageBoxParam* request, int32_t n, const char* text, int32_t result) {
  if (n < 0 || n >= GAME_CMessageBoxParam::kMaxButtons) return;
  request->buttonText[n].Assign(text);
  request->buttonResult[n] = result;
}

void MsgWindow_SetOK(GAME_CMessageBoxParam* request) {
  request->cursor = 0;
  request->buttonCount = 1;
  MsgWindow_SetButton(request, 0, "MSGW_OK", 1);
}

void MsgWindow_SetYesNo(GAME_CMessageBoxParam* request) {
  // The cursor starts on the second button, so pressing decide without moving answers 2.
  request->cursor = 1;
  request->buttonCount = 2;
  MsgWindow_SetButton(request, 0, "MSGW_OK", 1);
  MsgWindow_SetButton(request, 1, "MSGW_NG", 2);
}

void MsgWindow_ClearButtons(GAME_CMessageBoxParam* request) {
  request->cursor = 0;
  request->buttonCount = 0;
}

// Returns a ticket for MsgWindow_GetResultIf, or 0 when the window is null or already open and the
// request does not ask to reopen.
int32_t MsgWindow_Open(MsgWindow* window, const GAME_CMessageBoxParam& request) {
  if (!window) return 0;
  // Another owner's question stays: its ticket must not answer this caller.
  if (window->open && !(request.flags & GAME_CMessageBoxParam::kReopen)) return 0;
  // A reopened window already holds the focus and the key context. Taking them again would need
  // two releases, but closing makes one.
  const bool reopen = window->open != 0;
  if (!reopen) {
    // Read before the window takes the focus, or it would save the window's own name.
    window->savedFocusName = *GetUIExclusiveName();
    if (window->index == 1) {
      UIExclusiveNameStack* stack = GetUIExclusiveNameStack();
      stack->overrideName = FocusNameOf(1);
      stack->overrideActive = 1;
    } else {
      PushUIExclusiveName(FocusNameOf(0));
    }
    GAME_SetMenuKeyContext(GAME_GetMenuKeyContext() == kMenuContextAsked ? kMenuContextWindow : 0);
  }
  VX_TraceLine("ask %s", request.text.text);
  PlayMenuSE_04();
  window->open = 1;
  window->request = request;
  // The count comes from the caller and bounds the loops over the button arrays, so it is held to
  // their size.
  window->request.buttonCount = std::clamp(request.buttonCount, 0, GAME_CMessageBoxParam::kMaxButtons);
  window->spinnerValue = 0.0f;
  window->frameCounter = 0;
  window->spinnerCounter = 0;
  // The inner max keeps the upper bound at 0 when there are no buttons; std::clamp must not get a
  // bound of -1.
  window->buttonCursor = std::clamp(request.cursor, 0, std::max(window->request.buttonCount - 1, 0));
  window->buttonCursorSmooth = float(window->buttonCursor);
  // Reopening also raises the count, so the ticket of the question it replaced no longer matches.
  return ++window->openCount;
}

// Undoes what a first open took: the key context, and the override slot or the pushed name. The
// result is left alone so that the caller can still read it.
void MsgWindow::CloseAndRelease() {
  open = 0;
  GAME_RestoreMenuKeyContext();
  if (index == 1) {
    UIExclusiveNameStack* stack = GetUIExclusiveNameStack();
    stack->overrideName = VX_String32{};
    stack->overrideActive = 0;
  } else {
    PopUIExclusiveName(FocusNameOf(0));
  }
}

void MsgWindow_Close(MsgWindow* window) {
  // The check on open keeps a second close from releasing the focus and key context again.
  if (window && window->open) window->CloseAndRelease();
}

int32_t MsgWindow_IsOpen(const MsgWindow* window) { return window ? window->open : 0; }
int32_t MsgWindow_GetResult(const MsgWindow* window) { return window ? window->result : 0; }

// The ticket ties an answer to one opening, so a caller whose question was replaced gets 0.
int32_t MsgWindow_GetResultIf(const MsgWindow* window, int32_t ticket) {
  return window && ticket == window->openCount ? window->result : 0;
}

int32_t MsgWindow_GetResultIfText(const MsgWindow* window, const char* text) {
  return window && text && std::strcmp(window->request.text.text, text) == 0 ? window->result : 0;
}

const VX_String32* MsgWindow_GetSavedFocusName(const MsgWindow* window) {
  return window ? &window->savedFocusName : nullptr;
}

// Does not go through CloseAndRelease, so the focus stack and the key context stay as they are.
// The ticket count runs on, which keeps old tickets from matching new questions.
void MsgWindow_ResetAll() {
  for (int32_t i = 0; i < 2; ++i) {
    MsgWindow* w = GetMessageWindow(i);
    w->open = w->result = w->frameCounter = 0;
    w->width = w->height = MsgWindow::kClosedSize;
    w->savedFocusName = VX_String32{};
  }
}

int CanOpenSystemMessage() {
  return !GetMessageWindow(0)->open && !CSaveSequence::GetInstance()->IsBusy() && !GetPlayCountSettleRequest().active;
}

void MsgWindow::Answer(int32_t answer) {
  VX_TraceLine("answer %d", answer);
  result = answer;
  CloseAndRelease();
}

void MsgWindow::Update() {
  // Drops the answer given in the previous Update, so a result can be read for one frame.
  result = 0;
  const CResidentPack* pack = PackOf(request);
  // While the textures are not ready the frame counter and the countdown stand still, so neither
  // runs before the window can be seen.
  if (!open || !pack->ready) {
    width = height = kClosedSize;
    return;
  }
  ++frameCounter;
  // The content: the text, the buttons, the value line and the spinner or countdown.
  KS_SpriteDrawParam text = TextParam(ShownText(request), kMsgWindowCentreX, kMsgWindowCentreY, uint32_t(request.align), 0);
  text.flags = KS_SpriteDrawParam::kWrap;
  text.maxWidth = kWrapWidth;
  MeasureLocalizeText(&text);
  const int32_t lineHeight = int32_t(text.lineHeight);
  const int32_t th = int32_t(text.lineCount) * lineHeight + 10;
  int32_t tw = text.width + 10;
  for (int32_t k = 0; k < request.buttonCount; ++k) {
    KS_SpriteDrawParam button = TextParam(request.buttonText[k].text, kMsgWindowCentreX, 0.0f, KS_SpriteDrawParam::kAlignCentre, 0);
    // The widest of the text and the buttons decides the width.
    tw = std::max(tw, MeasureLocalizeText(&button) + 10);
  }
  int32_t contentHeight = th;
  if (request.fileName.text[0]) contentHeight += lineHeight;
  // Buttons take 44 each less 4 in all, so two need 84.
  if (request.buttonCount > 0) contentHeight += kButtonPitch * request.buttonCount - 4;
  if (request.valueLine) contentHeight += lineHeight * (request.valueLineKind == 1 || request.valueLineKind == 3 ? 2 : 1);
  if (request.flags & (GAME_CMessageBoxParam::kWaiting | GAME_CMessageBoxParam::kProgressBar)) {
    contentHeight += 50;
    tw = std::max(tw, 300);
  } else if (request.countdown > 0) {
    contentHeight += 70;
  }
  // Covers four fifths of the remaining way each frame in whole numbers: a height of 100 with
  // content of 200 becomes 180, then 196.
  height = (height * 20 + contentHeight * 80) / 100;
  width = (width * 20 + tw * 80) / 100;
  // Drawn before the keys are read, so a cursor move shows on the next frame.
  Draw(th, tw, lineHeight, contentHeight);

  // Early frames draw but take no keys, so the press that opened the window does not answer it at
  // once. The countdown also starts only after this point.
  if (frameCounter < kFirstInputFrame) return;
  // A pad script's "sync ask" line waits for a question to take keys.
  if (frameCounter == kFirstInputFrame && request.buttonCount > 0) host::script::SyncPadScript(host::script::kSyncAsk);
  bool up = false, down = false, decide = false, cancel = false;
  const VX_String32 focus = FocusNameOf(index);
  int32_t pads[GAME_CMessageBoxParam::kPads];
  int32_t padCount = 0;
  for (int32_t pad = 0; pad < GAME_CMessageBoxParam::kPads; ++pad)
    if (request.allowedPads[pad]) pads[padCount++] = pad;
  // A request that names no pad listens to the current side's player.
  if (padCount == 0) pads[padCount++] = kCurrentSidePlayer;
  for (int32_t i = 0; i < padCount; ++i) {
    const int32_t pad = pads[i];
    up |= GAME_IsKeyTrigger(pad, kUp, focus) != 0;
    down |= GAME_IsKeyTrigger(pad, kDown, focus) != 0;
    decide |= GAME_IsKeyTrigger(pad, kDecide, focus) || GAME_IsKeyTrigger(pad, kDecide2, focus);
    cancel |= GAME_IsKeyTrigger(pad, kCancel, focus) || GAME_IsKeyTrigger(pad, kCancel2, focus);
  }
  // Stands before the button check, so a cancellable window answers 2 even when it has no buttons.
  if (cancel && request.cancellable) {
    PlayMenuSE_01();
    Answer(2);
    return;
  }
  // Counts down to 1 and stops there; from then on each frame acts as a cancel and overrides a
  // decide press. A countdown of 3 goes to 2, then 1, and cancels on the third frame.
  if (request.countdown > 1) {
    --request.countdown;
  } else if (request.countdown == 1) {
    up = down = decide = false;
    cancel = true;
  }
  // Without buttons the window stays up until its caller closes it, unless it is cancellable.
  if (request.buttonCount <= 0) return;
  if (up && buttonCursor > 0) --buttonCursor, PlayMenuSE_02();
  if (down && buttonCursor < request.buttonCount - 1) ++buttonCursor, PlayMenuSE_02();
  if (decide) {
    const int32_t answer = request.buttonResult[buttonCursor];
    // The sound follows the result value and not the button's position.
    answer == 1 ? PlayMenuSE_00() : answer == 2 ? PlayMenuSE_01() : PlayMenuSE_ChainSnap();
    Answer(answer);
    return;
  }
  if (!cancel) return;
  // Cancelling a one-button window gives that button's own result, so a plain OK window answers 1
  // either way.
  if (request.buttonCount == 1) {
    PlayMenuSE_01();
    Answer(request.buttonResult[0]);
    return;
  }
  // With several buttons, cancel works only if one of them carries result 2; otherwise the press
  // is ignored and the window stays.
  for (int32_t k = 0; k < request.buttonCount; ++k) {
    if (request.buttonResult[k] != 2) continue;
    PlayMenuSE_01();
    Answer(2);
    return;
  }
}

void MsgWindow::Draw(int32_t th, int32_t tw, int32_t lineHeight, int32_t contentHeight) {
  const int32_t layer = int32_t(kLayer);
  if (request.flags & GAME_CMessageBoxParam::kBackdrop)
    DrawUISprite2(-1.0f, -1.0f, 1400.0f, 800.0f, kMsgWindowDepth, kBackdropColour, kBlendNormal, 0, 0, kLayer, nullptr);
  // The size is still small while the window opens, so both sides are held at 2 or more after the
  // subtraction.
  DrawFrameWindow(kFrameWindowGeneral, kMsgWindowCentreX, kMsgWindowCentreY, float(std::max(width - 70, 2)), float(std::max(height - 140, 2)),
                  kMsgWindowDepth, layer, 0xFFFFFFFF, -1, 1, 0);
  // Puts the text block at the top of the content. With content of 200 and a text of 50, the
  // middle is at 309 and the text runs from 284 to 334.
  const float textY = kMsgWindowCentreY - float(contentHeight - th) / 2.0f;
  const float x = request.align == 0 ? kMsgWindowCentreX - float(tw) / 2.0f : request.align == 2 ? kMsgWindowCentreX - float(tw) : kMsgWindowCentreX;
  KS_SpriteDrawParam text = TextParam(ShownText(request), x, textY, uint32_t(request.align), 0);
  text.flags = KS_SpriteDrawParam::kWrap;
  text.maxWidth = kWrapWidth;
  DrawLocalizeText(&text);
  // From here on bottom is the lower edge of what has been placed, and each optional part moves it
  // down for the next.
  float bottom = textY + float(th) / 2.0f;
  if (request.fileName.text[0]) {
    VX_TextDrawParam file;
    file.layer = kLayer;
    file.flags = kTextAlignCentre | kTextMiddle;
    KS_DrawSystemText(request.fileName.text, kMsgWindowCentreX, bottom + float(lineHeight) / 2.0f, &file);
    bottom += float(lineHeight);
  }
  if (request.valueLine) {
    char line[64];
    const int32_t lines = FormatValueLine(request, line, sizeof line);
    const float lineY = request.valueLineKind == 3 ? 400.0f : bottom + float(lineHeight * lines) / 2.0f;
    KS_SpriteDrawParam value = TextParam(line, kMsgWindowCentreX, lineY, KS_SpriteDrawParam::kAlignCentre, 1);
    // This kind is measured and placed from its left edge, because the icon and the figure have to
    // follow 16 and 64 past its end.
    if (request.valueLineKind == 4) {
      value.align = KS_SpriteDrawParam::kAlignLeft;
      const int32_t levelWidth = MeasureLocalizeText(&value);
      value.x = kMsgWindowCentreX - float(levelWidth) / 2.0f;
      DrawLocalizeText(&value);
      char points[16];
      std::snprintf(points, sizeof points, "%d", request.value1);
      KS_SpriteDrawParam figure = TextParam(points, value.x + float(levelWidth) + 64.0f, lineY, KS_SpriteDrawParam::kAlignLeft, 1);
      DrawLocalizeText(&figure);
      const int32_t icon = LookupTextKeyword(VX_String32::Of("RP_Play"), nullptr);
      DrawTextIcon(PackOf(request), icon, value.x + float(levelWidth) + 16.0f, lineY - 16.0f, kMsgWindowDepth, layer, 0xFFFFFFFF, 1,
                   nullptr, int32_t(kBlendNormal));
    } else {
      DrawLocalizeText(&value);
    }
    bottom += float(lineHeight * lines);
  }
  // Halves the distance each frame, so a move from button 0 to 1 shows the bar at 0.5, then 0.75.
  buttonCursorSmooth += (float(buttonCursor) - buttonCursorSmooth) * 0.5f;
  if (request.buttonCount > 0) {
    const uint32_t bar = MenuImage(PackOf(request), "select_carsol.hip");
    const float barY = bottom + float(kButtonPitch) * buttonCursorSmooth + 22.0f;
    DrawUISprite3(bar, kMsgWindowCentreX, barY, float(tw - 46), 36.0f, kMsgWindowDepth, kLayer, 0xFFFFFFFF, 1, kBlendAdditive, nullptr);
    const float pulse = InterpolateKeyframes(float(frameCounter % 100), 0.0f, 50.0f, 0.7f, 100.0f, 0.0f, 0, 0, 0, 0);
    // A second additive pass over the steady bar makes it glow, with an alpha that repeats every
    // 100 frames.
    DrawUISprite3(bar, kMsgWindowCentreX, barY, float(tw - 46), 36.0f, kMsgWindowDepth, kLayer, WithAlpha(0xFFFFFFFF, pulse), 1, kBlendAdditive,
                  nullptr);
    for (int32_t k = 0; k < request.buttonCount; ++k) {
      KS_SpriteDrawParam button = TextParam(request.buttonText[k].text, kMsgWindowCentreX, bottom + float(kButtonPitch * k + 24),
                                            KS_SpriteDrawParam::kAlignCentre, 0);
      DrawLocalizeText(&button);
    }
  }
  if (request.countdown > 0) {
    char seconds[16];
    // Frames become seconds at 60 to the second, with the started second counted in: 150 shows 3
    // and 59 shows 1. Only the final frame value of 1 shows 0.
    std::snprintf(seconds, sizeof seconds, "%d", request.countdown == 1 ? 0 : request.countdown / 60 + 1);
    KS_SpriteDrawParam count = TextParam(seconds, kMsgWindowCentreX, bottom + float(kButtonPitch * request.buttonCount + 44),
                                         KS_SpriteDrawParam::kAlignCentre, 1);
    DrawLocalizeText(&count);
  }
  const float half = float(contentHeight) / 2.0f;
  if (request.flags & GAME_CMessageBoxParam::kWaiting) {
    // The content ends at 384 plus half its height, so this sits 18 above that edge, in the 50
    // that Update reserved.
    DrawBusyBar(kMsgWindowCentreX, half + 366.0f, kMsgWindowDepth, 0xFFFFFFFF, layer, spinnerValue);
    StepUIPulse(&spinnerCounter, &spinnerValue);
  } else if (request.flags & GAME_CMessageBoxParam::kProgressBar) {
    // The filled part grows with progress, 0.5 giving 105 of the 210. Nothing here limits it, so
    // progress has to stay between 0 and 1.
    DrawUISprite2(535.0f, half + 354.0f, request.progress * kProgressWidth, 24.0f, kMsgWindowDepth, kProgressColour, kBlendNormal, 0, 0,
                  kLayer, nullptr);
    DrawUISprite2(535.0f, half + 354.0f, kProgressWidth, 24.0f, kMsgWindowDepth, 0xFFFFFFFF, kBlendNormal, 1, 0, kLayer, nullptr);
  }
}
