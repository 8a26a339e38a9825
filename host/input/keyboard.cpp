/*
 * Turns SDL's keyboard scancodes into the game's key codes and fills the 256-byte key state. A
 * list of scancode and code pairs is expanded at compile time into an array indexed by scancode,
 * which both public functions read, so a translation is one lookup with no search. ReadKeyboard
 * takes its keys from the registry when the scripted back end is selected and from SDL otherwise,
 * holding the registry lock throughout. It pumps no events itself, so the SDL state is only as
 * fresh as the last pump.
 */
#include "host/input/keyboard.h"

#include <SDL2/SDL.h>

#include <cstring>

#include "host/input/input_registry.h"

namespace host {
namespace {

struct ScancodeKey {
  SDL_Scancode scancode;
  uint8_t code;
};

// The order of the pairs does not matter, since each is stored by its scancode. If a scancode were
// listed twice, the later pair would win.
constexpr ScancodeKey kTable[] = {
    {SDL_SCANCODE_ESCAPE, kKeyEscape},
    {SDL_SCANCODE_1, kKey1}, {SDL_SCANCODE_2, kKey2}, {SDL_SCANCODE_3, kKey3},
    {SDL_SCANCODE_4, kKey4}, {SDL_SCANCODE_5, kKey5}, {SDL_SCANCODE_6, kKey6},
    {SDL_SCANCODE_7, kKey7}, {SDL_SCANCODE_8, kKey8}, {SDL_SCANCODE_9, kKey9},
    {SDL_SCANCODE_0, kKey0},
    {SDL_SCANCODE_MINUS, kKeyMinus}, {SDL_SCANCODE_EQUALS, kKeyEquals},
    {SDL_SCANCODE_BACKSPACE, kKeyBackspace}, {SDL_SCANCODE_TAB, kKeyTab},
    {SDL_SCANCODE_Q, kKeyQ}, {SDL_SCANCODE_W, kKeyW}, {SDL_SCANCODE_E, kKeyE},
    {SDL_SCANCODE_R, kKeyR}, {SDL_SCANCODE_T, kKeyT}, {SDL_SCANCODE_Y, kKeyY},
    {SDL_SCANCODE_U, kKeyU}, {SDL_SCANCODE_I, kKeyI}, {SDL_SCANCODE_O, kKeyO},
    {SDL_SCANCODE_P, kKeyP},
    {SDL_SCANCODE_LEFTBRACKET, kKeyLeftBracket}, {SDL_SCANCODE_RIGHTBRACKET, kKeyRightBracket},
    {SDL_SCANCODE_RETURN, kKeyEnter}, {SDL_SCANCODE_LCTRL, kKeyLeftCtrl},
    {SDL_SCANCODE_A, kKeyA}, {SDL_SCANCODE_S, kKeyS}, {SDL_SCANCODE_D, kKeyD},
    {SDL_SCANCODE_F, kKeyF}, {SDL_SCANCODE_G, kKeyG}, {SDL_SCANCODE_H, kKeyH},
    {SDL_SCANCODE_J, kKeyJ}, {SDL_SCANCODE_K, kKeyK}, {SDL_SCANCODE_L, kKeyL},
    {SDL_SCANCODE_SEMICOLON, kKeySemicolon}, {SDL_SCANCODE_APOSTROPHE, kKeyApostrophe},
    {SDL_SCANCODE_GRAVE, kKeyGrave}, {SDL_SCANCODE_LSHIFT, kKeyLeftShift},
    {SDL_SCANCODE_BACKSLASH, kKeyBackslash},
    {SDL_SCANCODE_Z, kKeyZ}, {SDL_SCANCODE_X, kKeyX}, {SDL_SCANCODE_C, kKeyC},
    {SDL_SCANCODE_V, kKeyV}, {SDL_SCANCODE_B, kKeyB}, {SDL_SCANCODE_N, kKeyN},
    {SDL_SCANCODE_M, kKeyM},
    {SDL_SCANCODE_COMMA, kKeyComma}, {SDL_SCANCODE_PERIOD, kKeyPeriod},
    {SDL_SCANCODE_SLASH, kKeySlash}, {SDL_SCANCODE_RSHIFT, kKeyRightShift},
    {SDL_SCANCODE_KP_MULTIPLY, kKeyPadMultiply}, {SDL_SCANCODE_LALT, kKeyLeftAlt},
    {SDL_SCANCODE_SPACE, kKeySpace}, {SDL_SCANCODE_CAPSLOCK, kKeyCapsLock},
    {SDL_SCANCODE_F1, kKeyF1}, {SDL_SCANCODE_F2, kKeyF2}, {SDL_SCANCODE_F3, kKeyF3},
    {SDL_SCANCODE_F4, kKeyF4}, {SDL_SCANCODE_F5, kKeyF5}, {SDL_SCANCODE_F6, kKeyF6},
    {SDL_SCANCODE_F7, kKeyF7}, {SDL_SCANCODE_F8, kKeyF8}, {SDL_SCANCODE_F9, kKeyF9},
    {SDL_SCANCODE_F10, kKeyF10},
    {SDL_SCANCODE_NUMLOCKCLEAR, kKeyNumLock}, {SDL_SCANCODE_SCROLLLOCK, kKeyScrollLock},
    {SDL_SCANCODE_KP_7, kKeyPad7}, {SDL_SCANCODE_KP_8, kKeyPad8}, {SDL_SCANCODE_KP_9, kKeyPad9},
    {SDL_SCANCODE_KP_MINUS, kKeyPadMinus},
    {SDL_SCANCODE_KP_4, kKeyPad4}, {SDL_SCANCODE_KP_5, kKeyPad5}, {SDL_SCANCODE_KP_6, kKeyPad6},
    {SDL_SCANCODE_KP_PLUS, kKeyPadPlus},
    {SDL_SCANCODE_KP_1, kKeyPad1}, {SDL_SCANCODE_KP_2, kKeyPad2}, {SDL_SCANCODE_KP_3, kKeyPad3},
    {SDL_SCANCODE_KP_0, kKeyPad0}, {SDL_SCANCODE_KP_PERIOD, kKeyPadPeriod},
    {SDL_SCANCODE_NONUSBACKSLASH, kKeyNonUsBackslash},
    {SDL_SCANCODE_F11, kKeyF11}, {SDL_SCANCODE_F12, kKeyF12},
    {SDL_SCANCODE_F13, kKeyF13}, {SDL_SCANCODE_F14, kKeyF14}, {SDL_SCANCODE_F15, kKeyF15},
    {SDL_SCANCODE_LANG3, kKeyKana}, {SDL_SCANCODE_INTERNATIONAL1, kKeyInternational1},
    {SDL_SCANCODE_INTERNATIONAL4, kKeyConvert}, {SDL_SCANCODE_INTERNATIONAL5, kKeyNoConvert},
    {SDL_SCANCODE_INTERNATIONAL3, kKeyYen}, {SDL_SCANCODE_KP_EQUALS, kKeyPadEquals},
    {SDL_SCANCODE_LANG2, kKeyKanji},
    {SDL_SCANCODE_KP_ENTER, kKeyPadEnter}, {SDL_SCANCODE_RCTRL, kKeyRightCtrl},
    {SDL_SCANCODE_MUTE, kKeyMute}, {SDL_SCANCODE_VOLUMEDOWN, kKeyVolumeDown},
    {SDL_SCANCODE_VOLUMEUP, kKeyVolumeUp}, {SDL_SCANCODE_KP_COMMA, kKeyPadComma},
    {SDL_SCANCODE_KP_DIVIDE, kKeyPadDivide}, {SDL_SCANCODE_PRINTSCREEN, kKeyPrintScreen},
    {SDL_SCANCODE_RALT, kKeyRightAlt}, {SDL_SCANCODE_PAUSE, kKeyPause},
    {SDL_SCANCODE_HOME, kKeyHome}, {SDL_SCANCODE_UP, kKeyUp}, {SDL_SCANCODE_PAGEUP, kKeyPageUp},
    {SDL_SCANCODE_LEFT, kKeyLeft}, {SDL_SCANCODE_RIGHT, kKeyRight}, {SDL_SCANCODE_END, kKeyEnd},
    {SDL_SCANCODE_DOWN, kKeyDown}, {SDL_SCANCODE_PAGEDOWN, kKeyPageDown},
    {SDL_SCANCODE_INSERT, kKeyInsert}, {SDL_SCANCODE_DELETE, kKeyDelete},
    {SDL_SCANCODE_LGUI, kKeyLeftGui}, {SDL_SCANCODE_RGUI, kKeyRightGui},
    {SDL_SCANCODE_APPLICATION, kKeyApplication},
};

struct ScancodeMap {
  // Starts zeroed, so a scancode without a pair in the table reads as 0, which is kKeyNone.
  uint8_t code[SDL_NUM_SCANCODES] = {};
  constexpr ScancodeMap() {
    for (const ScancodeKey& k : kTable) code[k.scancode] = k.code;
  }
};

// Being constexpr, the map is built before any code runs and never changes, so reading it needs no
// lock.
constexpr ScancodeMap kMap;

}  // namespace

// Takes a plain int, so both ends are checked before indexing: -1 or SDL_NUM_SCANCODES gives
// kKeyNone instead of reading outside the map.
uint8_t KeyCodeOfScancode(int scancode) {
  return scancode >= 0 && scancode < SDL_NUM_SCANCODES ? kMap.code[scancode] : static_cast<uint8_t>(kKeyNone);
}

int ReadKeyboard(uint8_t state[256]) {
  detail::InputRegistry& r = detail::Registry();
  std::lock_guard<std::mutex> hold(r.lock);
  // Cleared before the ready check, so a caller that ignores a 0 answer still sees every key up.
  // The size is written out because an array parameter is really a pointer, and sizeof would give
  // the pointer's size.
  std::memset(state, 0, 256);
  if (!r.ready) return 0;
  if (r.backend == InputBackend::Scripted) {
    // Scripted keys are already indexed by key code, so they are copied as they stand, without the
    // scancode map.
    std::memcpy(state, r.keys, 256);
    return 1;
  }
  int count = 0;
  // SDL owns this array, so it must not be freed. It is indexed by scancode and count receives its
  // length.
  const uint8_t* keys = SDL_GetKeyboardState(&count);
  // Stops at the shorter of SDL's array and the map. Unmapped scancodes are skipped, as they would
  // otherwise mark code 0, which is no key. For example, Q held down is scancode 20, the map gives
  // 0x10, and state[0x10] becomes 0x80.
  for (int s = 0; s < count && s < SDL_NUM_SCANCODES; ++s)
    if (keys[s] && kMap.code[s]) state[kMap.code[s]] = 0x80;
  return 1;
}

}  // namespace host
