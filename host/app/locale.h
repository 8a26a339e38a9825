// The user's interface language, as the language id the game maps to its own numbers
// (0x11 Japanese, 0x04 Chinese, 0x12 Korean, 0x09 English, ...).
#pragma once
#include <cstdint>

namespace host {

// Primary language id of the user's preferred interface language; 0x09 when unknown.
uint32_t UserUiLanguage();

}  // namespace host
