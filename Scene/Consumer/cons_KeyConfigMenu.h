// Key configuration: both players rebind their keys side by side, each in a window of
// their own (the opener's window is the right one when the opener holds side 1's pad).
// Each window has a keyboard page (17 rows: Exit, Default, then keyboard entries 0-14)
// and a pad page (13 rows: Exit, Default, then pad entries 0-10); at most one window
// waits for an input at a time. Bindings go into the live save data at once; the key
// controllers read them again when the configuration closes. OpenKeyConfigMenu opens it
// (on the keyboard page in both windows); the front-end frame runs UpdateKeyConfigMenus.
#pragma once
#include <cstdint>

#include "Scene/Consumer/cons_MenuItemManager.h"

struct KeyConfigPadState {
  int32_t windowPlayer[2] = {-1, -1};
  uint32_t closing = 0;
  // Per player: the assignable input (0 to 13) last seen held during a capture, -1 none.
  int32_t lastHeld[2] = {-1, -1};
};

struct KeyConfigKeyboardState {
  static constexpr uint32_t kWarmUpFrames = 45;

  int32_t windowPlayer[2] = {-1, -1};
  uint32_t noKeyboard = 0;
  uint32_t closing = 0;
  uint32_t illegalKeyMessage = 0;
  uint32_t warmUp = 0;   // delays only the first capture after opening
  uint32_t lastKey = 0;  // the last scanned scan code, 0 none
  uint32_t lastSkipped = 0;  // the never-captured key held at the last scan, 0 none
};

// What the two pages of a window share: the window number, its layout record rewritten
// every frame, and the rows rebuilt every frame from the labels.
class CKeyConfigWindow : public CMenuItemManager {
 public:
  static constexpr int32_t kExitRow = 0;
  static constexpr int32_t kDefaultRow = 1;
  static constexpr int32_t kFirstBoundRow = 2;

  CKeyConfigWindow(int32_t windowNumber, CMenuItem* rows, int32_t count, int32_t priority);
  // The player whose keys this window edits, -1 none.
  virtual int32_t WindowPlayer() const = 0;
  int32_t IsControlTipsHidden() override { return 1; }

  int32_t windowNumber;
  MenuWindowLayout window;

 protected:
  void Rebuild(const char* const* labels, uint32_t pageFlags);
  bool IsWaiting() const;
  void StartCapture(bool pageClosing);
};

class CKeyConfigMenu : public CKeyConfigWindow {
 public:
  static constexpr int32_t kRows = 13;
  static constexpr int32_t kPriority = 1001;

  explicit CKeyConfigMenu(int32_t windowNumber);
  int32_t WindowPlayer() const override;
  int32_t OnOpen() override;
  int32_t Decide() override;
  int32_t OnButton11() override;
  int32_t OnPage(int32_t side) override;
  int32_t OnStart() override;
  int32_t OnButton6() override;
  int32_t PreUpdate() override;
  int32_t IsInputBlocked() override;

  CMenuItem rows[kRows];
};

class CKeyConfigMenu_Keyboard : public CKeyConfigWindow {
 public:
  static constexpr int32_t kRows = 17;
  static constexpr int32_t kPriority = 1002;

  explicit CKeyConfigMenu_Keyboard(int32_t windowNumber);
  int32_t WindowPlayer() const override;
  int32_t OnOpen() override;
  int32_t Decide() override;
  int32_t OnButton11() override;
  int32_t OnPage(int32_t side) override;
  int32_t OnStart() override;
  int32_t OnButton6() override;
  int32_t PreUpdate() override;
  int32_t IsInputBlocked() override;

  CMenuItem rows[kRows];
};

KeyConfigPadState* GetKeyConfigPadState();
KeyConfigKeyboardState* GetKeyConfigKeyboardState();
// The window (0 left, 1 right) that waits for an input, -1 none.
int32_t GetKeyConfigWaitingWindow();
CKeyConfigMenu* GetKeyConfigPadMenu(int32_t window);
CKeyConfigMenu_Keyboard* GetKeyConfigKeyboardMenu(int32_t window);

// Opens the configuration for both players; the player who asked (0 or 1) edits the
// window on their side.
void OpenKeyConfigMenu(int32_t player);
// Both pages of both windows without a player, their rows rebuilt (greyed): the state a
// screen leaves the configuration in when its time runs out.
void ResetKeyConfig();
// Close every window (or one page kind) and end any capture; nothing unless the
// configuration holds the focus.
void CloseKeyConfigMenus();
void ClosePadKeyConfigMenus();
void CloseKeyboardKeyConfigMenus();
// The per-frame service: the control tips, the end of closing (the focus given back, the
// default menu keys restored) and pads plugged in meanwhile handed out.
void UpdateKeyConfigMenus();
// The player of a window on each page, -1 none.
int32_t GetKeyConfigPadPlayer(int32_t window);
int32_t GetKeyConfigKeyboardPlayer(int32_t window);
// The text ID of a window's prompt line: why its last key was refused while that shows,
// else the request to press a key.
const char* GetKeyConfigPrompt(int32_t window);
