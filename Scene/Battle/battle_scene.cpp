/*
 * Loads a battle in steps, runs it frame by frame and takes it down again. The loading steps read
 * a stage set and then a fighter set through one load task and move on with NextPhase; a failure
 * ends in GiveUp, which asks for the title. SetUpFight then resets the round, and StartFight
 * enters phase 8, the battle frame, or phase 10 for a network battle, which Synchronize turns into
 * phase 8. ExecuteScene runs one ExecuteSceneSub step per call plus any catch-up steps.
 * LeaveBattle sets phase 9 once the sequence is finished or a network exit is requested.
 */
#include "Scene/Battle/battle_scene.h"

#include "Scene/Battle/Object/Char/char_Base.h"
#include "Scene/Battle/battle_ObjectMngr.h"
#include "Scene/Battle/battle_camera.h"
#include "Scene/Battle/battle_cpu_level.h"
#include "Scene/Battle/battle_effect_files.h"
#include "Scene/Battle/battle_fight_setup.h"
#include "Scene/Battle/battle_hud_images.h"
#include "Scene/Battle/battle_hash_log.h"
#include "Scene/Battle/battle_load_task.h"
#include "Scene/Battle/battle_replay_link.h"
#include "Scene/Battle/battle_replay_switch.h"
#include "Scene/Battle/battle_shader_kinds.h"
#include "Scene/Battle/battle_shots.h"
#include "Scene/Battle/battle_stage_view.h"
#include "Scene/Battle/bg_manager.h"
#include "Scene/Consumer/cons_FrontEndPanels.h"
#include "Scene/Consumer/cons_ResidentPack.h"
#include "engine/asset/particle_manager.h"
#include "engine/asset/particle_param.h"
#include "engine/asset/particle_task.h"
#include "engine/core/application.h"
#include "engine/core/file_slot_table.h"
#include "engine/core/pac_archive.h"
#include "engine/core/profiler.h"
#include "engine/platform/sound_player.h"
#include "engine/platform/sound_request.h"
#include "engine/render/draw_commands.h"
#include "engine/render/render_stream_node.h"
#include "engine/render/renderer_setup.h"
#include "engine/render/shader.h"
#include "engine/render/stream_table.h"
#include "game/framework/fade_controller.h"
#include "game/framework/game_work.h"
#include "game/framework/key_controler.h"
#include "game/framework/menu_key_context.h"
#include "game/framework/save_data_manager.h"
#include "game/framework/scene_resources.h"
#include "game/framework/shared_services.h"
#include "game/framework/sound_routing.h"
#include "game/framework/system_manager.h"
#include "game/modes/abyss_mode.h"
#include "game/modes/training_mode_info.h"
#include "game/online/net_sequence.h"
#include "game/online/network_mode.h"
#include "game/online/online_storage_transfer.h"
#include "game/online/replay_data.h"
#include "game/stage/bg_base.h"
#include "game/stage/bg_factory.h"
#include "game/ui/etc_manager.h"
#include "game/ui/etc_static.h"
#include "host/input/pad_script.h"

namespace {

constexpr int kMeterSlot = 10;  // "ExecuteSceneSub"
constexpr uint32_t kProgramsPerLoadingFrame = 8;
constexpr uint32_t kWorkBattleRunning = 0x2;
constexpr uint32_t kSyncStepStart = 12;
constexpr uint32_t kParticleParam = 162;
constexpr uint32_t kParticleKillParam = 163;
constexpr int32_t kCameraStartWidth = 1280;
constexpr uint32_t kTopModeTitle = 1;
// ExecuteScene and CatchUp test for this phase as a plain 8, so a new value must be carried over
// there as well.
constexpr uint32_t kFramePhase = 8;

BATTLE_CSequence& Sequence() { return BATTLE_CObjectManager::GetInstance()->sequence; }

void PlaySystemCue0() {
  const uint32_t cue = 0;
  PlaySoundBank4ByIndex(&cue, nullptr, nullptr, 0);
}

void StartStageSound() {
  if (BG_CBase* stage = BATTLE_CBGManager::GetInstance()->FindStage(0)) stage->StartAmbience();
}

}  // namespace

VX_TaskList* SCENE_CBattle::SceneTasks() {
  VXWin_CApplication* application = VX_GetSystemManager()->application;
  return application ? &application->TaskList() : nullptr;
}

// Looked up by priority at every use instead of being kept; the cast holds only as long as no
// other task has this priority.
BATTLE_CLoadTask* SCENE_CBattle::FindLoadTask() const {
  VX_TaskList* tasks = SceneTasks();
  return tasks ? static_cast<BATTLE_CLoadTask*>(tasks->Find(VX_TaskSerchEngine_PriorityEqual(BATTLE_CLoadTask::kPriority)))
               : nullptr;
}

// ----- loading phases -----

void SCENE_CBattle::StartStageLoad() {
  GAME_CGameWork& work = GAME_GetGameWork();
  work.SceneId = 11;
  const int human = work.GetHumanSide();
  // On only in arcade with exactly one person playing, whose StageEvent is 0 or more; with two
  // persons GetHumanSide gives 2 and it stays off.
  work.ArcadeEventOn =
      work.GameMode == kModeArcade && (human == 0 || human == 1) && work.PlayerRecord[human].StageEvent >= 0 ? 1 : 0;
  if (work.GameMode != kModeTutorial) work.TutorialOn = 0;
  if (work.GameMode != kModeChallenge) work.ChallengeOn = 0;
  MarkResourceTables();
  VX_StreamTable::Get()->ReallocAll();
  ResetParticlePools();
  // Assigned inside the test, so only abyss mode sets it; the later steps test this pointer
  // instead of the mode.
  if (work.GameMode == kModeAbyss && (abyssImages_ = GetResidentGroup("gr_abyss"))) abyssImages_->Load();
  if (!FindLoadTask()) {
    if (VX_TaskList* tasks = SceneTasks()) {
      SCENE_CLoadTask_Factory factory;
      static_cast<BATTLE_CLoadTask*>(tasks->AddTask(&factory, BATTLE_CLoadTask::kPriority))
          ->StartLoad(BATTLE_CLoadTask::kStageSet);
    }
  }
  NextPhase();
}

void SCENE_CBattle::WaitLoad() {
  // What the battle draws is built while it loads, a few programs a frame (its stages'
  // kinds join once they are made).
  VX_BuildShaderPrograms(BATTLE_DrawnShaderKinds(), kProgramsPerLoadingFrame);
  const BATTLE_CLoadTask* task = FindLoadTask();
  if (!task) return;
  // The abyss images hold back a failed load as well as a finished one; the state is looked at
  // once they are ready.
  if (abyssImages_ && !abyssImages_->IsReady()) return;
  if (task->state == BATTLE_CLoadTask::kDone) NextPhase();
  if (task->state == BATTLE_CLoadTask::kFailed) GiveUp();
}

void SCENE_CBattle::GiveUp() {
  // A set that could not be read or set up leaves nothing to fight with: back to the
  // title, whose switch reports the file error and releases what the scene loaded.
  GAME_CGameWork& work = GAME_GetGameWork();
  work.TopModeLock = 0;
  // Asks for the title only if no other top mode is waiting already.
  if (work.RequestedTopMode == 0) work.RequestedTopMode = kTopModeTitle;
}

// Returns the load task if its load failed, after asking for the title, so a caller only has to
// return. Null means no failure, or no task at all.
BATTLE_CLoadTask* SCENE_CBattle::FailedLoad() {
  BATTLE_CLoadTask* task = FindLoadTask();
  if (!task || task->state != BATTLE_CLoadTask::kFailed) return nullptr;
  GiveUp();
  return task;
}

// The slot decides which file path the report names, so pass the slot of the file that failed.
// GiveUp leaves phase as it is; callers must return without calling NextPhase.
void SCENE_CBattle::FailStep(uint32_t slot, const char* what) {
  if (BATTLE_CLoadTask* task = FindLoadTask()) task->FailStep(task->PathOfSlot(slot), what);
  GiveUp();
}

int SCENE_CBattle::CreateStages() {
  struct StageRow {
    int32_t number;  // the factory's argument; the stage's own class for number 0
    uint32_t priority, modelSlot, imageSlot;
  };
  // The priority is not the number: row 3 is built by BG_CExtraFactory with 3, is added at
  // priority 2 like row 2, and takes its model from slot 108 and its images from slot 65.
  static constexpr StageRow kRows[] = {{0, 0, 104, 62}, {1, 1, 106, 63}, {2, 2, 107, 64},
                                       {3, 2, 108, 65}, {4, 3, 109, 66}, {5, 4, 110, 67}};
  BATTLE_CBGManager* stages = BATTLE_CBGManager::GetInstance();
  GAME_CFileSlotTable* slots = GAME_GetFileSlotTable();
  for (const StageRow& row : kRows) {
    BG_CIndividualFactory own(GAME_GetGameWork().StageId);
    BG_CExtraFactory extra(row.number);
    auto* stage = static_cast<BG_CBase*>(
        stages->AddTask(row.number ? static_cast<VX_TaskNodeFactory*>(&extra) : &own, row.priority));
    if (!stage) {
      FailStep(row.modelSlot, "there is no room for its background");
      return 0;
    }
    stage->variant = uint32_t(row.number);
    // Both archives are opened on the slot buffers, so the stage slots must stay loaded until
    // every row is done.
    const VX_PacArchive model(slots->GetBuffer(row.modelSlot), slots->GetSize(row.modelSlot));
    const VX_PacArchive images(slots->GetBuffer(row.imageSlot), slots->GetSize(row.imageSlot));
    if (!stage->LoadModel(&model, &images)) {
      FailStep(row.modelSlot, "its background model cannot be made");
      return 0;
    }
  }
  stages->currentVariant = 0;
  stages->requestedVariant = BATTLE_CBGManager::kNoVariant;
  return 1;
}

void SCENE_CBattle::RegisterAssets() {
  if (FailedLoad()) return;
  const BATTLE_HudForms forms = BATTLE_GetHudForms();
  BATTLE_CCamera* camera = BATTLE_CCamera::GetInstance();
  const uint32_t renderCamera = VX_RendererSetup::CameraIndex();
  camera->SetTarget(&renderCamera);
  camera->Reset(0, 0, kCameraStartWidth);
  const VX_Vector3 origin{0.0f, 0.0f, 0.0f}, across{1.0f, 0.0f, 0.0f};
  camera->UpdateProjection(&origin, &across);
  if (!CreateStages()) return;
  if (abyssImages_) abyssImages_->Setup();
  BATTLE_RegisterHudImages();
  BATTLE_RegisterFighterPictures(forms);
  BATTLE_RegisterDynamicImages();
  uint32_t effectSlot = 0;
  if (!BATTLE_RegisterEffectFiles(&effectSlot)) {
    FailStep(effectSlot, "its 3-D effects cannot be registered");
    return;
  }
  // Freed only now, because CreateStages reads its models and images out of the file slots.
  BATTLE_FreeStageSlots();
  NextPhase();
}

void SCENE_CBattle::StartFighterLoad() {
  if (BATTLE_CLoadTask* task = FindLoadTask()) task->StartLoad(BATTLE_CLoadTask::kFighterSet);
  NextPhase();
}

void SCENE_CBattle::SetUpFight() {
  if (FailedLoad()) return;
  BATTLE_CObjectManager* manager = BATTLE_CObjectManager::GetInstance();
  manager->eventCount = 0;
  CSaveDataManager::GetInstance()->Refresh();
  if (!BATTLE_CreateBattleSoundLists()) return FailStep(0, "there is no room for the battle's sound lists");
  BATTLE_LoadSpriteSets();
  if (!BATTLE_CreateCustomPalettes()) return FailStep(0, "there is no room for the custom palettes");
  uint32_t scriptSlot = 0;
  if (!manager->LoadScripts(&scriptSlot)) return FailStep(scriptSlot, "its scripts cannot be loaded");
  manager->CreatePools();
  manager->ClearRoundCounters();
  // The round reset draws from the generators: a recorded, replayed or networked battle
  // seeds them from the record first, so its state before the first step agrees everywhere.
  GetReplayData()->StartBattle();
  manager->ResetRound();
  int32_t computers[2];
  // A side played by a person is recorded as -1, one played by the computer with its level. Both
  // fighters must exist by now, as the pointer is used untested.
  for (int p = 0; p < 2; ++p) computers[p] = manager->GetPlayer(p)->IsCPU() ? GetCPULevel(p) : -1;
  GetReplayData()->SetLocalSides(computers);
  if (!BATTLE_AttachBattleUi()) return FailStep(111, "its battle UI cannot be attached");
  if (!BATTLE_LoadEventScripts()) return FailStep(114, "its event script cannot be attached");
  // The fight starts from empty input histories: how long loading took and what was pressed
  // in the menus never reach it.
  for (int pad = 0; pad < 2; ++pad)
    if (GAME_KeyControler* keys = VX_GetSystemManager()->GetBattleKeyControler(pad)) {
      keys->ResetHistory();
      keys->pressedMask = keys->releasedMask = 0;
    }
  host::script::SyncPadScript();
  BATTLE_CShots::GetInstance()->Prepare();
  // No limit per frame any more: what WaitLoad did not get to is built here in one go, before the
  // first battle frame.
  VX_BuildShaderPrograms(BATTLE_DrawnShaderKinds(), UINT32_MAX);
  StartFight();
}

void SCENE_CBattle::StartFight() {
  // Off for the length of the fight; LeaveBattle and the destructor switch it on again.
  GAME_GetFadeController()->enabled = 0;
  VX_Sound::FadeAll(100, 1);
  GAME_GetGameWork().Flags |= kWorkBattleRunning;
  BATTLE_InstallReplayLink();
  BATTLE_InstallStageView();
  // A network battle stops here in phase 10. Synchronize starts the sequence, the hash log and the
  // stage sound itself.
  if (GAME_GetGameWork().GameMode == kModeNetwork) {
    phase = 10;
    return;
  }
  Sequence().Start();
  BATTLE_CHashLog::GetInstance()->BeginBattle();
  PlaySystemCue0();
  StartStageSound();
  phase = kFramePhase;
}

// ----- the battle frame -----

void SCENE_CBattle::LeaveBattle() {
  BATTLE_CHashLog::GetInstance()->EndBattle();
  BATTLE_WriteSwitchedReplay();
  GAME_GetFadeController()->enabled = 1;
  GAME_GetGameWork().Flags &= ~kWorkBattleRunning;
  phase = 9;
}

void SCENE_CBattle::StepPauseOrTraining() {
  // A mode that is not listed, such as kModeTitleDemo, gets neither the training update nor the
  // pause menu step.
  switch (GAME_GetGameWork().GameMode) {
    case kModeTraining:
      GAME_CTrainingModeInfo::GetInstance()->Update();
      break;
    case kModeArcade:
    case kModeScoreAttack:
    case kModeStory:
    case kModeVersus:
    case kModeNetwork:
    case kModeReplay:
    case kModeTutorial:
    case kModeLegion:
    case kModeChallenge:
    case kModeAbyss:
      UpdateBattlePauseMenuOpen();
      break;
    default:
      break;
  }
}

// Bit 0 says whether a break-in is allowed and is updated in each call. Bit 1 starts one, bit 2
// marks it as running and bit 3 as signalled. While allowed, 0x3 becomes 0x6 when the jingle
// starts, 0x7 in the next call and 0xB once ETCStatic_IsBreakSignalled answers.
void SCENE_CBattle::StepBreakIn() {
  GAME_CNetworkModeWork* network = GAME_GetNetworkModeWork();
  const bool closed = GAME_CTrainingModeInfo::GetInstance()->IsActive() || IsBattlePauseMenuOpen() ||
                      (GAME_GetGameWork().GameMode == kModeArcade && !(GAME_GetGameWork().Flags & 0x1));
  if (closed)
    network->battleFlags &= ~0x1u;
  else
    network->battleFlags |= 0x1;
  // Bits 2 and 3 keep this from running again while bit 1 stays set.
  if ((network->battleFlags & 0x2) && !(network->battleFlags & 0xC)) {
    network->battleFlags = (network->battleFlags & ~0x1u) | 0x4;
    PlaySoundCue(2, 6, "ns042.wav", nullptr, nullptr, 0);
    // The jingle keeps its level through the fade of every sound that follows it.
    const uint32_t cue = 0;
    PlaySoundBank3(&cue, nullptr, nullptr, kSoundPlayIgnoreFade);
    VX_Sound::FadeAll(0, 10);
    ETCStatic_BeginBreakIntoMain();
  }
  if ((network->battleFlags & 0x4) && ETCStatic_IsBreakSignalled()) network->battleFlags = (network->battleFlags & ~0x4u) | 0x8;
}

void SCENE_CBattle::CatchUp() {
  const GAME_CGameWork& work = GAME_GetGameWork();
  const ReplayData* replay = GetReplayData();
  if (work.GameMode == kModeReplay) {
    if (replay->playbackState != ReplayData::kFastPlay) return;
    const int32_t block = Sequence().roundNumber - 1;
    // The extra step stops when 10 or fewer frames of the round are left: with 600 recorded
    // frames, frame 589 still gets one and frame 590 does not.
    if (block >= 0 && block < int32_t(ReplayData::kRounds) && replay->frameInRound + 10 < replay->GetFrameCount(block))
      ExecuteSceneSub(0);
    return;
  }
  if (work.GameMode != kModeNetwork) return;
  GAME_CNetSequence* sequencer = GAME_GetNetSequence();
  const uint32_t extra = sequencer->catchUpRequest == 1 ? 1 : sequencer->catchUpRequest == 2 ? 2 : 0;
  // An extra step can end the battle, and LeaveBattle then moves phase off 8, so it is checked
  // before each one.
  for (uint32_t i = 0; i < extra && phase == 8; ++i) {
    if (Sequence().IsFinished()) break;
    sequencer->framePending = 0;
    ExecuteSceneSub(0);
  }
}

void SCENE_CBattle::ExecuteScene() {
  GAME_CNetworkModeWork* network = GAME_GetNetworkModeWork();
  if (GAME_GetGameWork().GameMode == kModeNetwork) {
    networkExitCode = network->exitRequest;
    if (networkExitCode) {
      LeaveBattle();
      return;
    }
  }
  if (network->stepId == GAME_CNetworkModeWork::kRankBattleWait) StepBreakIn();
  ExecuteSceneSub(1);
  // The viewer's keys are read once a wall frame, after the step, drawn or not.
  if (GAME_GetGameWork().GameMode == kModeReplay) GetReplayData()->UpdatePlaybackControls();
  if (phase == 8) CatchUp();
  // A lobby battle's exit request is read after the step, so this frame has still been run.
  if (network->lobbyBattle()) {
    networkExitCode = network->exitRequest;
    if (networkExitCode) {
      GAME_GetFadeController()->enabled = 1;
      phase = 9;
    }
  }
}

// One step of the battle, drawn if draw is not 0; CatchUp passes 0 to advance the fight without a
// picture. The order inside is input, then objects, then the sequence, the background and the UI,
// and last the recorded step.
void SCENE_CBattle::ExecuteSceneSub(uint32_t draw) {
  VX_Profiler::Scope meter(kMeterSlot);
  VX_ParticleManager& particles = VX_ParticleManager::Get();
  if (IsGlobalParamFlag16(kParticleParam)) {
    ParticleParam p;
    ParticleParam::Init(&p);
    p.templateIndex = uint32_t(GetGlobalParam(kParticleParam));
    p.position = {0.0f, 240000.0f, 0.0f};
    p.scale = {8.0f, 8.0f, 8.0f};
    PlayParticleScaled(&p);
  }
  if (IsGlobalParamFlag16(kParticleKillParam)) particles.KillAll();
  // The white silhouettes' target: drawn only in frames where something reads it.
  VX_Draw::Command1014(1, 0.0f, kPlaceFirst | kPlaceScratchTarget, 3);
  VX_Draw::Command1015(1, 0.0f, kPlaceLast);
  VX_Draw::Command1013(1, 0.0f, 0x1000000);
  VX_Draw::Command1012(1, 0.0f, 0x1000000, 0);
  StepPauseOrTraining();
  ReplayData* replay = GetReplayData();
  replay->CheckRemoteInput(int(draw));
  // Asked once, after the pause menu had its turn, so the rest of the step goes by one answer.
  const bool halted = IsBattleHalted();
  // Both sides' input is recorded even in a halted step, and before the objects are updated.
  replay->RecordInput(0);
  replay->RecordInput(1);
  BATTLE_CObjectManager* manager = BATTLE_CObjectManager::GetInstance();
  // Halting stops the fade layers from advancing, but they are still drawn.
  if (!halted) GAME_CFadeController::UpdateLayers();
  if (draw) GAME_CFadeController::DrawLayers();
  GAME_CETCManager* ui = GAME_CETCManager::GetInstance();
  if (halted) {
    particles.SetUpdate(0);
  } else {
    if (manager->slowMotionFrames != 0) --manager->slowMotionFrames;
    manager->ProcessEvents();
    BATTLE_CCamera::GetInstance()->Update();
    particles.SetUpdate(1);
    // A boss breaking in freezes the fighters until the joining sequence ends the battle.
    if (!(GAME_GetGameWork().GameMode == kModeAbyss && GetAbyssState()->intrusionActive)) manager->Update();
    manager->sequence.Update();
    BATTLE_CBGManager::GetInstance()->Update();
    ui->Update(GAME_CETCManager::kSceneLayer);
    manager->RaiseDrawEvents();
    // Logged after all updates, and not for a halted step, so pauses do not add steps to the log.
    BATTLE_CHashLog::GetInstance()->RecordStep();
  }
  if (draw) {
    manager->Draw();
    // The frame is copied (last in layer 27) only for objects that drew with the copy.
    if (OBJ_CBase::TakeScreenCopyUse()) VX_Draw::Command(27, 0.0f, 0x2000000, 3);
    BATTLE_CBGManager::GetInstance()->DrawBackground();
    ui->DrawObject(GAME_CETCManager::kSceneLayer);
    BATTLE_CShots::GetInstance()->Shown(BATTLE_CHashLog::GetInstance()->Frame());
  }
  if (manager->sequence.IsFinished()) LeaveBattle();
}

// ----- network synchronisation -----

void SCENE_CBattle::Synchronize() {
  networkExitCode = GAME_GetNetworkModeWork()->exitRequest;
  if (networkExitCode) {
    LeaveBattle();
    return;
  }
  DrawInfoPanel("NTTSK_Synchronizing", 1, 0, 123, -1.0f);
  GAME_CNetSequence* sequencer = GAME_GetNetSequence();
  // In a player-match room the storage exchange has to finish first; until then each call ends
  // here.
  if (GAME_GetNetworkSession()->IsPlayerMatchRoom() && !sequencer->StepStorageExchange()) return;
  if (!GAME_IsNetworkSessionLive()) return;
  // A spectator starts the sequence only once the sync step is reached. A player starts it below
  // as soon as SendBattleStart succeeds, and then waits for the same step before the frame phase.
  if (sequencer->IsLocalSpectator()) {
    sequencer->SendSpectatorReady();
    if (!sequencer->IsSyncStepReached(kSyncStepStart)) return;
    Sequence().Start();
    BATTLE_CHashLog::GetInstance()->BeginBattle();
    PlaySystemCue0();
    StartStageSound();
    phase = kFramePhase;
    return;
  }
  if (sequencer->SendBattleStart(GetOnlineStorageTransfer()->counter)) {
    Sequence().Start();
    BATTLE_CHashLog::GetInstance()->BeginBattle();
    sequencer->StartRoundSync(0, 1);
    uint8_t wins[2], left[2], available[2];
    BATTLE_CObjectManager* manager = BATTLE_CObjectManager::GetInstance();
    for (int side = 0; side < 2; ++side) {
      int32_t used = 0, ready = 0;
      // A mark of 2 counts as used and 1 as ready. With marks 2, 1, 1 and a fighter's count of 3,
      // left is 3 - 1 = 2 and available is 2.
      for (int32_t mark : manager->burstMarks[side]) used += mark == 2, ready += mark == 1;
      const OBJ_CCharBase* fighter = manager->GetPlayer(side);
      wins[side] = uint8_t(Sequence().roundWins[side]);
      left[side] = uint8_t((fighter ? fighter->GetBurstMarkCount() : 0) - used);
      available[side] = uint8_t(ready);
    }
    sequencer->SetRoundState(2, wins, left, available, Sequence().flags);
  }
  sequencer->WatchSync();
  if (!sequencer->IsSyncStepReached(kSyncStepStart)) return;
  sequencer->SendStartToPlayers();
  PlaySystemCue0();
  StartStageSound();
  phase = kFramePhase;
}

// ----- end of the scene -----

SCENE_CBattle::~SCENE_CBattle() {
  GAME_CGameWork& work = GAME_GetGameWork();
  // The work outlives the scene, so it must not keep pointers to this battle's fighters.
  work.FighterObject[0] = work.FighterObject[1] = nullptr;
  for (int pad = 0; pad < 2; ++pad)
    if (GAME_KeyControler* keys = VX_GetSystemManager()->GetBattleKeyControler(pad)) keys->externallyDriven = 0;
  // The fight's context (start and back only) would leave the screens after it without
  // the keyboard's arrows and decide: they read the default one.
  GAME_SetMenuKeyContext(0);
  GAME_GetFadeController()->enabled = 1;
  work.BattleCameraWord = 0;
  // LeaveBattle has done this in the usual course; it is repeated for a scene that ends without
  // it, as after GiveUp or a lobby exit.
  BATTLE_CHashLog::GetInstance()->EndBattle();
  // Undoes the installs of StartFight, so that neither link reads a battle that is gone.
  BATTLE_RemoveReplayLink();
  BATTLE_RemoveStageView();
  // A battle left while halted has particle updates switched off.
  VX_ParticleManager::Get().SetUpdate(1);
  if (abyssImages_) abyssImages_->Reset();
  ReleaseSceneFiles();
  for (int32_t layer : {2, 3, 5, 6, 7}) GAME_FadeReset(layer);
  if (BATTLE_CLoadTask* task = FindLoadTask()) task->RequestRelease();
}
