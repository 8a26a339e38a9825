/*
 * Answers the screens' key and pointer questions from the menu key controllers. A query first
 * passes the input block, then in most cases the focus test on the caller's name, and only then
 * looks up a controller, which may be missing. Key queries translate the logical key id into a
 * button mask for the resolved pad and test it against that controller's masks. Pointer queries
 * take no player and go to the controller of the current side.
 */
#include "game/framework/key_queries.h"

#include <cstring>

#include "Scene/Consumer/cons_UIFocusStack.h"
#include "game/framework/game_work.h"
#include "game/framework/key_config.h"
#include "game/framework/key_controler.h"
#include "game/framework/system_manager.h"

namespace {

bool Blocked() { return GetUIInputState()->IsInputBlocked() != 0; }

bool HoldsFocus(const VX_String32& name) { return IsUIExclusiveName(name) != 0; }

// Resolved again on every call, so a screen passing kCurrentSidePlayer follows the side as it
// changes; other values are used as the pad number itself.
int PadOf(int player) { return player == kCurrentSidePlayer ? GAME_GetGameWork().GetCurrentSidePad() : player; }

// The menu key controller to answer from, or null when the query must answer 0.
GAME_KeyControler* FocusedControler(int player, const VX_String32& name) {
  if (Blocked() || !HoldsFocus(name)) return nullptr;
  return VX_GetSystemManager()->GetMenuKeyControler(PadOf(player));
}

// The current side's menu key controller for the pointer hooks.
GAME_KeyControler* PointerOwner(const VX_String32& name) {
  if (Blocked() || !HoldsFocus(name)) return nullptr;
  return VX_GetSystemManager()->GetMenuKeyControlerOfSide(GAME_GetGameWork().CurrentSide);
}

}  // namespace

uint32_t GAME_IsKeyTrigger(int player, uint32_t keyId, const VX_String32& name) {
  GAME_KeyControler* c = FocusedControler(player, name);
  // The mask is looked up with the resolved pad, because kCurrentSidePlayer (-100) is no pad
  // number.
  return c ? c->TestTrigger(GAME_GetButtonMask(keyId, PadOf(player))) : 0;
}

uint32_t GAME_IsKeyOn(int player, uint32_t keyId, const VX_String32& name) {
  GAME_KeyControler* c = FocusedControler(player, name);
  return c ? c->TestOn(GAME_GetButtonMask(keyId, PadOf(player))) : 0;
}

int GAME_IsKeyRepeat(int player, uint32_t keyId, const VX_String32& name) {
  GAME_KeyControler* c = FocusedControler(player, name);
  return c ? c->TestRepeat(GAME_GetButtonMask(keyId, PadOf(player)), 8, 4) : 0;
}

// Leaves out the focus test and reads the pressed mask through TestTrigger.
uint32_t GAME_IsKeyOnAny(int player, uint32_t keyId) {
  if (Blocked()) return 0;
  GAME_KeyControler* c = VX_GetSystemManager()->GetMenuKeyControler(PadOf(player));
  return c ? c->TestTrigger(GAME_GetButtonMask(keyId, PadOf(player))) : 0;
}

int GAME_CallKeyOwner(int32_t x, int32_t y, int32_t w, int32_t h, const VX_String32& name) {
  GAME_KeyControler* c = PointerOwner(name);
  return c ? c->PointerInRect(x, y, w, h) : 0;
}

int GAME_CallKeyOwner10(int32_t x, int32_t y, int32_t w, int32_t h, const VX_String32& name) {
  GAME_KeyControler* c = PointerOwner(name);
  return c ? c->PointerPressedInRect(x, y, w, h) : 0;
}

int GAME_CallKeyOwner11(int32_t value, const VX_String32& name) {
  GAME_KeyControler* c = PointerOwner(name);
  return c ? c->PointerButton(value) : 0;
}

// Both outputs are zeroed before the owner is looked up, so a blocked or unfocused caller reads 0,
// 0 instead of stale values. Neither pointer may be null.
void GAME_CallKeyOwner12(int32_t* a, int32_t* b, const VX_String32& name) {
  *a = *b = 0;
  if (GAME_KeyControler* c = PointerOwner(name)) c->PointerPosition(a, b);
}

void GAME_CallKeyOwner13(int32_t* a, int32_t* b, const VX_String32& name) {
  *a = *b = 0;
  if (GAME_KeyControler* c = PointerOwner(name)) c->PointerMotion(a, b);
}

int GAME_CallKeyOwner14(const VX_String32& name) {
  GAME_KeyControler* c = PointerOwner(name);
  return c ? c->PointerWheel() : 0;
}

int GAME_CallKeyOwner15(int32_t* a, int32_t* b, const VX_String32& name) {
  *a = *b = 0;
  GAME_KeyControler* c = PointerOwner(name);
  return c ? c->PointerDrag(a, b) : 0;
}

bool StrNotEqual(const char* a, const char* b) { return std::strcmp(a, b) != 0; }
