/*
 * Finds a digit's cell by subtraction, '7' giving 6, and returns null when allocation fails.
 */
#include "game/ui/char_select_font.h"

#include <new>

uint32_t KS_CFont_CharSel_CntDown::CharToCell(uint32_t c) const {
  if (c >= '1' && c <= '9') return c - '1';
  return c == '0' ? 9 : 10;
}

VX_CFontBase* KS_CFontFactory_CharSelect::Create() {
  return id_ == 0 ? new (std::nothrow) KS_CFont_CharSel_CntDown : nullptr;
}
