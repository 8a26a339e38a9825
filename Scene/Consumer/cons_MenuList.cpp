// The menu list and a menu's life cycle: construction with its defaults and registration,
// setup, opening and closing with the focus push and pop and the delayed close, the
// cursor helpers, and the per-frame pass over the open menus in priority order.
#include <cstring>
#include <utility>

#include "Scene/Consumer/cons_MenuItemManager.h"
#include "Scene/Consumer/cons_UIFocusStack.h"
#include "engine/core/fatal_error.h"
#include "game/online/network_ui.h"

namespace {

struct MenuList {
  CMenuItemManager* menus[CMenuItemManager::kCapacity] = {};
  int32_t count = 0;
  // Register sets this and the next UpdateAll clears it, using sortedOnce to choose between the
  // exchange sort and the insertion.
  int32_t sortPending = 1;
  int32_t sortedOnce = 0;
};

// Built on first use: menus register from static constructors in any order.
MenuList& List() {
  static MenuList list;
  return list;
}

// The exchange sort: a later menu of lower priority swaps forward.
void SortByPriority(MenuList& list) {
  // Equal priorities can change places here: with 5, 5, 1 the first and last swap, so the two
  // fives end up reversed. The insertion used afterwards keeps whatever order this leaves.
  for (int32_t i = 0; i < list.count; ++i)
    for (int32_t j = i + 1; j < list.count; ++j)
      if (list.menus[i]->priority > list.menus[j]->priority) std::swap(list.menus[i], list.menus[j]);
}

// Menus built after the first sort take their places by insertion: the exchange sort would
// move menus of equal priority past each other, changing the order the running ones keep.
void InsertByPriority(MenuList& list) {
  for (int32_t i = 1; i < list.count; ++i) {
    CMenuItemManager* menu = list.menus[i];
    int32_t j = i;
    // The strict comparison stops behind menus of equal priority. With 1, 3, 5 and a new 3, the 5
    // moves up and the new menu lands at index 2, after the older 3.
    for (; j > 0 && list.menus[j - 1]->priority > menu->priority; --j) list.menus[j] = list.menus[j - 1];
    list.menus[j] = menu;
  }
}

constexpr float kNoClipBottom = 9999.0f;

}  // namespace

int32_t ReturnZero() { return 0; }

CMenuItemManager::CMenuItemManager() { InitBase(); }

// The later menus move down one place instead of the last one filling the gap, so the list stays
// in priority order without another sort.
CMenuItemManager::~CMenuItemManager() {
  MenuList& list = List();
  for (int32_t i = 0; i < list.count; ++i) {
    if (list.menus[i] != this) continue;
    for (int32_t j = i; j + 1 < list.count; ++j) list.menus[j] = list.menus[j + 1];
    list.menus[--list.count] = nullptr;
    return;
  }
}

// The default handlers do nothing and answer 0. SetActive ignores what OnOpen and OnClose answer.
int32_t CMenuItemManager::OnOpen() { return ReturnZero(); }
int32_t CMenuItemManager::OnClose() { return ReturnZero(); }
int32_t CMenuItemManager::Decide() { return ReturnZero(); }
int32_t CMenuItemManager::Cancel() { return ReturnZero(); }
int32_t CMenuItemManager::OnButton11() { return ReturnZero(); }
int32_t CMenuItemManager::OnButton14() { return ReturnZero(); }
int32_t CMenuItemManager::OnPage(int32_t) { return ReturnZero(); }
int32_t CMenuItemManager::OnButton17() { return ReturnZero(); }
int32_t CMenuItemManager::OnButton18() { return ReturnZero(); }
int32_t CMenuItemManager::OnButton20() { return ReturnZero(); }
int32_t CMenuItemManager::OnDirection(int32_t) { return ReturnZero(); }
int32_t CMenuItemManager::OnStart() { return ReturnZero(); }
int32_t CMenuItemManager::OnButton6() { return ReturnZero(); }
int32_t CMenuItemManager::OnValueChanged(int32_t) { return ReturnZero(); }
int32_t CMenuItemManager::OnCursorMoved(int32_t) { return ReturnZero(); }
int32_t CMenuItemManager::PreUpdate() { return ReturnZero(); }
int32_t CMenuItemManager::IsInputBlocked() { return ReturnZero(); }
int32_t CMenuItemManager::PostUpdate() { return ReturnZero(); }
int32_t CMenuItemManager::DrawExtra(const KS_TextTransform*) { return ReturnZero(); }
int32_t CMenuItemManager::IsControlTipsHidden() { return ReturnZero(); }
int32_t CMenuItemManager::DrawItemValue(const KS_TextTransform*, uint32_t, int32_t, int32_t, int32_t) {
  return ReturnZero();
}
int32_t CMenuItemManager::DrawWindowExtra() { return ReturnZero(); }
int32_t CMenuItemManager::OnLeftPressed() { return ReturnZero(); }
int32_t CMenuItemManager::OnRightPressed() { return ReturnZero(); }

// Must run once per menu, since Register does not look for duplicates and the destructor removes a
// single entry. The priority is still 0 when the menu registers, so its place is worked out at the
// next UpdateAll, by which time its owner may have set one.
void CMenuItemManager::InitBase() {
  flags = 0;
  active = 0;
  name = VX_String64{};
  itemsBase = items = nullptr;
  itemCount = 0;
  cursor = 0;
  textureSource = nullptr;
  for (float& v : cursorRect) v = 0.0f;
  clipBottom = int32_t(kNoClipBottom);
  clipTop = -int32_t(kNoClipBottom);
  scroll = 0;
  noCursorJump = 0;
  cursorImage.Assign("select_carsol.hip");
  cursorOnTop = 0;
  cursorStyle = 0;
  cursorPad[0] = cursorPad[1] = 0.0f;
  frameImage.Assign("option_waku.hip");
  for (float& v : frameRect) v = 0.0f;
  frameLayer = -1;
  openFrames = 0;
  frameCount = 0;
  focusLockout = 0;
  closeCounter = 0;
  closeDelay = 0;
  closing = 0;
  titleImage = VX_String64{};
  titlePos[0] = 640;
  titlePos[1] = 384;
  priority = 0;
  frameStyle = 0;
  userWord0 = userWord1 = 0;
  openStyle = 0;
  layer = 104;
  userWord2 = 0;
  // The timers start at their limit, because 0 would read as something that has just happened.
  framesSinceDecide = framesSinceOpenSub = framesSinceMove = kTimerLimit;
  waitsForNetworkUI = 0;
  cursorLocked = 0;
  itemAnimStyle = 0;
  itemAppearStep = 2.0f;
  itemAppearPeriod = 24;
  itemAppearDelay = 14;
  player = kCurrentSide;
  listHidden = 0;
  layout = nullptr;
  repeat = MenuKeyRepeat{};
  Register(this);
}

void CMenuItemManager::Register(CMenuItemManager* menu) {
  MenuList& list = List();
  if (list.count >= kCapacity) {
    VX_FatalError("CMenuItemManager::Register: more than %d menus (\"%s\" is one too many)", kCapacity,
                  menu->name.text);
    // Should the error call return, the menu stays out of the list and UpdateAll never runs it.
    return;
  }
  list.menus[list.count++] = menu;
  // A menu built after the first frame still runs in priority order.
  list.sortPending = 1;
}

int32_t CMenuItemManager::GetCount() { return List().count; }

// An index follows the current order, so it can mean another menu after a sort or after a menu is
// destroyed. Out of range gives null.
CMenuItemManager* CMenuItemManager::GetMenu(int32_t index) {
  return index >= 0 && index < List().count ? List().menus[index] : nullptr;
}

// A menu registered during the pass is appended, so it can run at the end of this pass and takes
// its place by priority on the next one. A menu opened at an index already passed waits for the
// next frame.
void CMenuItemManager::UpdateAll() {
  MenuList& list = List();
  if (list.sortPending) {
    list.sortPending = 0;
    if (list.sortedOnce) {
      InsertByPriority(list);
    } else {
      SortByPriority(list);
      list.sortedOnce = 1;
    }
  }
  // The count is read again after every menu: a handler may open a later one this pass.
  for (int32_t i = 0; i < list.count; ++i) {
    CMenuItemManager* menu = list.menus[i];
    if (!menu->active) continue;
    menu->UpdateInput();
    // The active flag is tested before the pair, so a menu that closes itself in UpdateInput is
    // still drawn this frame.
    menu->Draw();
  }
}

// Clears the active flag and nothing else: OnClose does not run and names already pushed stay on
// the focus stack.
void CMenuItemManager::CloseAll() {
  MenuList& list = List();
  for (int32_t i = 0; i < list.count; ++i) list.menus[i]->active = 0;
}

// Keeps the pointers to the items and the layout without copying them, so both must outlive their
// use by the menu. A null array forces the item count to 0 whatever count says. The menu is not
// opened here.
CMenuItemManager* CMenuItemManager::Setup(const char* menuName, CMenuItem* itemArray, int32_t count,
                                          CResidentPack* source, MenuWindowLayout* windowLayout) {
  name.Assign(menuName);
  for (float& v : cursorRect) v = 0.0f;
  cursorPad[0] = cursorPad[1] = 0.0f;
  itemsBase = items = itemArray;
  itemCount = itemArray ? count : 0;
  textureSource = source;
  cursor = 0;
  openFrames = 0;
  layout = windowLayout;
  if (layout) {
    MenuWindowLayout::SetGeometry(layout);
    layout->name = name;
  }
  repeat = MenuKeyRepeat{};
  return this;
}

// Built from the menu's name at each call, so the name must not change while the menu is open, or
// the pop would look for a different name from the one pushed.
VX_String32 CMenuItemManager::FocusName() const {
  VX_String32 focus;
  focus.Assign(name.text);
  return focus;
}

// Ends a delayed close at once. A menu stays active during its delay, so without this SetActive(1)
// would take it for an open menu and return without pushing the focus or calling OnOpen.
void CMenuItemManager::FinishPendingClose() {
  if (!closing) return;
  closeCounter = closeDelay;
  if (closeDelay > 0) {
    active = 0;
    closing = 0;
  }
}

void CMenuItemManager::SetActive(int32_t open) {
  FinishPendingClose();
  if (open) {
    if (active) return;
    active = 1;
    closing = closeCounter = openFrames = frameCount = 0;
    // The name goes on the stack before OnOpen, so a menu opened by that handler ends up above
    // this one.
    if (!(flags & kNoFocusPush)) PushUIExclusiveName(FocusName());
    framesSinceDecide = framesSinceOpenSub = framesSinceMove = kTimerLimit;
    if (waitsForNetworkUI) GetNetworkUIState()->OpenMenu(NetworkUIState::kRelease, -1, -1);
    repeat = MenuKeyRepeat{};
    OnOpen();
    // Comes after OnOpen so that the handler can choose the cursor or hide items first. The cursor
    // moves only if it does not rest on a shown item.
    FixCursor();
    return;
  }
  // A second close during the delay ends here, because FinishPendingClose has already cleared
  // active. The name is not popped twice and OnClose does not run again.
  if (!active) return;
  // Menus pop their own name, wherever it stands.
  if (!(flags & kNoFocusPush)) PopUIExclusiveName(FocusName());
  closeCounter = 0;
  if (closeDelay > 0) {
    // The menu stays active, so UpdateAll keeps running it through the delay, though its focus
    // name is already gone and OnClose follows right away.
    closing = 1;
  } else {
    active = 0;
    closing = 0;
  }
  OnClose();
}

int CMenuItemManager::HasFocus() const {
  return std::strcmp(GetUIExclusiveName()->text, FocusName().text) == 0 ? 1 : 0;
}

CMenuItem* CMenuItemManager::CurrentItem() const {
  return items && cursor >= 0 && cursor < itemCount ? &items[cursor] : nullptr;
}

// When no item is shown the cursor rests on index 0, so callers still have to check the item's
// flag.
void CMenuItemManager::SelectFirstItem() {
  cursor = 0;
  for (int32_t i = 0; i < itemCount; ++i) {
    if (items[i].flags & CMenuItem::kShown) {
      cursor = i;
      return;
    }
  }
}

// Clears the smoothed scroll along with the first row, so the list does not ease back from its old
// position.
void CMenuItemManager::ResetCursor() {
  SelectFirstItem();
  if (!layout) return;
  layout->firstRow = 0;
  layout->scrollSmooth = 0.0f;
}

void CMenuItemManager::FixCursor() {
  const CMenuItem* item = CurrentItem();
  if (!item || !(item->flags & CMenuItem::kShown)) ResetCursor();
}

// Writes the values directly, without calling OnValueChanged.
void CMenuItemManager::RevertItemValues() {
  for (int32_t i = 0; i < itemCount; ++i) items[i].value = items[i].storedValue;
}
