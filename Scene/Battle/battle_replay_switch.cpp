#include "Scene/Battle/battle_replay_switch.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/core/fatal_error.h"
#include "game/framework/game_work.h"
#include "game/framework/shared_services.h"
#include "game/online/replay_data.h"
#include "host/fs/file.h"
#include "host/fs/safe_write.h"

namespace {

constexpr const char* kRecordSwitch = "KS_REPLAY_RECORD";
constexpr const char* kPlaySwitch = "KS_REPLAY_PLAY";
constexpr int kForcedRecordParam = 289;

}  // namespace

int BATTLE_ApplyReplaySwitches() {
  if (const char* path = std::getenv(kPlaySwitch)) {
    std::vector<uint8_t> bytes;
    if (!host::fs::ReadWholeFile(path, &bytes) || bytes.size() != ReplayData::kFileSize)
      return VX_FatalError("%s: %s is not a replay record of %u bytes", kPlaySwitch, path, ReplayData::kFileSize);
    ReplayData* replay = GetReplayData();
    std::memcpy(replay->image, bytes.data(), ReplayData::kFileSize);
    replay->ResetPlaybackControls();
    GAME_GetGameWork().GameMode = kModeReplay;
    // A finished match's record (a saved replay) brings its own fighters, stage and music; a
    // record the switch wrote plays on what the character select chose.
    if (replay->Verify()) replay->ApplySettings();
    return 1;
  }
  if (std::getenv(kRecordSwitch)) SetGlobalParam(kForcedRecordParam, 1);
  return 1;
}

void BATTLE_WriteSwitchedReplay() {
  const char* path = std::getenv(kRecordSwitch);
  if (!path || !IsReplayRecording()) return;
  if (host::fs::WriteFileSafely(path, GetReplayData()->image, ReplayData::kFileSize, host::fs::WriteMode::Replace) !=
      host::fs::WriteResult::Written)
    VX_LogError("%s: cannot write %s", kRecordSwitch, path);
}
