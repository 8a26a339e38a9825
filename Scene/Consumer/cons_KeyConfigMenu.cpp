// What the key-configuration windows share: the page states, the four menus, opening and
// closing, the rows and layout rebuilt every frame, starting a capture and the per-frame
// service.
#include "Scene/Consumer/cons_KeyConfigMenu.h"

#include "Scene/Consumer/cons_KeyConfigInternal.h"
#include "Scene/Consumer/cons_MenuSE.h"
#include "Scene/Consumer/cons_MenuTextRecord.h"
#include "Scene/Consumer/cons_ResidentPack.h"
#include "Scene/Consumer/cons_UIFocusStack.h"
#include "game/framework/game_work.h"
#include "game/framework/menu_key_context.h"
#include "game/framework/steam_system_manager.h"
#include "game/framework/system_manager.h"

namespace {

constexpr int32_t kCloseDelay = 12;
constexpr int32_t kOpenLockout = 10;
constexpr uint32_t kGreyed = 0x40;

struct Menus {
  // The pad menus are built first, then the keyboard menus.
  CKeyConfigMenu pad[2] = {CKeyConfigMenu(0), CKeyConfigMenu(1)};
  CKeyConfigMenu_Keyboard keyboard[2] = {CKeyConfigMenu_Keyboard(0), CKeyConfigMenu_Keyboard(1)};
};

Menus& AllMenus() {
  // Built on first use. The window constructors must not reach Rebuild, which comes back here
  // through FirstDrawnWindow while the static is still being initialised.
  static Menus menus;
  return menus;
}

KeyConfigCapture& Capture() {
  static KeyConfigCapture capture;
  return capture;
}

bool AnyActive() {
  for (int32_t w = 0; w < 2; ++w)
    if (GetKeyConfigPadMenu(w)->active || GetKeyConfigKeyboardMenu(w)->active) return true;
  return false;
}

// The open window drawn first: the pad page's before the keyboard page's (its lower
// priority), the left before the right.
const CKeyConfigWindow* FirstDrawnWindow() {
  Menus& m = AllMenus();
  const CKeyConfigWindow* const order[] = {&m.pad[0], &m.pad[1], &m.keyboard[0], &m.keyboard[1]};
  for (const CKeyConfigWindow* w : order)
    if (w->active) return w;
  return nullptr;
}

}  // namespace

KeyConfigCapture* GetKeyConfigCapture() { return &Capture(); }

void ReapplyBothPlayersKeys() {
  GAME_ResetMenuKeyLayout(0);
  GAME_ResetMenuKeyLayout(1);
}

VX_String32 KeyConfigFocusName() {
  VX_String32 name;
  name.Assign(kKeyConfigMenuName);
  return name;
}

KeyConfigPadState* GetKeyConfigPadState() {
  static KeyConfigPadState state;
  return &state;
}

KeyConfigKeyboardState* GetKeyConfigKeyboardState() {
  static KeyConfigKeyboardState state;
  return &state;
}

int32_t GetKeyConfigWaitingWindow() { return Capture().waitingWindow; }
// The mask folds the number into 0 or 1, so -1 (no window) would answer the right window; test for
// -1 before calling.
CKeyConfigMenu* GetKeyConfigPadMenu(int32_t window) { return &AllMenus().pad[window & 1]; }
CKeyConfigMenu_Keyboard* GetKeyConfigKeyboardMenu(int32_t window) { return &AllMenus().keyboard[window & 1]; }
int32_t GetKeyConfigPadPlayer(int32_t window) { return GetKeyConfigPadState()->windowPlayer[window & 1]; }
int32_t GetKeyConfigKeyboardPlayer(int32_t window) { return GetKeyConfigKeyboardState()->windowPlayer[window & 1]; }

// The layout record is initialised before Setup takes its address. WindowPlayer is pure virtual
// here and must not be called until the derived page is built.
CKeyConfigWindow::CKeyConfigWindow(int32_t number, CMenuItem* rows, int32_t count, int32_t menuPriority)
    : windowNumber(number) {
  MenuWindowLayout::Init(&window);
  Setup(kKeyConfigMenuName, rows, count, nullptr, &window);
  priority = menuPriority;
  player = number;  // until a player opens the configuration
  // The configuration pushes its name once for all four windows.
  SetFlags(kNoFocusPush);
  focusLockout = kOpenLockout;
}

// Compares only the window number, so the pad page and the keyboard page of the waiting window
// both answer true.
bool CKeyConfigWindow::IsWaiting() const { return Capture().waitingWindow == windowNumber; }

// Rewrites every row and the window's geometry, so a change made to them elsewhere lasts only
// until the next call. The labels array must hold at least itemCount entries.
void CKeyConfigWindow::Rebuild(const char* const* labels, uint32_t pageFlags) {
  // A window loses its player when its page closes or the configuration is reset; its rows stay in
  // place but greyed.
  const bool greyed = WindowPlayer() < 0;
  for (int32_t i = 0; i < itemCount; ++i) {
    // The row links wrap: with 13 rows, row 0 leads back to row 12, as (0 + 13 - 1) % 13, and row
    // 12 leads on to row 0.
    items[i].Set(labels[i], 0, 0, 0, i, CMenuItem::kNoLink, CMenuItem::kNoLink, (i + itemCount - 1) % itemCount,
                 (i + 1) % itemCount, 0, 0, 0, 0, nullptr, 0);
    if (greyed) items[i].SetFlags(kGreyed);
  }
  name.Assign(kKeyConfigMenuName);
  closeDelay = kCloseDelay;
  SetFlags(kCancelKeepsOpen);
  MenuWindowLayout::SetGeometry(&window);
  // Set after SetGeometry so that the side's own position and width are the ones that stand.
  window.left = windowNumber == 0 ? 95 : 774;
  window.width = 386;
  // Only the bits in the key-configuration mask are replaced; other layout flags survive the
  // rebuild.
  window.flags = (window.flags & ~kKeyConfigLayoutFlags) | pageFlags;
  // One veil under the pair, from the window drawn first: a later one's would darken it.
  if (FirstDrawnWindow() == this)
    MenuWindowLayout::SetFlags(&window, MenuWindowLayout::kFocusFade);
  else
    MenuWindowLayout::ClearFlags(&window, MenuWindowLayout::kFocusFade);
  // The prompt line stays up after a refusal until its frames run out, even if the window no
  // longer waits.
  const bool refusing = Capture().refusalWindow == windowNumber && Capture().refusalFrames > 0;
  if (IsWaiting() || refusing) MenuWindowLayout::SetFlags(&window, MenuWindowLayout::kPressAnyKey);
}

// A second start in the window that already waits changes nothing. Dropping the refusal makes
// GetKeyConfigPrompt ask for a key again instead of repeating the old reason.
void CKeyConfigWindow::StartCapture(bool pageClosing) {
  if (pageClosing || IsWaiting()) return;
  PlayMenuSE_00();
  // A capture another window was waiting for is abandoned.
  Capture().waitingWindow = windowNumber;
  Capture().refusalFrames = 0;
}

// One refusal is held at a time, so a new one replaces another window's. The capture itself is not
// ended here.
void ShowKeyConfigRefusal(int32_t window, const char* reason) {
  Capture().refusal = reason;
  Capture().refusalWindow = window;
  Capture().refusalFrames = KeyConfigCapture::kRefusalFrames;
}

const char* GetKeyConfigPrompt(int32_t window) {
  const KeyConfigCapture& c = Capture();
  return c.refusalWindow == window && c.refusalFrames > 0 ? c.refusal : "KYCF_PressAnyKey";
}

void CancelKeyConfigCapture() {
  PlayMenuSE_00();
  Capture().waitingWindow = -1;
}

void SwitchKeyConfigPage(CMenuItemManager* from, CMenuItemManager* to) {
  from->SetActive(0);
  to->SetActive(1);
  VX_String32 cue;
  cue.Assign("airdash_m.wav");
  PlayMenuSE_Default(cue);
}

// Any player other than 1 counts as player 0. The focus name pushed here is popped once, by
// UpdateKeyConfigMenus, after both pages have closed.
void OpenKeyConfigMenu(int32_t player) {
  PushUIExclusiveName(KeyConfigFocusName());
  const int32_t p = player == 1 ? 1 : 0;
  // If player 1 opens and side 1's value is 1, w is 1 and the windows hold players {0, 1}; if that
  // value is 0, w is 0 and they hold {1, 0}. The two windows never share a player.
  const int32_t w = GAME_GetGameWork().GetSideValue(1) == p ? 1 : 0;
  KeyConfigKeyboardState* keyboard = GetKeyConfigKeyboardState();
  keyboard->noKeyboard = keyboard->closing = keyboard->illegalKeyMessage = 0;
  keyboard->warmUp = keyboard->lastKey = keyboard->lastSkipped = 0;
  keyboard->windowPlayer[w] = p;
  keyboard->windowPlayer[1 - w] = 1 - p;
  KeyConfigPadState* pad = GetKeyConfigPadState();
  pad->windowPlayer[w] = p;
  pad->windowPlayer[1 - w] = 1 - p;
  pad->closing = 0;
  // A capture left by a scene change that closed every menu is over.
  Capture().waitingWindow = -1;
  Capture().refusalFrames = 0;
  for (int32_t i = 0; i < 2; ++i) {
    // The window players are filled in before any menu is activated, because a rebuild greys the
    // rows of a window whose player is negative.
    GetKeyConfigKeyboardMenu(i)->player = keyboard->windowPlayer[i];
    GetKeyConfigKeyboardMenu(i)->SetActive(1);
    GetKeyConfigPadMenu(i)->SetActive(0);
    GetKeyConfigPadMenu(i)->player = pad->windowPlayer[i];
  }
  GAME_SetMenuKeyContext(kKeyConfigContext);
  ReapplyBothPlayersKeys();
}

// Each window's player is cleared before PreUpdate, which reads it to grey the rows. The menus are
// not deactivated and the focus is not given back here.
void ResetKeyConfig() {
  KeyConfigPadState* pad = GetKeyConfigPadState();
  KeyConfigKeyboardState* keyboard = GetKeyConfigKeyboardState();
  for (int32_t w = 0; w < 2; ++w) {
    pad->windowPlayer[w] = keyboard->windowPlayer[w] = -1;
    GetKeyConfigPadMenu(w)->PreUpdate();
    GetKeyConfigKeyboardMenu(w)->PreUpdate();
  }
}

namespace {

// Shared by the two page kinds. The closing flag makes a repeated call harmless until
// OpenKeyConfigMenu clears it, and it is one of the two flags UpdateKeyConfigMenus waits for.
template <typename State, typename Menu>
void ClosePage(State* state, Menu* (*menu)(int32_t)) {
  if (state->closing) return;
  state->windowPlayer[0] = state->windowPlayer[1] = -1;
  state->closing = 1;
  for (int32_t w = 0; w < 2; ++w)
    if (menu(w)->active) menu(w)->SetActive(0);
}

}  // namespace

// Closing one page kind alone does not end the configuration: the focus is held until the keyboard
// page is closing too.
void ClosePadKeyConfigMenus() {
  if (IsKeyConfigMenuFocused()) ClosePage(GetKeyConfigPadState(), GetKeyConfigPadMenu);
}

void CloseKeyboardKeyConfigMenus() {
  if (IsKeyConfigMenuFocused()) ClosePage(GetKeyConfigKeyboardState(), GetKeyConfigKeyboardMenu);
}

void CloseKeyConfigMenus() {
  if (!IsKeyConfigMenuFocused()) return;
  ClosePadKeyConfigMenus();
  CloseKeyboardKeyConfigMenus();
  Capture().waitingWindow = -1;
}

// Runs once per frame, which is what makes refusalFrames a count of frames.
void UpdateKeyConfigMenus() {
  if (!IsKeyConfigMenuFocused()) return;
  if (Capture().refusalFrames > 0) --Capture().refusalFrames;
  const VX_String32 owner = KeyConfigFocusName();
  UIText_SetIfOwner(GetControlTipsLine(), GetResidentGroup_Johchu(), "KYCF_ControlSTEAM", owner, 0, 1);
  UIText_SetIfOwner(GetHelpLine(), GetResidentGroup_Johchu(), "KYCF_KeyConfigTips", owner, 0, 1);
  // The focus and the menu keys are given back only when both pages are closing and all four
  // windows have become inactive; until then this returns each frame and hands out no pads.
  if (GetKeyConfigPadState()->closing && GetKeyConfigKeyboardState()->closing) {
    if (AnyActive()) return;
    PopUIExclusiveName(owner);
    // The context changes before the key layouts are reset, the same order as in
    // OpenKeyConfigMenu.
    GAME_SetMenuKeyContext(0);
    ReapplyBothPlayersKeys();
    return;
  }
  // A pad plugged in while the configuration is open goes to a player without one.
  if (auto* manager = dynamic_cast<VXSTEAM_SystemManager*>(VX_GetSystemManager())) manager->RefillPads();
}
