// Keyword icons: the names that texts carry in their "^m" markup ("OK", "CMD236",
// "RP_Play", "KeyEnter"...) turned into icon codes. A code below 1000 is a cell of
// "icon.hip"; 1000s, 2000s, 3000s and 4000s are cells of the other icon sheets (key
// sheets, the alternate main sheet). A controller keyword shows what the person presses on
// the device used last (engine/platform/last_input_kind.h): the pad's glyph, or the cap of
// the key on that button's row of the menu key context (player 2's when the text icon pad
// is 1). Main thread only.
#pragma once
#include <cstdint>

#include "engine/core/name_buffer.h"

struct TextKeywordFlags {
  int32_t keywordIconsForceKeyboard = 0;  // the icon set switch: icons keep their alternate forms
  int32_t keywordIconStyle = 0;           // 1: the second keyboard style (player 2's keys)
};
TextKeywordFlags* GetTextKeywordFlags();

void SetKeywordIconSet(int32_t forceKeyboard);
void SetKeywordIconStyle(int32_t style);

// 1000 to 1016 and 2000 to 2010 for the keyboard key names ("KeyUp" ... "KeyRCtrl"), 0
// for any other name.
int32_t GetKeyNameCode(const char* name);
// The icon code of a keyword. With fade null only the plain icon of a controller keyword
// is answered; with it, the glyph of the device used last, and its alpha (1) in fade.
int32_t LookupTextKeyword(VX_String32 keyword, float* fade);
// The glyph of the device used last (a hint beside a control, such as the playback overlay's).
int32_t LookupDeviceKeyword(const char* keyword);
