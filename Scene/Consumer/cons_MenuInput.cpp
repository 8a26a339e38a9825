// A menu's frame of input: its counters and delayed close, the focus lock-out, the key
// repeat of the direction keys, cursor moves along the items' links with value steps, the
// one pressed button routed to its operation, and the items' highlight and flash counters.
#include <initializer_list>

#include "Scene/Consumer/cons_MenuItemManager.h"
#include "Scene/Consumer/cons_MenuSE.h"
#include "game/framework/key_queries.h"
#include "game/online/network_ui.h"

namespace {

enum : uint32_t {
  kDecide = 3,
  kCancel = 4,
  kStart = 5,
  kButton6 = 6,
  kUp = 7,
  kDown = 8,
  kLeft = 9,
  kRight = 10,
};
constexpr int32_t kRepeatEarly = 12;
constexpr int32_t kRepeatFast = 120;
constexpr int32_t kHighlightTop = 5;

// Tests the range as well as kNoLink, so a link past the item count ends a walk instead of
// indexing outside the array.
bool IsLink(int32_t link, int32_t count) { return link != CMenuItem::kNoLink && link >= 0 && link < count; }

int32_t LinkOf(const CMenuItem& item, int32_t direction) {
  switch (direction) {
    case MenuKeyRepeat::kUp: return item.linkUp;
    case MenuKeyRepeat::kDown: return item.linkDown;
    case MenuKeyRepeat::kLeft: return item.linkLeft;
    default: return item.linkRight;
  }
}

}  // namespace

// Turns the four key states into at most one direction and counts the frames it is held. After a
// reset or Cancel nothing is reported until a frame with all four keys up, and that frame itself
// still reports none.
void MenuKeyRepeat::Update(int up, int down, int left, int right, int reset) {
  if (reset) {
    heldFrames = 0;
    direction = kNone;
    waitRelease = 1;
    return;
  }
  int32_t d = kNone;
  if (!waitRelease) {
    // Within an axis the later key wins; one axis shuts the other out for 8 frames.
    if (left && lockLeftRight == 0) lockUpDown = kAxisLock, d = kLeft;
    // The horizontal keys are tested first and set the vertical lock at once, so a diagonal
    // pressed with no lock running counts as left or right. The lock drops to 7 on the same frame,
    // which leaves the other axis shut for 7 frames after the key is let go.
    if (right && lockLeftRight == 0) lockUpDown = kAxisLock, d = kRight;
    if (up && lockUpDown == 0) lockLeftRight = kAxisLock, d = kUp;
    if (down && lockUpDown == 0) lockLeftRight = kAxisLock, d = kDown;
  } else if (!up && !down && !left && !right) {
    waitRelease = 0;
  }
  if (lockLeftRight > 0) --lockLeftRight;
  if (lockUpDown > 0) --lockUpDown;
  if (d == direction && d != kNone) {
    ++heldFrames;
    return;
  }
  direction = d;
  heldFrames = d != kNone ? 1 : 0;
}

// Frame 120 belongs to the fast range and is even, so after 116 the next firing is at 121.
int MenuKeyRepeat::Fired(int32_t d) const {
  if (direction != d) return 0;
  const int32_t h = heldFrames;
  if (h == 1) return 1;
  if (h >= kRepeatEarly && h < kRepeatFast) return h % 4 == 0;
  return h >= kRepeatFast && h % 2 == 1;
}

// Follows the links of one direction to the next shown item, then either steps a value (left,
// right) or decides whether a held key may go on (up, down).
void CMenuItemManager::MoveCursor(int32_t direction) {
  const int32_t origin = cursor;
  if (origin < 0 || origin >= itemCount) return;
  int32_t at = origin, from = origin;
  bool moved = false;
  // A walk along hidden items, at most once round the list.
  for (int32_t steps = 0; steps <= itemCount; ++steps) {
    // The step limit ends the walk even when hidden items link in a ring that never returns to the
    // origin.
    const int32_t link = LinkOf(items[at], direction);
    if (!IsLink(link, itemCount)) break;
    // Without a usable link this stays the origin, which is how a row with no left or right
    // neighbour gets its value stepped.
    from = at;
    at = link;
    if (at == origin) break;
    if (items[at].flags & CMenuItem::kShown) {
      moved = true;
      break;
    }
  }
  if (moved) {
    cursor = at;
    OnCursorMoved(direction);
    PlayMenuSE_02();
    framesSinceMove = 0;
  }
  if (direction == MenuKeyRepeat::kLeft || direction == MenuKeyRepeat::kRight) {
    if (items[from].flags & CMenuItem::kSteps)
      CMenuItem::StepValue(this, &items[from], direction == MenuKeyRepeat::kLeft ? -1 : 1);
    return;
  }
  if (flags & kRepeatWraps) return;
  // Holding up or down stops at the end of the list: the next press wraps.
  int32_t next = cursor;
  for (int32_t steps = 0; steps <= itemCount; ++steps) {
    const int32_t link = LinkOf(items[next], direction);
    if (!IsLink(link, itemCount) || link == cursor) {
      next = -1;
      break;
    }
    next = link;
    if (items[next].flags & CMenuItem::kShown) break;
  }
  // Compares array indices, so vertical links are expected to follow the array order. In a ring of
  // five, arriving at 4 going down finds 0 next; 0 is not above 4, so the repeat is cancelled and
  // a fresh press is needed to wrap.
  const bool further = next >= 0 && (direction == MenuKeyRepeat::kUp ? next < cursor : next > cursor);
  if (!further) repeat.Cancel();
}

// One button is served per frame, and the order of the chain is the priority: decide beats cancel,
// cancel beats the rest.
void CMenuItemManager::HandleButtons() {
  const VX_String32 focus = FocusName();
  auto pressed = [&](uint32_t button) { return GAME_IsKeyTrigger(player, button, focus) != 0; };
  auto cancel = [&] {
    Cancel();
    // Tested after Cancel has run, so an override can still set the flag to keep the menu open.
    if (flags & kCancelKeepsOpen) return;
    SetActive(0);
    PlayMenuSE_06();
  };
  if (pressed(kDecide)) {
    Decide();
    framesSinceDecide = 0;
  } else if (pressed(kCancel)) {
    cancel();
  } else if (pressed(kLeft)) {
    // Runs once per press, whereas OnDirection also runs on the repeats of a held key.
    OnLeftPressed();
  } else if (pressed(kRight)) {
    OnRightPressed();
  } else if (pressed(11)) {
    OnButton11();
  } else if (pressed(14)) {
    OnButton14();
  } else if (pressed(15)) {
    OnPage(0);
  } else if (pressed(16)) {
    OnPage(1);
  } else if (pressed(17)) {
    OnButton17();
  } else if (pressed(18)) {
    OnButton18();
  } else if (pressed(kStart)) {
    OnStart();
  } else if (pressed(kButton6)) {
    if (flags & kButton6Cancels)
      cancel();
    else
      OnButton6();
  } else if (pressed(20)) {
    OnButton20();
  }
}

// Counters advance before the keys are read, and the items' animation runs whether or not keys are
// accepted.
void CMenuItemManager::UpdateInput() {
  if (layout) MenuWindowLayout::Update(layout, this);
  PreUpdate();
  if (openFrames < kOpenFramesLimit) ++openFrames;
  ++frameCount;
  if (closing) {
    ++closeCounter;
    // A delay of 0 or less never completes here.
    if (closeDelay > 0 && closeCounter >= closeDelay) active = closing = 0;
  }
  // The lock-out is also what keeps keys from a menu without focus: it stays at 12 or more until
  // focus returns, then counts down, and keys work again on the 12th focused frame.
  if (HasFocus()) {
    if (focusLockout > 0) --focusLockout;
  } else if (focusLockout < kRegainLockout) {
    focusLockout = kRegainLockout;
  }
  for (int32_t* timer : {&framesSinceDecide, &framesSinceOpenSub, &framesSinceMove})
    if (*timer < kTimerLimit) ++*timer;
  const bool keys = !IsInputBlocked() && openFrames >= kFirstInputFrame && focusLockout == 0 &&
                    !(waitsForNetworkUI && GetNetworkUIState()->inputLock);
  if (keys) {
    const VX_String32 focus = FocusName();
    repeat.Update(GAME_IsKeyOn(player, kUp, focus) != 0, GAME_IsKeyOn(player, kDown, focus) != 0,
                  GAME_IsKeyOn(player, kLeft, focus) != 0, GAME_IsKeyOn(player, kRight, focus) != 0, 0);
    // OnDirection comes before the cursor moves and sees the old row. If it cancels the repeat,
    // Fired answers 0 below and the move is dropped.
    if (repeat.IsLeftFired())
      OnDirection(MenuKeyRepeat::kLeft);
    else if (repeat.IsRightFired())
      OnDirection(MenuKeyRepeat::kRight);
    if (repeat.IsUpFired()) OnDirection(MenuKeyRepeat::kUp);
    if (repeat.IsDownFired()) OnDirection(MenuKeyRepeat::kDown);
    if (!cursorLocked && !listHidden) {
      for (int32_t d : {MenuKeyRepeat::kLeft, MenuKeyRepeat::kRight, MenuKeyRepeat::kUp, MenuKeyRepeat::kDown})
        if (repeat.Fired(d)) MoveCursor(d);
    }
    // Comes after the moves, so a decide on the same frame acts on the new row.
    HandleButtons();
  }
  for (int32_t i = 0; i < itemCount; ++i) {
    CMenuItem& item = items[i];
    if (i == cursor) {
      if (item.highlight < kHighlightTop) ++item.highlight;
    } else if (item.highlight > 0) {
      --item.highlight;
    }
    // 0 means idle. StepValue starts a flash at 1, and it counts up to 9999 before falling back to
    // 0.
    for (int32_t* flash : {&item.leftFlash, &item.rightFlash})
      if (*flash > 0 && ++*flash > kTimerLimit) *flash = 0;
  }
  PostUpdate();
}
