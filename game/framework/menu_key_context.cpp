#include "game/framework/menu_key_context.h"

#include <initializer_list>

#include "game/framework/key_assign.h"
#include "game/framework/key_config.h"
#include "game/framework/pc_key_controlers.h"
#include "game/framework/system_manager.h"
#include "host/input/key_codes.h"

namespace {

using namespace host;

struct ContextState {
  uint32_t current = 0;
  uint32_t previous = 0;
  int locked = 0;
};

ContextState& State() {
  static ContextState state;
  return state;
}

constexpr uint8_t kDefaultContext = 0;
constexpr uint32_t kSavedKeysContext = 5;

// One row of a context: the bit and up to three keys for player 1 and for player 2.
struct ContextRow {
  uint8_t context;
  uint8_t bit;
  uint8_t keys[2][3];
};

constexpr uint8_t Up = kKeyUp, Right = kKeyRight, Down = kKeyDown, Left = kKeyLeft;
constexpr uint8_t Bs = kKeyBackspace, Ent = kKeyEnter, Esc = kKeyEscape, Tab = kKeyTab;
constexpr uint8_t P0 = kKeyPad0, P1 = kKeyPad1, P4 = kKeyPad4, P5 = kKeyPad5, P6 = kKeyPad6, P7 = kKeyPad7,
                  P8 = kKeyPad8, P9 = kKeyPad9;
constexpr uint8_t RSh = kKeyRightShift, RCt = kKeyRightCtrl, RAl = kKeyRightAlt, LSh = kKeyLeftShift,
                  LCt = kKeyLeftCtrl, LAl = kKeyLeftAlt;
constexpr uint8_t PgD = kKeyPageDown, PgU = kKeyPageUp, Hom = kKeyHome, Del = kKeyDelete, Ins = kKeyInsert,
                  Spc = kKeySpace;

#define KS_ARROWS(c) {c, 0, {{Up}, {kKeyW}}}, {c, 1, {{Right}, {kKeyD}}}, {c, 2, {{Down}, {kKeyS}}}, {c, 3, {{Left}, {kKeyA}}}

constexpr ContextRow kRows[] = {
    KS_ARROWS(kDefaultContext),
    {kDefaultContext, 13, {{Bs, P8}, {Esc, kKeyI}}}, {kDefaultContext, 14, {{Ent, P7}, {Tab, kKeyU}}},
    {kDefaultContext, 16, {{RSh}, {kKeyQ}}}, {kDefaultContext, 17, {{RCt}, {kKeyE}}},
    {kDefaultContext, 18, {{PgD}, {LCt}}}, {kDefaultContext, 19, {{PgU}, {LAl}}},

    {1, 0, {{Up}, {kKeyW}}}, {1, 2, {{Down}, {kKeyS}}}, {1, 12, {{PgD}, {Spc}}}, {1, 18, {{RCt}, {LCt}}},
    {1, 19, {{RAl}, {LAl}}}, {1, 24, {{Ent, P7}, {Tab, kKeyU}}}, {1, 25, {{Bs, P8}, {Esc, kKeyI}}},

    KS_ARROWS(2),
    {2, 13, {{Bs}, {Esc}}}, {2, 14, {{Ent}, {Tab}}}, {2, 24, {{Ent}, {Tab}}}, {2, 25, {{Bs}, {Esc}}},

    KS_ARROWS(3),
    {3, 13, {{Bs, Esc}, {Esc}}}, {3, 14, {{Ent, P7}, {Tab, kKeyU}}},

    KS_ARROWS(4),
    {4, 14, {{Ent, P7}, {Tab, kKeyU}}}, {4, 24, {{Bs, Esc}, {Esc}}},

    {5, 24, {{Ent}, {Tab}}}, {5, 25, {{Bs}, {Esc}}},

    KS_ARROWS(6),
    {6, 12, {{P0}, {kKeyX}}}, {6, 13, {{Bs, Esc, P8}, {Esc, kKeyI}}}, {6, 14, {{Ent, P7}, {Tab, kKeyU}}},
    {6, 15, {{RSh}, {LSh}}}, {6, 18, {{PgD}, {LCt}}}, {6, 19, {{PgU}, {LAl}}},

    KS_ARROWS(7),
    {7, 12, {{P9}, {kKeyO}}}, {7, 13, {{P8}, {kKeyI}}}, {7, 14, {{Ent, P7}, {Tab, kKeyU}}},
    {7, 15, {{P4}, {kKeyJ}}}, {7, 17, {{Hom}, {LSh}}}, {7, 18, {{PgD}, {LCt}}}, {7, 19, {{PgU}, {LAl}}},
    {7, 24, {{Bs}, {Esc}}},

    KS_ARROWS(9),
    {9, 13, {{Bs, Esc, P8}, {Esc, kKeyI}}}, {9, 14, {{Ent, P7}, {Tab, kKeyU}}}, {9, 16, {{P4}, {kKeyQ}}},
    {9, 17, {{P6}, {kKeyE}}}, {9, 18, {{PgD}, {LCt}}}, {9, 19, {{PgU}, {LAl}}}, {9, 24, {{Hom, P0}, {Spc}}},
    {9, 25, {{RSh}, {LSh}}},
    // The gallery's view reset (the "North" glyph names Y here), which the table left without a key.
    {9, 12, {{kKeyY}, {kKeyY}}},
    // Beside it X for the pad's X: the legion's roster button, which no row of the table keys.
    {9, 15, {{kKeyX}, {kKeyX}}},

    {10, 0, {{Up}, {Up}}}, {10, 1, {{Right}, {Right}}}, {10, 2, {{Down}, {Down}}}, {10, 3, {{Left}, {Left}}},
    {10, 12, {{PgD}, {LAl}}}, {10, 13, {{Bs}, {Esc}}}, {10, 14, {{Ent}, {Tab}}}, {10, 15, {{PgU}, {LCt}}},

    KS_ARROWS(11),
    {11, 12, {{PgD, P9}, {Spc, kKeyO}}}, {11, 13, {{Bs, P8}, {Esc, kKeyI}}}, {11, 14, {{Ent, P7}, {Tab, kKeyU}}},

    KS_ARROWS(12),
    {12, 14, {{Ent, P7}, {Tab, kKeyU}}}, {12, 25, {{Bs}, {Esc}}},

    KS_ARROWS(14),
    {14, 24, {{Bs, Ent}, {Esc, Tab}}},

    KS_ARROWS(15),
    {15, 12, {{PgU}, {LAl}}}, {15, 13, {{Bs, P8}, {Esc, kKeyI}}}, {15, 14, {{Ent, P7}, {Tab, kKeyU}}},
    {15, 15, {{PgD}, {LSh}}},

    KS_ARROWS(16),
    {16, 12, {{P4}, {kKeyJ}}}, {16, 14, {{P7}, {kKeyU}}}, {16, 15, {{P9}, {kKeyO}}}, {16, 17, {{P6}, {kKeyL}}},
    {16, 18, {{P1}, {kKeyM}}}, {16, 19, {{P5}, {kKeyK}}}, {16, 24, {{Ent}, {Tab}}},

    KS_ARROWS(17),
    {17, 12, {{PgD}, {kKeyZ}}}, {17, 13, {{Bs, P8}, {Esc, kKeyI}}}, {17, 14, {{P7}, {kKeyU}}},
    {17, 16, {{PgU}, {kKeyX}}}, {17, 17, {{RCt}, {kKeyC}}}, {17, 18, {{RSh}, {LSh}}}, {17, 19, {{RAl}, {LAl}}},
    {17, 24, {{Ent}, {Tab}}}, {17, 25, {{Del}, {LCt}}},

    KS_ARROWS(18),
    {18, 12, {{RSh}, {LSh}}}, {18, 13, {{Bs, P8}, {Esc, kKeyI}}}, {18, 14, {{Ent, P7}, {Tab, kKeyU}}},
    {18, 16, {{PgD}, {kKeyJ}}}, {18, 17, {{PgU}, {kKeyK}}}, {18, 18, {{RCt}, {LCt}}}, {18, 19, {{RAl}, {LAl}}},
    {18, 24, {{Hom}, {kKeyL}}}, {18, 25, {{Ins}, {Spc}}},
};

#undef KS_ARROWS

// The fixed menu pad rows: bit and pad button id.
constexpr uint8_t kPadRows[][2] = {
    {0, 32}, {1, 33}, {2, 34}, {3, 35}, {14, 0},  {13, 1},  {15, 2},  {12, 3},  {18, 4},
    {19, 5}, {16, 6}, {17, 7}, {20, 10}, {21, 11}, {8, 36}, {10, 38}, {9, 37}, {11, 39},
    {24, 8}, {25, 9},
};

bool HasOwnRows(uint32_t context) {
  for (const ContextRow& row : kRows)
    if (row.context == context) return true;
  return false;
}

constexpr uint32_t kStartRow = 24, kBackRow = 25;

// 1 when the key is on any row of the map.
bool MapHas(const GAME_KeyDeviceMap& map, uint32_t key) {
  for (const auto& row : map.keyRows)
    for (uint16_t k : row)
      if (k == key) return true;
  return false;
}

// A start or back row the context gives no key: the player's own start or back key, which
// the battle rows carry too (player 0's back also Escape, the key the icons name for it).
// A key the context already gives another button keeps that one meaning: the keyboard's
// Enter decides in the menus rather than starting too.
void FillStartAndBack(GAME_KeyDeviceMap& map, int who) {
  const uint32_t start[] = {GAME_AssignedStartKey(who)};
  const uint32_t back[] = {GAME_AssignedBackKey(who), who == 0 ? uint32_t(Esc) : kNoKey};
  const struct {
    uint32_t row;
    const uint32_t* keys;
    uint32_t count;
  } fills[] = {{kStartRow, start, 1}, {kBackRow, back, 2}};
  for (const auto& fill : fills) {
    if (map.keyRows[fill.row][0] != GAME_KeyDeviceMap::kEmpty) continue;
    uint32_t keys[2] = {}, count = 0;
    for (uint32_t i = 0; i < fill.count; ++i)
      if (fill.keys[i] != kNoKey && !MapHas(map, fill.keys[i])) keys[count++] = fill.keys[i];
    for (uint32_t i = 0; i < count; ++i) map.SetKey(fill.row, i + 1, keys[i]);
  }
}

// The menu controllers' rows follow the context as soon as it changes: a screen that
// selects its context and reads its keys in the same frame finds them there.
void RebuildMenuRows() {
  GAME_ResetMenuKeyLayout(0);
  GAME_ResetMenuKeyLayout(1);
}

}  // namespace

void GAME_SetMenuKeyContext(uint32_t context) {
  ContextState& s = State();
  if (s.locked) return;
  s.previous = s.current;
  s.current = context;
  if (s.previous != context) RebuildMenuRows();
}

uint32_t GAME_GetMenuKeyContext() { return State().current; }

void GAME_RestoreMenuKeyContext() {
  ContextState& s = State();
  if (s.locked || s.current == s.previous) return;
  s.current = s.previous;
  RebuildMenuRows();
}

void GAME_LockMenuKeyContext() { State().locked = 1; }
void GAME_UnlockMenuKeyContext() { State().locked = 0; }
void GAME_ForgetMenuKeyContext() { State() = ContextState(); }

void GAME_BuildMenuKeyRows(GAME_KeyDeviceMap& map, int player) {
  const uint32_t context = State().current;
  const uint32_t table = HasOwnRows(context) ? context : kDefaultContext;
  const int who = player == 0 ? 0 : 1;
  map.ClearKeyRows();
  for (const ContextRow& row : kRows) {
    if (row.context != table) continue;
    for (uint32_t place = 0; place < 3; ++place)
      if (row.keys[who][place]) map.SetKey(row.bit, place + 1, row.keys[who][place]);
  }
  FillStartAndBack(map, who);
  map.ClearPadRows();
  for (const auto& row : kPadRows) map.SetPad(row[0], 1, row[1]);
  if (context != kSavedKeysContext || (player != 0 && player != 1)) return;
  // Entries 9 and 10 of the key configuration: their saved keyboard key and pad button.
  for (uint32_t entry : {9u, 10u}) {
    const uint32_t mask = GAME_GetButtonMaskCfg(player, entry);
    for (uint32_t bit = 0; bit < GAME_KeyDeviceMap::kRows; ++bit) {
      if (!(mask & (1u << bit))) continue;
      map.SetKey(bit, 1, GAME_GetKeyAssign(player, 4 + entry));
      map.SetPad(bit, 1, GAME_PadButtonOfKeyId(GAME_GetPadAssign(player, entry)));
      break;
    }
  }
}
