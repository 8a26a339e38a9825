// What the key-configuration pages share besides their public interface (cons_KeyConfig.h).
#pragma once
#include <cstdint>

#include "Scene/Consumer/cons_MenuItemManager.h"
#include "engine/core/name_buffer.h"

constexpr const char* kKeyConfigMenuName = "KeyConfigMenu";
constexpr uint32_t kKeyConfigLayoutFlags = MenuWindowLayout::kPadKeys | MenuWindowLayout::kSecondSide |
                                           MenuWindowLayout::kKeyboardKeys | MenuWindowLayout::kSecondKeyboard |
                                           MenuWindowLayout::kPressAnyKey;
// The menu key context the windows set, the button that ends a page, and the frames the
// focus ignores keys once a capture starts.
constexpr uint32_t kKeyConfigContext = 1;
constexpr uint32_t kKeyConfigStart = 5;
constexpr int32_t kCaptureLockout = 2;

struct KeyConfigCapture {
  static constexpr int32_t kKeyboardDelay = 8;
  static constexpr int32_t kRefusalFrames = 180;
  int32_t waitingWindow = -1;
  int32_t keyboardDelay = 0;  // set when a keyboard window starts waiting
  // Why the last key was refused, shown in that window's prompt line for a while.
  const char* refusal = nullptr;
  int32_t refusalWindow = -1;
  int32_t refusalFrames = 0;
};

KeyConfigCapture* GetKeyConfigCapture();
VX_String32 KeyConfigFocusName();
// Both players' menu keys follow the menu key context again.
void ReapplyBothPlayersKeys();
// Menu sound 0 and no window waits.
void CancelKeyConfigCapture();
// The window's prompt line says why a key was not bound (a text ID).
void ShowKeyConfigRefusal(int32_t window, const char* reason);
// Closes the page and opens the window's other page, with the page sound.
void SwitchKeyConfigPage(CMenuItemManager* from, CMenuItemManager* to);
