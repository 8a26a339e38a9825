// The legion screens' menu cursor and their reading of the pad: the logical buttons of the
// side that controls menus, triggered on the press and repeated after 8 frames every 6th.
// CLegionCursorStd moves an index over `count` items (left and right only with the
// horizontal flag) and reports the button that acted this frame in `lastInput`.
#pragma once
#include <cstdint>

// Logical buttons the legion screens read.
enum : uint32_t {
  kLegionConfirm = 1,
  kLegionCancel = 2,
  kLegionMenu = 5,
  kLegionBack = 6,
  kLegionUpKey = 7,
  kLegionDownKey = 8,
  kLegionLeftKey = 9,
  kLegionRightKey = 10,
  kLegionRuleKey = 11,
  kLegionRosterKey = 14,
  kLegionPagePrev = 15,
  kLegionPageNext = 16,
};

// Pressed this frame, and pressed or repeating, on the menu side's pad.
bool LegionTrigger(uint32_t button);
bool LegionRepeat(uint32_t button);
// Advances the repeat counters; once per frame, before the screens read the pad.
void LegionUpdateRepeat();

class CLegionCursor {
 public:
  virtual ~CLegionCursor() = default;
  virtual void Update() = 0;

  int32_t index = 0;
  int32_t count = 0;  // 0 disables the cursor
  int32_t lastInput = 0;
  int32_t horizontal = 0;
};

class CLegionCursorStd : public CLegionCursor {
 public:
  void Update() override;
};
