// A key controller turns its input devices into a mask of logical buttons once a frame and
// keeps the last 50 distinct masks with how many frames each lasted (the newest is the
// ring's current entry). Screens and the battle read the held, pressed and released masks;
// fighters match motions against the history. Subclasses bind the device buttons (slots
// 2 to 7). Main thread only; no allocation after Setup.
#pragma once
#include <cstdint>

#include "engine/core/loose_list.h"
#include "engine/core/task_list.h"

class VX_CInput;

class GAME_CKeyRingBuffer : public VX_ListNode {
 public:
  uint32_t mask = 0;
  uint32_t frames = 0;  // consecutive frames this mask has been held; 0 = unused entry
};

// Held-mask bits of the 26-button controllers.
enum : uint32_t {
  kMaskUp = 0x1,
  kMaskRight = 0x2,
  kMaskDown = 0x4,
  kMaskLeft = 0x8,
  kMaskDirections = 0xF,
};

class GAME_KeyControler : public VX_TaskNode {
 public:
  static constexpr uint32_t kHistoryLength = 50;
  static constexpr uint32_t kMaxButtons = 32;
  static constexpr uint32_t kNoButton = 0xFFFFFFFFu;

  // Links the 50 history entries (all empty).
  GAME_KeyControler();
  ~GAME_KeyControler() override = default;
  GAME_KeyControler(const GAME_KeyControler&) = delete;
  GAME_KeyControler& operator=(const GAME_KeyControler&) = delete;

  uint32_t Update() override;
  // Non-zero when the device button with this id is held.
  virtual int TestDeviceButton(uint32_t id) = 0;
  // Fills the button map.
  virtual void BindDefaults() = 0;
  virtual uint32_t* DeviceIndexRef() { return &deviceIndex; }
  virtual int ResetAssign(int32_t) { return 0; }
  virtual int ApplyAssign(int32_t) { return 0; }
  virtual int IsDeviceConnected();
  // Timed output (rumble); no controller of this program has any.
  virtual void Feedback(int32_t) {}
  // Pointing-device hooks; no controller of this program has a pointer.
  virtual int PointerInRect(int32_t, int32_t, int32_t, int32_t) { return 0; }
  virtual int PointerPressedInRect(int32_t, int32_t, int32_t, int32_t) { return 0; }
  virtual int PointerButton(int32_t) { return 0; }
  virtual void PointerPosition(int32_t* a, int32_t* b) { *a = *b = 0; }
  virtual void PointerMotion(int32_t* a, int32_t* b) { *a = *b = 0; }
  virtual int PointerWheel() { return 0; }
  virtual int PointerDrag(int32_t* a, int32_t* b) {
    *a = *b = 0;
    return 0;
  }

  // Takes the device index, empties the button map (count capped at 32), empties the
  // history and binds the defaults; answers 1.
  int Setup(const uint32_t* device, uint32_t count);
  void SetButtonId(uint32_t bit, uint32_t id);
  void ResetHistory();
  // One history step: poll, then lengthen the newest entry or start a new one.
  int UpdateHistory();

  uint32_t TestOn(uint32_t mask) const { return Newest()->mask & mask; }
  uint32_t TestTrigger(uint32_t mask) const { return pressedMask & mask; }
  uint32_t TestRelease(uint32_t mask) const { return releasedMask & mask; }
  int TestRepeat(uint32_t mask, uint32_t delay, uint32_t period) const;
  uint32_t GetHeldFrames() const { return Newest()->frames; }
  uint32_t IsForwardHeld(uint32_t facing) const { return TestOn(facing & 1 ? kMaskLeft : kMaskRight); }
  uint32_t IsBackHeld(uint32_t facing) const { return TestOn(facing & 1 ? kMaskRight : kMaskLeft); }
  int IsDownThenUp() const;
  // Motion commands 0 to 43 and full turns of the stick (motion_command.cpp).
  int MatchCommand(uint32_t command, uint32_t facing) const;
  int MatchRotation(uint32_t limit, uint32_t turns) const;
  int CallDeviceSlot(int32_t code);
  int QueryDeviceKind(int32_t code);

  // What the battle's frames change (the history and the masks), saved and put back by a
  // battle snapshot in the same process; the device binding stays as it is.
  struct State {
    struct Entry {
      uint32_t mask = 0, frames = 0;
    };
    uint32_t newest = 0;  // the history entry that is current
    Entry entries[kHistoryLength];
    uint32_t pressedMask = 0, releasedMask = 0, rawMask = 0;
    uint32_t externallyDriven = 0, injectedMask = 0, injectionPending = 0;
    int32_t feedbackStrength = 0, feedbackFrames = 0;
  };
  void SaveState(State* state) const;
  void RestoreState(const State& state);

  const GAME_CKeyRingBuffer* Newest() const { return static_cast<const GAME_CKeyRingBuffer*>(history.current); }
  static const GAME_CKeyRingBuffer* Older(const GAME_CKeyRingBuffer* entry) {
    return static_cast<const GAME_CKeyRingBuffer*>(entry->prev);
  }

  uint32_t deviceIndex = 0;
  VX_LooseRingList history;
  uint32_t pressedMask = 0;
  uint32_t releasedMask = 0;
  uint32_t rawMask = 0;
  uint32_t buttonMap[kMaxButtons] = {};
  uint32_t buttonCount = 0;
  int32_t feedbackStrength = 0;
  int32_t feedbackFrames = 0;
  uint32_t externallyDriven = 0;
  uint32_t injectedMask = 0;
  uint32_t injectionPending = 0;
  int32_t padNumber = -1;
  // The rumble a story script asked for (mode 0 off, 1 to 5); kept for the pad to apply.
  uint32_t vibrationMode = 0;
  int32_t vibrationValue = 0;

 private:
  // Reads the devices (or takes the injected mask); sets the pressed and released masks
  // and answers the new held mask.
  uint32_t Poll();
  uint32_t ReadDevices();
  // The device the slot-4 index names; null when the table has none there.
  VX_CInput* CurrentDevice();
  // Both directions of SaveState and RestoreState: MoveState(state, *this) saves,
  // MoveState(*this, state) restores, so the words are listed once.
  template <class To, class From>
  static void MoveState(To& to, From& from);
  // The history entries of a controller or of a saved state.
  template <class Side>
  static auto& HistoryOf(Side& side) {
    if constexpr (requires { side.entries_; })
      return side.entries_;
    else
      return side.entries;
  }

  GAME_CKeyRingBuffer entries_[kHistoryLength];
};
