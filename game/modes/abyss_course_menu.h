// The abyss course select: the courses up to one past the highest cleared side by side
// (left and right), "continue" for a suspended run (up and down), decide and cancel; a
// purse lying where the chosen run cannot reach it, or above the depth the run starts at,
// is warned about first. One global record; the abyss scene steps and draws it.
#pragma once
#include <cstdint>

struct AbyssCourseMenu {
  enum : uint8_t {
    kHasSuspendedRun = 0x1,
    kContinueSelected = 0x10,
    kWaitingForWarning = 0x20,
  };
  enum : uint8_t { kResultContinue = 5, kResultBack = 6 };

  // Flags 0, cursor 0, the highest course cleared from the save, the suspended run noted,
  // result "back".
  void Reset();
  // One frame of input while active and the save sequence is idle.
  void Update();
  void Draw() const;
  // The left edge of course c's panel when courses 0..highest are shown.
  static int32_t PanelLeft(int32_t highest, int32_t course);
  // Opens the purse warning when the purse cannot be collected on the chosen way; answers
  // 1 when it did.
  int WarnDropReward();

  uint8_t flags = 0;
  uint8_t cursor = 0;
  uint8_t highest = 0;
  uint8_t active = 0;
  uint8_t result = kResultBack;
  int32_t warning = 0;      // ticket of the warning window
  int32_t repeatFrames = 0;  // frames the held direction has been held
};

AbyssCourseMenu* GetAbyssCourseMenu();
