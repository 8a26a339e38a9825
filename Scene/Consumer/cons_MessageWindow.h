// The two static message windows of the front end and their request record. A header-only
// stand-in until the message windows exist: MsgWindow_RunAll shows an open window's text
// and buttons and answers it from the keys; a test can also set the result itself.
// Opening pushes the window's focus name, closing pops it.
#pragma once
#include <cstdint>
#include <cstring>

#include "Scene/Consumer/cons_UIFocusStack.h"

struct GAME_CMessageBoxParam {
  static constexpr uint32_t kWaiting = 4;  // flags: a waiting window without buttons

  struct Button {
    char key[64];
    uint32_t result;
  };

  // An empty request with one OK button.
  void Init();

  const void* owner;
  char key[2][64];
  uint32_t flags;
  uint32_t word1;
  char text[320];
  uint32_t buttonCount;
  Button buttons[3];
  uint32_t trailing[11];
};

struct GAME_CMessageWindow {
  VX_String32 focusName;
  GAME_CMessageBoxParam request{};
  int open = 0;
  uint32_t result = 0;  // 0 while unanswered
  uint32_t openCount = 0;
};

// The shared context that request records name as their owner.
inline const void* GetMessageWindowContext() {
  static const int context = 0;
  return &context;
}

inline GAME_CMessageWindow* GetMessageWindow(int index) {
  static GAME_CMessageWindow windows[2] = {[] {
                                             GAME_CMessageWindow w;
                                             w.focusName.Assign("MessageWindow0");
                                             return w;
                                           }(),
                                           [] {
                                             GAME_CMessageWindow w;
                                             w.focusName.Assign("MessageWindow1");
                                             return w;
                                           }()};
  return &windows[index & 1];
}

inline void MsgWindow_SetButton(GAME_CMessageBoxParam* request, uint32_t n, const char* key, uint32_t result) {
  std::memset(request->buttons[n].key, 0, sizeof request->buttons[n].key);
  std::strncpy(request->buttons[n].key, key, sizeof request->buttons[n].key - 1);
  request->buttons[n].result = result;
}

inline void MsgWindow_SetOK(GAME_CMessageBoxParam* request) {
  request->buttonCount = 1;
  MsgWindow_SetButton(request, 0, "MSGW_OK", 1);
}

inline void MsgWindow_SetYesNo(GAME_CMessageBoxParam* request) {
  request->buttonCount = 2;
  MsgWindow_SetButton(request, 0, "MSGW_OK", 1);
  MsgWindow_SetButton(request, 1, "MSGW_NG", 2);
}

inline void MsgWindow_ClearButtons(GAME_CMessageBoxParam* request) { request->buttonCount = 0; }

inline void MsgWindow_Open(int window, const GAME_CMessageBoxParam& request) {
  GAME_CMessageWindow* w = GetMessageWindow(window);
  if (w->open) PopUIExclusiveName(w->focusName);
  w->request = request;
  w->open = 1;
  w->result = 0;
  ++w->openCount;
  PushUIExclusiveName(w->focusName);
}

inline void MsgWindow_Close(int window) {
  GAME_CMessageWindow* w = GetMessageWindow(window);
  if (!w->open) return;
  w->open = 0;
  PopUIExclusiveName(w->focusName);
}

inline uint32_t MsgWindow_GetResult(int window) {
  GAME_CMessageWindow* w = GetMessageWindow(window);
  return w->open ? w->result : 0;
}

// 1 when the window holds the text key and was answered with 1, 2 when answered with 2,
// else 0.
inline uint32_t IsNamedRecord(int window, const char* key) {
  GAME_CMessageWindow* w = GetMessageWindow(window);
  if (!w->open || std::strcmp(w->request.key[0], key) != 0) return 0;
  return w->result == 1 || w->result == 2 ? w->result : 0;
}
