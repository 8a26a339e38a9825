// What the five option menus of the main option hub share: building a row that edits a
// save-data option word (its range from the save-data manager, its value shown clamped
// into that range and written back only when the player steps it), a row without a value,
// and the request that makes the main menu build itself again when the menus close.
#pragma once
#include <cstdint>

struct CMenuItem;
class CMenuItemManager;
struct CResidentPack;

// The hub takes no keys while the main menu counts down to its rebuild.
constexpr int32_t kMainMenuRestartLockout = 90;

// The graphic group every option row keeps as its user pointer.
CResidentPack* OptionRowSource();
// Row i of a ring of count rows (up i - 1, down i + 1, wrapping) stepping the save word at
// the byte offset; built in mode 0 with the word's default as its value.
void SetOptionWordRow(CMenuItem* item, const char* label, uint32_t offset, int32_t i, int32_t count);
// Row i of the ring with no value (Default, Exit).
void SetPlainRow(CMenuItem* item, const char* label, int32_t i, int32_t count);
// The save word as the row shows it: clamped into the word's range.
int32_t ShownOptionWord(uint32_t offset);
// Writes the row's value to the save word; nothing when it already holds it.
void WriteOptionWord(uint32_t offset, int32_t value);

// Exit: the menu closes (after its delay) with the decide sound, its free timer zeroed.
void LeaveOptionMenu(CMenuItemManager* menu);
// After a Default row put its words back: the free timer zeroed, the defaults sound.
void DefaultsRestored(CMenuItemManager* menu);

// The main menu leaves 18 frames later and is built again (its restart flag), and the
// option hub takes no keys for at least 90 frames meanwhile.
void RequestMainMenuRestart();
