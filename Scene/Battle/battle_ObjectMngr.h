// The battle object manager: it owns every battle object of a battle, the two fighters and
// a fixed pool of 400 further objects, and nothing is allocated while a battle runs.
// Creators fill an ObjectCreateParam and call CreateObject, which hands out a free slot
// or recycles the least important running object. A removal only marks the slot
// (SetObjectState with 0); the next list rebuild (AllActiveCheck) finalizes it, and the
// release step frees it once no counted reference points at it. The active list keeps
// the running objects first, in update order, and every per-frame walk stops at
// activeCount.
//
// Life of a battle scene: GetInstance, CreatePools, the round reset and the frames, then
// ReleaseAll (Clear does it when the framework releases a scene). Each frame the battle
// scene calls ProcessEvents, Update (the per-frame passes, battle_ObjectUpdate.cpp) and
// the embedded round sequence's Update. Main thread only.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "Scene/Battle/Object/obj_CreateParam.h"
#include "Scene/Battle/Object/obj_KSScript.h"
#include "Scene/Battle/Object/obj_Records.h"
#include "Scene/Battle/battle_ObjectManagerWords.h"
#include "Scene/Battle/battle_SpriteSet.h"
#include "engine/core/curve.h"

class BATTLE_CStateVisitor;
class OBJ_CBase;
class OBJ_CCharBase;
class VX_PacArchive;

// The manager's plain words (its counts, queues, round values and work pools, with their
// sizes) are in BATTLE_ObjectManagerWords, which a battle snapshot copies whole.
// The source name the manager's checks report.
inline constexpr const char* kManagerSourcePath = "Scene/Battle/battle_ObjectMngr";

class BATTLE_CObjectManager : public BATTLE_ObjectManagerWords {
  // The first own member fills the words' tail up to the next member's alignment, and the
  // class ends without padding: no padding can hide a new member from a size check.
  uint32_t battleNumber_ = 0;

 public:
  static constexpr int kPoolSize = 400;
  static constexpr int kSlotCount = kFighterCount + kPoolSize;
  static constexpr uint32_t kChainSplinePoints = 15;

  // Bits of flags.
  static constexpr uint32_t kFlagPlayerControl = 0x1;
  static constexpr uint32_t kFlagStrongAttack = 0x2;  // an active object carries attack kind 3 or more
  static constexpr uint32_t kFlagMovingMark = 0x4;
  static constexpr uint32_t kFlagRoundA = 0x8;
  static constexpr uint32_t kFlagNoCloseUp = 0x10;  // a round flag: no close-up of the round's winner

  static BATTLE_CObjectManager* GetInstance();

  BATTLE_CObjectManager();
  ~BATTLE_CObjectManager();
  BATTLE_CObjectManager(const BATTLE_CObjectManager&) = delete;
  BATTLE_CObjectManager& operator=(const BATTLE_CObjectManager&) = delete;

  // The framework's scene release: every battle object of the finished scene goes.
  void Clear();
  // The 400 pool objects, the 2 fighters and the three lists; work pools, burst marks,
  // field count and wind sums cleared, the shared script values as a battle starts them.
  // Called again, it keeps the memory and builds the objects anew in place.
  void CreatePools();
  bool HasPools() const { return slots != nullptr; }
  // Which battle runs: CreatePools counts up from 1, so a later battle differs from an
  // earlier one even where its pools land at the same addresses. Not simulated state.
  uint32_t BattleNumber() const { return battleNumber_; }
  // The found object (find-existing), the fighter of the player slot, or a pool object,
  // initialised from the request; null only when nothing can be recycled.
  OBJ_CBase* CreateObject(const ObjectCreateParam& param);
  // A free slot, or the least protected running object finalized for reuse.
  OBJ_CBase* AllocateObject();
  // The next active object from *cursor (null: from 0) passing every filter; negative
  // filters and a null or empty name are ignored. The cursor moves past each examined one.
  OBJ_CBase* FindObject(int32_t kind, const VX_String32* name, int32_t player, int32_t team, int32_t* cursor);
  // created non-zero: state 2; else state 3 unless the slot is free.
  void SetObjectState(OBJ_CBase* object, uint32_t created);
  // Fighter n (0 or 1), or null.
  OBJ_CCharBase* GetPlayer(int n) const { return n == 0 || n == 1 ? fighter[n] : nullptr; }
  uint32_t NewObjectId();
  // Starts the serial ids again from 1 (the round reset).
  void ResetObjectIds();
  // The list rebuild: states 2 -> 1, removals finalized, counts, update order, attack
  // mark, super-flash starts, freeze marks.
  void AllActiveCheck();
  void UpdateFreezeMarks();
  // The release step: finalized objects that nothing references become free.
  void ReleaseStep();
  // Every pool object that is not free is removed; the fighters stay.
  void RequestRemoveAllObjects();
  // Scene end: every reference dropped, the objects and lists destroyed.
  void ReleaseAll();
  // Appends a field unless 100 are there (then 0); answers 1.
  uint32_t AddForceField(float x, float y, float z, float radius, float centreForce, float edgeForce, uint32_t unused);
  // The lowest free work record of the pool, marked in use with the words its last owner
  // left, or null when all are taken; ReturnExtraWork and ReturnLargeExtraWork give it back.
  uint8_t* TakeExtraWork();
  uint8_t* TakeLargeExtraWork();
  void ReturnExtraWork(const uint8_t* record);
  void ReturnLargeExtraWork(const uint8_t* record);

  // The script record of an object: 2s for a fighter, 2s + 1 for any other, s being the
  // script set of its player slot (0 outside 0..2).
  KSScript* GetScript(int32_t player, uint32_t fighter);

  // Asked by the round sequence: every fighter is out of health, has reached its final pose
  // (posture bit 24) or stands in a neutral action that may start its round-end pose
  // (cancel bit 28).
  bool AreFightersSettled() const;
  // A fighter is busy: fighter flag bit 26 or 27, or its script countdown running.
  bool IsAnyFighterBusy() const;
  // The sprite set of a player slot (the shared effects' for slot 2); set 0 outside 0..2.
  const BATTLE_CSpriteSet& SpriteSetOf(int32_t player) const {
    return spriteSets[player >= 0 && player < kScriptSets ? player : 0];
  }

  // The draw pass (battle_ObjectDraw.cpp): overlays, hold-charge gauges, every active
  // object in slot order, the particle groups' view flags. Writes no simulated state.
  void Draw();
  // The event pass at the draw's place: event 30 and the debug afterimage presets on every
  // active object in slot order, once per simulated step whether the frame is drawn or not.
  void RaiseDrawEvents();

  KSScript scripts[kScriptSets * 2];
  BATTLE_CSpriteSet spriteSets[kScriptSets];
  // The spline the chain ribbons are drawn through, sized by CreatePools for the longest
  // chain and freed with the pools, so drawing allocates nothing. Drawing only.
  VX_Curve chainSpline;
  // Entry 0 fighter 0, entry 1 fighter 1, entries 2 to 401 the pool objects in order.
  std::unique_ptr<OBJ_CBase*[]> slots;
  std::unique_ptr<OBJ_CBase*[]> activeList;
  std::unique_ptr<OBJ_CBase*[]> thirdList;
  std::unique_ptr<OBJ_CBase[]> pool;
  std::unique_ptr<OBJ_CCharBase[]> fighterObjects;
  // The two fighters: CreatePools points them at fighterObjects, ReleaseAll clears them.
  OBJ_CCharBase* fighter[kFighterCount] = {};
  OBJ_CRef superFlashOwner;

  // True when a comes before b in update order.
  static bool UpdatesBefore(const OBJ_CBase* a, const OBJ_CBase* b);

  // ----- events and the per-frame update (battle_ObjectUpdate.cpp, battle_ObjectMovement.cpp) -----
  // Queues an event for the next ProcessEvents; a ninth one in a frame is refused with a
  // report.
  int RequestEvent(uint32_t code);
  // Applies the queued events in order and empties the queue.
  int ProcessEvents();
  // One battle frame of every object. After any fatal report nothing steps any more.
  void Update();
  // The attack pass of the frame: hits, clashes and their results (battle_ObjectAttacks.cpp).
  void UpdateAttacks();
  bool IsHalted();
  // Calls f on every active object in update order.
  template <typename F>
  void ForEachActive(F f) {
    for (int32_t i = 0; i < activeCount; ++i) {
      OBJ_CBase* o = activeList[i];
      if (!o) break;
      f(o);
    }
  }

  // ----- battle start and round reset (battle_RoundReset.cpp) -----
  // Builds the fighter and effect scripts of every script set in use; answers 0 when a
  // set's pack lacks a script or holds one that is refused (logged once by the pack's name,
  // its slot in `failedSlot`): the battle cannot start.
  int LoadScripts(uint32_t* failedSlot = nullptr);
  // Creates both fighters for a battle start or a new round.
  int ResetRound();
  // The per-round values of the manager and the camera; the fighters' round start.
  int ResetRoundValues();
  // The round counters a battle ends with (fight frame, knock-out slow-down, slow motion,
  // darkening), cleared as the next battle sets up: its first frame never depends on the
  // battles before it.
  void ClearRoundCounters();

  // ----- the state hash (battle_StateHash.cpp) -----
  // The hash of the simulated state after a step; with dump, its text too. Frame 0 also
  // takes the debug parameters the battle reads.
  uint64_t HashState(uint32_t frame, std::string* dump = nullptr) const;
  void VisitState(BATTLE_CStateVisitor& v) const;

 private:
  // ReleaseAll but the memory: references dropped, sprite sets emptied, counts and round
  // words cleared.
  void ReleaseObjects();
  void ApplyEvent(uint32_t code);
  void ShowFinishBackground();
  void CheckLinks(OBJ_CBase* o);
  void UpdateSlowMotion();
  void StartSlowZoom(OBJ_CBase* slow, OBJ_CBase* zoom, OBJ_CBase* zoomTarget);
  void UpdateDarkening();
  void UpdateInputs();
  void InjectMissionInput(int side);
  void UpdateFields();
  void UpdateMovement();
  void ResolveMovement();
  void ClampToScreen();
  // 0 when the pack lacks the script or its file is refused (logged).
  static int BuildScript(const VX_PacArchive& pack, const char* name, KSScript* script);

  // Start of a super flash requested by an active object.
  void StartSuperFlash(OBJ_CBase* object);
  void DrawHoldChargeGauge(int side);
};

// The hold-charge constants of control style 2: the charge at which the gauge is full,
// and the hold counters' cap (both follow the rule-set flag of the system settings).
int32_t BATTLE_GetHoldChargeFull();
int32_t BATTLE_GetHoldChargeCap();

// Copies text into a 16-byte name buffer: at most 15 characters, the rest zero.
void CopyName16(char* buffer, const char* text);
