/*
 * Steps a scene through its numbered phases, one switch case per Update, and releases what it
 * loaded when it is destroyed. A phase that does not advance runs again next frame, which is how a
 * scene waits for its files. The top-mode lock is set in phase 0, dropped while phase 8 runs, set
 * again in phase 9 and finally dropped by the destructor or by a file error.
 */
#include "game/framework/scene_base.h"

#include <cstdio>

#include "engine/core/fatal_error.h"
#include "engine/core/file_request.h"
#include "engine/core/filer.h"
#include "engine/core/frame_timer.h"
#include "engine/core/trace_log.h"
#include "engine/render/text_queue.h"
#include "game/framework/game_env.h"
#include "game/framework/game_work.h"
#include "game/framework/scene_resources.h"
#include "game/framework/system_manager.h"
#include "game/ui/etc_manager.h"
#include "host/app/page_memory.h"
#include "host/video/ffmpeg_library.h"

namespace {

constexpr uint32_t kTopModeTitle = 1;
constexpr uint32_t kBuildPhase = 7;

// Off on a file error while the environment is idle: the scene then gives up.
bool FilesReadable() {
  // An error met while the environment is reloading still counts as readable, so a scene in that
  // state carries on.
  return VX_FileRequestQueue::Get()->ErrorCode == 0 || GAME_GetGameEnv()->ReloadState != GAME_CGameEnv::kReloadIdle;
}

}  // namespace

SCENE_CBase::~SCENE_CBase() {
  GAME_GetGameWork().TopModeLock = 0;
  ReleaseSceneFiles();
  host::ReturnFreePages();
}

void SCENE_CBase::DrawFrameRate() {
  if (!GAME_GetGameWork().Display.DisplayFPS) return;
  char text[20];
  // The cast drops the fraction. "FPS " with the longest int and the terminator takes 16 bytes, so
  // the 20 are enough.
  std::snprintf(text, sizeof(text), "FPS %d", static_cast<int>(VX_FrameTimer::Get().PublishedPresented()));
  VX_TextDrawParam param;
  param.font = 1;
  param.color = 0xFFFFFFFFu;
  param.layer = 0x90;
  param.blendMode = 1;
  param.flags = kTextAlignRight;
  KS_DrawSystemText(text, 1272.0f, 8.0f, &param);
}

int SCENE_CBase::CheckFileError() {
  if (FilesReadable()) return 1;
  GAME_CGameWork& work = GAME_GetGameWork();
  // The phase is left as it is, so the request for the title is made again on each Update for as
  // long as the error lasts.
  work.TopModeLock = 0;
  work.RequestedTopMode = kTopModeTitle;
  return 0;
}

uint32_t SCENE_CBase::Update() {
  GAME_CGameWork& work = GAME_GetGameWork();
  ++work.SceneFrameCount;
  DrawFrameRate();
  // Every frame before the build shows the now-loading image: the frame shown last stays
  // on screen while the build runs, however long it takes.
  if (phase < kBuildPhase && FilesReadable()) GAME_CETCManager::GetInstance()->stateBits |= GAME_CETCManager::kSceneLoading;
  switch (phase) {
    case 0:
      work.TopModeLock = 1;
      if (VX_CFiler* reader = VX_GetSystemManager()->GetFileReader()) reader->Resume();
      work.UpdatePlayTime();
      work.AddModeTime();
      // A nonzero keepPlayRecord leaves the snapshot taken earlier in place.
      if (!keepPlayRecord) work.SnapshotPlayRecord();
      // Before this scene's loads, so their peak does not carry the movie libraries' pages.
      host::video::KeepFfmpegOpen(PlaysMovieAfterMovie());
      NextPhase();
      break;
    case 1:
      Phase1();
      break;
    case 2:
      RequestLoads();
      break;
    case 3:
      if (CheckFileError()) Phase3();
      break;
    case 4:
      Phase4();
      break;
    case 5:
      Phase5();
      break;
    case 6:
      if (CheckFileError()) WaitLoads();
      break;
    case 7:
      Build();
      // Build may need several frames; the line is traced only in the one where it moved on to
      // phase 8.
      if (phase == 8) VX_TraceLine("scene %s", name.c_str());
      break;
    case 8:
      work.TopModeLock = 0;
      // The children run after Frame, even in the frame where Frame advances the phase.
      Frame();
      children.Run();
      break;
    case 9:
      work.TopModeLock = 1;
      work.ResetModeState();
      Leave();
      break;
    case 10:
      Phase10();
      break;
    default:
      VX_LogError("Scene %s: phase %u\n", name.c_str(), phase);
      break;
  }
  return 1;
}
