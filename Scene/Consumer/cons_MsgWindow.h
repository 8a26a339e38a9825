// The two message windows every screen asks its questions in: window 0 for ordinary
// messages (focus name "MsgWindow"), window 1 for network invitations (the focus
// override "MsgWindowForInvite", so it takes keys over whatever is pushed). A caller
// fills a request, opens a window with it and keeps the ticket; the front-end frame
// updates and draws both windows; the window closes itself when answered, and its result
// reads non-zero on that frame only (MsgWindow_GetResultIf with the ticket, or
// MsgWindow_GetResultIfText with the question's text). Main thread only.
#pragma once
#include <cstdint>

#include "engine/core/name_buffer.h"

struct CResidentPack;

struct GAME_CMessageBoxParam {
  static constexpr int32_t kMaxButtons = 5;
  static constexpr int32_t kPads = 4;
  // flags.
  static constexpr uint32_t kBackdrop = 0x1;
  static constexpr uint32_t kReopen = 0x2;
  static constexpr uint32_t kWaiting = 0x4;
  static constexpr uint32_t kProgressBar = 0x8;

  // Every field zero or empty, align 1, one OK button, the images of "gr_johchu".
  GAME_CMessageBoxParam();
  void Init();

  CResidentPack* textureSource;  // null: "gr_johchu"
  VX_String64 text;
  uint32_t flags;
  int32_t align;  // 0 centred on x 640, 2 ending there, else starting there
  VX_String64 text2;  // shown instead of text when not empty
  int32_t cursor;
  int32_t buttonCount;
  VX_String64 buttonText[kMaxButtons];
  int32_t buttonResult[kMaxButtons];
  int32_t allowedPads[kPads];  // all 0: the current side's pad
  float progress;
  int32_t cancellable;
  int32_t countdown;  // frames until the window answers by itself; 0 never
  int32_t value1, value2;
  int32_t valueLine;
  int32_t valueLineKind;
  // A file the notice names (a refused or unreadable one), shown under the text in the
  // system font so the person knows which file to put right; empty for none.
  VX_String256 fileName;
};

struct MsgWindow {
  static constexpr int32_t kClosedSize = 36;
  static constexpr int32_t kFirstInputFrame = 6;
  static constexpr uint32_t kLayer = 130;

  void Init(int32_t windowIndex);
  // The window's frame: its result of the last frame cleared, its size eased, its drawing
  // and, from the sixth frame, its keys.
  void Update();

  GAME_CMessageBoxParam request;
  int32_t open;
  int32_t result;
  int32_t width, height;
  int32_t frameCounter;
  VX_String32 savedFocusName;
  int32_t openCount;
  int32_t index;
  uint32_t spinnerCounter;
  float spinnerValue;
  int32_t buttonCursor;
  float buttonCursorSmooth;

  void Draw(int32_t textHeight, int32_t textWidth, int32_t lineHeight, int32_t contentHeight);
  // The answer for this frame, and the window closed.
  void Answer(int32_t answer);
  // Closed: the key context restored, both players' keys re-read, the focus given back.
  void CloseAndRelease();
};

// Window 0 or 1; null for any other index.
MsgWindow* GetMessageWindow(int32_t index);

void MsgWindow_SetOK(GAME_CMessageBoxParam* request);
void MsgWindow_SetYesNo(GAME_CMessageBoxParam* request);
void MsgWindow_ClearButtons(GAME_CMessageBoxParam* request);
// Button n's text and result (n below kMaxButtons).
void MsgWindow_SetButton(GAME_CMessageBoxParam* request, int32_t n, const char* text, int32_t result);
// Opens the window and answers the ticket of this open. An open window is left alone
// (answer 0) unless the request has kReopen, which shows the new request in place.
int32_t MsgWindow_Open(MsgWindow* window, const GAME_CMessageBoxParam& request);
// Closes an open window as answering it would, without a result.
void MsgWindow_Close(MsgWindow* window);
int32_t MsgWindow_IsOpen(const MsgWindow* window);
int32_t MsgWindow_GetResult(const MsgWindow* window);
int32_t MsgWindow_GetResultIf(const MsgWindow* window, int32_t ticket);
int32_t MsgWindow_GetResultIfText(const MsgWindow* window, const char* text);
const VX_String32* MsgWindow_GetSavedFocusName(const MsgWindow* window);
// Both windows back to rest (a scene change): closed, no result, no focus held.
void MsgWindow_ResetAll();

// 1 when window 0 is closed, the save sequence idle and no play-count settle asked.
int CanOpenSystemMessage();
