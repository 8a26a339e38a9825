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

  static constexpr int32_t kVoiceChannels = 3;
  static constexpr int32_t kVoiceSlots = 5;

  // A voice channel: frames its voice still plays.
  struct VoiceChannel {
    int32_t voiceFrames = 0;
  };
  // A timed voice slot: the voice, its channel, flags (0x1 played, 0x2 play the next slot
  // when done, 0x4 play again when done) and the frames left.
  struct VoiceSlot {
    OBJ_String16 name;
    int32_t channel = 0;
    uint32_t flags = 0;
    int32_t timer = 0;
  };
  // The move table as the frame step counts it: a cool-down per record.
  struct SkillTable {
    static constexpr int32_t kRecords = 100;
    int32_t count = 0;
    int32_t cooldown[kRecords] = {};
  };

  // Drives the built-in common actions with an event raised on the fighter.
  void RunCommonAction(int) {}

  // The round start: the scripts' "MatchInit" and "MatchInit2" around the start position,
  // full health and the standing action.
  int MatchInit(uint32_t) override;
  // The per-frame input step: the computer's choice, the input macro, then the inputs of
  // the frame (the stand-in walks while the stick is held and control is on).
  void ChooseCPUMove() {}
  void UpdateInputMacro() {}
  void UpdateInputTable();
  // The fighter's per-frame guard decision and gauge rules: nothing in the stand-in.
  void CheckGuard() {}
  void UpdateGaugeRules() {}
  int32_t IsNegativePenalty() const { return 0; }
  // 0 not guarding (state flags 2 bit 0x800000 clear), 1 in the air, 3 crouching (bit
  // 0x40000), else 2 standing.
  int32_t GetGuardState() const;
  // Plays slot n's voice (none in the stand-in) and marks it played; -1 for a bad slot.
  int32_t PlayVoiceSlot(int32_t n);
  void ClearVoiceSlot(int32_t n);
  // Heat within 0..10,000.
  void AddHeatGauge(int32_t amount, uint32_t modifier);
  void VisitState(BATTLE_CStateVisitor& v) const override;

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
  int32_t word127188 = 0;       // lock countdown; command 18008 when it runs out
  VoiceChannel voiceChannels[kVoiceChannels];
  VoiceSlot voiceSlots[kVoiceSlots];
  int32_t guardTimer = 0;
  SkillTable skillTable;
  int32_t grabTimer = 0;          // frames a held fighter stays held
  int32_t gravityLock = 0;        // non-zero: gravity does not pull the fighter
  int32_t jumpRecord = 0;         // taken into currentJump at landing
  int32_t currentJump = 0;
  int32_t selectorWord = 0;
  int32_t easyButton = -1;        // simplified-input button: -1 none, -2 all
  uint8_t inputButtons[2][5] = {};  // button bytes of the input entry of each saved facing (0 up)
  VX_String32 actionFilter;       // only the attacker action of this name may hit
  int32_t attackExemption = 0;
  int32_t heatGauge = 0;
  uint32_t fighterFlags = 0;    // bit 24 settled, 26 and 27 busy
  uint32_t fighterFlags2 = 0;   // bit 28 settled
  int32_t scriptCountdown = 0;
  int32_t character = 0;
  int32_t chargeWord = 0;

  // ----- what the hit code asks of the fighter (char_HitServices.cpp) -----
  // Received damage of the hit to ApplyDamage (the stand-in has no combo record).
  void TakeDamage(OBJ_CBase* attacker);
  // Health loss, never below 0; a knock-out records the attacker's action.
  void ApplyDamage(OBJ_CBase* attacker, int32_t damage);
  // A guard made within 8 frames of the guard input or while the just-guard timer runs.
  bool IsGuardFresh() const;
  bool IsBarrierGuarding() const;
  bool IsGuardFreshOrBarrier() const { return IsGuardFresh() || IsBarrierGuarding(); }
  // The barrier-guard start: state flags 2 bit 0x200000.
  void BarrierGuardStep();
  // Barrier within 0..10,000; falling to 0 from above starts the 600-frame broken timer.
  void AddBarrierGauge(int32_t amount);
  // The negative-penalty gauge's share of a contact's damage.
  void AddNegative(int32_t amount, int32_t full, int32_t reduced);
  // Plays common voice `entry`; the stand-in keeps the last one.
  int32_t PlayCommonVoice(int32_t entry, int32_t ignoreKnockOut);
  // World y of marks drawn above the fighter.
  int32_t GetEffectHeightLimit() const;
  // Opens the 20-frame move window when state flags 2 bit 0x40000000 is set.
  void MarkMoveWindow();

  // Constants of the fighter the hit code reads.
  uint8_t attackRatePercent = 100;  // per-level damage default share
  uint8_t comboDamageRate = 90;
  int32_t prorationByLevel[6] = {80, 80, 80, 80, 80, 80};
  int32_t drainTable[16] = {};
  int32_t heatGiven = 100;  // share of the heat this fighter's attacks give
  int32_t heatGain = 100;   // share of the heat this fighter gains
  int32_t damageRate = 100;
  // Gauges and guard words.
  int32_t barrierGauge = 10000;
  int32_t barrierBreakTimer = 0;
  int32_t guardPrimer = 40000;  // 10,000 per primer
  int32_t guardPrimerCount = 4;
  int32_t easyBarrier = 0;       // automatic-barrier setting
  int32_t easyBarrierTimer = 0;  // automatic-barrier timer
  int32_t framesSinceGuard = 9999;  // guard-input age
  int32_t hitTimerB = 0;            // just-guard effect timer
  int32_t guardBonusCounter = 0;
  int32_t guardCounter = 0;
  int32_t guardRecoveryFrames = 0;
  int32_t heatGivenTally = 0;
  int32_t negativeTarget = 0;
  int32_t negativeHoldTimer = 0;
  int32_t moveWindowTimer = 0;
  // Combo record.
  int32_t comboHitCount = 0;
  int32_t comboDamage = 0;
  int32_t comboProration = 10000;
  int32_t comboGravity = 0;
  int32_t comboBreak = 0;
  int32_t crushDamageRate = 100;
  int32_t specialDown = 0;
  // Throw escape.
  int32_t escapeWindow = 0;
  int32_t escapeLock = 0;
  int32_t escapeFailed = 0;
  int32_t rejectInput = 0;
  int32_t rejectTimer = 0;
  int32_t rejectPenalty = 0;
  VX_String32 lastHitAction;
  VX_String32 finishAction;
  int32_t drainCount = 0;
  int32_t drainTotals[2] = {};
  int32_t currentMove = -1;  // index in the move table, -1 none
  int32_t moveWasHit[SkillTable::kRecords] = {};
  int32_t moveHitWait[SkillTable::kRecords] = {};
  int32_t guardLearning[4] = {};
  int32_t lastGuardState = 0;
  int32_t curseActive = 0;
  int32_t statusTimers[2] = {};  // two 30-frame status timers
  int32_t reactionWords[2] = {};
  int32_t lastCommonVoice = -1;
  int32_t counterState = 0;  // non-zero while a hit on the fighter counts as a counter hit
};
