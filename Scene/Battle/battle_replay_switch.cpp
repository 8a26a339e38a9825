/*
 * Reads two environment variables that force a replay to be played back or a battle to be recorded
 * to a file. BATTLE_ApplyReplaySwitches acts before the battle and BATTLE_WriteSwitchedReplay at
 * its end, each reading the environment anew.
 */
#include "Scene/Battle/battle_replay_switch.h"

#include <cstdlib>
#include <string>

#include "Scene/Battle/battle_ObjectMngr.h"
#include "Scene/Consumer/cons_ReplayPlayback.h"
#include "engine/core/fatal_error.h"
#include "game/framework/game_work.h"
#include "game/framework/shared_services.h"
#include "game/online/replay_data.h"
#include "host/fs/safe_write.h"

namespace {

constexpr const char* kRecordSwitch = "KS_REPLAY_RECORD";
constexpr const char* kPlaySwitch = "KS_REPLAY_PLAY";
constexpr int kForcedRecordParam = 289;

}  // namespace

int BATTLE_ApplyReplaySwitches() {
  // Playback wins if both switches are set: it returns before forced recording is turned on.
  if (const char* path = std::getenv(kPlaySwitch)) {
    std::string refusal;
    if (!CONS_LoadReplayFile(path, &refusal) || !CONS_CheckReplaySettingsRecord(&refusal))
      return VX_FatalError("%s: %s refuses it: %s", path, kPlaySwitch, refusal.c_str());
    CONS_SetUpReplayPlayback();
    return 1;
  }
  if (std::getenv(kRecordSwitch)) SetGlobalParam(kForcedRecordParam, 1);
  return 1;
}

void BATTLE_WriteSwitchedReplay() {
  const char* path = std::getenv(kRecordSwitch);
  if (!path || !IsReplayRecording()) return;
  ReplayData* replay = GetReplayData();
  // The winner goes into the record before the image is written, so the file holds the finished
  // form.
  replay->FinalizeLocal(BATTLE_CObjectManager::GetInstance()->sequence.matchWinner);
  if (host::fs::WriteFileSafely(path, replay->image, ReplayData::kFileSize, host::fs::WriteMode::Replace) !=
      host::fs::WriteResult::Written)
    VX_LogError("%s: %s cannot write it", path, kRecordSwitch);
}
