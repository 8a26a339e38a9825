/*
 * Checks a replay file on a scratch copy, commits it to the shared replay record, and turns that
 * record into a running playback. The setup and the settings check both read the settings index
 * from the record's list header, so loading has to come before either start function. The
 * standalone start runs the settings check first, then either begins the playback or keeps the
 * refusal text and posts a quit.
 */
#include "Scene/Consumer/cons_ReplayPlayback.h"

#include <cstring>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/byte_view.h"
#include "engine/core/save_util.h"
#include "game/framework/game_env.h"
#include "game/framework/game_work.h"
#include "game/framework/menu_key_context.h"
#include "game/framework/save_checksum.h"
#include "game/framework/scene_base.h"
#include "game/framework/system_manager.h"
#include "game/online/replay_data.h"
#include "game/ui/vs_info_scene.h"
#include "host/app/window.h"
#include "host/fs/file.h"

namespace {

constexpr uint32_t kPlaybackKeyContext = 16;
bool g_standalone = false;
std::string g_standaloneRefusal;

uint32_t EnvironmentIndexOf(const uint8_t* header) {
  return VX_ByteView(header, ReplayData::kHeaderSize).U32(GAME_CReplayHeader::kEnvironmentIndex);
}

}  // namespace

void CONS_SetUpReplayPlayback() {
  GAME_CGameWork& work = GAME_GetGameWork();
  ReplayData* replay = GetReplayData();
  work.GameMode = kModeReplay;
  GAME_GetGameEnv()->ReplaySettingsIndex = static_cast<int32_t>(EnvironmentIndexOf(replay->listHeader));
  work.PlayerRecord[0].State = 1;
  work.PlayerRecord[1].State = 1;
  replay->ApplySettings();
  work.PadOfSide[0] = 0;
  work.PadOfSide[1] = 1;
}

void CONS_StartReplayPlayback() {
  CONS_SetUpReplayPlayback();
  // Without an application no VS screen is queued, yet the game work set up above and the key
  // context below still change.
  if (VXWin_CApplication* application = VX_GetSystemManager()->application) {
    SCENE_CVSInfoFactory factory;
    application->TaskList().AddTask(&factory, SCENE_CBase::kPriority);
  }
  GAME_SetMenuKeyContext(kPlaybackKeyContext);
}

bool CONS_LoadReplayFile(const std::string& path, std::string* refusal) {
  std::vector<uint8_t> bytes;
  if (!host::fs::ReadWholeFile(path.c_str(), &bytes)) {
    *refusal = "it cannot be read";
    return false;
  }
  // Has to come before the copy below, which reads exactly kFileSize bytes and would run past the
  // end of a shorter file.
  if (bytes.size() != ReplayData::kFileSize) {
    *refusal = "it is not a replay record of " + std::to_string(ReplayData::kFileSize) + " bytes (it has " +
               std::to_string(bytes.size()) + ")";
    return false;
  }
  // Checked on a copy: a refused file leaves the record as it was.
  static ReplayData candidate;
  // The candidate is static, so its whole image stays off the stack; each call overwrites it, so
  // two loads must not overlap.
  std::memcpy(candidate.image, bytes.data(), ReplayData::kFileSize);
  if (!SaveDataChecksumOK(candidate.Header(), ReplayData::kHeaderSize)) {
    *refusal = "its header's checksum does not hold";
    return false;
  }
  if (const char* reason = candidate.Refusal()) {
    *refusal = reason;
    return false;
  }
  if (!ReplayData::IsVersionValid(candidate.Header())) {
    *refusal = "its version is not " + std::to_string(GAME_CReplayHeader::kCurrentVersion);
    return false;
  }
  ReplayData* replay = GetReplayData();
  std::memcpy(replay->image, bytes.data(), ReplayData::kFileSize);
  // The list header is a separate copy of the header in the image. Left stale, it would give the
  // playback the settings index of the previous replay.
  std::memcpy(replay->listHeader, replay->Header(), ReplayData::kHeaderSize);
  replay->ResetPlaybackControls();
  return true;
}

void CONS_SetStandaloneReplay(bool standalone) { g_standalone = standalone; }
bool CONS_IsStandaloneReplay() { return g_standalone; }

bool CONS_CheckReplaySettingsRecord(std::string* refusal) {
  const uint32_t environment = EnvironmentIndexOf(GetReplayData()->listHeader);
  const int newest = GAME_GetGameEnv()->GetDefaultIndex();
  // An equal index passes: with 5 as the newest record, a replay on 5 plays and one on 6 is
  // refused.
  if (environment <= uint32_t(newest)) return true;
  *refusal = "it was played on settings record " + std::to_string(environment) + ", newer than this data's newest (" +
             std::to_string(newest) + ")";
  return false;
}

void CONS_StartStandaloneReplay() {
  if (!CONS_CheckReplaySettingsRecord(&g_standaloneRefusal)) {
    host::PostQuit(1);
    return;
  }
  CONS_StartReplayPlayback();
}

const std::string& CONS_StandaloneReplayRefusal() { return g_standaloneRefusal; }
