#include "Scene/Battle/test/snapshot_fixture.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "Scene/Battle/Object/Char/char_Base.h"
#include "Scene/Battle/Object/obj_SharedValues.h"
#include "Scene/Battle/battle_ObjectMngr.h"
#include "Scene/Battle/battle_camera.h"
#include "Scene/Battle/bg_manager.h"
#include "engine/asset/camera.h"
#include "engine/core/random.h"
#include "game/framework/fade_controller.h"
#include "game/framework/fade_task.h"
#include "game/framework/key_controler.h"
#include "game/framework/system_manager.h"
#include "game/modes/abyss_state.h"
#include "game/modes/story/event_manager.h"
#include "game/modes/training/training_info.h"
#include "game/modes/training_mode_info.h"
#include "game/online/replay_data.h"

namespace {

using Manager = BATTLE_CObjectManager;

// An object's bytes, vtable pointer included. Each slot holds one class for the whole
// battle (the pools are arrays of it), so in the same process the saved bytes are a valid
// object of that class in that slot again: the references between objects are slot
// addresses, the script positions point into scripts loaded once per battle, and every
// reference count lives in the objects themselves.
template <class Object>
void CopyObject(void* to, const Object* from) {
  std::memcpy(to, static_cast<const void*>(from), sizeof(Object));
}
template <class Object>
void PutObject(Object* to, const void* from) {
  std::memcpy(static_cast<void*>(to), from, sizeof(Object));
}

// The manager's words are saved whole; its other members are its pools, lists, scripts,
// sprite sets and drawing spline, which a battle keeps (the lists are saved below), the
// super-flash owner (saved below) and the battle number. A member added to the manager
// itself changes its size and stops this build.
constexpr size_t kManagerOwnBytes = 397044;
static_assert(sizeof(Manager) == sizeof(BATTLE_ObjectManagerWords) + kManagerOwnBytes,
              "BATTLE_CObjectManager has a new member: a simulated word belongs in BATTLE_ObjectManagerWords "
              "(the snapshot copies it whole); anything else the snapshot must save and put back here, and "
              "the state hash visit (battle_StateHash.cpp) must take it; then update kManagerOwnBytes");

void RestoreDummy(const GAME_CTrainingModeInfo& from, GAME_CTrainingModeInfo* to) {
  to->dummyMode = from.dummyMode;
  to->playbackPosition = from.playbackPosition;
  to->recordPosition = from.recordPosition;
  to->playbackFacing = from.playbackFacing;
  to->attackCounter = from.attackCounter;
  to->controller = from.controller;
  to->randomSlot = from.randomSlot;
  to->throwReject = from.throwReject;
  for (int side = 0; side < 2; ++side) {
    to->countdownA[side] = from.countdownA[side];
    to->countdownB[side] = from.countdownB[side];
    to->guardType[side] = from.guardType[side];
  }
  std::copy(std::begin(from.randomWords), std::end(from.randomWords), to->randomWords);
}

bool SameScripts(const Manager& m, const uint8_t* const* files) {
  for (int i = 0; i < Manager::kScriptSets * 2; ++i)
    if (m.scripts[i].file != files[i]) return false;
  return true;
}

}  // namespace

// What an object holds outside the battle state: the particle group, model and palettes
// it owns. A restore that would hand an object back handles it has since let go (or that
// another object now holds) is refused.
struct Presentation {
  uint32_t particle, model, modelInstance, modelSlot, owned;
  int32_t paletteSlot, paletteSlot2;
  bool operator==(const Presentation&) const = default;
};

Presentation PresentationOf(const OBJ_CBase& o) {
  return {o.attachedParticle, o.attachedModel, o.attachedModelInstance, o.attachedModelSlot,
          o.featureFlags & (OBJ_CBase::kFeatureOwnsParticle | OBJ_CBase::kFeatureOwnsModel), o.paletteSlot,
          o.paletteSlot2};
}

const OBJ_CBase& SlotObject(const Manager& m, int slot) {
  return slot < Manager::kFighterCount ? static_cast<const OBJ_CBase&>(m.fighterObjects[slot])
                                       : m.pool[slot - Manager::kFighterCount];
}

struct BattleSnapshot::State {
  // The engine camera's fields (its class's own copy, without the vtable pointer).
  struct EngineCamera {
    bool present = false;
    VX_CCamera camera;
  };
  struct FadeLayer {
    const GAME_CFadeTask* task;
    int32_t duration, counter;
    uint32_t finished, active, direction;
  };

  bool saved = false;
  // What identifies the battle: its number and its script files.
  uint32_t battle = 0;
  const uint8_t* scripts[Manager::kScriptSets * 2] = {};
  alignas(OBJ_CCharBase) unsigned char fighters[Manager::kFighterCount][sizeof(OBJ_CCharBase)];
  std::unique_ptr<unsigned char[]> objects;  // kPoolSize objects of sizeof(OBJ_CBase)
  BATTLE_ObjectManagerWords manager;
  OBJ_CBase* activeList[Manager::kSlotCount];
  OBJ_CBase* thirdList[Manager::kSlotCount];
  OBJ_CBase* superFlashOwner;  // its count is in the object
  BATTLE_CCamera camera;
  EngineCamera engineCamera;
  uint32_t stageFlags, currentVariant, requestedVariant;
  BG_CBase* shownStage;
  float brightness;
  FadeLayer fades[GAME_CFadeState::kLayers];
  Presentation presentation[Manager::kFighterCount + Manager::kPoolSize];
  VX_MTRandom generators[2];
  GAME_KeyControler::State keys[2];
  std::unique_ptr<uint8_t[]> replayImage;
  uint32_t replayFrame, replayRound;
  ReplayData::FrameWord replayWords[2];
  OBJ_SharedValues shared;
  // The arcade and lesson engines' slots (the UI objects they name are not saved).
  uint8_t arcadeEvents[GAME_CEventScriptBase::kSavedBytes];
  uint8_t lessonEvents[GAME_CEventScriptBase::kSavedBytes];
  GAME_CTrainingModeInfo training;  // its dummy's fields come back; the menu's stay
  GAME_CMissionModeInfo mission;    // a lesson's or challenge's record, with its texts
  AbyssState abyss;                 // an abyss run's record
};

BattleSnapshot::BattleSnapshot() : state_(std::make_unique<State>()) {
  state_->objects = std::make_unique<unsigned char[]>(sizeof(OBJ_CBase) * Manager::kPoolSize);
  state_->replayImage = std::make_unique<uint8_t[]>(ReplayData::kFileSize);
}

BattleSnapshot::~BattleSnapshot() = default;

bool BattleSnapshot::Saved() const { return state_->saved; }

bool BattleSnapshot::Save() {
  Manager* m = Manager::GetInstance();
  if (!m->HasPools()) {
    error_ = "no battle runs";
    return false;
  }
  if (VX_Random::Count() < 2) {
    error_ = "the battle generators are missing";
    return false;
  }
  State& s = *state_;
  s.battle = m->BattleNumber();
  for (int i = 0; i < Manager::kScriptSets * 2; ++i) s.scripts[i] = m->scripts[i].file;
  for (int i = 0; i < Manager::kFighterCount; ++i) CopyObject(s.fighters[i], &m->fighterObjects[i]);
  for (int i = 0; i < Manager::kPoolSize; ++i) CopyObject(&s.objects[sizeof(OBJ_CBase) * i], &m->pool[i]);
  for (int slot = 0; slot < Manager::kFighterCount + Manager::kPoolSize; ++slot)
    s.presentation[slot] = PresentationOf(SlotObject(*m, slot));
  s.manager = *m;
  std::copy_n(m->activeList.get(), Manager::kSlotCount, s.activeList);
  std::copy_n(m->thirdList.get(), Manager::kSlotCount, s.thirdList);
  s.superFlashOwner = m->superFlashOwner.Get();

  const BATTLE_CCamera* camera = BATTLE_CCamera::GetInstance();
  s.camera = *camera;
  const VX_CCamera* engine = camera->GetEngineCamera();
  s.engineCamera.present = engine != nullptr;
  if (engine) s.engineCamera.camera = *engine;
  const BATTLE_CBGManager* bg = BATTLE_CBGManager::GetInstance();
  s.stageFlags = bg->flags;
  s.currentVariant = bg->currentVariant;
  s.requestedVariant = bg->requestedVariant;
  s.shownStage = bg->shownStage;
  s.brightness = bg->brightness;
  for (uint32_t n = 0; n < GAME_CFadeState::kLayers; ++n) {
    const GAME_CFadeTask* layer = GAME_CFadeController::GetLayer(n);
    s.fades[n] = layer ? State::FadeLayer{layer, layer->duration, layer->counter, layer->finished, layer->active,
                                          layer->direction}
                       : State::FadeLayer{nullptr, 0, 0, 0, 0, 0};
  }
  for (uint32_t n = 0; n < 2; ++n) s.generators[n] = VX_Random::GetTable()[n];
  for (int pad = 0; pad < 2; ++pad) {
    s.keys[pad] = {};
    if (const GAME_KeyControler* keys = VX_GetSystemManager()->GetBattleKeyControler(pad)) keys->SaveState(&s.keys[pad]);
  }
  const ReplayData* replay = GetReplayData();
  std::memcpy(s.replayImage.get(), replay->image, ReplayData::kFileSize);
  s.replayFrame = replay->frameInRound;
  s.replayRound = replay->roundIndex;
  s.replayWords[0] = replay->frameWords[0];
  s.replayWords[1] = replay->frameWords[1];
  s.shared = OBJ_GetSharedValues();
  GAME_CEventManager::GetInstance()->arcadeEngine.SaveSlots(s.arcadeEvents);
  GAME_CEventManager::GetInstance()->lessonEngine.SaveSlots(s.lessonEvents);
  s.training = *GAME_CTrainingModeInfo::GetInstance();
  s.mission = *GAME_CMissionModeInfo::GetInstance();
  s.abyss = *GetAbyssState();
  s.saved = true;
  error_.clear();
  return true;
}

bool BattleSnapshot::Restore() {
  State& s = *state_;
  Manager* m = Manager::GetInstance();
  error_.clear();
  if (!s.saved)
    error_ = "nothing saved";
  else if (!m->HasPools() || m->BattleNumber() != s.battle || !SameScripts(*m, s.scripts))
    error_ = "another battle runs";
  else if (VX_Random::Count() < 2)
    error_ = "the battle generators are missing";
  for (uint32_t n = 0; n < GAME_CFadeState::kLayers && error_.empty(); ++n)
    if (GAME_CFadeController::GetLayer(n) != s.fades[n].task) error_ = "fade layer " + std::to_string(n) + " was made anew";
  for (int slot = 0; slot < Manager::kFighterCount + Manager::kPoolSize && error_.empty(); ++slot)
    if (PresentationOf(SlotObject(*m, slot)) != s.presentation[slot])
      error_ = "object slot " + std::to_string(slot) + "'s particles, model or palettes changed since the save";
  if (!error_.empty()) return false;

  for (int i = 0; i < Manager::kFighterCount; ++i) PutObject(&m->fighterObjects[i], s.fighters[i]);
  for (int i = 0; i < Manager::kPoolSize; ++i) PutObject(&m->pool[i], &s.objects[sizeof(OBJ_CBase) * i]);
  static_cast<BATTLE_ObjectManagerWords&>(*m) = s.manager;
  std::copy_n(s.activeList, Manager::kSlotCount, m->activeList.get());
  std::copy_n(s.thirdList, Manager::kSlotCount, m->thirdList.get());
  // The owner's count came back with its object: the reference is put back as it was.
  std::memcpy(static_cast<void*>(&m->superFlashOwner), &s.superFlashOwner, sizeof(OBJ_CBase*));

  BATTLE_CCamera* camera = BATTLE_CCamera::GetInstance();
  *camera = s.camera;
  if (VX_CCamera* engine = camera->GetEngineCamera(); engine && s.engineCamera.present) *engine = s.engineCamera.camera;
  BATTLE_CBGManager* bg = BATTLE_CBGManager::GetInstance();
  bg->flags = s.stageFlags;
  bg->currentVariant = s.currentVariant;
  bg->requestedVariant = s.requestedVariant;
  bg->shownStage = s.shownStage;
  bg->brightness = s.brightness;
  for (uint32_t n = 0; n < GAME_CFadeState::kLayers; ++n) {
    GAME_CFadeTask* layer = GAME_CFadeController::GetLayer(n);
    if (!layer) continue;
    const State::FadeLayer& f = s.fades[n];
    layer->duration = f.duration;
    layer->counter = f.counter;
    layer->finished = f.finished;
    layer->active = f.active;
    layer->direction = f.direction;
  }
  for (uint32_t n = 0; n < 2; ++n) VX_Random::GetTable()[n] = s.generators[n];
  for (int pad = 0; pad < 2; ++pad)
    if (GAME_KeyControler* keys = VX_GetSystemManager()->GetBattleKeyControler(pad)) keys->RestoreState(s.keys[pad]);
  ReplayData* replay = GetReplayData();
  std::memcpy(replay->image, s.replayImage.get(), ReplayData::kFileSize);
  replay->frameInRound = s.replayFrame;
  replay->roundIndex = s.replayRound;
  replay->frameWords[0] = s.replayWords[0];
  replay->frameWords[1] = s.replayWords[1];
  OBJ_GetSharedValues() = s.shared;
  GAME_CEventManager::GetInstance()->arcadeEngine.LoadSlots(s.arcadeEvents);
  GAME_CEventManager::GetInstance()->lessonEngine.LoadSlots(s.lessonEvents);
  RestoreDummy(s.training, GAME_CTrainingModeInfo::GetInstance());
  *GAME_CMissionModeInfo::GetInstance() = s.mission;
  *GetAbyssState() = s.abyss;
  return true;
}
