// The battle object: every fighter, projectile, effect and companion of a battle. The
// object manager builds each one once per battle scene and brings it to life as often as
// needed: Init from an ObjectCreateParam, Finalize when it leaves, ReleaseReferences to
// drop what it points at. It runs its compiled script (KSScript) frame by frame: requests
// (RequestAction and friends) choose the action and each ScriptStep plays one frame of it.
// Every script command reaches one virtual handler, CommandNNNN, declared from the command
// table (obj_CommandTable.def); the base handlers either do nothing or are defined in the
// obj_Command*.cpp files, and derived classes override them.
//
// The record below keeps the battle object's order of groups; words that belong to the
// command set and the fighter class are named for what they hold.
#pragma once
#include <cstdint>

#include "Scene/Battle/Object/obj_CommandTable.h"
#include "Scene/Battle/Object/obj_CreateParam.h"
#include "Scene/Battle/Object/obj_DrawParam.h"
#include "Scene/Battle/Object/obj_Records.h"
#include "engine/asset/collision.h"
#include "engine/asset/particle_param.h"
#include "engine/core/name_buffer.h"
#include "engine/core/pac_archive.h"
#include "engine/core/vx_math.h"

class BATTLE_CStateVisitor;
class GAME_KeyControler;
class KSScript;
class OBJ_CCharBase;
struct GAME_CPlayerRecord;
struct VX_SpriteQuadParam;

class OBJ_CBase {
 public:
  // Whether an object drew with the copy of the frame (post-effect target 3) since the last
  // call: the battle copies its frame only when one did.
  static bool TakeScreenCopyUse();
  static constexpr int kEventCount = 58;
  // The events the interpreter raises: entering, leaving and ending an action.
  static constexpr int kEventActionBegun = 0;
  static constexpr int kEventActionLeft = 1;
  static constexpr int kEventActionEnded = 8;
  static constexpr int kEventDraw = 30;  // raised by the manager's event pass at the draw's place
  static constexpr int kRegisterCount = 9;  // link registers 4 to 12

  // The ten link references, in record order.
  enum LinkIndex {
    kRotationParent,
    kPositionParent,
    kFacingParent,
    kAttackLink,
    kLifeLink,
    kStopParent,
    kAnchor,
    kScaleParent,
    kDrawParent,
    kBoxParent,
    kLinkCount
  };

  // Run flags (scriptFlags).
  static constexpr uint32_t kFrameHold = 0x1;      // the frame counter stands still
  static constexpr uint32_t kCellShown = 0x2;      // a cell began in the current run
  static constexpr uint32_t kBoundaryStop = 0x4;   // the run stopped at a frame boundary
  static constexpr uint32_t kJumpTaken = 0x8;      // a Goto was taken in the run
  static constexpr uint32_t kEndStop = 0x10;       // the run stopped at a state end or stop
  static constexpr uint32_t kEndRequested = 0x20;  // the action ends once its cell is up

  // RequestAction flags, and the mark of a forced request in the request record.
  static constexpr uint32_t kRequestForce = 1;
  static constexpr uint32_t kRequestIfDifferent = 2;
  static constexpr uint32_t kRequestIfNonePending = 8;
  static constexpr uint32_t kRequestLabel = 16;
  static constexpr uint32_t kRequestForcedMark = 0x40000;

  static constexpr int32_t kCellUntilChanged = 32767;

  static constexpr int kHitTargetCount = 10;
  static constexpr int kWorkValueCount = 16;
  static constexpr int kAfterimageCount = 20;
  static constexpr int kExtraTextureCount = 3;
  static constexpr int kCellTextureCount = 8;

  // Pool states (poolState).
  static constexpr int32_t kPoolFree = 0;
  static constexpr int32_t kPoolActive = 1;
  static constexpr int32_t kPoolCreated = 2;
  static constexpr int32_t kPoolRemoving = 3;
  static constexpr int32_t kPoolFinalized = 4;

  // Bits of typeFlags.
  static constexpr uint32_t kTypeAirborne = 0x1;
  // Bits of stateFlags.
  static constexpr uint32_t kStateHitReaction = 0x4;
  static constexpr uint32_t kStateHeldByLink = 0x2000;
  static constexpr uint32_t kStateHoldingLink = 0x4000;
  static constexpr uint32_t kStateGrabReleased = 0x10000;  // the held fighter's grab timer ran out
  static constexpr uint32_t kStateKeepHitStop = 0x2000000;
  static constexpr uint32_t kStateLinkRelative = 0x20000000;
  // Bits of behaviourFlags.
  static constexpr uint32_t kBehaviourNeverFrozen = 0x1;
  static constexpr uint32_t kBehaviourMovesInOwnFlash = 0x2000000;
  static constexpr uint32_t kBehaviourFrozen = 0x4000000;
  // Bits of featureFlags.
  static constexpr uint32_t kFeatureOwnsParticle = 0x1;
  static constexpr uint32_t kFeatureOwnsModel = 0x2;
  // Bits of frameFlags.
  static constexpr uint32_t kFrameActionBegun = 0x10;
  // Bits of statusFlags the hit code keeps.
  static constexpr uint32_t kStatusTumble = 0x1;
  static constexpr uint32_t kStatusStunBonus = 0x400;
  static constexpr uint32_t kStatusGuardBonusShown = 0x8000;
  static constexpr uint32_t kStatusThrowRejectable = 0x10000;
  static constexpr uint32_t kStatusCounterCarry = 0x20000;
  static constexpr uint32_t kStatusCursed = 0x40000;
  static constexpr uint32_t kStatusCatch = 0x800000;
  // Contact outcomes.
  static constexpr int32_t kOutcomeNone = 0, kOutcomeHit = 1, kOutcomeGuard = 2, kOutcomeWhiff = 4,
                           kOutcomeArmour = 5, kOutcomeCrush = 6;
  // Out flags of ClassifyHit.
  static constexpr uint32_t kContactGuarded = 0x1, kContactWhiffSound = 0x2, kContactDurability = 0x8;

  static constexpr int32_t kUnset = 0x7fffffff;

  // Builds the record (every reference empty) and writes the default state.
  OBJ_CBase();
  virtual ~OBJ_CBase();
  OBJ_CBase(const OBJ_CBase&) = delete;
  OBJ_CBase& operator=(const OBJ_CBase&) = delete;

  // ----- life cycle (obj_Lifecycle.cpp) -----
  // Brings the object to life from a creation request; answers 0.
  virtual int Init(const ObjectCreateParam& param);
  // The fighter's per-round match initialisation; nothing in the base.
  virtual int MatchInit(uint32_t) { return 0; }
  // Leaves the object's life: hooks, state 4, work records back, references dropped.
  virtual int Finalize();
  // Drops every counted reference and what the object borrowed; safe to repeat.
  virtual int ReleaseReferences();
  // One frame of the object: one to ten script frames, hooks, timers and status effects.
  virtual int Execute();
  // The first pass of a frame: counters, grab release, attraction, wind and landing.
  virtual int UpdateFrameState();
  // One script frame; 1 when the script stepped, 0 when the object was stopped.
  virtual int ScriptFrame(int rerun);
  virtual int AfterAttack() { return 1; }
  virtual int AfterScriptFrame() { return 1; }
  // The flash counters, colour records, scale, rotation, blend, homing and the frame's
  // displacements.
  virtual int UpdateTimers();
  // Adds the object's wind to the manager's sums; a fighter adds its force fields (1).
  virtual int UpdateWind();
  // Records the afterimage of the frame.
  virtual int PreDraw();
  // Expires the object once its lifetime counter reaches the limit.
  void CheckLifetime();
  // Adds the simulated fields to the battle's state hash (and dump).
  virtual void VisitState(BATTLE_CStateVisitor& v) const;
  // The default state: inert, no references, no script position.
  void ResetState();
  // Every attack-data word at its reset value.
  int ResetAttackData();
  // The model instance's slot back to the pool (when the object owns one).
  void ReleaseModelInstance();

  // ----- attacks and hits (obj_ReceiveAttack.cpp, obj_ClassifyHit.cpp, obj_ProcessHit.cpp,
  // obj_HitEffects.cpp) -----
  // The record's damage, else the level's default (times the attacking fighter's share).
  static int32_t GetLevelDefault(const AttackData& record, const OBJ_CBase* attacker);
  // Hit-parameter word n (2..24) resolved from the normal record, the level tables and,
  // for a counter hit, the counter record or the counter rule.
  static int32_t ResolveHitWord(int n, const HitParams& normal, bool counter, const AttackData& data,
                                const HitParams& counterRecord, const OBJ_CBase* attacker);
  // On the defender: the resolved copy of the attacker's numbers and the hit side.
  void ReceiveAttack(OBJ_CBase* attacker);
  // On the attacker: what a contact with the defender is (kOutcome...).
  int32_t ClassifyHit(OBJ_CBase* defender, uint32_t secondaryContact, uint32_t* outFlags, int32_t* outValue);
  // 1 when the defender's point lets the attacker's attack through.
  static uint32_t IsPointBypassed(const OBJ_CBase* defender, const OBJ_CBase* attacker);
  // The easy barrier: a human with the simplified control style, or the training dummy
  // with guard setting 2 or 3 while its owner has barrier gauge.
  bool IsAutoBarrierSide() const;
  // On the attacker: one contact with the defender, classified and applied; answers 0.
  int ProcessHit(OBJ_CBase* defender, uint32_t secondaryContact);
  // On the defender: the damage after the attacking fighter's, projectile and armour rates.
  int32_t DamageToObject(const OBJ_CBase* attacker, int32_t damage) const;
  bool UpdateTumbleFlag() const;
  // On the defender: the attack's change of a script value and the fighter arguments.
  void ApplyContactOperands(int32_t outcome, OBJ_CBase* attacker);
  // Creates "drain_base" carrying the amount and adds it to the target's drain totals.
  void SpawnDrain(OBJ_CBase* target, int32_t amount);
  void PlayHitEffect();
  void PlayGuardEffect(uint32_t crushed, uint32_t chipOrDrain);

  // ----- script values and reference points (obj_Values.cpp, obj_ReferencePoint.cpp) -----
  // kind 0: the value itself; any other kind: built-in value `value`, read now.
  int32_t GetOperandValue(uint32_t kind, int32_t value);
  // Writes built-in value `id` (the writable ones of 0..102); answers 0.
  int32_t SetOperandValue(int32_t kind, int32_t id, int32_t value);
  // The same for the operands of a command.
  int32_t GetOperandValue(KS_ValueOperand v) { return GetOperandValue(v.kind, v.value); }
  void SetOperandValue(KS_DestOperand d, int32_t value) { SetOperandValue(d.kind, d.id, value); }
  // The world point of a point kind (low byte, signed); see obj_ReferencePoint.cpp.
  uint32_t GetReferencePoint(int32_t kind, int32_t* x, int32_t* y) const;

  // ----- boxes of the current cell in world coordinates (obj_Boxes.cpp) -----
  // Own boxes of the kind plus the extra-box object's.
  int32_t GetBoxCount(uint32_t boxKind) const;
  // A cell box (pixels, image y downward) as a world rectangle of this object; answers 1.
  // With a clip height, a top above it is lowered to it, and a box whose bottom is not
  // below it answers 0 (invalid).
  static constexpr int32_t kNoClip = 0x7fffffff;
  uint32_t TransformBox(float bx, float by, float bw, float bh, int32_t* left, int32_t* right, int32_t* bottom,
                        int32_t* top, int32_t clipTop = kNoClip) const;
  // Box `index` of the kind (own first, then the extra-box object's); 0 past the count.
  // `valid` is 0 for a box the clip height leaves nothing of.
  uint32_t GetBox(uint32_t boxKind, int32_t index, int32_t* left, int32_t* right, int32_t* bottom, int32_t* top,
                  uint32_t* valid, int32_t clipTop = kNoClip) const;
  // The clip height of the object's hurt boxes in the box-overlap test: 160,000 while bit
  // 0x20 of featureFlags (a low profile) is set, else none.
  int32_t GetClipTop() const { return (featureFlags & 0x20) ? 160000 : kNoClip; }
  // Lower-left corner of an own box, 1; past the own count the world position and 0.
  uint32_t GetBoxPosition(uint32_t boxKind, uint32_t index, int32_t* x, int32_t* y) const;
  // The own kind-2 box of the index, else the own kind-3 box of the index, as a point.
  uint32_t GetMarkerPoint(uint32_t index, int32_t* x, int32_t* y) const;

  // ----- geometry and links (obj_Geometry.cpp) -----
  int32_t GetWorldPosX() const;
  int32_t GetWorldPosY() const;
  int32_t GetWorldPosZ() const;
  // World y plus a fighter's body-centre height.
  int32_t GetCenterPosY() const;
  // 90,000 crouching, 40,000 lying, 200,000 otherwise; 0 for a non-fighter.
  int32_t GetBodyCenterHeight() const;
  void SetWorldPosX(int32_t x);
  void SetWorldPosY(int32_t y);
  uint32_t GetRootFacing() const;
  int32_t GetFacingSign() const;
  int32_t GetWorldRotation() const;
  int32_t GetRootScaleX() const;
  int32_t GetRootScaleY() const;
  int32_t GetRootScaleZ() const;
  uint32_t GetStopState() const;
  bool IsStopped() const { return GetStopState() != 0; }
  uint32_t SetPositionLink(uint32_t on);
  uint32_t ReleaseGrabLink(uint32_t convert);
  bool IsAirborne() const;
  int32_t GetDistanceToObject(const OBJ_CBase* other) const;
  int32_t GetDistance3D(const OBJ_CBase* other) const;
  // Sums of the link offsets along the position-parent chain.
  int32_t GetChainOffsetX() const;
  int32_t GetChainOffsetY() const;
  float GetChainOffsetZ() const;
  // Velocity x, negated when the own facing flag is set.
  int32_t GetFacingVelocityX() const;
  void ApplyVelocityBlend();
  // Turns toward the side the last hit came from (commands 2007, 2008).
  void FaceHitSide();
  int32_t GetPushWidth() const;
  int32_t GetPushHeight() const;
  // ----- box overlap, push boxes and contact tests (obj_Contact.cpp) -----
  // The first overlapping pair of boxes; its centre becomes both objects' contact point.
  static bool FindBoxOverlap(OBJ_CBase* a, uint32_t kindA, OBJ_CBase* b, uint32_t kindB);
  // An overlap, or a full-contact attack against an object that has boxes of the kind.
  static bool TestBoxOverlap(OBJ_CBase* a, OBJ_CBase* b, uint32_t kindA, uint32_t kindB);
  // The push box in world units, y up; GetPushRect is the same for the camera.
  void GetPushExtents(int32_t* left, int32_t* top, int32_t* right, int32_t* bottom) const;
  void GetPushRect(int32_t* left, int32_t* top, int32_t* right, int32_t* bottom) const;
  // Moves half the push-box overlap with b into the push correction; 0 without contact.
  uint32_t PushApart(OBJ_CBase* b);
  bool IsPushable() const;
  uint32_t ClampToFloor();
  int32_t GetRemainingHits() const;
  bool CanClash() const;
  bool CanBeHit() const;
  bool CanAttack(OBJ_CBase* b);
  void ApplyClashPush(OBJ_CBase* b);
  // Push-back velocity 0; with keepSpeed 0 also the x velocity, the recoil as extra speed.
  void ResetPushMotion(uint32_t keepSpeed);
  // Sets a link reference; a chain link (every kind but the attack, life and box links)
  // that would close a loop is refused with a report.
  void SetLink(LinkIndex link, OBJ_CBase* target);
  // True when following the link kind from target comes back to this object.
  bool WouldCloseChain(LinkIndex link, const OBJ_CBase* target) const;

  // ----- health, control, buttons, palettes, shake and stop (obj_Accessors.cpp) -----
  int32_t GetHealth() const { return health; }
  int32_t GetMaxHealth() const { return maxHealth; }
  void AddHealth(int32_t d);
  void AddHealthAlways(int32_t d);
  int32_t GetHealthRatio() const;
  bool IsHealthDepleted() const { return GetHealthRatio() < 1; }
  bool IsCPU() const;
  bool IsHumanControlStyle2() const;
  int32_t GetPlayerTeam() const;
  bool IsStorySideFlagSet() const;
  GAME_CPlayerRecord* GetPlayerInfo() const;
  GAME_KeyControler* GetKeyController() const;
  GAME_KeyControler* GetInputKeyController() const;
  bool IsButtonAPressed(int32_t n) const { return IsButtonPressedWithin(n, 0); }
  bool IsButtonBPressed(int32_t n) const { return IsButtonPressedWithin(n, 1); }
  bool IsButtonCPressed(int32_t n) const { return IsButtonPressedWithin(n, 2); }
  bool IsButtonDPressed(int32_t n) const { return IsButtonPressedWithin(n, 3); }
  bool IsButtonEPressed(int32_t n) const { return IsButtonPressedWithin(n, 4); }
  bool IsButtonPressedWithin(int32_t n, int32_t k) const;
  bool IsButtonPressedWithinB(int32_t n, int32_t k) const;
  void ClearButtonA() { ClearButton(0); }
  void ClearButtonB() { ClearButton(1); }
  void ClearButtonC() { ClearButton(2); }
  void ClearButtonD() { ClearButton(3); }
  void ClearButtonE() { ClearButton(4); }
  void ClearButton(int32_t k);
  uint32_t GetPaletteEntry(int32_t colour, int32_t sub, uint32_t* handle, uint32_t* row) const;
  uint32_t GetCustomPalette(int32_t index, uint32_t* handle, uint32_t* row) const;
  uint32_t GetPaletteColour(uint8_t entry) const;
  // Entry `entry` of palette (colour, sub) of the object's player (0 when there is none).
  uint32_t GetPaletteEntryColour(int32_t colour, int32_t sub, uint8_t entry) const;
  uint32_t RestoreCustomPalette();
  void SetHitShake(int32_t amplitude);
  void SetHitShakeByLevel(int32_t level, uint32_t hit, uint32_t strong);
  int32_t GetShakeOffset() const;
  void SetHitStop(int32_t n);
  int32_t GetHitStop() const { return stopFrames; }
  // A pending hit stop replaces the pending one when its priority is not lower; answers 0.
  int32_t SetIfHigherPriority(int32_t value, uint32_t priority);
  void CommitHitStop();
  // The object's work records from the manager's pools; null when the pool is full.
  uint8_t* GetExtraWork();
  uint8_t* GetLargeExtraWork();

  // ----- drawing (obj_Draw.cpp, obj_DrawCell.cpp, obj_FlashPalette.cpp, obj_Attachments.cpp) -----
  // The frame's picture, auras and afterimage trail as render commands; answers 0. Reads
  // simulated state and writes none of it.
  int Draw();
  // One snapshot of a cell: kind 0 the picture, 1 an aura, 2 an afterimage.
  void DrawCell(const AfterimageRecord& record, const DrawCellParam& param, uint32_t kind, uint32_t drawIndex,
                uint32_t keepTextures);
  // Updates the multiply colour in place; answers the add colour (alpha 0).
  uint32_t ComputeFlashColor(uint32_t* color);
  // The palette list and row to draw part `part` of the cell with; answers 0.
  uint32_t SelectPalette(uint32_t* list, uint32_t* index, uint32_t auxiliary, const VX_CCollision_JON& cell,
                         uint32_t part);
  uint32_t UpdateAttachedParticle();
  uint32_t DrawAttachedModel(uint32_t blend);
  uint32_t DrawFloorDecal();
  // The debug afterimage presets (types 2 and 3), run once per simulated step after the draw
  // event, drawn or not.
  void ApplyDebugAfterimages();
  // A fighter-side test of the abyss shading: the object's side is not the human player's.
  bool IsEnemySide() const;
  // The object's blend from flags word A bits 16 to 19: 1 to 4, anything else 0.
  uint32_t GetDrawBlend() const;

  // Life-cycle operations that the interpreter calls.
  virtual void ChangeAction(const VX_String32& name);
  virtual void BeginSprite(const VX_String32& name, int16_t frames);
  virtual int RaiseEvent(int id);
  // The name an action lookup uses for a name beginning with "_"; the base answers empty.
  virtual VX_String32 RewriteActionName(const VX_String32& name);
  virtual void ActionBegin(const VX_String32& name);
  virtual void EndAction();
  virtual void CellBegin(const VX_String32& name, int32_t frames);
  virtual int32_t ReadOperand(uint32_t kind, int32_t value);

  // Lookups in the object's script (obj_KSScript.cpp).
  const uint8_t* SkipBlock(const uint8_t* command);
  const uint8_t* FindAction(const VX_String32& name, uint32_t zero = 0);
  const uint8_t* FindLabel(const uint8_t* from, uint32_t label);

  // The interpreter (obj_Interpreter.cpp): binding, frame step, runs and blocks.
  void InitScript(const KSScript* boundScript);
  void ScriptStep();
  const uint8_t* RunCommands(const uint8_t* from);
  const uint8_t* RunNested(const uint8_t* command, int depth);

  // Dispatch of one command to its handler (obj_Dispatch.cpp). ExecuteCommand answers 0;
  // DispatchCommand answers the command's size (0 for an unknown id, which it ignores), so
  // the interpreter steps on without looking the size up again.
  int ExecuteCommand(const uint8_t* command);
  uint32_t DispatchCommand(const uint8_t* command);

  // Requests, action entry, events and functions (obj_Requests.cpp).
  int RequestAction(const VX_String32& name, uint32_t flags, uint32_t zero, int32_t label);
  int RequestActionIfDifferent(const VX_String32& name);
  int RequestActionForced(const VX_String32& name);
  int JumpToLabel(int32_t label);
  int ClearEvents();
  int RunEventBlock(const uint8_t* block);
  int CallFunction(const VX_String32& name);
  // The owner fighter's built-in routines, by name (obj_PrivateInterrupt.cpp,
  // obj_PrivateFunction.cpp): the interrupt after every raised event, the function once
  // with command 23030's eight words. Both answer 0.
  int PrivateInterrupt(int eventId);
  int PrivateFunction(const VX_String32& name, const int32_t (&args)[8]);

  // Related objects and the object's report (obj_Links.cpp).
  OBJ_CBase* GetControlObject(uint32_t selector);
  uint32_t Assert(const char* file, int line, const char* format, ...) __attribute__((format(printf, 4, 5)));

  // One handler per command id, in ascending id order.
#define KS_DECLARE_NONE(id, params) \
  virtual void Command##id(KS_MAP_TUPLE(KS_PARAM_TYPE, params)) {}
#define KS_DECLARE_BASE(id, params) virtual void Command##id(KS_MAP_TUPLE(KS_PARAM_TYPE, params));
#define KS_COMMAND(id, size, params, handler, ...) KS_DECLARE_##handler(id, params)
#include "Scene/Battle/Object/obj_CommandTable.def"
#undef KS_COMMAND
#undef KS_DECLARE_BASE
#undef KS_DECLARE_NONE

  // ----- identity -----
  uint32_t frameCount = 0;     // frames since creation
  uint32_t initCountdown = 0;  // 13 at every contact
  uint32_t serialId = 0;
  int32_t poolState = 0;
  uint32_t referenceCount = 0;  // counted references held on this object
  uint32_t actionSerial = 0;
  int32_t sameActionCount = 0;  // scratch of the recycler
  int32_t recordBits = 0;     // higher survives recycling longer (command 52)
  int32_t drawLayer = 0;        // the script's draw layer number
  int32_t creationDepth = 0;    // the parent's depth + 1
  uint32_t isFighter = 0;
  int32_t player = 0;  // player slot 0, 1, or 2 for shared effects
  int32_t kind = 0;
  int32_t team = 0;  // side
  int32_t slotIndex = -1;  // position in the manager's slot table; -1 outside the pool

  // ----- cell -----
  VX_CCollision_JON collision;  // the bound collision file, its name and box offsets
  VX_String32 collisionName;
  uint32_t cellCommandWord = 0;
  uint32_t cellTextures[kCellTextureCount] = {};     // texture-list indexes
  uint32_t cellTextureInfo[kCellTextureCount] = {};  // texture numbers
  uint32_t cellCommandWord2 = 0;
  VX_PacArchive collisionPack;  // the player's collision pack (empty when its slot is)

  // ----- flags and counters -----
  uint32_t behaviourFlags = 0;  // flags word A: freeze
  uint32_t featureFlags = 0;    // flags word B: drawing and owned resources
  uint32_t retainFlags = 0;     // flags word C: bit 0 keeps the rotation at action begin
  uint32_t frameFlags = 0;      // per-frame flags, cleared every frame
  // The current action's attribute word: 0x4000 dash input, 0x8000, 0x10000 forward,
  // 0x20000 backward (values 10, 11, 12, 89).
  uint32_t moveInputFlags = 0;
  uint32_t actionFrame = 0;     // script frames run in the current action
  uint32_t actionFrame2 = 0;
  uint32_t frameLimit = 0;   // 0 none
  uint32_t actionTicks = 0;  // script frames, run or stopped

  // ----- script values -----
  int32_t userFlags = 0;  // variable word A (value 2)
  int32_t userWord = 0;   // variable word B (value 3)
  int32_t resultValue = 0;  // value 0
  int32_t workValues[kWorkValueCount] = {};  // 0 to 7 cleared at each action begin

  // ----- stop and flash -----
  int32_t stopFrames = 0;  // hit stop
  int32_t pendingStopFrames = 0;
  int32_t pendingStopPriority = 0;  // compared unsigned
  int32_t flashLength = 0;
  uint32_t flashRequestFlags = 0;  // bit 28 super-flash request
  int32_t freezeFrames = 0;        // super-flash frames left
  int32_t backdropRequest = 0;     // background darkening kind (command 23024)

  // ----- geometry -----
  int32_t landingHeight = 0;  // floor height
  OBJ_CRef owner;
  OBJ_CRef parent;
  OBJ_CRef opponent;
  OBJ_CRef links[kLinkCount];
  OBJ_CRef lastCreated;                    // object register 1
  OBJ_CRef linkRegisters[kRegisterCount];  // object registers 4 to 12
  uint32_t typeFlags = 0;    // state flags
  uint32_t stateFlags = 0;   // state flags 2
  uint32_t statusFlags = 0;  // state flags 3
  uint32_t facing = 1;       // 0 faces +x, 1 faces -x
  int32_t posX = 0, posY = 0, posZ = 0;
  int32_t savedPosX = 0, savedPosY = 0;  // copies kept by commands 1004 and 1008
  int32_t savedPosZ = 0, savedVelocityZ = 0, savedAccelZ = 0;  // copies kept by 19002, 19007, 19013
  int32_t cellOffsetX = 0, cellOffsetY = 0;
  int32_t rotation = 0, rotationSpeed = 0;  // 1/1000 degree
  int32_t xScale = 1000, yScale = 1000, zScale = 1000;
  int32_t xScaleSpeed = 0, yScaleSpeed = 0, zScaleSpeed = 0;
  int32_t pivotX = 0, pivotY = 0;
  int32_t landingBounce = -1;  // -1 none
  int32_t movementWords[10] = {};
  int32_t drawPriority = 0;
  int32_t drawPriority2 = 0;
  float drawDepth = 0.0f;

  // ----- movement -----
  int32_t prevWorldX = 0, prevWorldY = 0;
  int32_t preMoveX = 0;
  int32_t moveDX = 0;
  int32_t shakeFrames = 0;
  int32_t shakeAmplitude = 0;
  int32_t velocityX = 0;
  int32_t savedVelocityX = 0;  // the copy of the x velocity command 1017 keeps
  int32_t savedVelocityY = 0, savedAccelX = 0, savedGravity = 0, savedPushVelocity = 0;
  int32_t pushVelocity = 0;  // push-back x velocity
  int32_t velocityY = 0;
  int32_t gravity = 0;
  int32_t accelX = 0;
  int32_t velocityZ = 0;
  int32_t accelZ = 0;
  uint32_t movementTimer = 0;
  int32_t extraSpeedX = 0;  // second-pass extra x speed
  int32_t pushBackY = 0;    // vertical push-back velocity
  int32_t speedRateX = 0;   // second-pass share of the x velocity
  int32_t pushWidth = 110, pushHeight = 188;
  int32_t pushWidthOverride = -1, pushHeightOverride = -1;  // -1 none
  int32_t pushBottomOffset = 0;
  int32_t pushFrontExtent = 0;
  int32_t wallContactFrames = 0;
  int32_t frameMoveX = 0, frameMoveY = 0, frameMoveZ = 0;
  int32_t frameExtraX = 0;
  int32_t pushCorrectionX = 0, pushCorrectionY = 0;

  // ----- palette and colours -----
  int32_t paletteColor = -1;  // -1 the player's
  int32_t paletteSub = 0;
  int32_t paletteSlot = -1;   // reserved custom palette, -1 none
  int32_t paletteSlot2 = -1;  // -1 none
  uint32_t paletteWords[2] = {};
  struct CommandPair {
    uint32_t value = 0;
    uint8_t byte = 0xFF;
  };
  CommandPair commandPairs[3];
  uint32_t commandPairWord = 0;
  int32_t layerWord = -1;  // command 3027
  uint32_t shadowColor = 0xFFFFFFFF;
  ColorFade mainColor;
  ColorFade subColor;  // the additive colour
  uint32_t modelMaterial[5] = {};  // the special material's colours (command 21009)
  uint8_t afterimageBlend = 0;
  uint8_t afterimageCount = 0;
  uint8_t afterimageSpacing = 0;
  uint8_t afterimageWobble = 0;
  uint32_t afterimageNearColor = 0, afterimageFarColor = 0;
  uint32_t afterimageNearAdd = 0, afterimageFarAdd = 0;
  int32_t afterimageNearScale = 0, afterimageFarScale = 0;
  uint32_t lineColourWord = 0;  // command 2048
  float streamQuadOffset = 0.0f;
  float drawOffsetY = 0.0f;  // pixels taken from the drawn y

  // ----- flash counters -----
  uint8_t flashWhite = 0, flashWhiteAlt = 0, flashRed = 0, flashRedAlt = 0, flashBlue = 0, flashBlueAlt = 0;
  uint8_t glowWhite = 0, glowRed = 0, glowGreen = 0, flashGreen = 0, glowOrange = 0, flashYellow = 0;
  uint8_t glowCustom = 0;  // the fifth glow, in glowCustomColor (command 23150)
  uint32_t glowCustomColor = 0;
  uint8_t pulseGreen = 0, pulseRed = 0;

  // ----- attack -----
  OBJ_CRef hitTargets[kHitTargetCount];
  OBJ_CRef lockPartner;    // link object: the other party of a grab
  OBJ_CRef lastHitTarget;  // last target
  int32_t hitsDone = 0;
  int32_t maxHits = 10;
  AttackData attackData;
  HitParams normalHitParams;
  HitParams counterHitParams;
  OBJ_CRef lastAttacker;   // attacker of the received attack
  OBJ_CRef pushPartner;    // carried object
  OBJ_CRef paletteSource;  // palette source object
  AttackData receivedAttack;
  HitParams resolvedHitParams;
  int32_t hitOutcome = 0;
  int32_t hitFromLeft = 0;  // hit side
  int32_t counterHitKind = 0;
  int32_t freezeCount = 0;  // freezes taken in the combo (new hits leave it alone)
  int32_t whiffSoundTimer = 0;
  int32_t receivedStunFrames = 0;
  int32_t hitStateWords[3] = {};
  uint8_t pointGuardByte = 0;              // read by the fighter's guard logic
  int32_t invulFrames = 0;                 // point frames
  uint32_t defenseFlags = 0;               // point coverage mask
  int32_t defenseMode = 0;                 // point mode
  uint8_t defenseLevel = 0;                // point level
  int32_t pointCharges = 0;
  int32_t armorDamageLimit = kUnset;       // armour durability
  int32_t defenseRates[3] = {100, 100, 100};  // armour guard levels
  int32_t defensePair[2] = {-1, -1};       // armour stops
  int32_t defenseWord = 0;                 // armour damage rate
  float contactPointX = 0.0f, contactPointY = 0.0f;
  uint32_t updatePriority = 0;
  int32_t health = 0;
  int32_t maxHealth = 0;

  // ----- afterimages -----
  AfterimageRecord afterimages[kAfterimageCount];
  uint32_t afterimageIndex = 0;

  // ----- effects -----
  uint32_t effectWord = 0;
  int32_t paletteFxMode = 0, paletteFxLength = 0, paletteFxEntryA = 0, paletteFxEntryB = 0, paletteFxSelect = 0;
  int32_t paletteFxParam4 = 0, paletteFxParam5 = 0, paletteFxParam6 = 0, paletteFxParam7 = 0;
  ParticleParam effectParam;
  uint32_t effectParamWord = 0;
  uint8_t drawMode = 2;  // direction of the next parameter-block effect: 0, 1, or 2 from the facing
  uint32_t attachedParticle = 0;  // particle group id
  uint32_t attachedModel = 0;
  uint32_t attachedModelInstance = 0;
  uint32_t attachedModelSlot = 0;  // handle-pool slot
  uint32_t floorDecalTexture = 0;
  uint32_t lineTexture = 0;  // texture-list handle of the textured line
  int32_t lineWidth = 0;     // thousandths
  int32_t camouflageOffset = 0;
  int32_t camouflageStep = 0;
  uint8_t* largeExtraWork = nullptr;
  uint8_t* extraWork = nullptr;

  // ----- interpreter: script position, cell timing, events, requests -----
  uint32_t scriptFlags = 0;
  const uint8_t* jumpTarget = nullptr;
  const KSScript* script = nullptr;
  const uint8_t* codeStart = nullptr;
  const uint8_t* resumeCommand = nullptr;  // where the next run starts
  const uint8_t* actionStart = nullptr;    // the current action's state-begin command
  int32_t spriteFrame = 0;                 // frames counted in the current cell, 0..32766
  int32_t cellFrames = 0;                  // the frame count the current cell began with
  int32_t spriteDuration = 0;              // frames the cell lasts; 32767 until changed
  int32_t spriteCount = 0;                 // cells begun since the action was entered
  VX_String32 currentSpriteName;
  OBJ_EventSlot eventSlots[kEventCount];
  const uint8_t* issuedCommand = nullptr;  // the command being dispatched by this object
  VX_String32 prevActionName;
  VX_String32 actionName;
  OBJ_CRef redirectObject;  // while set, commands run on it (all but 35)
  int32_t condition = 0;
  uint32_t scriptHold = 0;  // while non-zero no cell ends and the frame counter stands
  OBJ_ActionRequest pendingRequest;
  OBJ_ActionRequest lastRequest;

  // ----- extras -----
  ExtraTexture extraTextures[kExtraTextureCount];
  OBJ_String16 privateInterruptName;

  // ----- status and wind -----
  int32_t magnetStrength[2] = {};  // ground and air attraction
  int32_t magnetFrames = 0;        // attracted timer
  int32_t burnTimer = 0;
  int32_t poisonTimer = 0;
  int32_t poisonDamage = 0;
  int32_t windPushX = 0;     // from the other side's wind
  int32_t windPushOwnX = 0;  // from the own side's wind
  int32_t windPushHold = 0;
  int32_t windFrames = 0;
  int32_t windForce = 0;  // wind x
  int32_t windLift = 0;   // wind y
  int32_t ownWindRateX = 0, ownWindRateY = 0;
  int32_t ownWindCrouchRate = 0;  // posture wind share
  int32_t windRateX = 0, windRateY = 0;  // wind reception

  // ----- misc -----
  uint32_t inheritedActionSerial = 0;
  uint8_t slowFrames = 0;
  uint8_t slowDivisor = 100;
  int32_t projectileDamageRate = 100;  // value 85
  int32_t auxCountdown = 0;
  BreakRecord breakRecord;  // lifetime timer group
  int32_t blendRate = 0;    // velocity blend percentage
  int32_t blendVelocityX = 0, blendVelocityY = 0;
  uint32_t homingTarget = 0;  // selector, 0 off
  uint8_t homingPoint = 100;  // point kind
  int32_t homingWordA = 0, homingWordB = 0;
  int32_t homingDamping = 0;  // velocity keep percentage
  int32_t homingPull = 0;     // homing acceleration percentage
  VX_String32 signalName;
  int32_t signalWord = 0;
  int32_t scaleFactor = 1000;  // slow-motion rate, per mille
  uint32_t prorationHolder = 0;

 private:
  // The extra-texture path of the cell draw: the part with up to three textures laid over
  // it, or, while flags word B bit 6 passes them through the work record, the part's trail
  // draws. `toScreen` takes the part's cell pixels to the screen.
  void DrawExtraTextures(const VX_SpriteQuadParam& part, const VX_CollisionRect& dst, uint32_t kind,
                         const VX_Matrix& toScreen);
  // The part drawn over the screen copy, shifted by the camouflage offset, on layer 28.
  void DrawCamouflage(const VX_SpriteQuadParam& part);
  // Auras of the object's draw (obj_Draw.cpp): one copy of the picture, with the next draw index.
  void DrawAura(float alpha, float scale, uint32_t blend, uint32_t multiply, uint32_t add, uint32_t* drawIndex);
  void DrawAbyssAuras(uint32_t blend, uint32_t* drawIndex);
  // Global parameter 159 is set, or a "mi" fighter's work value 7 or 8 is.
  bool ShowsDebugAuras() const;
  void DrawAfterimages(uint32_t blend, uint32_t* drawIndex);
  // The hit side of a received attack (1: from the negative-x side).
  int32_t HitSideFrom(const OBJ_CBase* attacker) const;
  // Steps of the hit routine (obj_ProcessHit.cpp, obj_HitThrows.cpp).
  void MarkJustGuard(OBJ_CCharBase* d);
  void DecideCounterHit(OBJ_CBase* d, int32_t outcome);
  void MoveOnHit(OBJ_CBase* d);
  void AddContactHeat(OBJ_CBase* d, int32_t outcome);
  void SetContactHitStop(OBJ_CBase* d, int32_t outcome);
  void ApplyHitDamage(OBJ_CBase* d);
  uint32_t ApplyGuardDamage(OBJ_CBase* d, uint32_t* crushed);
  void ApplyThrowRules(OBJ_CCharBase* d);
  void TakeThrowLink(OBJ_CBase* d);
  void ShowContactMarks(OBJ_CBase* d, uint32_t outFlags);
  // The abyss mode's share of the hit routine (obj_HitAbyss.cpp); plain values elsewhere.
  void AbyssHealOnHit();
  // A hit of the abyss player on a fighter with health left earns depth points.
  void AbyssHitReward(OBJ_CBase* d, int32_t damage);
  int32_t AbyssDamage(OBJ_CBase* d, int32_t damage);
  int32_t AbyssChipRate(int32_t rate) const;
  int32_t AbyssHeatRate(int32_t rate) const;
  // The hit's achievements (obj_HitAchievements.cpp).
  void CountHitAchievements(OBJ_CBase* d);
  // Steps of the action begin and cell begin (obj_ActionCell.cpp).
  void ResetActionWords();
  void ChargeActionCost();
  void AttachCellFile(const VX_String32& cell);
  void BindCellImages();
  void ApplyOffsetBox();
  // Steps of the frame step (obj_FrameStep.cpp).
  void StepFighterTimers(OBJ_CCharBase* fighter);
  void PlayStatusEffects();
  void StepFighterCounters(OBJ_CCharBase* fighter);
  void CheckAchievements(OBJ_CCharBase* self);
  void CountDriveBitCombo();
  void RaiseButtonEvents();
  // Steps of the frame state and movement passes (obj_FrameState.cpp, obj_Timers.cpp).
  void ApplyModeAttraction();
  void DecayWindPushes(bool airborne);
  void ApplyAttraction(bool airborne);
  void ApplyWind(bool airborne);
  void DrawWindPicture();
  void MarkNearForeignObjects();
  void Land();
  void ApplyHoming();
  void StepMovement();
  // The push box, widened by the held link object's (followed at most 402 links deep).
  void GetPushExtentsAt(int32_t* left, int32_t* top, int32_t* right, int32_t* bottom, int depth) const;

  // Bounds of a run (obj_Interpreter.cpp): the run goes on while nothing ended it; a
  // command counted past the budget, nesting past the limit or a position outside the
  // code end it with a report.
  bool ContinueRun(const uint8_t* command);
  // What ContinueRun does when a bound is crossed: reports it and ends the run.
  bool EndRunAtBound(const uint8_t* command);
  // Ends the current run: every loop of it returns at once. Reports the message unless
  // the run has reported already.
  void EndRun(const char* format, ...) __attribute__((format(printf, 2, 3)));
  // A block body from first to end at the given depth; answers where it stopped.
  const uint8_t* RunBody(const uint8_t* first, const uint8_t* end, int depth);
  // A conditional block (4 or 54) and the else block after it; answers where it stopped.
  const uint8_t* RunConditional(const uint8_t* command, int depth);
  // A block of an event or a function, run once from first up to stop (the end of an event
  // block) or up to the function-end command (stop null).
  void RunOutOfLine(const uint8_t* first, const uint8_t* stop, const char* what);
  // The id of the command at a position of the code.
  uint32_t CommandId(const uint8_t* command) const { return KS_ReadU32(command); }
  // Its size; an unknown id ends the run and answers 0.
  uint32_t CommandSize(const uint8_t* command) {
    const uint32_t size = KS_CommandSize(CommandId(command));
    if (size == 0) EndOnUnknownCommand(command);
    return size;
  }
  void EndOnUnknownCommand(const uint8_t* command);
};

// The scale of health and gauge ratios (GetHealthRatio, the fighter's gauges).
inline int32_t GetRatioScale() { return 10000; }

// left <= x <= right and bottom <= y <= top.
bool PointInRect(int32_t left, int32_t bottom, int32_t right, int32_t top, int32_t x, int32_t y);
// The smallest distance between a vertical edge of a's push box and one of b's.
int32_t PushBoxGap(const OBJ_CBase* a, const OBJ_CBase* b);
