// The pad page of a key-configuration window: rows 2 to 12 take the pad input the player
// presses next, from the 14 assignable inputs (logical buttons 11 to 24).
#include "Scene/Consumer/cons_KeyConfigMenu.h"
#include "Scene/Consumer/cons_KeyConfigInternal.h"
#include "Scene/Consumer/cons_MenuSE.h"
#include "engine/platform/input_device_table.h"
#include "game/framework/key_assign.h"
#include "game/framework/key_queries.h"
#include "game/framework/pc_key_controlers.h"
#include "game/framework/system_manager.h"

namespace {

// The order is part of the binding: row minus 2 is the pad entry written, so row 5 (KYCF_AttackD)
// is entry 3. Moving a label without its entry would rebind the wrong action.
constexpr const char* kPadLabels[CKeyConfigMenu::kRows] = {
    "KYCF_Exit",    "KYCF_Default",    "KYCF_AttackA",   "KYCF_AttackB",      "KYCF_AttackC",
    "KYCF_AttackD", "KYCF_AttackE",    "KYCF_AttackAB",  "KYCF_AttackBC",     "KYCF_AttackABC",
    "KYCF_AttackABCD", "KYCF_Memory",  "KYCF_Play",
};
constexpr uint32_t kFirstAssignable = 11;
constexpr int32_t kAssignableInputs = 14;

// The pad the player's menu keys read; null when the player has none.
VX_CInput* PadOf(int32_t player) {
  // The cast also yields null for a missing controller or one of another type, so callers see the
  // same result as for a player without a pad.
  auto* keys = dynamic_cast<GAMESTEAM_MappedKeyControler*>(VX_GetSystemManager()->GetMenuKeyControler(player));
  if (!keys || keys->map.padIndex == GAME_KeyDeviceMap::kNoDevice) return nullptr;
  return VX_InputDeviceTable::GetInstance().Get(keys->map.padIndex);
}

// Accepts a null pad and answers false, which lets HeldInput report -1 for a player without one.
bool IsHeld(VX_CInput* pad, int32_t input) {
  return pad && pad->GetButtonState(GAME_PadButtonOfKeyId(kFirstAssignable + uint32_t(input))) > 0;
}

// The highest assignable input held, -1 none.
int32_t HeldInput(VX_CInput* pad) {
  // The loop does not stop at the first hit, so with inputs 2 and 9 held the answer is 9.
  int32_t found = -1;
  for (int32_t i = 0; i < kAssignableInputs; ++i)
    if (IsHeld(pad, i)) found = i;
  return found;
}

}  // namespace

CKeyConfigMenu::CKeyConfigMenu(int32_t number) : CKeyConfigWindow(number, rows, kRows, kPriority) {}

int32_t CKeyConfigMenu::WindowPlayer() const { return GetKeyConfigPadPlayer(windowNumber); }

int32_t CKeyConfigMenu::PreUpdate() {
  uint32_t flags = MenuWindowLayout::kPadKeys;
  if (windowNumber == 1) flags |= MenuWindowLayout::kSecondSide;
  Rebuild(kPadLabels, flags);
  return 0;
}

// Rebuilds at once so that the rows are current before the first per-frame update.
int32_t CKeyConfigMenu::OnOpen() {
  PreUpdate();
  cursor = 0;
  return 0;
}

namespace {

void RestorePadDefaults(CKeyConfigMenu* menu) {
  const int32_t player = menu->WindowPlayer();
  GAME_ResetKeyAssign(player >= 0 ? player : 0);
  menu->ResetTimer();
  PlayMenuSE_07();
}

void CloseFromRow(CKeyConfigMenu* menu) {
  CloseKeyConfigMenus();
  PlayMenuSE_00();
  menu->ResetTimer();
}

}  // namespace

// Handles the two command rows only; a capture on a bound row is started by OnStart.
int32_t CKeyConfigMenu::Decide() {
  if (cursor == kExitRow) CloseFromRow(this);
  if (cursor == kDefaultRow) RestorePadDefaults(this);
  return 0;
}

int32_t CKeyConfigMenu::OnStart() {
  if (cursor == kExitRow) {
    CloseFromRow(this);
  } else if (cursor == kDefaultRow) {
    RestorePadDefaults(this);
  } else if (!GetKeyConfigPadState()->closing && !IsWaiting()) {
    // An input already held when the capture starts binds only once pressed again.
    const int32_t player = WindowPlayer();
    // Taken before the capture starts, so that IsInputBlocked can tell this old press from a new
    // one.
    if (player == 0 || player == 1) GetKeyConfigPadState()->lastHeld[player] = HeldInput(PadOf(player));
    StartCapture(false);
  }
  return 0;
}

// Clears the binding of the current row by assigning 0 to its entry. The Exit and Default rows
// have no entry and only play a sound.
int32_t CKeyConfigMenu::OnButton11() {
  const int32_t player = WindowPlayer();
  if (GetKeyConfigPadState()->closing || player < 0) return 0;
  if (cursor < kFirstBoundRow) {
    PlayMenuSE_08();
    return 0;
  }
  GAME_SetPadAssign(player, uint32_t(cursor - kFirstBoundRow), 0);
  PlayMenuSE_Electric();
  return 0;
}

int32_t CKeyConfigMenu::OnPage(int32_t) {
  // Refused while either window waits, not just this one. IsWaiting does not know the page, so a
  // switch in the waiting window would carry the capture over to the keyboard page.
  if (GetKeyConfigPadState()->closing || GetKeyConfigWaitingWindow() >= 0) return 0;
  SwitchKeyConfigPage(this, GetKeyConfigKeyboardMenu(windowNumber));
  return 0;
}

int32_t CKeyConfigMenu::OnButton6() {
  if (IsWaiting()) return 0;
  CloseKeyConfigMenus();
  PlayMenuSE_00();
  return 0;
}

// Polls the pad while this window waits. It answers 0 as long as the capture goes on, and 1 on the
// frame that cancels or completes it.
int32_t CKeyConfigMenu::IsInputBlocked() {
  if (!IsWaiting()) return 0;
  // The cursor stays on the row while the window waits.
  focusLockout = kCaptureLockout;
  const int32_t p = WindowPlayer();
  if (p < 0 || p > 1) return 0;
  KeyConfigPadState* state = GetKeyConfigPadState();
  VX_CInput* pad = PadOf(p);
  // Nothing else is looked at while the remembered input stays down, not even the cancel key. If
  // input 3 was held at the start, it must be released before a new press of 3 can bind.
  if (pad && state->lastHeld[p] >= 0 && IsHeld(pad, state->lastHeld[p])) return 0;
  const int32_t candidate = HeldInput(pad);
  state->lastHeld[p] = candidate;
  // Tested before the binding below, so the press that cancels is not also stored as the new
  // input.
  if (GAME_IsKeyTrigger(player, kKeyConfigStart, FocusName())) {
    CancelKeyConfigCapture();
    return 1;
  }
  if (candidate < 0 || cursor < 0 || cursor >= kRows) return 0;
  // Rows 0 and 1 bind nothing: their capture just ends.
  if (cursor >= kFirstBoundRow) {
    // With the cursor on row 5 and input 3 held, entry 3 receives logical button 11 + 3 = 14.
    GAME_SetPadAssign(p, uint32_t(cursor - kFirstBoundRow), kFirstAssignable + uint32_t(candidate));
    PlayMenuSE_ChainSnap();
  }
  GetKeyConfigCapture()->waitingWindow = -1;
  return 1;
}
