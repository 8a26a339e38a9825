// Text entry: edits a caller's character buffer in place from typed characters, with
// Backspace, Enter (confirm) and Esc (cancel, restoring the text it started with); the
// menu's confirm and cancel buttons work too. One instance, handed out by the class
// generator. The buffer always stays terminated and never takes more than capacity - 1
// characters. Main thread only.
#pragma once
#include <cstdint>

class GAME_VirtualKeyboard {
 public:
  virtual ~GAME_VirtualKeyboard() = default;
  virtual int Open(int player, char* buffer, int32_t capacity, const char* initial, int32_t flags) = 0;
  // 0 inactive, 1 editing, 2 cancelled, 3 confirmed.
  virtual int Update() = 0;
  // Whether an on-screen overlay is up; the PC has none.
  virtual int HasOverlay() { return 0; }
};

class GAMESTEAM_VirtualKeyboard : public GAME_VirtualKeyboard {
 public:
  enum Result { kInactive = 0, kEditing = 1, kCancelled = 2, kConfirmed = 3 };
  static constexpr int32_t kTextSize = 32;
  static constexpr int32_t kOpenDelay = 8;
  static constexpr int kRepeatAfter = 30;

  static GAMESTEAM_VirtualKeyboard* Get();

  // Answers 1, or 0 for a null buffer or a capacity below 1. The player and flags are
  // not used on the PC.
  int Open(int player, char* buffer, int32_t capacity, const char* initial, int32_t flags) override;
  int Update() override;

  uint32_t active = 0;
  char* target = nullptr;
  int32_t capacity = 0;
  uint16_t savedText[kTextSize] = {};
  uint16_t savedCopy[kTextSize] = {};
  int32_t length = 0;
  int32_t countdown = 45;
  int8_t holdCounters[256] = {};

 private:
  int Confirm();
  int Cancel();
};
