// The fighter as the battle core sees it so far: the fighter words that script values,
// geometry and health read, the common-action hook that answers the fighter's events,
// the constants the floor commands hand to the stage, and the flags and burst marks the
// round sequence reads. A stand-in until the fighter class exists; its overrides do
// nothing yet.
#pragma once
#include <cstdint>

#include "Scene/Battle/Object/obj_Base.h"

// A counter the HUD shows; the fighter keeps its value within 0..maximum.
struct CharCounterRecord {
  int32_t kind = 0;  // 0 not shown
  int32_t hudParam = 0;
  int32_t segments = 0;
  int32_t maximum = 0;
  int32_t value = 0;
};

// Per button 0 to 4: 0 up, 1 pressed this frame, growing while held.
struct ButtonCounters {
  int32_t press[5] = {};
  int32_t secondPress[5] = {};
};

class OBJ_CCharBase : public OBJ_CBase {
 public:
  OBJ_CCharBase() { isFighter = 1; }

  // Bits of charStateFlags (the posture word) the battle core reads.
  static constexpr uint32_t kPostureCrouching = 0x1;
  static constexpr uint32_t kPostureLying = 0x4;
  static constexpr uint32_t kPostureEntryA = 0x10000000;
  static constexpr uint32_t kPostureEntryB = 0x20000000;
  static constexpr int kCounterRecords = 5;

  // Drives the built-in common actions with an event raised on the fighter.
  void RunCommonAction(int) {}

  // Counter record n (0..4): its value; a write keeps it within 0..its maximum.
  int32_t GetSlotCounter(int32_t n) const;
  void SetSlotCounter(int32_t n, int32_t value);
  // 1 only in training, tutorial, challenge and abyss play while both fighters are idle.
  int32_t AreBothIdle() const;
  // Turns n empty marks of the player's four available (1); answers the marks added.
  int32_t AddBurstMark(int32_t n);
  // The player's marks that are not empty.
  int32_t GetBurstMarkCount() const;

  OBJ_String16 charCode;        // the two-letter file code
  uint32_t charStateFlags = 0;  // the posture word
  uint32_t inputSide = 0;       // the saved facing
  int32_t guardStunFrames = 0;
  int32_t hitStunFrames = 0;
  int32_t curveFramesLeft = 0;  // timed curve motion, stopped by command 1084
  int32_t curvePeak = 0;
  uint32_t opponentSide = 0;  // 1 while right of the opponent
  VX_String128 modeText;       // command 18003's text; its first character is the queued code
  uint32_t constantFlags = 0;  // bits of commands 12047 to 12050
  uint8_t ratioKneeReal = 0;   // health curve: knee of the true ratio, percent
  uint8_t ratioKneeShown = 0;  // and of the reported ratio
  ButtonCounters buttonCounters;
  int32_t fighterCounters[4] = {};  // fighter work values 0 to 3
  CharCounterRecord counterRecords[kCounterRecords];
  int32_t attackRate = 100;   // gauge word A (value 74)
  int32_t defenceRate = 100;  // gauge word B (value 75)
  int32_t scriptRate = 100;   // gauge word C (value 78)
  int32_t altGauge = 0;       // 0..1,000,000 (value 76)
  int32_t specialStock = 0;   // gauge level 0..5 (value 80)
  int32_t scriptTimer = 0;    // gauge counter (value 84)
  int32_t scriptWords[3] = {};  // values 97 to 99
  int32_t prevX = 0;            // world x of the previous frame
  int32_t soleType = 0;         // 0..4, the footstep column; 4 silent
  uint8_t weightClass = 2;      // 0..4, light to heavy
  uint32_t fighterFlags = 0;    // bit 24 settled, 26 and 27 busy
  uint32_t fighterFlags2 = 0;   // bit 28 settled
  int32_t scriptCountdown = 0;
  int32_t character = 0;
  int32_t chargeWord = 0;
};
