// The object manager's pool: slots and their states, creation and recycling, lookup,
// serial ids, the list rebuild with its update order, freeze marks and super-flash start,
// work records, the field table, the scene-end release and the round sequence's questions
// on the fighters.
#include "Scene/Battle/battle_ObjectMngr.h"

#include <algorithm>
#include <memory>

#include "Scene/Battle/Object/Char/char_Base.h"
#include "Scene/Battle/Object/obj_Base.h"
#include "Scene/Battle/Object/obj_SharedValues.h"
#include "engine/asset/particle_task.h"
#include "game/framework/shared_services.h"
#include "game/online/replay_data.h"
#include "game/ui/etc_manager.h"

namespace {

// StartSuperFlash clears this bit of flashRequestFlags, so one request starts one flash.
constexpr uint32_t kSuperFlashRequest = 1u << 28;
// Tested with >=, so the astral kind 4 also sets the manager's strong-attack flag.
constexpr int32_t kAttackKindStrong = 3;
constexpr int32_t kAttackKindAstral = 4;
// The knock-out slow motion freezes every object during these counter values.
constexpr int32_t kKnockOutFreezeFirst = 151;
// Both ends count, so the freeze covers 28 counter values.
constexpr int32_t kKnockOutFreezeLast = 178;
// Fighter bits the round sequence asks about: the final pose a pose script marks (command
// 18010) in the posture word, and the round-end pose permission every neutral action grants
// (13028) in the cancel word.
constexpr uint32_t kPostureFinalPose = 1u << 24;
constexpr uint32_t kCancelRoundEndPose = 1u << 28;

bool IsActive(const OBJ_CBase* o) { return o->poolState == OBJ_CBase::kPoolActive; }

}  // namespace

// True when a runs before b in the update order. The comparison is total: the last key
// is the slot index, so any sort gives the same list.
bool BATTLE_CObjectManager::UpdatesBefore(const OBJ_CBase* a, const OBJ_CBase* b) {
  // Active objects must come first, because the walks over the list stop at activeCount and would
  // otherwise miss some.
  if (IsActive(a) != IsActive(b)) return IsActive(a);
  if ((a->isFighter != 0) != (b->isFighter != 0)) return a->isFighter != 0;
  if (a->updatePriority != b->updatePriority) return a->updatePriority > b->updatePriority;
  // At equal priority the higher serial id runs first, which is the newer object as long as the
  // ids have not wrapped.
  if (a->serialId != b->serialId) return a->serialId > b->serialId;
  return a->slotIndex > b->slotIndex;
}

BATTLE_CObjectManager* BATTLE_CObjectManager::GetInstance() {
  static BATTLE_CObjectManager manager;
  return &manager;
}

BATTLE_CObjectManager::BATTLE_CObjectManager() = default;

BATTLE_CObjectManager::~BATTLE_CObjectManager() = default;

void BATTLE_CObjectManager::Clear() {
  if (HasPools()) ReleaseAll();
}

namespace {

// An object that an Init brought to life (it has a serial id) built anew where it stands.
template <class Object>
void RebuildUsed(Object* object) {
  // NewObjectId never hands out 0, so 0 can stand for an object without an id.
  if (object->serialId == 0) return;
  // Rebuilding at the same address keeps the arrays' ownership and the pointers in the slot tables
  // valid.
  std::destroy_at(object);
  std::construct_at(object);
}

}  // namespace

void BATTLE_CObjectManager::CreatePools() {
  ++battleNumber_;
  if (HasPools()) {
    // Made again: the objects are built anew where they stand; one that no Init brought to
    // life since it was built is as new already.
    ReleaseObjects();
    for (int i = 0; i < kFighterCount; ++i) RebuildUsed(&fighterObjects[i]);
    for (int i = 0; i < kPoolSize; ++i) RebuildUsed(&pool[i]);
  } else {
    pool = std::make_unique<OBJ_CBase[]>(kPoolSize);
    fighterObjects = std::make_unique<OBJ_CCharBase[]>(kFighterCount);
    slots = std::make_unique<OBJ_CBase*[]>(kSlotCount);
    activeList = std::make_unique<OBJ_CBase*[]>(kSlotCount);
    thirdList = std::make_unique<OBJ_CBase*[]>(kSlotCount);
  }
  for (int i = 0; i < kFighterCount; ++i) fighter[i] = &fighterObjects[i];
  for (int i = 0; i < kSlotCount; ++i) {
    // Slots 0 and 1 are the fighters, slot 2 is pool[0] and slot 401 is pool[399].
    OBJ_CBase* object = i < kFighterCount ? static_cast<OBJ_CBase*>(fighter[i]) : &pool[i - kFighterCount];
    object->slotIndex = i;
    // Every list starts with each object exactly once. AllActiveCheck only reorders activeList, so
    // an object that becomes active later is already somewhere in it.
    slots[i] = activeList[i] = thirdList[i] = object;
  }
  // Only the in-use marks are cleared here; the bytes of the records stay as they were.
  std::fill(std::begin(largeExtraWorkInUse), std::end(largeExtraWorkInUse), uint8_t(0));
  std::fill(std::begin(extraWorkInUse), std::end(extraWorkInUse), uint8_t(0));
  for (auto& marks : burstMarks) {
    marks[0] = 1;
    marks[1] = marks[2] = marks[3] = 0;
  }
  fieldCount = 0;
  windSumX = windSumY = 0;
  chainSpline.Create(kChainSplinePoints);
  OBJ_StartBattleSharedValues(IsReplaySeeded());
}

OBJ_CBase* BATTLE_CObjectManager::CreateObject(const ObjectCreateParam& param) {
  if (!HasPools()) return nullptr;
  // A found object is returned as it stands: Init is not run, so the rest of the request is not
  // applied to it.
  if (param.findExisting) {
    if (OBJ_CBase* found = FindObject(param.kindFilter, &param.nameFilter, param.playerFilter, -1, nullptr))
      return found;
  }
  OBJ_CBase* object = nullptr;
  // For a fighter, a player number other than 0 or 1 gives null here, and the whole call then
  // answers null.
  if (param.isFighter)
    object = GetPlayer(param.player);
  else
    object = AllocateObject();
  if (!object) return nullptr;
  object->Init(param);
  return object;
}

// A free slot is returned still marked free, so the caller must bring it to life before asking for
// another, or it gets the same slot again. The scan includes slots 0 and 1, so the fighters have
// to be created before other objects.
OBJ_CBase* BATTLE_CObjectManager::AllocateObject() {
  for (int i = 0; i < kSlotCount; ++i)
    if (slots[i]->poolState == OBJ_CBase::kPoolFree) return slots[i];

  // Every slot is busy: count, for each active object, the active objects of its player
  // slot that run the same action.
  const int count = activeCount;
  for (int a = 0; a < count && activeList[a]; ++a) {
    OBJ_CBase* object = activeList[a];
    int32_t same = 0;
    for (int b = 0; b < count && activeList[b]; ++b)
      if (activeList[b]->player == object->player && activeList[b]->actionName == object->actionName) ++same;
    // The object counts itself: a lone one gets 1, and three of one player running the same action
    // get 3 each.
    object->sameActionCount = same;
  }
  OBJ_CBase* best = nullptr;
  for (int i = 0; i < count && activeList[i]; ++i) {
    OBJ_CBase* c = activeList[i];
    if (c->isFighter || c->sameActionCount == 0) continue;
    // The current best stays if it beats the candidate on even one point: fewer references, lower
    // recordBits, more objects in the same action or a greater creation depth. With references and
    // recordBits equal, a best with count 3 and depth 1 stays against a candidate with count 5 and
    // depth 0, because its depth is greater.
    const bool bestProtected =
        best && (best->referenceCount < c->referenceCount || best->recordBits < c->recordBits ||
                 best->sameActionCount > c->sameActionCount || best->creationDepth > c->creationDepth);
    // On a full tie the later candidate wins, so the object further back in the update order is
    // recycled.
    if (!bestProtected) best = c;
  }
  if (!best) {
    KS_Assert(kManagerSourcePath, __LINE__, "LowPrioirtyObject not found %d", recycleCount);
    return nullptr;
  }
  // The recycled slot goes straight to the caller and does not wait in ReleaseStep for its
  // reference count to reach 0.
  best->Finalize();
  ++recycleCount;
  return best;
}

OBJ_CBase* BATTLE_CObjectManager::FindObject(int32_t kind, const VX_String32* name, int32_t player, int32_t team,
                                             int32_t* cursor) {
  if (!HasPools()) return nullptr;
  const bool byName = name && name->text[0];
  // The walk does not look at poolState, so an object marked for removal can still be found until
  // the next rebuild. A negative cursor ends the search at once.
  for (int32_t i = cursor ? *cursor : 0; i >= 0 && i < activeCount && activeList[i]; ++i) {
    // Stored before the filters run, so the next call resumes behind a match: a hit at index 5
    // leaves 6. The cursor is a position in activeList and loses its meaning when AllActiveCheck
    // sorts the list again.
    if (cursor) *cursor = i + 1;
    OBJ_CBase* object = activeList[i];
    if (kind >= 0 && object->kind != kind) continue;
    if (byName && !(object->actionName == *name)) continue;
    if (player >= 0 && object->player != player) continue;
    if (team >= 0 && object->team != team) continue;
    return object;
  }
  return nullptr;
}

// This only marks the slot; AllActiveCheck carries the change out. A free slot is left alone on
// removal, since marking it would make the next rebuild finalize an object that is not in use.
void BATTLE_CObjectManager::SetObjectState(OBJ_CBase* object, uint32_t created) {
  if (created)
    object->poolState = OBJ_CBase::kPoolCreated;
  else if (object->poolState != OBJ_CBase::kPoolFree)
    object->poolState = OBJ_CBase::kPoolRemoving;
}

void BATTLE_CObjectManager::ResetObjectIds() {
  // Clearing the wrap mark also turns off NewObjectId's search for live duplicates, so an object
  // that kept its old id past this point could share it with a new one.
  nextSerial = 1;
  serialWrapped = 0;
}

uint32_t BATTLE_CObjectManager::NewObjectId() {
  for (;;) {
    const uint32_t candidate = nextSerial++;
    // After 4294967295 the counter would become 0, so it goes on from 1. From then on a candidate
    // may belong to a long-lived object, and each one is checked against all slots that are not
    // free. At most 402 ids can be taken, so the loop ends.
    if (nextSerial == 0) {
      nextSerial = 1;
      serialWrapped = 1;
    }
    if (!serialWrapped) return candidate;
    bool live = false;
    for (int i = 0; HasPools() && i < kSlotCount && !live; ++i)
      live = slots[i]->poolState != OBJ_CBase::kPoolFree && slots[i]->serialId == candidate;
    if (!live) return candidate;
  }
}

void BATTLE_CObjectManager::AllActiveCheck() {
  activeCount = freeCount = otherCount = 0;
  if (!HasPools()) return;
  for (int i = 0; i < kSlotCount; ++i) {
    OBJ_CBase* object = slots[i];
    // The state changes come before the counting, so an object created since the last rebuild
    // already counts as active here. A finalized slot that is still waiting for ReleaseStep falls
    // under otherCount.
    if (object->poolState == OBJ_CBase::kPoolCreated)
      object->poolState = OBJ_CBase::kPoolActive;
    else if (object->poolState == OBJ_CBase::kPoolRemoving)
      object->Finalize();
    if (object->poolState == OBJ_CBase::kPoolActive)
      ++activeCount;
    else if (object->poolState == OBJ_CBase::kPoolFree)
      ++freeCount;
    else
      ++otherCount;
  }
  // Sorting up to the last active entry is enough, as nothing behind it is active. With active
  // objects at positions 0, 1, 2 and 7, the first eight entries are sorted and the active ones end
  // at 0 to 3. With none, last stays -1 and the range is empty.
  int last = -1;
  for (int i = 0; i < kSlotCount; ++i)
    if (activeList[i] && IsActive(activeList[i])) last = i;
  std::sort(activeList.get(), activeList.get() + last + 1, UpdatesBefore);

  flags &= ~kFlagStrongAttack;
  for (int i = 0; i < activeCount && activeList[i]; ++i) {
    OBJ_CBase* object = activeList[i];
    // A stopped object is passed over with its request bit untouched, so its super flash can still
    // start in a later rebuild.
    if (object->IsStopped()) continue;
    if (object->attackData.words[AttackData::kKind] >= kAttackKindStrong) flags |= kFlagStrongAttack;
    if (object->flashRequestFlags & kSuperFlashRequest) StartSuperFlash(object);
  }
  UpdateFreezeMarks();
}

void BATTLE_CObjectManager::StartSuperFlash(OBJ_CBase* object) {
  object->flashRequestFlags &= ~kSuperFlashRequest;
  object->freezeFrames = object->flashLength;
  // A flash length of 0 leaves the sequence flag alone, yet the object still becomes the flash
  // owner below.
  if (object->freezeFrames != 0) sequence.flags |= BATTLE_CSequence::kSuperFlash;
  const uint32_t request = object->flashRequestFlags;
  // The lowest set bit decides: bit 0 gives 3, bit 1 gives 2, bit 2 gives 0, and none of them
  // gives 1. A request of 0x6 therefore gives 2.
  object->Command23024((request & 0x1) ? 3 : (request & 0x2) ? 2 : (request & 0x4) ? 0 : 1);
  // The owner must be set before the marks are updated, because UpdateFreezeMarks reads it to
  // decide who stays unfrozen.
  AssignObjectRef(superFlashOwner, object);
  UpdateFreezeMarks();
  const bool astral = object->attackData.words[AttackData::kKind] == kAttackKindAstral;
  PlayParticleByName(astral ? "ef_AHstart" : "ef_kakusei", object->GetWorldPosX(), object->GetCenterPosY(), 0, 0, 8,
                     nullptr);
  VX_String32 sound;
  sound.Assign("spsys_d_drive");
  object->Command7000(sound);
}

void BATTLE_CObjectManager::UpdateFreezeMarks() {
  const int count = activeCount;
  // All marks are dropped and worked out again on each call, so a freeze ends without a separate
  // undo once its cause is gone.
  for (int i = 0; i < count && activeList[i]; ++i) activeList[i]->behaviourFlags &= ~OBJ_CBase::kBehaviourFrozen;
  if (koSlowCounter >= kKnockOutFreezeFirst && koSlowCounter <= kKnockOutFreezeLast) {
    for (int i = 0; i < count && activeList[i]; ++i)
      if (!(activeList[i]->behaviourFlags & OBJ_CBase::kBehaviourNeverFrozen))
        activeList[i]->behaviourFlags |= OBJ_CBase::kBehaviourFrozen;
  }
  if (OBJ_CBase* owner = superFlashOwner.Get()) {
    for (int i = 0; i < count && activeList[i]; ++i) {
      OBJ_CBase* object = activeList[i];
      if (object == owner) continue;
      // Only team-mates of the owner with this bit keep moving. The never-frozen bit is not
      // consulted here; it exempts an object from the knock-out freeze alone.
      if ((object->behaviourFlags & OBJ_CBase::kBehaviourMovesInOwnFlash) && object->team == owner->team) continue;
      object->behaviourFlags |= OBJ_CBase::kBehaviourFrozen;
    }
  }
}

void BATTLE_CObjectManager::ReleaseStep() {
  if (!HasPools()) return;
  // A finalized object that is still referenced keeps its slot, so a counted reference never sees
  // the slot become free through this step.
  for (int i = 0; i < kSlotCount; ++i)
    if (slots[i]->poolState == OBJ_CBase::kPoolFinalized && slots[i]->referenceCount == 0)
      slots[i]->poolState = OBJ_CBase::kPoolFree;
}

void BATTLE_CObjectManager::RequestRemoveAllObjects() {
  if (!HasPools()) return;
  // Walking pool instead of slots leaves the fighters out. The rebuild that follows finalizes the
  // marked objects at once, but their slots become free only through ReleaseStep.
  for (int i = 0; i < kPoolSize; ++i)
    if (pool[i].poolState != OBJ_CBase::kPoolFree) pool[i].poolState = OBJ_CBase::kPoolRemoving;
  AllActiveCheck();
}

void BATTLE_CObjectManager::ReleaseAll() {
  ReleaseObjects();
  // HasPools tests slots, so from here on the manager counts as having no pools.
  slots.reset();
  activeList.reset();
  thirdList.reset();
  pool.reset();
  fighterObjects.reset();
  for (OBJ_CCharBase*& f : fighter) f = nullptr;
  chainSpline.Free();
}

void BATTLE_CObjectManager::ReleaseObjects() {
  ReleaseObjectRef(superFlashOwner);
  if (HasPools()) {
    // References are dropped on all objects before the callers destroy or rebuild any, as an
    // object may hold a reference to another one in these arrays.
    for (int i = 0; i < kFighterCount; ++i) fighterObjects[i].ReleaseReferences();
    for (int i = 0; i < kPoolSize; ++i) pool[i].ReleaseReferences();
  }
  for (BATTLE_CSpriteSet& set : spriteSets) set.ClearForRelease();
  activeCount = freeCount = otherCount = 0;
  std::fill(std::begin(roundWords), std::end(roundWords), 0);
  std::fill(std::begin(customPaletteInUse), std::end(customPaletteInUse), 0u);
  GAME_CETCManager::GetInstance()->stateBits &= ~GAME_CETCManager::kHideObjects;
  flags &= ~kFlagNoCloseUp;
}

uint32_t BATTLE_CObjectManager::AddForceField(float x, float y, float z, float radius, float centreForce,
                                              float edgeForce, uint32_t) {
  if (fieldCount >= kFieldCapacity) return 0;
  BATTLE_ForceField& field = fields[fieldCount++];
  // Entries are reused once fieldCount returns to 0, so the reset removes wind values and a kind
  // left by an earlier field, which the lines below do not set.
  field = BATTLE_ForceField();
  field.x = x, field.y = y, field.z = z;
  field.radius = radius;
  field.centreForce = centreForce;
  field.edgeForce = edgeForce;
  return 1;
}

namespace {

template <int N, int Bytes>
uint8_t* TakeRecord(uint8_t (&inUse)[N], uint8_t (&records)[N][Bytes]) {
  for (int i = 0; i < N; ++i) {
    if (inUse[i]) continue;
    inUse[i] = 1;
    // Taken as the last owner left it: only the battle start and the round reset clear
    // records, and each routine resets the words it needs on its own start event.
    return records[i];
  }
  return nullptr;
}

template <int N, int Bytes>
void ReturnRecord(uint8_t (&inUse)[N], uint8_t (&records)[N][Bytes], const uint8_t* record) {
  // The record is matched by its address, so a null pointer or one from the other pool matches
  // nothing and changes no mark.
  for (int i = 0; i < N; ++i)
    if (records[i] == record) inUse[i] = 0;
}

}  // namespace

uint8_t* BATTLE_CObjectManager::TakeExtraWork() { return TakeRecord(extraWorkInUse, extraWorkPool); }

uint8_t* BATTLE_CObjectManager::TakeLargeExtraWork() { return TakeRecord(largeExtraWorkInUse, largeExtraWorkPool); }

void BATTLE_CObjectManager::ReturnExtraWork(const uint8_t* record) {
  ReturnRecord(extraWorkInUse, extraWorkPool, record);
}

void BATTLE_CObjectManager::ReturnLargeExtraWork(const uint8_t* record) {
  ReturnRecord(largeExtraWorkInUse, largeExtraWorkPool, record);
}

KSScript* BATTLE_CObjectManager::GetScript(int32_t player, uint32_t fighter) {
  // A player outside 0 to 2 gets set 0 itself, not the set that player slot 0 uses. For set 1 the
  // result is scripts[2] for a fighter and scripts[3] for any other object.
  int32_t set = player >= 0 && player < kScriptSets ? scriptSetIndex[player] : 0;
  if (set < 0 || set >= kScriptSets) set = 0;
  return &scripts[2 * set + (fighter ? 0 : 1)];
}

bool BATTLE_CObjectManager::AreFightersSettled() const {
  // A fighter holds the round up only while it has health left and shows neither bit. Missing
  // fighters are skipped, so without pools the answer is true.
  for (const OBJ_CCharBase* f : fighter)
    if (f && f->GetHealth() > 0 && !(f->charStateFlags & kPostureFinalPose) && !(f->cancelFlags & kCancelRoundEndPose))
      return false;
  return true;
}

bool BATTLE_CObjectManager::IsAnyFighterBusy() const {
  for (const OBJ_CCharBase* f : fighter)
    if (f && f->IsPoseBusy()) return true;
  return false;
}
