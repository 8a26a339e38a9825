/*
 * Loads a layout and two music tracks, creates the "WinBase" object as the root of the team battle
 * information screen, and runs it until its state reports the end. That state and the music switch
 * live in the UI manager, where code outside the scene can reach them; Frame reads them each time
 * round. The phases depend on their order: Build opens the archives that WaitLoads has finished
 * loading and unpacking.
 */
#include "game/ui/team_btl_info_scene.h"

#include <string>

#include "engine/core/file_request.h"
#include "engine/platform/sound_request.h"
#include "engine/render/draw_commands.h"
#include "game/framework/fade_controller.h"
#include "game/framework/game_env.h"
#include "game/framework/game_work.h"
#include "game/framework/music_table.h"
#include "game/framework/scene_resources.h"
#include "game/framework/sound_banks.h"
#include "game/framework/sound_routing.h"
#include "game/ui/etc_layout_pack.h"
#include "game/ui/etc_manager.h"
#include "game/ui/match_screen_files.h"
#include "game/ui/screen_shots.h"
#include "game/ui/vs_info_scene.h"

namespace {

using namespace match_files;

constexpr char kTeamBtlInfoLayoutPath[] = "data/etc/teambtlinfo.pac";
constexpr uint32_t kTeamBtlInfoLoopedPlay = 2;

// A track missing from the music table starts no load and yields kNoRequest, which WaitLoads
// passes to IsLoaded like the other requests.
int32_t LoadMusic(uint32_t slot, int32_t music) {
  const char* file = GAME_MusicTable(music);
  return file ? LoadIntoSlot(slot, (std::string("data/sound/bgm/") + file).c_str()) : kNoRequest;
}

}  // namespace

SCENE_CTeamBtlInfo::SCENE_CTeamBtlInfo() {
  name = "TeamBtlInfo";
  GAME_GetGameEnv()->SelectForScene();
}

void SCENE_CTeamBtlInfo::RequestLoads() {
  GAME_GetGameWork().SceneId = kSceneNumber;
  MarkResourceTables();
  requests[0] = LoadIntoSlot(kLayoutSlot, kTeamBtlInfoLayoutPath);
  requests[1] = LoadMusic(kFirstMusicSlot, kFirstMusic);
  requests[2] = LoadMusic(kSecondMusicSlot, kSecondMusic);
  NextPhase();
}

void SCENE_CTeamBtlInfo::WaitLoads() {
  // Returning here keeps the phase, so the check is repeated until every file is in; only then is
  // the layout unpacked.
  for (int32_t request : requests)
    if (!IsLoaded(request)) return;
  UnpackSlot(kLayoutSlot);
  VX_FileRequestQueue::Get()->Reset();
  NextPhase();
}

// An empty archive leaves the current music alone. Both tracks use the same sound list entry.
void SCENE_CTeamBtlInfo::PlayMusic(uint32_t slot) {
  const VX_PacArchive music = SlotArchive(slot);
  if (!music.GetCount()) return;
  CreateSoundList(kMusicEntry, &music, 1, 1);
  const uint32_t first = 0;
  PlaySoundBank4ByIndex(&first, nullptr, nullptr, kTeamBtlInfoLoopedPlay);
}

void SCENE_CTeamBtlInfo::Build() {
  const VX_PacArchive layout = SlotArchive(kLayoutSlot);
  if (OpenLayout(layout, kSubFiles, kTeamBtlInfoLayoutPath)) {
    GAME_RegisterLayoutImages(SubArchive(layout, kImages), GAME_CETCManager::kSceneLayer);
    AttachLayout(layout, kAnimations, kScript, kTeamBtlInfoLayoutPath);
  }
  GAME_CETCManager* ui = UiManager();
  TeamBtlInfoState& state = ui->teamBtlInfoState;
  // Must come before the root is created, or it would wipe the handle stored below.
  TeamBtlInfo_ResetSlot(state);
  if (GAME_CETCObjParam* root = ui->CreateObjectByName("WinBase", TeamBtlInfoState::kNoRoot, GAME_CETCManager::kSceneLayer)) {
    root->kind = TeamBtlInfo_CBase::kRoot;
    state.rootHandle = root->handle;
  }
  PlayMusic(kFirstMusicSlot);
  SetMusicVolume(100), SetVoiceVolume(100), SetEffectVolume(100);
  ui->teamBtlInfo.musicSwitch = 0;
  GAME_FadeBackAll(1);
  NextPhase();
}

void SCENE_CTeamBtlInfo::Frame() {
  GAME_CETCManager* ui = UiManager();
  // The answer is kept until after drawing, so the last frame is still shown.
  const uint32_t finished = ui->teamBtlInfoState.Step();
  ui->Update(GAME_CETCManager::kSceneLayer);
  VX_Draw::Command1012(0, 0.0f, 0x1000000, 0xFF000000u);
  ui->DrawObject(GAME_CETCManager::kSceneLayer);
  GAME_CScreenShots::GetInstance()->Shown(name, shownFrames_++);
  // Cleared once acted on, so a request starts the second track once and not on every frame.
  if (ui->teamBtlInfo.musicSwitch) {
    PlayMusic(kSecondMusicSlot);
    ui->teamBtlInfo.musicSwitch = 0;
  }
  if (finished) {
    GAME_FadeBackAll(1);
    NextPhase();
  }
}

void SCENE_CTeamBtlInfo::Leave() {
  // The VS information scene is added only in network mode, when the battle was not aborted and
  // the flow has not stopped at kReady. In the other cases this scene ends without adding a
  // follower.
  const TeamBtlInfoState& state = UiManager()->teamBtlInfoState;
  // After the last match or an abort the team steps decide what follows.
  if (GAME_GetGameWork().GameMode == kModeNetwork && !state.aborted && state.flowStep != TeamBtlInfoState::kReady)
    AddScene<SCENE_CVSInfoFactory>();
  Kill();
}
