// The object manager's event queue and its per-frame update: release, slow motion and
// background darkening, the inputs of the frame, the frame-state and script passes, link
// checks and hit stops, then fields, movement, the attack pass and pre-draw.
#include "Scene/Battle/Object/Char/char_Base.h"
#include "Scene/Battle/Object/obj_ScriptNames.h"
#include "Scene/Battle/battle_ObjectMngr.h"
#include "Scene/Battle/battle_camera.h"
#include "Scene/Battle/bg_manager.h"
#include "engine/core/fatal_error.h"
#include "game/framework/fade_controller.h"
#include "game/framework/game_work.h"
#include "game/framework/key_controler.h"
#include "game/framework/save_data_manager.h"
#include "game/framework/shared_services.h"
#include "game/framework/system_manager.h"
#include "game/modes/training_mode_info.h"
#include "game/online/replay_data.h"
#include "game/stage/bg_base.h"
#include "game/ui/etc_manager.h"

namespace {

constexpr int kFinishType = 114;
constexpr int kStopDebug = 69;
constexpr uint32_t kPostureEntry = 0x20000000;
constexpr uint32_t kPostureSurvivor = 0x4000000;
constexpr uint32_t kFightFrameLimit = 0x0fffffff;
constexpr uint32_t kSequenceHoldsFinish = 0x80000;

// Fade kinds of the background darkening layer.
constexpr int32_t kFadeClear = 0, kFadeLight = 1, kFadeDark = 2;

// A mask of 0 is still an injection: the pending mark is what tells a forced neutral input from no
// injection at all, and UpdateInputs tests it before feeding the replay.
void Inject(GAME_KeyControler* keys, uint32_t word) {
  if (!keys) return;
  keys->injectedMask = word;
  keys->injectionPending = 1;
}

}  // namespace

// The halt latches. A fatal report counted since LoadScripts took reportMark sets it, and it then
// stays set until LoadScripts clears it.
bool BATTLE_CObjectManager::IsHalted() {
  if (!halted && VX_FatalReportCount() != reportMark) halted = 1;
  return halted != 0;
}

// The return value is 0 whether the code was queued or not; a full queue shows itself through the
// halt.
int BATTLE_CObjectManager::RequestEvent(uint32_t code) {
  if (eventCount >= kEventQueueSize) {
    KS_Assert(kManagerSourcePath, __LINE__, "RequestObjectManagerEvent error");
    halted = 1;
    return 0;
  }
  eventQueue[eventCount++] = code;
  return 0;
}

int BATTLE_CObjectManager::ProcessEvents() {
  // The count is read again on each turn, so an event requested while another is applied still
  // runs in this call. A halt ends the loop and the remaining events are dropped with the count.
  for (int32_t i = 0; i < eventCount && !IsHalted(); ++i) ApplyEvent(eventQueue[i]);
  eventCount = 0;
  return 0;
}

void BATTLE_CObjectManager::ApplyEvent(uint32_t code) {
  switch (code) {
    case 1:
      for (int p = 0; p < 2; ++p) {
        OBJ_CCharBase* f = GetPlayer(p);
        f->RequestActionForced(script_name::CmnActEntry);
        // The entry mark stays on both fighters until event 4 takes it off.
        f->charStateFlags |= kPostureEntry;
      }
      break;
    case 2:
      CSaveDataManager::GetInstance()->ClearSessionStats();
      // Rounds count from 1 in the sequence and from 0 in the replay, so round 1 starts replay
      // round 0. This comes before the shared reset that event 3 performs alone.
      GetReplayData()->StartRound(static_cast<int>(sequence.roundNumber) - 1);
      if (IsTrainingMode()) GAME_CTrainingModeInfo::GetInstance()->UpdateEnemySetting();
      [[fallthrough]];
    case 3:
      RequestRemoveAllObjects();
      // ResetRound builds both fighters, and ResetRoundValues then calls MatchInit on them, so
      // this order must be kept.
      ResetRound();
      ResetRoundValues();
      flags &= ~0x18u;
      // ShowFinishBackground shows nothing for a finishKind of 1, so a new round starts with no
      // finish background chosen.
      finishKind = 1;
      finishMoveKind = 1;
      break;
    case 4:
      for (int p = 0; p < 2; ++p) GetPlayer(p)->charStateFlags &= ~kPostureEntry;
      break;
    case 5:
      flags |= kFlagPlayerControl;
      break;
    case 6:
      flags &= ~kFlagPlayerControl;
      break;
    case 7:
      // Fighters are tested one by one: both are marked if both have health left, and neither if
      // both are down.
      for (int p = 0; p < 2; ++p)
        if (!GetPlayer(p)->IsHealthDepleted()) GetPlayer(p)->charStateFlags |= kPostureSurvivor;
      break;
    case 8:
      ShowFinishBackground();
      break;
    default:
      break;
  }
}

void BATTLE_CObjectManager::ShowFinishBackground() {
  // While the sequence holds this bit, the request is dropped, not postponed.
  if (sequence.flags & kSequenceHoldsFinish) return;
  int32_t variant = 0;
  switch (GetGlobalParam(kFinishType)) {
    case 0:
      // Type 0 leaves the choice to finishKind, while types 2 and 3 force their own variant. With
      // type 0 and finishKind 3 the astral fade starts; with finishKind 1 nothing happens.
      variant = finishKind;
      break;
    case 2:
      variant = 2;
      break;
    case 3:
      variant = 3;
      break;
    default:
      return;
  }
  if (variant == 2)
    GAME_StartUltimateFinishFade();
  else if (variant == 3)
    GAME_StartAstralFinishFade();
  else
    return;
  if (BG_CBase* stage = BATTLE_CBGManager::GetInstance()->FindStage(static_cast<uint32_t>(variant)))
    stage->ResetModelMotions();
}

// Each pass runs over all active objects before the next one starts, so later passes see a
// finished state. Inputs are settled before scripts run, scripts before links are checked, and
// movement before attacks are tested. A halted manager does none of it.
void BATTLE_CObjectManager::Update() {
  if (IsHalted()) return;
  // The counter stops at the limit instead of wrapping, and the unsigned comparison keeps a
  // negative value from counting too.
  if (sequence.phase == BATTLE_CSequence::kFight && static_cast<uint32_t>(fightFrame) < kFightFrameLimit) ++fightFrame;
  ReleaseStep();
  UpdateSlowMotion();
  UpdateInputs();
  if (GetGlobalParam(kStopDebug) != 0) AllActiveCheck();
  sequence.flags &= ~BATTLE_CSequence::kSuperFlash;
  GAME_CETCManager::GetInstance()->stateBits &= ~GAME_CETCManager::kHideObjects;
  ForEachActive([](OBJ_CBase* o) { o->UpdateFrameState(); });
  // The position is noted after the frame-state pass but before scripts and movement can change
  // it.
  for (int p = 0; p < 2; ++p) GetPlayer(p)->negativeState.lastPosX = GetPlayer(p)->GetWorldPosX();
  ForEachActive([](OBJ_CBase* o) {
    // Cleared just before the object's own Execute, so a mark set during that call is still there
    // when CheckLinks reads it.
    o->frameFlags &= ~OBJ_CBase::kFrameActionBegun;
    o->Execute();
  });
  ForEachActive([this](OBJ_CBase* o) { CheckLinks(o); });
  ForEachActive([](OBJ_CBase* o) { o->CommitHitStop(); });
  AllActiveCheck();
  UpdateFields();
  UpdateMovement();
  UpdateAttacks();
  AllActiveCheck();
  ForEachActive([](OBJ_CBase* o) { o->AfterAttack(); });
  ForEachActive([](OBJ_CBase* o) { o->PreDraw(); });
}

// Runs after every object has executed, because a link counts as broken when its target began an
// action in this update or is no longer active in the pool.
void BATTLE_CObjectManager::CheckLinks(OBJ_CBase* o) {
  auto leftOrChanged = [](const OBJ_CBase* x) {
    return (x->frameFlags & OBJ_CBase::kFrameActionBegun) || x->poolState != OBJ_CBase::kPoolActive;
  };
  // A pool object goes with the grab partner it follows; a fighter is never removed: both
  // sides of a landed throw begin their actions in the same step.
  if (OBJ_CBase* link = o->lockPartner.Get();
      link && !o->isFighter && leftOrChanged(link) && o->poolState != OBJ_CBase::kPoolFree)
    SetObjectState(o, 0);
  OBJ_CBase* owner = o->owner.Get();
  if (!owner || !leftOrChanged(owner)) return;
  o->RaiseEvent(55);
  if (o->breakRecord.breakDone == 0) {
    // The break value grows on each update in which the owner changed or left. Starting at 0 with
    // 40 per step and a limit of 100, it reads 40, 80, then 120, and the third step triggers the
    // break command.
    o->breakRecord.breakValue += o->breakRecord.breakPerFrame;
    o->CheckLifetime();
  }
}

void OBJ_CBase::CheckLifetime() {
  // Reaching the limit exactly is enough, and breakDone keeps a finished record from firing the
  // command again.
  if (breakRecord.breakDone == 0 && breakRecord.breakValue >= breakRecord.breakLimit) Command23090(23);
}

// The requests of all active objects are gathered first and acted on afterwards, so the darkening
// modes don't depend on object order. For zoom and slow-down, the first matching object in active
// order wins.
void BATTLE_CObjectManager::UpdateSlowMotion() {
  bool kind1 = false, kind2 = false, kind3[2] = {false, false};
  OBJ_CBase *zoom = nullptr, *zoomTarget = nullptr, *slow = nullptr;
  ForEachActive([&](OBJ_CBase* o) {
    switch (o->backdropRequest) {
      case 1:
        kind1 = true;
        break;
      case 2:
        kind2 = true;
        break;
      case 3:
        // The shared slot counts under the player of its owner.
        if (int32_t p = o->player == 2 && o->owner ? o->owner->player : o->player; p == 0 || p == 1) kind3[p] = true;
        break;
      default:
        break;
    }
    OBJ_CBase* opponent = o->opponent.Get();
    const bool opponentZooms = opponent && (opponent->typeFlags & 0x8000000);
    if (!zoom && ((o->typeFlags & 0x10000) || opponentZooms)) {
      zoom = o;
      // When the opponent carries the zoom flag, this object still gives the position and scale,
      // but the camera flags are read from the opponent.
      zoomTarget = opponentZooms ? opponent : o;
    }
    if (!slow && o->slowFrames != 0) {
      slow = o;
      // Just the object chosen this frame counts down; the slow frames of later objects wait their
      // turn.
      --o->slowFrames;
    }
  });
  slowMotion = 0;
  if (OBJ_CBase* owner = superFlashOwner.Get(); owner && owner->freezeFrames > 0) {
    // The count drops before the test: a freeze of 3 slows this update and the next, and the third
    // update reaches 0, releases the owner and runs at normal speed.
    if (--owner->freezeFrames == 0)
      ReleaseObjectRef(superFlashOwner);
    else
      slowMotion = 1;
  }
  StartSlowZoom(slow, zoom, zoomTarget);
  BATTLE_CBGManager* bg = BATTLE_CBGManager::GetInstance();
  bg->flags = (bg->flags & ~BATTLE_CBGManager::kFlagEffectsFrozen) | (slowMotion ? BATTLE_CBGManager::kFlagEffectsFrozen : 0);
  // These counters measure unbroken runs of frames: one frame without a request sets them back to
  // zero, which UpdateDarkening reads as the end of that darkening.
  darkeningFrames1 = kind1 ? darkeningFrames1 + 1 : 0;
  darkeningFrames3[0] = kind3[0] ? darkeningFrames3[0] + 1 : 0;
  darkeningFrames3[1] = kind3[1] ? darkeningFrames3[1] + 1 : 0;
  darkeningFrames2 = kind2 ? darkeningFrames2 + 1 : 0;
  UpdateDarkening();
}

// A slow-down request takes precedence over a plain zoom; with neither, the camera isn't touched.
void BATTLE_CObjectManager::StartSlowZoom(OBJ_CBase* slow, OBJ_CBase* zoom, OBJ_CBase* zoomTarget) {
  auto cameraFlags = [](const OBJ_CBase* t) {
    // Bits 18, 19 and 28 are packed into bits 0, 1 and 2, so type flags of 0x10040000 become 5.
    return ((t->typeFlags >> 18) & 1) | ((t->typeFlags >> 19) & 1) << 1 | ((t->typeFlags >> 28) & 1) << 2;
  };
  BATTLE_CCamera* camera = BATTLE_CCamera::GetInstance();
  OBJ_CBase* source = slow ? slow : zoom;
  if (!source) return;
  const float x = static_cast<float>(source->GetWorldPosX()) / 1000.0f;
  const float y = static_cast<float>(source->GetCenterPosY()) / 1000.0f;
  if (slow) {
    // A divisor of 0 would ask for an endless zoom; it counts as no slow-down.
    const float divisor = slow->slowDivisor ? static_cast<float>(slow->slowDivisor) : 100.0f;
    // The divisor is a percentage turned upside down: 50 passes 2.0 and 200 passes 0.5.
    camera->StartSlowZoom(x, y, 100.0f / divisor, 30, 0.75f, cameraFlags(slow));
  } else {
    const float scale = zoom->scaleFactor == 1000 ? 1.0f : static_cast<float>(zoom->scaleFactor) / 1000.0f;
    camera->StartSlowZoom(x, y, scale, (zoom->typeFlags & 0x20000) ? 1 : 30, 0.75f, cameraFlags(zoomTarget));
  }
  camera->EnableSlowZoom();
}

void BATTLE_CObjectManager::UpdateDarkening() {
  const int32_t t0 = darkeningFrames3[0], t1 = darkeningFrames3[1];
  int32_t mode = 0;
  if (t0 > 0)
    mode = t1 > 0 && t0 >= t1 ? 5 : 4;
  else if (t1 > 0)
    mode = 5;
  else if (darkeningFrames2 > 0)
    mode = 6;
  else if (darkeningFrames1 > 0)
    mode = 1;
  int32_t fade;
  // From mode 0 a darkening starts with a 60-frame light or dark fade. Any change away from
  // another mode, whether to 0 or to a different darkening, uses the 30-frame clear fade.
  if (darkeningMode == 0) {
    if (mode == 0) return;
    fade = mode == 1 ? kFadeLight : kFadeDark;
  } else {
    if (mode == darkeningMode) return;
    fade = kFadeClear;
  }
  darkeningMode = mode;
  GAME_StartStageChangeFade(fade, mode, fade == kFadeClear ? 30 : 60);
  if (mode == 4 || mode == 5)
    if (BG_CBase* stage = BATTLE_CBGManager::GetInstance()->FindStage(static_cast<uint32_t>(mode)))
      stage->ResetModelMotions();
}

void BATTLE_CObjectManager::UpdateInputs() {
  // Both fighters choose their moves before any pad is handled, so a macro's injection is already
  // pending when the pad loop looks for it.
  for (int p = 0; p < 2; ++p) {
    GetPlayer(p)->ChooseCPUMove();
    GetPlayer(p)->UpdateInputMacro();
  }
  GAME_CGameWork& work = GAME_GetGameWork();
  GAME_CTrainingModeInfo* training = GAME_CTrainingModeInfo::GetInstance();
  VX_SystemManager* system = VX_GetSystemManager();
  for (int k = 0; k < 2; ++k) {
    GAME_KeyControler* keys = system->GetBattleKeyControler(k);
    const int side = work.GetSideOfPad(k);
    uint32_t input = 0;
    // A pad without a side in these modes goes through the training checks below instead.
    if ((work.GameMode == kModeTutorial || work.GameMode == kModeChallenge) && side != -1) {
      InjectMissionInput(side);
    } else if (training->GetDummyInput(k, &input)) {
      Inject(keys, input);
    } else {
      switch (training->GetPosing(k)) {
        case 0:
          if (training->IsPosingSide(k))
            Inject(keys, 0);
          else if (!keys || !keys->injectionPending) {  // else a computer's macro drives the pad
            // The recorded word is passed on only when the replay had no input to feed for this
            // pad.
            if (!GetReplayData()->FeedInput(k)) GetReplayData()->PassRecordedWord(k);
          }
          break;
        case 1:
          Inject(keys, 0);
          break;
        case 2:
          Inject(keys, 4);
          break;
        case 3:
          Inject(keys, 1);
          break;
        default:
          break;
      }
    }
    // The history is updated after any injection, so the forced word belongs to this frame.
    if (keys) keys->UpdateHistory();
  }
  // Advanced once per update, after both pads have used the same replay frame.
  GetReplayData()->AdvanceFrame();
  for (int p = 0; p < 2; ++p) GetPlayer(p)->UpdateInputTable();
}

void BATTLE_CObjectManager::InjectMissionInput(int side) {
  GAME_CGameWork& work = GAME_GetGameWork();
  GAME_CMissionModeInfo* mission = GAME_CMissionModeInfo::GetInstance();
  VX_SystemManager* system = VX_GetSystemManager();
  using Mission = GAME_CMissionModeInfo;
  const uint32_t m = mission->flags;
  uint32_t input = 0;
  if (side == GetControlledSide()) {
    GAME_KeyControler* keys = system->GetBattleKeyControler(work.GetCurrentSidePad());
    // A demo's end feeds its neutral input too; without a demo the pad stays in charge.
    if (!mission->playerDemo.Has()) return;
    if (m & Mission::kBothSidesFromDemo) {
      mission->GetDemoInput(side, &input);
      Inject(keys, input);
    } else if (m & Mission::kSamplePlaying) {
      mission->GetPlayerDemoInput(side, &input);
      Inject(keys, input);
    }
    return;
  }
  // For the other side, the order of the tests is the priority: the demo first, then standing,
  // crouching, jumping and the scripted action. At most one of them injects.
  GAME_KeyControler* keys = system->GetBattleKeyControler(work.GetOtherSidePad());
  const uint32_t sampleCpu = Mission::kSamplePlaying | Mission::kEnemyCpu;
  if (m & Mission::kBothSidesFromDemo) {
    // Unlike the controlled side, this pad gets nothing when the demo has no input.
    if (mission->GetDemoInput(side, &input)) Inject(keys, input);
  } else if ((m & Mission::kEnemyStand) || mission->IsChallengeSpecial()) {
    Inject(keys, 0);
  } else if (m & Mission::kEnemyCrouch) {
    Inject(keys, 4);
  } else if (m & Mission::kEnemyJump) {
    if (!mission->enemyFree && mission->afterThrowTimer == 0) Inject(keys, 1);
  } else if ((m & Mission::kEnemyAction) || ((m & sampleCpu) == sampleCpu && IsTutorialClassDOrLater())) {
    // This is reached by the action flag alone, or by the sample and computer flags together from
    // the given lesson class on; either of those two by itself isn't enough.
    if (mission->GetEnemyInput(side, &input)) Inject(keys, input);
  }
}
