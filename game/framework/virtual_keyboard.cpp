/*
 * Runs text entry as a small state machine polled once per frame: Open saves the starting text and
 * fills the caller's buffer, then Update edits that buffer until Confirm or Cancel clears the
 * active flag. Key states drive Enter, Esc and Backspace, while characters come separately through
 * the text ring. The caller's buffer is written directly, so it must outlive the session.
 */
#include "game/framework/virtual_keyboard.h"

#include <cstring>

#include "Scene/Consumer/cons_MenuSE.h"
#include "engine/core/text_ring.h"
#include "engine/platform/input_device_table.h"
#include "game/framework/game_work.h"
#include "game/framework/key_config.h"
#include "game/framework/key_controler.h"
#include "game/framework/system_manager.h"
#include "host/input/key_codes.h"

GAMESTEAM_VirtualKeyboard* GAMESTEAM_VirtualKeyboard::Get() {
  static GAMESTEAM_VirtualKeyboard keyboard;
  return &keyboard;
}

int GAMESTEAM_VirtualKeyboard::Open(int, char* buffer, int32_t size, const char* initial, int32_t) {
  if (!buffer || size < 1) return 0;
  target = buffer;
  capacity = size;
  // The saved copies come first: the caller may pass its buffer as the initial text.
  std::memset(savedText, 0, sizeof(savedText));
  int32_t n = 0;
  while (initial && n < kTextSize - 1 && initial[n]) {
    savedText[n] = static_cast<uint8_t>(initial[n]);
    ++n;
  }
  std::memcpy(savedCopy, savedText, sizeof(savedText));
  // Both limits apply: 20 initial characters with a capacity of 8 leave 7 in the buffer, with the
  // terminator at index 7.
  length = n < capacity - 1 ? n : capacity - 1;
  for (int32_t i = 0; i < length; ++i) target[i] = static_cast<char>(savedText[i]);
  target[length] = 0;
  countdown = kOpenDelay;
  active = 1;
  std::memset(holdCounters, 0, sizeof(holdCounters));
  PlayMenuSE_00();
  return 1;
}

int GAMESTEAM_VirtualKeyboard::Confirm() {
  active = 0;
  PlayMenuSE_00();
  VX_TextRing::Get().Disable();
  return kConfirmed;
}

int GAMESTEAM_VirtualKeyboard::Cancel() {
  active = 0;
  length = 0;
  // The saved text ends in a zero because Open clears it and fills at most 31 of its 32 places, so
  // this loop stops.
  while (length < capacity - 1 && savedText[length]) {
    target[length] = static_cast<char>(savedText[length]);
    ++length;
  }
  target[length] = 0;
  PlayMenuSE_01();
  VX_TextRing::Get().Disable();
  return kCancelled;
}

int GAMESTEAM_VirtualKeyboard::Update() {
  if (!active) return kInactive;
  // The first eight updates after Open read no keys. The eighth resets the text ring, and editing
  // starts with the ninth.
  if (countdown > 0) {
    if (--countdown == 0) VX_TextRing::Get().Reset();
    return kEditing;
  }
  VX_CInput* keyboard = VX_GetSystemManager()->keyboardId < 0
                            ? nullptr
                            : VX_InputDeviceTable::GetInstance().Get(static_cast<uint32_t>(VX_GetSystemManager()->keyboardId));
  bool anyHeld = false;
  for (uint32_t code = 1; keyboard && code <= 254; ++code) {
    if (code == host::kKeyCapsLock || code == host::kKeyKana || code == host::kKeyKanji) continue;
    if (!keyboard->GetButtonState(code)) {
      holdCounters[code] = 0;
      continue;
    }
    const int8_t before = holdCounters[code];
    // The cap at 100 keeps the 8-bit counter from overflowing while staying above the repeat
    // limit.
    if (holdCounters[code] < 100) ++holdCounters[code];
    anyHeld = true;
    // A key acts on its first held update, then on every update from the 31st on.
    if (before != 0 && before < kRepeatAfter) continue;
    if (code == host::kKeyEnter) return Confirm();
    if (code == host::kKeyEscape) return Cancel();
    if (code == host::kKeyBackspace && length > 0) target[--length] = 0;
  }
  // Menu buttons count only while no scanned key is down, so a key press cannot also act as a menu
  // button.
  if (!anyHeld) {
    const GAME_CGameWork& work = GAME_GetGameWork();
    GAME_KeyControler* menu = VX_GetSystemManager()->GetMenuKeyControlerOfSide(work.CurrentSide);
    const int pad = work.GetCurrentSidePad();
    if (menu && menu->TestOn(GAME_GetButtonMask(3, pad))) return Confirm();
    if (menu && menu->TestOn(GAME_GetButtonMask(4, pad))) return Cancel();
  }
  VX_TextRing& ring = VX_TextRing::Get();
  // The ring is emptied even when the buffer is full, so surplus characters are dropped instead of
  // appearing after a later Backspace.
  while (ring.Count() > 0) {
    const char c = ring.Pop();
    if (length < capacity - 1) {
      target[length++] = c;
      target[length] = 0;
    }
  }
  return kEditing;
}
