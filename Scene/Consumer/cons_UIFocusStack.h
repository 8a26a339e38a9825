// Who gets keys on the front end: the exclusive-name stack (only the holder of the top
// name gets focus-tested keys), the UI input state (a block that silences every
// focus-tested query, the pad latches), the hide mode that pushes "WindowHide", and the
// front-end pulse. Openers push their name and pop it by name when they close. The UI
// input state also runs the front-end frame once per frame (UpdateFrontEnd) and returns
// the whole front end to rest at every scene change (ResetUIState). Main thread only.
#pragma once
#include <cstdint>

#include "engine/core/name_buffer.h"

struct UIExclusiveNameStack {
  static constexpr int32_t kSlots = 10;

  VX_String32 names[kSlots];  // slot 0: the empty base name
  int32_t depth = 0;          // the top slot
  VX_String32 overrideName;   // counts as the top while overrideActive is set
  int32_t overrideActive = 0;
};

struct UIInputState {
  static constexpr int kPads = 4;

  int32_t padPresent[kPads] = {};
  int32_t padRemoved[kPads] = {};  // latched when a present pad goes away
  int32_t padControls[kPads] = {};
  int32_t inputBlocked = 0;
  int32_t trainingIdleFrames = 0;

  int32_t IsInputBlocked() const { return inputBlocked; }
  // Only a scene change (ResetUIState) lifts the block.
  void BlockInput() { inputBlocked = 1; }
  void ClearPadRemoved();
  // The frame's presence of a pad; a pad that goes from present to absent latches padRemoved.
  void SetPadPresent(int pad, int32_t present);

  // The front end at rest: both message windows closed, the lines reset, the UI shown,
  // every menu closed, the stack at its base, input free, and the front-end services of
  // the modes reset.
  void ResetUIState();
  // The front-end frame: pads, pulse, lines, menus, message windows (or the hidden UI's
  // hint), the command list, key configuration, the save sequence, the notice line, the
  // play and training counters, the player card's paging and the room overlays.
  void UpdateFrontEnd();
};

struct UIHideState {
  static constexpr int32_t kHintCycle = 90;
  int32_t uiHidden = 0;
  int32_t uiHideOwner = -100;
  int32_t hintCounter = 0;
  int32_t hintText = 0;  // 0 "MenuHideCancelSTEAM", 1 "MenuHideCancel"
};

struct UIPulse {
  uint32_t pulseCounter = 0;
  float pulseValue = 0.0f;
};

UIExclusiveNameStack* GetUIExclusiveNameStack();
// The name that holds the focus: the override while it is active, else the top slot.
const VX_String32* GetUIExclusiveName();
// A tenth level is fatal ("PushUIExclusiveName").
void PushUIExclusiveName(VX_String32 name);
// Removes the topmost entry equal to the caller's name: a warning when it was not on top,
// nothing when it is absent; popping with only the base left is fatal ("PopUIExclusiveName").
// Answers 1 when an entry was removed.
int PopUIExclusiveName(VX_String32 name);
// 1 when the name holds the focus.
int IsUIExclusiveName(const VX_String32& name);
// 1 while "KeyConfigMenu" holds the focus.
int IsKeyConfigMenuFocused();

UIInputState* GetUIInputState();

UIHideState* GetUIHideState();
// Hides (pushes "WindowHide") or shows (pops it) the front end; nothing when unchanged.
void SetUIHidden(int32_t hide, int32_t player);

UIPulse* GetUIPulse();
// Eases value towards 0, 20, ... 180, one step every 30 frames of a 300-frame cycle.
void StepUIPulse(uint32_t* counter, float* value);
