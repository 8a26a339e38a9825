// Keyword icons: the names that texts carry in their "^m" markup ("OK", "CMD236",
// "RP_Play", "KeyEnter"...) turned into icon codes. A code below 1000 is a cell of
// "icon.hip"; 1000s, 2000s, 3000s and 4000s are cells of the other icon sheets (key
// sheets, the alternate main sheet). Controller glyphs alternate with their keyboard keys
// over a 720-frame cycle when animation is on, with a fade at each change. Main thread only.
#pragma once
#include <cstdint>

#include "engine/core/name_buffer.h"

struct TextKeywordFlags {
  int32_t keywordIconsAnimated = 0;       // 0: controller glyphs never alternate
  int32_t keywordIconsForceKeyboard = 0;  // the keyboard variant always
  int32_t keywordIconStyle = 0;           // 1: the second keyboard style
};
TextKeywordFlags* GetTextKeywordFlags();

void SetKeywordIconsAnimated();
void ClearKeywordIconsAnimated();
void SetKeywordIconSet(int32_t forceKeyboard);
void SetKeywordIconStyle(int32_t style);

// 1000 to 1016 and 2000 to 2010 for the keyboard key names ("KeyUp" ... "KeyRCtrl"), 0
// for any other name.
int32_t GetKeyNameCode(const char* name);
// The icon code of a keyword. With fade null only the plain icon of a controller keyword
// is answered; with it, the variant for the moment (phase and period non-negative: phase /
// period picks it; else the application's frame counter) and its alpha in fade.
int32_t LookupTextKeyword(VX_String32 keyword, int32_t phase, int32_t period, float* fade);
