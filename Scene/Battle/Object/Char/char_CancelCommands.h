// The cancel-permission commands as lists of (command, bit): the handlers
// (char_CancelCommands.cpp, obj_CommandCancel.cpp) are defined from them, and the content
// kit writes an action's cancel grants from the same rows.
#pragma once
#include <cstdint>

// X(id, bit): the fighter's command switches this bit of cancelFlags.
#define KS_CANCEL_FLAG_COMMANDS(X)                                                                                 \
  X(13000, 0x1) X(13001, 0x2) X(13002, 0x4) X(13003, 0x8) X(13004, 0x10) X(13005, 0x20) X(13006, 0x40)             \
  X(13007, 0x80) X(13008, 0x100) X(13009, 0x200) X(13010, 0x400) X(13011, 0x800) X(13012, 0x40000)                 \
  X(13013, 0x4000000) X(13014, 0x1000) X(13015, 0x2000) X(13016, 0x4000) X(13017, 0x80000) X(13018, 0x8000)        \
  X(13019, 0x10000) X(13021, 0x100000) X(13022, 0x200000) X(13024, 0x800000) X(13026, 0x2000000)                   \
  X(13027, 0x8000000) X(13028, 0x10000000) X(13029, 0x20000000) X(13030, 0x40000000) X(13031, 0x80000000)

// X(id, bit): the fighter's command switches this bit of cancelFlags2.
#define KS_CANCEL_FLAG2_COMMANDS(X) \
  X(13032, 0x1) X(13033, 0x2) X(13034, 0x4) X(13035, 0x8) X(13036, 0x10) X(13037, 0x20)

// X(id, bit): the fighter's command switches this bit of actionMoveFlags (contact cancels).
#define KS_CONTACT_CANCEL_COMMANDS(X) \
  X(14076, 0x2) X(14077, 0x1) X(14078, 0x8) X(14079, 0x4) X(14081, 0x20) X(14082, 0x10)
// The same for the two that any object's handler applies to a fighter running them.
#define KS_DASH_CONTACT_CANCEL_COMMANDS(X) X(14086, 0x40) X(14087, 0x80)

// Both cancel words all ones (on) or zero (off).
inline constexpr uint32_t kCancelAllCommand = 13038;

struct KS_CancelCommand {
  uint32_t id;
  uint32_t bit;
};

#define KS_CANCEL_ROW(id, bit) {id, bit},
inline constexpr KS_CancelCommand kCancelFlagCommands[] = {KS_CANCEL_FLAG_COMMANDS(KS_CANCEL_ROW)};
inline constexpr KS_CancelCommand kCancelFlag2Commands[] = {KS_CANCEL_FLAG2_COMMANDS(KS_CANCEL_ROW)};
inline constexpr KS_CancelCommand kContactCancelCommands[] = {
    KS_CONTACT_CANCEL_COMMANDS(KS_CANCEL_ROW) KS_DASH_CONTACT_CANCEL_COMMANDS(KS_CANCEL_ROW)};
#undef KS_CANCEL_ROW
