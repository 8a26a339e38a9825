/*
 * Runs the theater as a scene that moves through phases: request the images and music, wait for
 * them, build the screen around the list menu, draw it each frame, and leave. The scene and the
 * menu talk through fields of the one shared menu object. The menu raises closingStarted and
 * zeroes framesSinceClosing; the scene counts those frames under a darkening cover, and on leaving
 * reads chosen to queue the playback or the main menu.
 */
#include <string>

#include "Scene/Consumer/cons_MainMenu.h"
#include "Scene/Consumer/cons_MenuBackdrop.h"
#include "Scene/Consumer/cons_MenuDraw.h"
#include "Scene/Consumer/cons_MenuTextRecord.h"
#include "Scene/Consumer/cons_ReplayPlayback.h"
#include "Scene/Consumer/cons_ReplayTheater.h"
#include "Scene/Consumer/cons_ResidentPack.h"
#include "Scene/Consumer/cons_UISprite.h"
#include "engine/core/application.h"
#include "engine/core/color.h"
#include "engine/core/save_util.h"
#include "engine/platform/sound_request.h"
#include "game/framework/fade_controller.h"
#include "game/framework/fade_task.h"
#include "game/framework/music_table.h"
#include "game/framework/save_sequence.h"
#include "game/framework/scene_resources.h"
#include "game/framework/sound_banks.h"
#include "game/framework/sound_routing.h"
#include "game/framework/system_manager.h"
#include "game/online/network_ui.h"
#include "game/ui/match_screen_files.h"
#include "game/ui/screen_shots.h"
#include "host/input/pad_script.h"

namespace {

// The online screens' music: the theater belongs with them.
constexpr int32_t kTheaterMusicTrack = 29;
constexpr uint32_t kTheaterMusicChannel = 4;
constexpr int32_t kTheaterOpenFadeFrames = 10;
constexpr int32_t kTheaterBackdropVariant = 1;
// Over the backdrop's boards, under the list (layer 104).
constexpr uint32_t kTheaterHeaderLayer = 100;
// Over the list and its help lines.
constexpr uint32_t kTheaterCoverLayer = 128;
// The routed sounds the theater leaves behind: both sides' voice and effect kinds, the
// system's menu sounds and its music.
constexpr uint32_t kTheaterStoppedSounds[][2] = {{0, 3}, {1, 3}, {0, 4}, {1, 4}, {0, 5},
                                                 {1, 5}, {0, 2}, {1, 2}, {2, 2}, {2, 0}};

CResidentPack* TheaterBackdropGroup() { return GetResidentGroup("gr_replaytheater_bg"); }

template <typename Factory>
void CreateTheaterNext() {
  VXWin_CApplication* application = VX_GetSystemManager()->application;
  // With no application nothing is queued, and the caller still goes on to end the theater.
  if (!application) return;
  Factory factory;
  application->TaskList().AddTask(&factory, SCENE_CBase::kPriority);
}

// The cover's alpha on a frame of the closing: clear to frame 12, black from frame 18.
float TheaterCoverAlpha(int32_t frame) {
  if (frame <= 12) return 0.0f;
  // A linear ramp over six frames: frame 15 gives 3 / 6 = 0.5.
  if (frame < 18) return float(frame - 12) / 6.0f;
  // The closing ends at frame 60, well inside this black stretch. Counts from 100 up, the resting
  // kNotClosing (9999) among them, give no cover.
  if (frame < 100) return 1.0f;
  return 0.0f;
}

void TheaterHeaderImage(const char* name, float x, float y) {
  DrawUISprite(MenuImage(NetworkMenuGroup(), name), x, y, 0.5f, 0xFFFFFFFF, 1, kTheaterHeaderLayer, 0, 1.0f, 1.0f,
               nullptr, 0);
}

}  // namespace

SCENE_CReplayTheater::SCENE_CReplayTheater() { name = "ReplayTheater"; }

// The release sits in the destructor and not in Leave, so a scene destroyed before it reaches
// Leave gives its groups and files back too.
SCENE_CReplayTheater::~SCENE_CReplayTheater() {
  for (CResidentPack* group : {NetworkMenuGroup(), TheaterBackdropGroup()})
    if (group) group->Reset();
  ReleaseSceneFiles();
}

void SCENE_CReplayTheater::RequestLoads() {
  MarkResourceTables();
  for (CResidentPack* group : {NetworkMenuGroup(), TheaterBackdropGroup()})
    if (group) group->Load();
  const std::string music = std::string("data/sound/bgm/") + GAME_MusicTable(kTheaterMusicTrack);
  // The request number is kept because WaitLoads polls it to learn when the music has arrived.
  musicRequest = match_files::LoadIntoSlot(kMusicSlot, music.c_str());
  NextPhase();
}

void SCENE_CReplayTheater::WaitLoads() {
  // One unready group ends the call without advancing the phase, so the whole check is repeated; a
  // missing group is skipped and cannot hold the scene up.
  for (CResidentPack* group : {NetworkMenuGroup(), TheaterBackdropGroup()})
    if (group && !group->IsReady()) return;
  if (!match_files::IsLoaded(musicRequest)) return;
  NextPhase();
}

void SCENE_CReplayTheater::Build() {
  for (CResidentPack* group : {NetworkMenuGroup(), TheaterBackdropGroup()})
    if (group) group->Setup();
  match_files::UnpackSlot(kMusicSlot);
  const VX_PacArchive music = match_files::SlotArchive(kMusicSlot);
  // An archive without entries leaves the theater silent; the screen is built all the same.
  if (music.GetCount()) {
    CreateSoundList(kTheaterMusicChannel, &music, 1, 0);
    const uint32_t cue = 0;
    PlaySoundBank4ByIndex(&cue, nullptr, nullptr, kTheaterMusicChannel);
  }
  VX_Sound::FadeAll(100, 1);
  GAME_FadeBackAll(kTheaterOpenFadeFrames);
  CMenuTextRecord::Init(GetControlTipsLine());
  CMenuTextRecord::Init(GetHelpLine());
  MenuBackdrop::Init(TheaterBackdropGroup());
  MenuBackdrop::SetVariant(kTheaterBackdropVariant);
  CReplayTheaterMenu* menu = GetReplayTheaterMenu();
  // Comes before SetActive, since OnOpen asks for the list of the mode it finds.
  menu->mode = CReplayTheaterMenu::kLoadMode;
  menu->SetActive(1);
  // Puts the three fields that Frame and Leave act on at rest. A closingStarted left at 1 from an
  // earlier visit would end the theater on its first frame, because kNotClosing is also above
  // kCloseFrames.
  menu->closingStarted = 0;
  menu->chosen = 0;
  menu->framesSinceClosing = CReplayTheaterMenu::kNotClosing;
  NextPhase();
}

void SCENE_CReplayTheater::Frame() {
  TheaterHeaderImage("ao_1.hip", 0.0f, 80.0f);
  TheaterHeaderImage("player.hip", 522.0f, 96.0f);
  TheaterHeaderImage("date.hip", 1014.0f, 96.0f);
  MenuBackdrop::Update();
  MenuBackdrop::Draw();
  GAME_CScreenShots::GetInstance()->Shown(name, frames++);
  CReplayTheaterMenu* menu = GetReplayTheaterMenu();
  // A scripted pad starts on the list once it takes keys, however long the scan took.
  if (!padScriptSynced_ && !CSaveSequence::GetInstance()->IsBusy() && menu->HasFocus() && menu->focusLockout == 0 &&
      menu->openFrames >= CMenuItemManager::kFirstInputFrame) {
    padScriptSynced_ = true;
    host::script::SyncPadScript(host::script::kSyncMenu);
  }
  // Both tests are needed: the resting count of 9999 exceeds 59 as well. The count starts at 0 and
  // is raised before each cover, so covers are asked for on 1 to 60 and the next frame moves on.
  if (menu->closingStarted && menu->framesSinceClosing > CReplayTheaterMenu::kCloseFrames) {
    NextPhase();
    return;
  }
  // Leaves the resting value untouched, so an open list neither counts nor draws a cover.
  if (menu->framesSinceClosing < CReplayTheaterMenu::kNotClosing) {
    ++menu->framesSinceClosing;
    DrawClosingCover();
  }
}

void SCENE_CReplayTheater::DrawClosingCover() {
  const float alpha = TheaterCoverAlpha(GetReplayTheaterMenu()->framesSinceClosing);
  if (alpha > 0.0f) GAME_DrawFadeRect(kTheaterCoverLayer, VX_ColorFromFloat4(alpha, 0.0f, 0.0f, 0.0f));
}

void SCENE_CReplayTheater::Leave() {
  for (const auto& sound : kTheaterStoppedSounds) StopSoundCue(sound[0], sound[1]);
  CReplayTheaterMenu* menu = GetReplayTheaterMenu();
  menu->SetActive(0);
  // Read after the list is closed, so closing the menu must not reset chosen. The load itself is
  // over by now, as PreUpdate starts the closing only when the save sequence is no longer busy.
  if (menu->chosen) {
    CONS_StartReplayPlayback();
  } else {
    CreateTheaterNext<SCENE_CMainMenuFactory>();
  }
  Kill();
}
