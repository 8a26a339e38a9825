#include <algorithm>

#include "Scene/Consumer/cons_ReplayTheater.h"
#include "Scene/Consumer/cons_MainMenu.h"
#include "engine/core/application.h"
#include "engine/core/byte_view.h"
#include "engine/core/color.h"
#include "engine/core/save_util.h"
#include "game/framework/fade_task.h"
#include "game/framework/game_env.h"
#include "game/framework/game_work.h"
#include "game/framework/menu_key_context.h"
#include "game/framework/save_sequence.h"
#include "game/framework/sound_routing.h"
#include "game/framework/system_manager.h"
#include "game/online/replay_data.h"
#include "game/ui/vs_info_scene.h"
#include "host/input/pad_script.h"

namespace {

constexpr uint32_t kPlaybackKeyContext = 16;
constexpr uint32_t kTheaterCoverLayer = SCENE_CBackdropStandInScreen::kVeilLayer;
// The routed sounds the theater leaves behind: both sides' voice and effect kinds, the
// system's menu sounds and its music.
constexpr uint32_t kTheaterStoppedSounds[][2] = {{0, 3}, {1, 3}, {0, 4}, {1, 4}, {0, 5},
                                                 {1, 5}, {0, 2}, {1, 2}, {2, 2}, {2, 0}};

template <typename Factory>
void CreateTheaterNext() {
  VXWin_CApplication* application = VX_GetSystemManager()->application;
  if (!application) return;
  Factory factory;
  application->TaskList().AddTask(&factory, SCENE_CBase::kPriority);
}

// The cover's alpha on a frame of the closing: clear to frame 12, black from frame 18.
float TheaterCoverAlpha(int32_t frame) {
  if (frame <= 12) return 0.0f;
  if (frame < 18) return float(frame - 12) / 6.0f;
  if (frame < 100) return 1.0f;
  return 0.0f;
}

}  // namespace

SCENE_CReplayTheater::SCENE_CReplayTheater()
    : SCENE_CBackdropStandInScreen("REPLAY THEATER", 2, "gr_replaytheater_bg", 1) {}

void SCENE_CReplayTheater::Build() {
  SCENE_CBackdropStandInScreen::Build();
  CReplayTheaterMenu* menu = GetReplayTheaterMenu();
  menu->mode = CReplayTheaterMenu::kLoadMode;
  menu->SetActive(1);
}

void SCENE_CReplayTheater::Frame() {
  DrawBackdrop();
  CReplayTheaterMenu* menu = GetReplayTheaterMenu();
  // A scripted pad starts on the list once it takes keys, however long the scan took.
  if (!padScriptSynced_ && !CSaveSequence::GetInstance()->IsBusy() && menu->HasFocus() && menu->focusLockout == 0 &&
      menu->openFrames >= CMenuItemManager::kFirstInputFrame) {
    padScriptSynced_ = true;
    host::script::SyncPadScript(host::script::kSyncMenu);
  }
  if (menu->closingStarted && menu->framesSinceClosing > CReplayTheaterMenu::kCloseFrames) {
    NextPhase();
    return;
  }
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
  GAME_CGameWork& work = GAME_GetGameWork();
  if (menu->chosen) {
    ReplayData* replay = GetReplayData();
    work.GameMode = kModeReplay;
    GAME_GetGameEnv()->ReplaySettingsIndex = static_cast<int32_t>(
        VX_ByteView(replay->listHeader, ReplayData::kHeaderSize).U32(GAME_CReplayHeader::kEnvironmentIndex));
    work.PlayerRecord[0].State = 1;
    work.PlayerRecord[1].State = 1;
    replay->ApplySettings();
    work.PadOfSide[0] = 0;
    work.PadOfSide[1] = 1;
    CreateTheaterNext<SCENE_CVSInfoFactory>();
    GAME_SetMenuKeyContext(kPlaybackKeyContext);
  } else {
    CreateTheaterNext<SCENE_CMainMenuFactory>();
  }
  Kill();
}
