// The fighter: the battle object a player or the computer controls, two per battle, built
// once with the object manager's pool and set up again for every battle (Init) and round
// (MatchInit). Its fields follow the battle object's in the order below; the constants
// block is written by the fighter's script ("PreInit", "MatchInit") through the constant
// commands, over the defaults ResetDefaults writes. The fighter replaces the handlers of
// the commands only a fighter gives behaviour (the sprite-name register among them).
//
// The behaviour of each block of fields lives in files of its own: input (char_Input.cpp),
// moves (char_MoveConditions.cpp, char_MoveSelect.cpp), damage and combo (char_Damage.cpp,
// char_Combo.cpp), gauges (char_Gauges.cpp, char_GaugeRules.cpp), voices (char_Voice.cpp,
// char_VoiceSlots.cpp), the computer player (char_CPUPlayer.cpp) and the common and
// automatic actions (char_Act*.cpp, char_Auto*.cpp).
#pragma once
#include <cstdint>
#include <initializer_list>

#include "Scene/Battle/Object/Char/char_CommonAction.h"
#include "Scene/Battle/Object/Char/char_SkillTable.h"
#include "Scene/Battle/Object/obj_Base.h"

class AbyssState;

// A counter the HUD shows; the fighter keeps its value within 0..maximum.
struct CharCounterRecord {
  // flags: what the HUD shows of the record.
  static constexpr uint32_t kHideEmpty = 0x1;    // nothing while value < 1
  static constexpr uint32_t kDigits = 0x2;       // digits instead of bars
  static constexpr uint32_t kHideFull = 0x4;     // nothing while value >= maximum
  static constexpr uint32_t kPulseAll = 0x8;     // every filled segment pulses
  static constexpr uint32_t kNextCaption = 0x10; // "NEXT" instead of bars (second style)
  static constexpr uint32_t kNoPulse = 0x20;     // no pulse (second style)
  int32_t kind = 0;  // 0 not shown
  int32_t hudParam = 0;
  int32_t segments = 1;
  int32_t maximum = 1;
  int32_t value = 0;
  float width = 100.0f;
  uint32_t colour = 0xFFFFFFFF;
  uint32_t colourAlt = 0xFFFFFFFF;
  uint32_t flags = 0;  // display bits 0x1 to 0x20
};

// Per button 0 to 4 (four attack buttons and the fifth): frames since the press while it
// stays held (1 on the press, 0 once released), a second copy that consumers leave alone,
// the mash value (+100 a press, 0 after 12 frames without one) with its timer, and the
// grace after a press of buttons 0 to 2.
struct ButtonCounters {
  int32_t pressFrames[5] = {};
  int32_t pressFramesB[5] = {};
  int32_t mashValue[5] = {};
  int32_t mashTimer[5] = {};
  int32_t pressGrace = 0;
};

// The computer player's block: the chosen move and its input macro, the think delay and
// timers its choice draws, and the four drifting rates (guard, guard mistake, instant
// guard, barrier) with their targets and bands that the automatic actions read.
struct CPUParams {
  static constexpr int kRates = 4;
  static constexpr int kTimers = 6;
  enum Rate : int { kGuard, kGuardMistake, kInstantGuard, kBarrier };
  // The current rate k (Rate order).
  int32_t* Rate(int k) {
    int32_t* rates[kRates] = {&cpuGuardRate, &cpuGuardMistakeRate, &cpuInstantGuardRate, &cpuBarrierRate};
    return rates[k];
  }

  int32_t macroSkill = -1, macroFrame = 0, macroStep = 0, macroInput = 0;
  int32_t cpuThinkDelay = 0, macroActive = 0;
  int32_t cpuJumpFactor = 0, cpuBackFactor = 0, cpuGuardMistakeKind = 0;
  int32_t rateTargets[4] = {}, rateBands[4] = {};
  int32_t cpuGuardRate = 0, cpuGuardMistakeRate = 0, cpuInstantGuardRate = 0;
  int32_t cpuBarrierRate = 0, cpuBarrierStep = 0, cpuTechRate = 0;
  int32_t cpuActionFrames = 0, cpuThinkUntil = 0;
  int32_t cpuHoldTimers[kTimers] = {}, cpuPressTimers[kTimers] = {};
  int32_t cpuRangeLock = 0;
};

class OBJ_CCharBase : public OBJ_CBase {
 public:
  // Bits of charStateFlags (the posture word) the battle core reads.
  static constexpr uint32_t kPostureCrouching = 0x1;
  static constexpr uint32_t kPostureNeutral = 0x80000000u;
  static constexpr uint32_t kPostureLying = 0x4;
  static constexpr uint32_t kPostureEntryA = 0x10000000;
  static constexpr uint32_t kPostureEntryB = 0x20000000;
  // The survivor mark (round end) and the pose mark (a pose running); command 18008 clears both.
  static constexpr uint32_t kPostureBusy = 0xC000000;
  static constexpr int kCounterRecords = 5;
  static constexpr int kSpriteNames = 30;
  static constexpr int kWorkTimers = 9;
  // The work timer of the throw-reject window: set by a landing throw, counted down by the
  // battle object's grab release while the fighter is held.
  static constexpr int kThrowRejectTimer = 2;
  static constexpr int32_t kVoiceChannels = 3;
  static constexpr int32_t kVoiceSlots = 5;
  static constexpr int32_t kCommonVoices = 75;
  static constexpr int32_t kInputEntries = 250;
  static constexpr int32_t kGuardAgeCap = 9999;

  // A voice channel: the frames its voice still plays, the voice's repeat window, the
  // voice last started and two cool-down bytes (channel 0's are the hit and action voices').
  struct VoiceChannel {
    int32_t voiceFrames = 0;
    int32_t repeatTimer = 0;
    OBJ_String16 voiceName;
    uint8_t hitCooldown = 0;
    uint8_t actionCooldown = 0;
  };
  // A timed voice slot: the voice (empty = free), its channel (3 or more never plays),
  // flags and the frames until it acts (while its voice plays, the frames left of it).
  struct VoiceSlot {
    static constexpr uint32_t kPlayed = 0x1;
    static constexpr uint32_t kPlayNext = 0x2;
    static constexpr uint32_t kPlayOnTimer = 0x4;
    static constexpr uint32_t kIgnoreKnockOut = 0x8;
    OBJ_String16 voiceName;
    int32_t channel = 0;
    uint32_t flags = 0;
    int32_t timer = 0;
  };
  // One of the three variants of a common voice: empty name = none; the delay (variants 1
  // and 2) in frames, below 1 = when the voice before it ends.
  struct CommonVoiceVariant {
    OBJ_String16 voiceName;
    uint32_t channel = 0;
    int32_t delay = -1;
  };
  // A (voice, weight) pair of a random voice choice.
  struct VoiceChoice {
    OBJ_String16 voiceName;
    int32_t weight = 0;
  };
  // Voice names with their face (lip-sync) scripts in the order added; `order` lists the
  // entries sorted by name once the round start has sorted it.
  struct FaceScriptTable {
    static constexpr int32_t kEntries = 64;
    OBJ_String16 names[kEntries];
    VX_String128 scripts[kEntries];
    int32_t order[kEntries] = {};
    int32_t count = 0;
  };
  using SkillTable = ::SkillTable;
  // The negative-penalty state (char_Negative.cpp).
  struct NegativeState {
    int32_t negativeLevel = 0;      // follows the target smoothly
    int32_t negativeTarget = 0;     // within 0..the class cap
    int32_t negativeMeter = 0;      // 0..10,000; fills while the level is low
    int32_t negativeWarnTimer = 0;  // frames before the next warning
    int32_t negativeHoldTimer = 0;  // frames the meter stays put (30 after stun or damage)
    int32_t negativeTimer = 0;      // penalty frames left
    int32_t negativePenalty = 0;
    int32_t negativeDamage = 0;     // damage taken during the penalty
    int32_t lastPosX = 0;           // world x of the previous frame (the object manager stores it)
    int32_t crossTimer = 0;         // frames after the fighters changed sides
  };
  using EasyModeTable = ::EasyModeTable;

  // Builds the fighter part over the object's and writes the defaults.
  OBJ_CCharBase();
  ~OBJ_CCharBase() override;

  // The per-battle set-up: defaults, then the object's own Init; answers 0.
  int Init(const ObjectCreateParam& param) override;
  // The round reset: the base's (nothing), then the fighter's round start; answers 0.
  int MatchInit(uint32_t zero) override;
  // The constants, per-fighter defaults and health a battle starts from.
  void ResetDefaults();
  // The round start (char_RoundStart.cpp): every per-round field back to its start value,
  // the common moves rebuilt, the scripts' "MatchInit" and "MatchInit2" at fixed points,
  // the start position, the health handicaps and the abyss stat bonuses.
  void InitForRound();
  // Entering an action: what must not outlive the previous action is cleared around the
  // object's own action begin; then landing, stun and combo state are settled.
  void ActionBegin(const VX_String32& name) override;
  // The first pass of the frame (char_FrameState.cpp): the mode rules, charge counters,
  // throw tech, timers, face script and blink around the object's own pass.
  int UpdateFrameState() override;
  // The timed curve motion, then the object's timers.
  int UpdateTimers() override;
  // Sets or clears bit 0x40 of cancelFlags2.
  void SetCancelFlag40(bool on);

  // The sprite-name register (index clamped to 0..29).
  void Command12018(uint32_t index, VX_String32 name) override;

  // ----- throw and lock set-ups (char_ThrowCommands.cpp): fixed sequences of other
  // handlers run on this fighter, so the fighter's own handlers apply -----
  void Command17000() override;
  void Command17001() override;
  void Command17002() override;
  void Command17003() override;
  void Command17004() override;
  void Command17005() override;
  void Command17006() override;
  void Command17007() override;
  void Command17008() override;
  void Command17009() override;
  void Command17010() override;
  void Command17013() override;
  void Command17014() override;
  void Command17015() override;
  void Command17016() override;
  void Command17017() override;
  void Command17018() override;
  void Command17019() override;
  void Command18001() override;

  // ----- face scripts (char_FaceScript.cpp) -----
  // Loads a face script and reads its first token (key, frames, position of the next).
  void LoadFaceScript(const VX_String128& text);
  // Adds a voice's face script; after the first round reset an entry of the same voice is
  // replaced instead. A full table takes nothing more.
  void AddFaceScript(const OBJ_String16& voice, const VX_String128& script);
  // The jump input waits for a new up press.
  void Command23002() override;

  // ----- common actions (char_CommonAction.cpp; handlers in char_Act*.cpp) -----
  // The fighter's part of raising an event: at event 0 the action just begun is bound to
  // its entry of the common-action table, then the bound handler gets the event; answers 0.
  int RunCommonAction(int event);
  // "_NEUTRAL": the jump's fall in the air, crouching when the posture crouches (unless
  // burstFlags 0x10), else standing; other names as the object answers them.
  VX_String32 RewriteActionName(const VX_String32& name) override;
  // Calls the handler of commonActionIndex; 1 when one ran, 0 for an index outside 0..117.
  int32_t DispatchCommonAction(uint32_t event);
#define KS_DECLARE_COMMON_ACTION(name) virtual void Act##name(uint32_t event);
#define KS_DECLARE_LEVEL_ACTION(name) virtual void Act##name(uint32_t event, int32_t level);
  KS_COMMON_ACTION_SLOTS(KS_DECLARE_COMMON_ACTION, KS_DECLARE_LEVEL_ACTION)
#undef KS_DECLARE_COMMON_ACTION
#undef KS_DECLARE_LEVEL_ACTION
  // The handlers' words: permit and forbid set cancel permissions through commands 13000
  // to 13037; a request is command 21; the jump bits of moveInputFlags ride on the pending
  // request; stop movement is command 1084.
  void Permit(std::initializer_list<int32_t> ids) { SetPermissions(ids, 1); }
  void Forbid(std::initializer_list<int32_t> ids) { SetPermissions(ids, 0); }
  void SetPermissions(std::initializer_list<int32_t> ids, uint32_t on);
  void Request(const VX_String32& name) { Command21(name); }
  void RequestCarryingJumpBits(const VX_String32& name);
  void StopMovement(uint32_t withPush) { Command1084(withPush); }
  // *force* is a forced request; *on event N, X* is command 28.
  void Force(const VX_String32& name);
  void OnEvent(uint32_t event, const VX_String32& name);

  // ----- damage reactions (char_ActHit.cpp, char_ActDown.cpp, char_ActStagger.cpp, ...) -----
  // Hit words k of the received attack's resolved hit parameters that the reactions read.
  enum HitWord : int32_t {
    kLaunchX = 0, kLaunchY = 1, kLaunchGravity = 2, kWallRebound = 3, kBounceRate = 4, kStaggerA = 5,
    kStaggerB = 6, kHitStun = 7, kAirUntechable = 8, kWallBounces = 9, kGroundBounces = 10, kSlide = 11,
    kPushBack = 12, kFreezeLimit = 14, kFreezeFrames = 15, kHardDown = 18, kGroundReactionKind = 19,
    kAirReactionKind = 20, kWallKind = 21, kCrashUntechable = 22,
  };
  // Words of the received attack record: hit-stop values A, B (11001) and C (11000), the
  // no-gravity flag (11073), the forced pose index (11101) and the guard-crush time (11030).
  static constexpr int kWordHitStopA = 4, kWordHitStopB = 5, kWordHitStopC = 7, kWordNoGravity = 82,
                       kWordForcedPose = 102, kWordGuardCrushTime = 13;
  int32_t ReceivedHitWord(int32_t k) const;
  // The height of the hit on the body: the contact point above the fighter's world y.
  float GetHitHeight() const;
  // The first automatic-action hook: the damage reaction, else the guard reaction.
  int AfterAttack() override;
  // The reaction to the hit of this frame; 1 when one was taken (or none was asked for),
  // 0 without a hit or for a kind without a reaction.
  int32_t ChooseDamageAction();
  // Forces the hit reaction of the level the hit-stun selects (posture 0 crouching,
  // 1 standing, 2 standing low).
  void ChooseHitLevelAction(int32_t posture);
  // The hit start every damage handler runs at its begin.
  void BeginHitReaction(uint32_t launch, uint32_t voice);
  // Requests the wall bound when the fighter flies into the wall the attack names; 1 then.
  uint32_t CheckWallBound(uint32_t force);
  // The crash (or slide) of family 0 B, 1 F, 2 V: forced now, or bound to the landing.
  void EnterDownCrash(int32_t family, bool now);
  void HitLevelReaction(uint32_t event, int32_t level, bool crouching);
  // The three down families' shared handlers (family 0 B, 1 F, 2 V).
  void DownUpper(uint32_t event, int32_t family);
  void DownApex(uint32_t event, int32_t family, bool upperEnd);
  void DownCrash(uint32_t event, int32_t family);
  void DownBound(uint32_t event, bool faceDown);
  void DownLoop(uint32_t event, bool faceDown);
  void DownToStand(uint32_t event, bool faceDown);
  // A floor contact of a down: 0x2000 on a second one, then the contact marks.
  void MarkDownContact();
  // Binds the crash, or the face-up slide when the attack slides, to the landing.
  void BindCrashOrSlide();
  // The begin of a launched reaction: the hit start, air posture, stun, permit 13034 and
  // the crash (or slide) bound to the landing.
  void BeginLaunchedReaction();
  // The freeze's early end when the opponent is itself in stun, and its mash test.
  void EndFreezeEarly();
  bool IsFreezeMash();
  // Techs: in the air (direction 1 forward, 2 back, 0 neutral) and on the ground (1 forward
  // roll, -1 back roll, 0 in place); the slides (face-up or face-down) and their ends.
  void AirTech(uint32_t event, int32_t direction);
  void GroundTech(uint32_t event, int32_t direction);
  void Slide(uint32_t event, bool faceUp);
  void SlideEnd(uint32_t event, bool faceUp);
  // Guard breaks of kind 0 stand, 2 crouch, 3 air; the lock wait and reject.
  void GuardBreak(uint32_t event, int32_t kind);
  void LockWait(uint32_t event);
  void LockReject(uint32_t event, bool air);
  // The burst's begin and loop on the ground or in the air; the three round-end poses.
  void BurstBegin(uint32_t event, bool air);
  void BurstLoop(uint32_t event, bool air);
  void RoundEndPose(uint32_t event);
  // The guard reaction of a hit guarded this frame; 1 when a guard loop or break was forced.
  int32_t ChooseGuardAction();
  // Block-stun and push-back of a guarded hit.
  void BeginGuardReaction(uint32_t air);
  // The guard handlers of kind 0 mid, 1 high, 2 crouching, 3 air, and the switch between
  // the standing and crouching guards that pre and loop run each frame.
  void GuardPre(uint32_t event, int32_t kind);
  void GuardLoop(uint32_t event, int32_t kind, bool heavy);
  void GuardEnd(uint32_t event, int32_t kind);
  void SwitchGuardPosture(int32_t kind);

  // 13001, 13002, 13003, 13005, 13006, 13014, 13015, 13031, 13008, 13016, 13021, 13019,
  // 13029 and 13028: what standing and the walk ends allow.
  void PermitNeutral();
  // Whether forward (entry 121) or back (entry 95) is held in input half `half`.
  bool IsForwardHeld(uint32_t half) const;
  bool IsBackHeld(uint32_t half) const;
  // The jump routines and the air dash shared by several handlers.
  void TakeOff(const VX_String32& next, uint32_t flag);
  void ApplyHighJumpBit();
  void PermitApex();
  void AirDash(uint32_t event, bool forward);
  // The per-frame input step: the computer's choice (char_CPUPlayer.cpp), then the input
  // macro and the recognised-input table of the frame (char_Input.cpp). The choice weighs
  // the usable moves, draws one by weight and starts it; else the rates drift.
  void ChooseCPUMove();
  // The block back to its construction values; the jump and back factors stay.
  void InitCPUParams();
  // The round's behaviour values from the CPU level.
  void SetupCPUParams();
  // What the weighing of one frame reads of the situation.
  struct CPUSituation {
    float r = 0.0f;  // the CPU level ratio
    OBJ_CCharBase* opponent = nullptr;
    int32_t guard = 0;       // the opponent's guard state
    bool attacking = false;  // the opponent's attack still has hits left
    int32_t oppTimer = 0, oppStun = 0;
    bool fightPhase = false;
    int32_t check = 0;  // the move check's answer for the move weighed
    // World x, centre height and facing left of an object; the fighter's own, the
    // opponent's point and their distance (capped) are measured once a frame.
    struct Place {
      int32_t x = 0, y = 0;
      bool left = false;
    };
    static Place PlaceOf(const OBJ_CBase* o);
    void Measure(const OBJ_CBase* self);
    Place own;
    int32_t opponentX = 0, opponentY = 0, ownDistance = 0;
  };
  // The weight of move record i before truncation; below 0 when it is no candidate.
  float WeighCPUMove(int32_t i, const CPUSituation& s);
  // Plays the chosen move's recorded input steps into the key controller's injected word.
  void UpdateInputMacro();
  // Rebuilds both halves of the recognised-input table; answers 0.
  int32_t UpdateInputTable();
  // The computer player's part of the pass: the chosen move's inputs and the held and
  // pressed buttons; answers 1 for a computer-controlled fighter.
  int32_t InjectCPUInput();
  // 1 to 9: the first exact direction set in the inputSide half; 5 when none is.
  int32_t GetInputDirection() const;
  // Input query n of the scripts (0 or 1).
  int32_t QueryInput(int32_t n) const;
  // The rule switch of the system settings (word 717) that many fighter rules read at every
  // use: charge thresholds, input variants, heat cool-down in hit-stop.
  static bool IsRuleSwitch717();
  // One recorded input step of a move's input macro: its input word, its frames and the
  // move's step count.
  struct MacroStep {
    uint32_t input = 0;
    int32_t frames = 0;
    int32_t count = 0;
  };
  // What the input pass needs of the move table: the eight input codes of move record n,
  // and its recorded input step `step`; false for a record not defined or a step past its
  // steps or the pool.
  bool GetSkillInputs(int32_t n, int32_t* codes) const;
  bool GetSkillMacroStep(int32_t n, int32_t step, MacroStep* out) const;
  // ----- automatic actions (char_Auto*.cpp) -----
  // The per-frame guard decision (once a frame, from the frame step): who decides, the
  // threat scan, the instant-guard timer, the barrier and the guard bits of the frame.
  // Always answers 1.
  int32_t CheckGuard();
  // The automatic-action chain after each script frame; the first check that acts ends
  // it. Answers 1.
  int AfterScriptFrame() override { return CheckAutoActions(); }
  int CheckAutoActions();
  // The checks of the chain, each answering 1 when it started an action.
  int32_t CheckNeutralFall();
  int32_t FollowOpponentSide();
  int32_t CheckThrowReject();
  // Mode 1 the barrier start, 0 the ordinary start.
  int32_t CheckGuardStart(int32_t mode);
  int32_t CheckRapidCancel();
  int32_t CheckBurst();
  int32_t CheckMoveInput();
  int32_t CheckRecovery();
  int32_t CheckStandTurn();
  int32_t CheckCrouchTurn();
  int32_t CheckAirTurn();
  int32_t CheckStandToCrouch();
  int32_t CheckCrouchToStand();
  // 0 not guarding (state flags 2 bit 0x800000 clear), 1 in the air, 3 crouching (bit
  // 0x40000), else 2 standing.
  int32_t GetGuardState() const;
  // ----- voices (char_Voice.cpp, char_VoiceSlots.cpp) -----
  // Starts a voice on a channel (0..2) with its repeat window; see char_Voice.cpp.
  int32_t PlayVoice(const OBJ_String16& name, uint32_t ignoreKnockOut, uint32_t channel, uint32_t clearSlots);
  // One of four voices by weight; mode 1 skips a voice still in its repeat window.
  int32_t PlayRandomVoice(uint32_t mode, const VoiceChoice (&choices)[4], uint32_t channel);
  // False while the channel's voice is `name` and its repeat window runs.
  bool IsVoiceFree(const OBJ_String16& name, uint32_t channel) const;
  // Slot n (0..4) = the fields; 0 for a slot of 5 or more.
  int32_t SetVoiceRecord(uint32_t n, const OBJ_String16& name, int32_t channel, int32_t timer, uint32_t flags);
  void ClearVoiceRecords();
  void ClearVoiceSlot(int32_t n);
  // Plays slot n's voice and marks it played; -1 for a slot or channel out of range.
  int32_t PlayVoiceSlot(int32_t n);
  // Variant 0 of entry (0..74); 0 for an entry out of range.
  int32_t SetCommonVoice(int32_t entry, const OBJ_String16& name, uint32_t channel, int32_t delay);
  // The first empty variant of entry; 0 when all three are taken or the entry is out of range.
  int32_t AddCommonVoiceVariant(int32_t entry, const OBJ_String16& name, uint32_t channel, int32_t delay);
  // The variant record, null for a variant of 3 or more.
  const CommonVoiceVariant* GetCommonVoice(int32_t entry, int32_t variant) const;
  // Variant 0 now, variants 1 and 2 queued in slots 0 and 1.
  int32_t PlayCommonVoice(int32_t entry, int32_t ignoreKnockOut);
  uint8_t& hitVoiceCooldown() { return voiceChannels[0].hitCooldown; }
  uint8_t& actionVoiceCooldown() { return voiceChannels[0].actionCooldown; }
  void VisitState(BATTLE_CStateVisitor& v) const override;

  // Counter record n (0..4): its value; a write keeps it within 0..its maximum.
  int32_t GetSlotCounter(int32_t n) const;
  void SetSlotCounter(int32_t n, int32_t value);
  // The number of marks in play (GetBurstMarksInPlay).
  int32_t GetBurstMarkCount() const;

  // ----- gauge queries (char_Gauges.cpp) -----
  int32_t GetHeatGauge() const { return heatGauge; }
  // The alternative gauge while it holds at least 1, else the heat: what the HUD shows.
  int32_t GetGaugeValue() const;
  // altGaugeMax while the alternative gauge is above 0, else 10,000.
  int32_t GetGaugeMax() const;
  bool IsBarrierEmpty() const { return barrierGauge < 1; }
  // Health ratio at most 3000.
  bool IsHealthLow() const;
  // Burst mark n (0..3) of the player: 0 empty, 1 available, 2 used; 0 for another n.
  int32_t GetBurstMark(uint32_t n) const;
  // The marks in play: 2; in abyss mode 4 or 3 while the player's item 23 or 22 is in effect.
  uint32_t GetBurstMarksInPlay() const;
  // Available marks among those in play.
  int32_t CountBurstStock() const;
  // Whether the fighter may burst now (with needStock, only with a mark available).
  bool CanBurst(int needStock) const;
  bool IsFinisherReady() const;
  // A survivor or pose mark is set, or the pose countdown (command 21011) still runs: the
  // round sequence waits (or lets a skip cut it short).
  bool IsPoseBusy() const { return (charStateFlags & kPostureBusy) != 0 || word127188 > 0; }

  // ----- identity and action state -----
  OBJ_String16 charCode;        // the two-letter file code
  uint32_t charStateFlags = 0;  // the posture word
  uint32_t inputSide = 0;       // which half of the input table applies
  uint32_t cancelFlags = 0;
  uint32_t cancelFlags2 = 0;
  uint32_t prevCancelFlags = 0;
  uint32_t actionMoveFlags = 0;
  int32_t hitStunFrames = 0;
  int32_t autoActionLevel = 0;
  int32_t airJumpsLeft = 0;
  int32_t airDashesLeft = 0;
  int32_t curveFramesLeft = 0, curveFrames = 0, curveVelocity = 0, curvePeak = 0;  // timed curve motion
  int32_t blinkTimer = 0;
  VX_String128 faceScript;
  uint32_t faceScriptPos = 0;
  uint8_t faceKey = 0;
  int32_t faceKeyFrames = 0;
  FaceScriptTable faceScriptTable;
  uint32_t roundResetDone = 0;
  int32_t workTimers[kWorkTimers] = {};

  // ----- fighter constants (the constant commands), defaults from ResetDefaults -----
  int32_t walkFwdSpeed = 0, walkBackSpeed = 0;
  int32_t dashFwdInitialSpeed = 0, dashFwdAcceleration = 0, dashFwdMaxSpeed = 0;
  int32_t backDashSpeedX = 0, backDashSpeedY = 0, backDashGravity = 0;
  int32_t airDashFwdSpeed = 0, airDashFwdDuration = 0, airDashFwdHold = 0;
  int32_t airDashBackSpeed = 0, airDashBackDuration = 0, airDashBackHold = 0;
  int32_t constant18216 = 0;
  int32_t jumpSpeedY = 0, highJumpSpeedY = 0;
  int32_t jumpFwdSpeedX = 0, highJumpFwdSpeedX = 0, jumpBackSpeedX = 0, highJumpBackSpeedX = 0;
  int32_t jumpGravity = 0;
  int32_t airJumpCount = 0, airDashCount = 0;
  uint8_t constant18256 = 0;
  uint8_t ratioKneeShown = 0;  // health curve: knee of the reported ratio, percent
  uint8_t ratioKneeReal = 0;   // and of the true ratio
  uint8_t constant18259 = 0;
  uint8_t constant18260 = 0;
  uint8_t weightClass = 0;  // 0..4, light to heavy
  uint8_t crouchConstant = 0;
  int32_t soleType = 0;  // 0..4, the footstep column; 4 silent
  uint8_t constant18268 = 0;
  int32_t landingRecoveryPending = 0;
  int32_t landingRecovery = 0;
  int32_t damageRateA = 0, damageRateB = 0;
  int32_t negativeClass = 0;
  int32_t forcedProrationDefaults[6] = {};
  int32_t constant18316 = 0, constant18320 = 0;
  int32_t guardPrimerCount = 0;
  int32_t repeatRate[16] = {};
  uint32_t constantFlags = 0;  // bits of commands 12047 to 12050
  VX_String32 spriteNames[kSpriteNames];

  // ----- combo record (this fighter receiving the opponent's combo) -----
  int32_t comboHitCount = 0, comboCount = 0, comboFrames = 0, comboShownFrames = 0;
  int32_t comboDamage = 0, damageTaken = 0, comboDamageShown = 0, comboProration = 0;
  int32_t lastDamage = 0, comboGravity = 0, comboStunFrames = 0, comboExtra = 0;
  int32_t damageBarRatio = 0;
  int32_t comboStartRate = 0;
  int32_t hitStats[3] = {};
  int32_t framesSinceDamage = 0;
  VX_String32 lastHitNames[2];
  uint32_t comboBroken = 0, comboFlagA = 0, comboFlagB = 0;
  uint32_t cannotDie = 0;
  int32_t comboReaction = 0, comboReactionTimer = 0;
  VX_String32 comboMoveNames[10];
  int32_t comboGapA = 0, comboGapB = 0, comboGapC = 0;

  // ----- per-frame counters and gauges -----
  int32_t slowTimer = 0, slowRamp = 0;
  int32_t postStunFrames = 0;
  int32_t techWindow = 0, techLockout = 0, techLockedOut = 0;
  int32_t hitTimerA = 0;
  int32_t framesSinceGuard = 0;
  int32_t guardTimer = 0;
  int32_t hitTimerB = 0;
  int32_t heatGauge = 0;
  int32_t heatRegenAccum = 0;
  int32_t heatCooldown = 0;
  int32_t gaugeWork = 0;
  uint8_t barrierLevel = 0, burstKind = 0;
  int32_t barrierGauge = 0;
  int32_t barrierRegenDelay = 0;
  int32_t barrierBreakTimer = 0;
  int32_t inputWork[5] = {};
  int32_t commonActionIndex = -1;
  SkillTable skillTable;

  // ----- input, computer player, voices and further state -----
  CPUParams cpuParams;
  ButtonCounters buttonCounters;
  uint8_t inputTable[2][kInputEntries] = {};
  uint8_t inputFlags[16] = {};
  int32_t fighterCounters[4] = {};  // fighter work values 0 to 3
  uint32_t scriptBits = 0;
  VoiceChannel voiceChannels[kVoiceChannels];
  CommonVoiceVariant commonVoices[kCommonVoices][3];
  VoiceSlot voiceSlots[kVoiceSlots];
  int32_t word127188 = 0;  // countdown; command 18008 when it runs out
  NegativeState negativeState;
  CharCounterRecord counterRecords[kCounterRecords];
  int32_t dashCancelDelay = 0;
  int32_t attackRate = 100;   // value 74
  int32_t defenceRate = 100;  // value 75
  int32_t scriptRate = 100;   // value 78
  int32_t altGauge = 0, altGaugeMax = 0;  // value 76
  int32_t specialStock = 0;   // 0..5 (value 80)
  int32_t moveWindowTimer = 0;
  int32_t scriptTimer = 0;  // values 83 and 84
  int32_t guardPrimer = 0;
  int32_t guardPrimerDelay = 0;
  // Written by the primer set-up (command 17010) and read by nothing in the battle logic:
  // a byte counter it sets to 16 and a byte flag it sets to 1.
  uint8_t primerSetUpCounter = 0;
  uint8_t primerSetUpFlag = 0;
  EasyModeTable easyModeTable;
  int32_t inputPage = -1;  // easy-style input page, -1 none
  int32_t easyBarrierTimer = 0;
  uint32_t autoBarrier = 0;
  // Charge counters of the simple control style: hold A, hold B, their two grace counters
  // (set to 30 elsewhere, counted down each frame), the charge class (0, 1 or 2) and a
  // fourth grace counter.
  enum : int32_t { kHoldA, kHoldB, kHoldGraceA, kHoldGraceB, kChargeClass, kHoldGraceC };
  int32_t holdCounters[6] = {};
  int32_t scriptWords[3] = {};  // values 97 to 99
  VX_String32 actionTag;
  uint32_t burstFlags = 0;

  // ----- words the battle core reads -----
  // No fighter rule keeps them: they hold their start values (a script may store
  // opponentSide through value 35).
  int32_t guardStunFrames = 0;
  uint32_t opponentSide = 0;   // 1 while right of the opponent
  int32_t gravityLock = 0;     // non-zero: gravity does not pull the fighter
  int32_t selectorWord = 0;
  int32_t easyButton = -1;     // simplified-input button: -1 none, -2 all
  VX_String32 actionFilter;    // only the attacker action of this name may hit
  int32_t attackExemption = 0;
  int32_t character = 0;
  int32_t chargeWord = 0;
  int32_t hideCounter = 0;  // above 0: type-1 cell parts are hidden

  // ----- what the hit code asks of the fighter (char_HitServices.cpp) -----
  // A guard made within 8 frames of the guard input or while the just-guard timer runs;
  // on the training dummy's side, the dummy's guard setting.
  bool IsGuardFresh() const;
  bool IsBarrierGuarding() const;
  bool IsGuardFreshOrBarrier() const { return IsGuardFresh() || IsBarrierGuarding(); }
  // World y of marks drawn above the fighter.
  int32_t GetEffectHeightLimit() const;
  // Opens the 20-frame move window when state flags 2 bit 0x40000000 is set.
  void MarkMoveWindow();

  // ----- damage, combo record, gauges and the negative penalty (char_Damage.cpp,
  // char_Combo.cpp, char_Gauges.cpp, char_GaugeRules.cpp, char_Negative.cpp) -----
  // The received damage of a hit, scaled by the combo record and its prorations, to
  // ApplyDamage; then the combo record, score and statistics.
  void TakeDamage(OBJ_CBase* attacker);
  // Health loss with the knock-out rules (kill kinds, cannotDie, the finish records).
  void ApplyDamage(OBJ_CBase* attacker, int32_t damage);
  // The record back to no combo; 1 when a combo had been running.
  int32_t ResetCombo();
  // Ends the opponent's running combo when the fighter leaves stun.
  void EndCombo();
  void AddComboHits(int32_t n, OBJ_CBase* attacker);
  // The comboed fighter rates the combo for the opponent's voice, then says `voice`.
  void SetComboReaction(int32_t voice);
  // The comboing fighter's voice 64 to 66 once its window allows.
  void PlayComboReaction();
  bool IsInHitStun() const { return hitStunFrames > 0; }
  // An attack object of the other side nearby (the frame state's scan).
  bool IsThreatNear() const { return (statusFlags & 0x6) != 0; }
  // The rapid cancel takes the presses of buttons 0 to 2.
  void ConsumeButtonPresses();
  // In a network match, the player's burst statistic is cleared.
  void NoteBurst();
  // Heat within 0..10,000; reduce quarters gains during the cool-down, and a spend of
  // 2500 or more starts it. Nothing while the alternative gauge is not 0.
  void AddHeatGauge(int32_t amount, uint32_t reduce);
  bool HasBarrier() const { return barrierGauge > 0; }
  // Barrier within 0..10,000; falling to 0 from above starts the 600-frame broken timer.
  void AddBarrierGauge(int32_t amount);
  // One frame of barrier guarding: the mark, the effect and the drain.
  void BarrierGuardStep();
  // n below 1 uses an available mark; 1 or more adds one (in mode 5 a used one returns).
  void ChangeBurstStock(int32_t n);
  // The per-frame gauge rules of the fight phase.
  void UpdateGaugeRules();
  // Training, tutorial, challenge and abyss play with both fighters neutral (no stun,
  // down, attack or air time, alive); false elsewhere.
  bool BothNeutral() const;
  // The same test on the opponent alone, in any mode.
  bool OpponentNeutral() const;
  // The negative measure's ceiling by negativeClass.
  int32_t GetNegativeCap() const;
  void ResetNegative();
  // A contact's share: on the attacker with full 1, on the defender with 0.
  void AddNegative(int32_t amount, int32_t full, int32_t reduced);
  int32_t IsNegativePenalty() const;
  void UpdateNegative();

  // ----- moves: definitions, checks and selection (char_Move*.cpp) -----
  // Move condition code (0x2000 airborne tests, 0x3000 counters and gauges, ...): nonzero
  // when it passes; an unknown code answers 0.
  uint32_t TestCondition(int32_t code);
  // The record's conditions, health limit and condition function all pass.
  bool CanUseSkill(int32_t record);
  // 0 not usable; 1 free or let through by a special permission; 2 through the move's
  // cancel kind 0x2; 3 through the action's cancel flags. *outFree (may be null) reports a
  // cancel that keeps the move free.
  int32_t CheckSkill(int32_t record, bool easy, const EasyModeEntry* entry, uint32_t* outFree);
  bool MatchSkillInput(int32_t record, bool easy, const EasyModeEntry* entry);
  // The move being performed (the one that started the current action); null when none.
  SkillRecord* PerformedMove() {
    const int32_t i = lastRequest.extra;
    return i >= 0 && i < skillTable.skillCount ? &skillTable.records[i] : nullptr;
  }
  const SkillRecord* PerformedMove() const { return const_cast<OBJ_CCharBase*>(this)->PerformedMove(); }
  // The next candidate of the selection order from *iterator (start at 0): not easy, the
  // records from the last defined; easy, the combo list, the first-info list, then the
  // records, each from its end. Null when none is left.
  SkillRecord* NextSkillCandidate(int32_t* iterator, bool easy, int32_t* outRecord, const EasyModeEntry** outEntry);
  // The move an easy entry of the variant flag stands for, by direction and height.
  const char* VariantMoveName() const;
  // The human move selection: requests the winning move's action; true when one won.
  bool SelectSkillByInput();
  // Runs the input function of every usable move whose input matches; answers 0.
  int32_t RunInputFunctions();
  EasyModeEntry* GetEasyCurrentEntry() { return easyModeTable.CurrentEntry(); }
  bool HasAirActionLeft() const;
  bool HasAirDashLeft() const;
  bool IsBarrierInput() const;
  bool IsFreshDashInput(int32_t n) const;
  // The record number of the name through the sorted index; an unknown name is reported
  // and answers -1 (callers then change nothing).
  int32_t FindSkillByName(const VX_String32& name);
  // The forward dash the round start defines after the scripts when constantFlags has 0x8.
  // The opponent as a fighter, or null.
  OBJ_CCharBase* GetOpponentFighter() const;

  // Cancel-permission and contact-cancel words, and the by-name cancel kinds: only a
  // fighter's own commands change them.
  void Command13000(uint32_t on) override;
  void Command13001(uint32_t on) override;
  void Command13002(uint32_t on) override;
  void Command13003(uint32_t on) override;
  void Command13004(uint32_t on) override;
  void Command13005(uint32_t on) override;
  void Command13006(uint32_t on) override;
  void Command13007(uint32_t on) override;
  void Command13008(uint32_t on) override;
  void Command13009(uint32_t on) override;
  void Command13010(uint32_t on) override;
  void Command13011(uint32_t on) override;
  void Command13012(uint32_t on) override;
  void Command13013(uint32_t on) override;
  void Command13014(uint32_t on) override;
  void Command13015(uint32_t on) override;
  void Command13016(uint32_t on) override;
  void Command13017(uint32_t on) override;
  void Command13018(uint32_t on) override;
  void Command13019(uint32_t on) override;
  void Command13021(uint32_t on) override;
  void Command13022(uint32_t on) override;
  void Command13024(uint32_t on) override;
  void Command13026(uint32_t on) override;
  void Command13027(uint32_t on) override;
  void Command13028(uint32_t on) override;
  void Command13029(uint32_t on) override;
  void Command13030(uint32_t on) override;
  void Command13031(uint32_t on) override;
  void Command13032(uint32_t on) override;
  void Command13033(uint32_t on) override;
  void Command13034(uint32_t on) override;
  void Command13035(uint32_t on) override;
  void Command13036(uint32_t on) override;
  void Command13037(uint32_t on) override;
  void Command13038(uint32_t on) override;
  void Command14068(VX_String32 name) override;
  void Command14069(VX_String32 name) override;
  void Command14070(VX_String32 name) override;
  void Command14071(VX_String32 name) override;
  void Command14072(VX_String32 name) override;
  void Command14073(VX_String32 name) override;
  void Command14074(VX_String32 name) override;
  void Command14076(uint32_t on) override;
  void Command14077(uint32_t on) override;
  void Command14078(uint32_t on) override;
  void Command14079(uint32_t on) override;
  void Command14080(VX_String32 name) override;
  void Command14081(uint32_t on) override;
  void Command14082(uint32_t on) override;
  void Command14083(VX_String32 name) override;
  void Command14084(VX_String32 name) override;
  void Command14085(VX_String32 name) override;

  // Constants of the fighter the hit code reads.
  int32_t drainTable[16] = {};
  int32_t heatGiven = 100;  // share of the heat this fighter's attacks give
  int32_t heatGain = 100;   // share of the heat this fighter gains
  // Gauges and guard words.
  int32_t guardBonusCounter = 0;
  int32_t guardCounter = 0;
  int32_t guardRecoveryFrames = 0;
  int32_t heatGivenTally = 0;
  int32_t crushDamageRate = 100;
  int32_t specialDown = 0;
  // Throw escape (the window itself is workTimers[kThrowRejectTimer]).
  int32_t escapeLock = 0;
  int32_t escapeFailed = 0;
  int32_t rejectInput = 0;
  int32_t rejectTimer = 0;
  int32_t rejectPenalty = 0;
  VX_String32 lastHitAction;
  int32_t drainCount = 0;
  int32_t drainTotals[2] = {};
  int32_t guardLearning[4] = {};
  int32_t lastGuardState = 0;
  int32_t statusTimers[2] = {};  // two 30-frame status timers
  int32_t reactionWords[2] = {};
  int32_t counterState = 0;  // non-zero while a hit on the fighter counts as a counter hit

  // ----- steps of the frame state and the round start -----
  // The abyss skills' per-frame health and heat rules and the won round's count-up.
  void ApplyAbyssFrameRules();
  void StepAbyssWinCountUp(AbyssState& abyss);
  // The per-frame gauge overrides of missions and training, and story mode's full heat.
  void ApplyMissionGaugeRules();
  void ApplyTrainingGaugeRules();
  void ApplyStoryHeatRule();
  // The voice channels' repeat timers and cool-downs count down to 0.
  void StepVoiceChannels();
  // The face-script table sorted by name with the move index's exchange sort.
  void SortFaceScriptTable();
  // Clears the skip bit of every used entry of the easy-mode combo list.
  void ClearEasyComboMarks();
  // The round start's own forward dash ("FDash" on the long forward double tap), defined
  // after "MatchInit" when constantFlags 0x8 is set.
  void DefineOwnForwardDash();
  // Heat set outright, within 0..10,000.
  void SetHeatGauge(int32_t heat);
  // The round reset of the combo record.
  void ClearComboRecord();

 private:
  void ClearCommonVoices();
  // The sound start of a voice on a channel (steps 3 to 8 of PlayVoice).
  void StartVoice(const OBJ_String16& name, uint32_t channel);
  // The input pass proper.
  void FillInputTable();
  // The guard-direction rule of the input pass, after both halves are filled.
  void UpdateGuardInput();
  // Steps of the round start: the health handicaps of the player record and the network
  // rule, and the abyss stat bonuses.
  void ApplyHandicaps();
  void ApplyAbyssBonuses();
  // Steps of the computer player's choice: the move drawn by weight (-1 none), the rates'
  // drift, and the start of a chosen move.
  int32_t PickCPUMove(float r);
  void DriftCPURates();
  void StartCPUMove(int32_t n, float r);
  // Steps of the frame state.
  void StepChargeCounters();
  void ApplyCurse();
  void ScanNearbyThreats();
  void StepThrowTech();
  void StepUnstoppedTimers();
  void StepFaceScript();
  // Reads the face-script token at pos into faceKey and faceKeyFrames (nothing at the end
  // of the text); answers where the reading stopped.
  uint32_t ReadFaceToken(uint32_t pos);
  // The round-start values of the per-frame counters and gauges (framesSinceGuard starts
  // at its cap, so no guard counts as fresh).
  void ResetRoundGauges();
};
