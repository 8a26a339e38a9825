/*
 * Plays a short interlude: a stage with its camera motion and music, closed by the motion's end or
 * a skip key. It goes through phases that load, wait, build, run frames and hand over, and each of
 * them stays current until it calls NextPhase. In story mode it leads back to the story scene. In
 * other modes a battle load runs behind it, held back until the interlude's own files are in, and
 * the battle scene follows.
 */
#include "game/ui/extra_scene.h"

#include <string>

#include "Scene/Battle/battle_camera.h"
#include "Scene/Battle/battle_content.h"
#include "Scene/Battle/battle_factory.h"
#include "Scene/Battle/battle_load_task.h"
#include "Scene/Battle/bg_manager.h"
#include "engine/core/file_request.h"
#include "engine/platform/sound_request.h"
#include "game/framework/fade_controller.h"
#include "game/framework/game_work.h"
#include "game/framework/key_config.h"
#include "game/framework/key_controler.h"
#include "game/framework/music_table.h"
#include "game/framework/scene_resources.h"
#include "game/framework/sound_banks.h"
#include "game/framework/sound_routing.h"
#include "game/modes/story/adv_mode_info.h"
#include "game/modes/story/scene_adv.h"
#include "game/stage/bg_base.h"
#include "game/ui/match_screen_files.h"
#include "game/ui/screen_shots.h"
#include "game/ui/skip_keys.h"
#include "game/ui/vs_info_state.h"

namespace {

using namespace match_files;

constexpr uint32_t kExtraMusicEntry = 4;
constexpr uint32_t kExtraLoopedPlay = 2;
constexpr int32_t kExtraRevealFrames = 10;
constexpr int32_t kExtraCloseFadeFrames = 20;
constexpr uint32_t kSoundFadeFrames = 30;
// The story's skip keys: logical buttons 1 and 2.
constexpr uint32_t kStorySkipButtons[] = {1, 2};

bool IsStory() { return GAME_GetGameWork().GameMode == kModeStory; }

int32_t LoadPack(uint32_t slot, const char* folder, const char* name) {
  // A stage or track without a file name queues nothing and yields kNoRequest in place of a
  // request number.
  if (!name) return kNoRequest;
  return LoadIntoSlot(slot, (std::string("data/") + folder + name).c_str());
}

int32_t StoryStage() {
  const int32_t selector = GAME_CAdvModeInfo::GetInstance()->extraStage;
  // Selectors 1 and 2 pick their own stage; any other value falls back to the first, which also
  // keeps the index inside the table.
  return selector == 1 || selector == 2 ? SCENE_CExtra::kStoryStages[selector] : SCENE_CExtra::kStoryStages[0];
}

}  // namespace

void SCENE_CExtra::QueueLoads() {
  GAME_GetGameWork().SceneId = kSceneNumber;
  MarkResourceTables();
  if (!IsStory()) {
    // Outside story mode this phase takes several calls. The first starts the battle load and
    // returns, and later ones return until that load is listed; only then are the interlude's
    // packs queued. The flag keeps the battle load from being started twice.
    if (!loaderStarted) {
      StartHeldBackBattleLoad();
      loaderStarted = 1;
      return;
    }
    if (!IsBattleLoadListed()) return;
  }
  stageId = IsStory() ? StoryStage() : kStage;
  musicId = kMusic;
  const battle_content::StagePacks* stage = battle_content::FindStage(stageId);
  stagePackRequest = LoadPack(kStageSlot, "bg/", stage ? stage->model : nullptr);
  stageImageRequest = LoadPack(kStageImageSlot, "bg/", stage ? stage->images : nullptr);
  musicPackRequest = LoadPack(kMusicSlot, "sound/bgm/", GAME_MusicTable(musicId));
  NextPhase();
}

void SCENE_CExtra::WaitLoads() {
  // One unfinished request keeps the scene in this phase. Unpacking reads the slots, so it must
  // wait for all three.
  for (int32_t request : {stagePackRequest, stageImageRequest, musicPackRequest})
    if (!IsLoaded(request)) return;
  UnpackSlot(kStageSlot);
  UnpackSlot(kStageImageSlot);
  VX_FileRequestQueue::Get()->Reset();
  NextPhase();
}

void SCENE_CExtra::Build() {
  BATTLE_CCamera* camera = BATTLE_CCamera::GetInstance();
  camera->SetUpForScreen({1.0f, 0.0f, 0.0f});
  // Without its stage there is no camera motion, and the first frame closes the interlude.
  const BG_CBase* stage = AddScreenStage(stageId, kStageSlot, kStageImageSlot);
  BATTLE_CBGManager::GetInstance()->currentVariant = 0;
  const VX_PacArchive music = SlotArchive(kMusicSlot);
  if (music.GetCount()) CreateSoundList(kExtraMusicEntry, &music, 1, 0);
  camera->SetFixedView();
  const uint32_t motion = stage ? stage->cameraMotionHandle : BATTLE_CCamera::kNoMotion;
  // The camera word is set only when a motion really started; Frame clears it again on the way
  // out.
  if (camera->StartMotion(&motion)) GAME_GetGameWork().BattleCameraWord = 1;
  VX_Sound::FadeAll(100, 1);
  GAME_FadeBackAll(kExtraRevealFrames);
  const uint32_t first = 0;
  PlaySoundBank4ByIndex(&first, nullptr, nullptr, kExtraLoopedPlay);
  if (!IsStory())
    if (BATTLE_CLoadTask* load = FindBattleLoad()) load->readEnabled = 1;
  leaving = 0;
  NextPhase();
}

// Story mode listens only to the active player's pad, and no pad means no skip. Other modes take
// the skip key of any human player.
uint32_t SCENE_CExtra::IsSkipPressed() const {
  if (IsStory()) {
    const GAME_KeyControler* pad = GetActivePlayerPad();
    if (!pad) return 0;
    for (uint32_t button : kStorySkipButtons)
      if (pad->TestTrigger(GAME_GetButtonMask(button, GAME_GetGameWork().ControllingPad))) return 1;
    return 0;
  }
  const BATTLE_CLoadTask* load = FindBattleLoad();
  // A skip is ignored until the battle load behind the interlude is done; with no load at all it
  // is accepted at once.
  if (load && load->state != BATTLE_CLoadTask::kDone) return 0;
  return IsAnyHumanSkipKeyTrigger();
}

void SCENE_CExtra::Frame() {
  BATTLE_CCamera* camera = BATTLE_CCamera::GetInstance();
  bool done = false;
  if (leaving) {
    // Tested before drawing but acted on at the end, so the last frame is still updated and drawn.
    done = GAME_IsFadeDone(1) != 0;
  } else if (!(camera->flags & BATTLE_CCamera::kMotionPlaying) || IsSkipPressed()) {
    // Setting leaving makes the fades start once: later frames take the branch above and no longer
    // look at the motion or the keys.
    leaving = 1;
    GAME_FadeOutLayer1(kExtraCloseFadeFrames);
    VX_Sound::FadeAll(0, kSoundFadeFrames);
  }
  camera->Update();
  BATTLE_CBGManager::GetInstance()->Update();
  BATTLE_CBGManager::GetInstance()->DrawBackground();
  GAME_CScreenShots::GetInstance()->Shown(name, shownFrames_++);
  if (done) {
    GAME_GetGameWork().BattleCameraWord = 0;
    // Clears the playing flag because a skip can end the interlude while the motion is still
    // running.
    camera->flags &= ~BATTLE_CCamera::kMotionPlaying;
    NextPhase();
  }
}

// Adds the following scene first, then stops the sounds, and removes this scene last.
void SCENE_CExtra::NextScene() {
  // Outside story mode the battle whose load runs behind the interlude always follows:
  // left without a scene, the load would be orphaned and the program stand still.
  if (IsStory())
    AddScene<SCENE_CAdvFactory>();
  else if (GAME_GetGameWork().GameMode == kModeArcade || FindBattleLoad())
    AddScene<SCENE_CBattleFactory>();
  StopBattleSounds(1);
  Kill();
}
