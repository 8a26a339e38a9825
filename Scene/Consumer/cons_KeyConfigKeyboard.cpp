// The keyboard page of a key-configuration window: rows 2 to 16 take the key the player
// presses next; a key without a name is refused with a message, and the capture goes on;
// the menus' keys, the lock keys and the other player's keys are refused with the reason
// in the window's prompt line.
#include "Scene/Consumer/cons_KeyConfigMenu.h"
#include "Scene/Consumer/cons_KeyConfigInternal.h"
#include "Scene/Consumer/cons_KeyNames.h"
#include "Scene/Consumer/cons_MenuSE.h"
#include "Scene/Consumer/cons_MsgWindow.h"
#include "engine/platform/input_device_table.h"
#include "game/framework/key_assign.h"
#include "game/framework/key_queries.h"
#include "game/framework/menu_key_context.h"
#include "game/framework/system_manager.h"
#include "host/input/key_codes.h"

namespace {

constexpr const char* kKeyboardLabels[CKeyConfigMenu_Keyboard::kRows] = {
    "KYCF_Exit",       "KYCF_Default",    "KYCF_UP",        "KYCF_DOWN",      "KYCF_LEFT",   "KYCF_RIGHT",
    "KYCF_AttackA",    "KYCF_AttackB",    "KYCF_AttackC",   "KYCF_AttackD",   "KYCF_AttackE", "KYCF_AttackAB",
    "KYCF_AttackBC",   "KYCF_AttackABC",  "KYCF_AttackABCD", "KYCF_Memory",   "KYCF_Play",
};
constexpr const char* kIllegalKeyMessage = "MSG_KeyboardSetting_IllegalKey";
constexpr const char* kMenuKeyRefused = "KYCF_RefusedMenuKey";
constexpr const char* kLockKeyRefused = "KYCF_RefusedLockKey";
constexpr const char* kOtherPlayersKeyRefused = "KYCF_RefusedOtherPlayersKey";
constexpr int32_t kBindLockout = 10;
constexpr uint32_t kEscape = 1;
constexpr uint32_t kLastScanned = 254;
// Never captured: caps lock, kanji, kana, and the keys that start and cancel in menus.
constexpr uint32_t kSkipped[] = {0x3A, 0x94, 0x70, host::kKeyEnter, host::kKeyTab};

VX_CInput* Keyboard() {
  const int32_t index = VX_GetSystemManager()->keyboardId;
  VX_CInput* device = index >= 0 ? VX_InputDeviceTable::GetInstance().Get(uint32_t(index)) : nullptr;
  if (!device || !device->QueryCapability(kInputQueryKind) || device->QueryKind(kInputQueryKind) != kInputKindKeyboard)
    return nullptr;
  return device;
}

bool IsSkipped(uint32_t code) {
  for (uint32_t s : kSkipped)
    if (s == code) return true;
  return false;
}

// A key that is never captured, pressed since the last scan (one held since before, such
// as the Enter that started the capture, does not count): why it cannot be bound, or null.
const char* PressedSkippedKeyReason(VX_CInput* keyboard, uint32_t* lastSkipped) {
  uint32_t held = 0;
  for (uint32_t code : kSkipped)
    if (keyboard->GetButtonState(code) > 0) held = code;
  const bool pressed = held && held != *lastSkipped;
  *lastSkipped = held;
  if (!pressed) return nullptr;
  return held == host::kKeyEnter || held == host::kKeyTab ? kMenuKeyRefused : kLockKeyRefused;
}

// The highest key held, 0 none.
uint32_t ScanKeys(VX_CInput* keyboard) {
  uint32_t found = 0;
  for (uint32_t code = 1; code <= kLastScanned; ++code)
    if (!IsSkipped(code) && keyboard->GetButtonState(code) > 0) found = code;
  return found;
}

// The key that gives logical 5 in the configuration and may still be bound.
uint32_t BindableStartKey(int32_t player) { return player == 0 ? host::kKeyPad7 : host::kKeyU; }

}  // namespace

CKeyConfigMenu_Keyboard::CKeyConfigMenu_Keyboard(int32_t number) : CKeyConfigWindow(number, rows, kRows, kPriority) {}

int32_t CKeyConfigMenu_Keyboard::WindowPlayer() const { return GetKeyConfigKeyboardPlayer(windowNumber); }

int32_t CKeyConfigMenu_Keyboard::PreUpdate() {
  uint32_t flags = MenuWindowLayout::kKeyboardKeys;
  if (windowNumber == 1) flags |= MenuWindowLayout::kSecondKeyboard;
  Rebuild(kKeyboardLabels, flags);
  return 0;
}

int32_t CKeyConfigMenu_Keyboard::OnOpen() {
  PreUpdate();
  SelectFirstItem();
  return 0;
}

int32_t CKeyConfigMenu_Keyboard::Decide() {
  if (IsWaiting()) {
    CancelKeyConfigCapture();
  } else if (cursor == kExitRow) {
    CloseKeyConfigMenus();
    PlayMenuSE_00();
    ResetTimer();
  } else if (cursor == kDefaultRow) {
    GAME_DefaultKeyAssign(WindowPlayer());
    ResetTimer();
    PlayMenuSE_07();
  } else if (!GetKeyConfigKeyboardState()->closing && !IsWaiting()) {
    StartCapture(false);
    GetKeyConfigCapture()->keyboardDelay = KeyConfigCapture::kKeyboardDelay;
  }
  return 0;
}

int32_t CKeyConfigMenu_Keyboard::OnStart() { return Decide(); }

int32_t CKeyConfigMenu_Keyboard::OnButton11() {
  if (GetKeyConfigKeyboardState()->closing) return 0;
  if (cursor < kFirstBoundRow) {
    PlayMenuSE_08();
    return 0;
  }
  GAME_SetKeyAssign(WindowPlayer(), uint32_t(cursor - kFirstBoundRow), 0);
  PlayMenuSE_Electric();
  return 0;
}

int32_t CKeyConfigMenu_Keyboard::OnPage(int32_t) {
  if (GetKeyConfigKeyboardState()->closing || GetKeyConfigWaitingWindow() >= 0) return 0;
  SwitchKeyConfigPage(this, GetKeyConfigPadMenu(windowNumber));
  return 0;
}

int32_t CKeyConfigMenu_Keyboard::OnButton6() {
  if (IsWaiting()) {
    CancelKeyConfigCapture();
    return 0;
  }
  CloseKeyConfigMenus();
  PlayMenuSE_00();
  return 0;
}

int32_t CKeyConfigMenu_Keyboard::IsInputBlocked() {
  KeyConfigKeyboardState* state = GetKeyConfigKeyboardState();
  KeyConfigCapture* capture = GetKeyConfigCapture();
  VX_CInput* keyboard = Keyboard();
  if (!keyboard) state->noKeyboard = 1;
  const bool waiting = IsWaiting();
  uint32_t key = 0;
  const char* skipped = nullptr;
  if (waiting && keyboard) {
    // Followed from the capture's start, so a key held since then is no new press.
    const char* pressedSkipped = PressedSkippedKeyReason(keyboard, &state->lastSkipped);
    if (capture->keyboardDelay > 0) {
      --capture->keyboardDelay;
    } else {
      const uint32_t last = state->lastKey;
      // A key still held from before binds only once pressed again.
      const bool stillHeld = last && (IsNamedKey(last) || last == kEscape) && keyboard->GetButtonState(last) > 0;
      if (state->warmUp < KeyConfigKeyboardState::kWarmUpFrames) {
        ++state->warmUp;
      } else if (!stillHeld) {
        key = state->lastKey = ScanKeys(keyboard);
        skipped = pressedSkipped;
      }
    }
  }
  if (state->noKeyboard) return 0;
  if (state->illegalKeyMessage) {
    if (MsgWindow_GetResultIfText(GetMessageWindow(0), kIllegalKeyMessage) == 1) {
      state->illegalKeyMessage = 0;
      GAME_SetMenuKeyContext(kKeyConfigContext);
      ReapplyBothPlayersKeys();
    }
    return 0;
  }
  if (!waiting) return 0;
  focusLockout = kCaptureLockout;
  const int32_t p = WindowPlayer();
  const bool start = GAME_IsKeyTrigger(player, kKeyConfigStart, FocusName()) != 0;
  if (start && key != BindableStartKey(p)) {
    CancelKeyConfigCapture();
    if (skipped) ShowKeyConfigRefusal(windowNumber, skipped);
    return 0;
  }
  if (key == 0) {
    if (skipped) ShowKeyConfigRefusal(windowNumber, skipped);
    return 0;
  }
  if (!IsNamedKey(key)) {
    GAME_CMessageBoxParam request;
    MsgWindow_SetOK(&request);
    request.text.Assign(kIllegalKeyMessage);
    MsgWindow_Open(GetMessageWindow(0), request);
    state->illegalKeyMessage = 1;
    return 0;
  }
  // Rows 0 and 1 bind nothing: their capture just ends.
  const bool refused = cursor >= kFirstBoundRow && cursor < kRows && !GAME_SetKeyAssign(p, uint32_t(cursor - kFirstBoundRow), key);
  for (int32_t w = 0; w < 2; ++w) {
    CKeyConfigMenu_Keyboard* menu = GetKeyConfigKeyboardMenu(w);
    if (menu->focusLockout < kBindLockout) menu->focusLockout = kBindLockout;
  }
  CancelKeyConfigCapture();
  if (refused) ShowKeyConfigRefusal(windowNumber, kOtherPlayersKeyRefused);
  return 0;
}
