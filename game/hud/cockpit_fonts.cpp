/*
 * Turns characters into cell numbers of the bitmap fonts and makes the font object for an id.
 * Create picks the class by id, and that class's constructor fixes the grid, the margin and the
 * table that CharToCell later reads. A character without a glyph still gets a cell: 50 in the Beat
 * table, 11 in the GagePoint table, and 0, the cell of the digit 0, in the Digits table.
 */
#include "game/hud/cockpit_fonts.h"

#include <new>

namespace {

constexpr uint32_t kBeatOther = 50;
constexpr uint32_t kGagePointDollar = 10;
constexpr uint32_t kGagePointOther = 11;

bool IsDigit(uint32_t c) { return c >= '0' && c <= '9'; }

// Letters of both cases share cells 0 to 25, digits take 32 to 41; cells 31 and 47 are
// never chosen.
uint32_t BeatCell(uint32_t c) {
  if (c >= 'a' && c <= 'z') return c - 'a';
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (IsDigit(c)) return 32 + c - '0';
  switch (c) {
    case '&':
      return 26;
    case '!':
      return 27;
    case '=':
      return 28;
    case '\\':
      return 29;
    case '"':
      return 30;
    case '.':
      return 42;
    case ',':
      return 43;
    case '/':
      return 44;
    case '%':
      return 45;
    case '-':
      return 46;
    case '$':
      return 48;
    case '@':
      return 49;
    default:
      return kBeatOther;
  }
}

}  // namespace

uint32_t KS_CFontCockpitCells::CharToCell(uint32_t c) const {
  switch (table_) {
    case Table::Beat:
      return BeatCell(c);
    case Table::GagePoint:
      return IsDigit(c) ? c - '0' : c == '$' ? kGagePointDollar : kGagePointOther;
    case Table::Digits:
      break;
  }
  return IsDigit(c) ? c - '0' : 0;
}

// A failed allocation gives null, just as an unknown id does, so the caller must test the result
// before using it.
VX_CFontBase* KS_CFontFactory_Cockpit::Create() {
  switch (id_) {
    case 0:
      return new (std::nothrow) KS_CFont_BEAT;
    case 1:
      return new (std::nothrow) KS_CFont_GagePoint;
    case 2:
      return new (std::nothrow) KS_CFont_Score;
    case 3:
      return new (std::nothrow) KS_CFont_Time;
    case 4:
    case 5:
      return new (std::nothrow) KS_CFont_Combo;
    case 6:
      return new (std::nothrow) KS_CFont_GagePoint15;
    case 7:
      return new (std::nothrow) KS_CFont_SparringTime;
    default:
      return nullptr;
  }
}
