#include "game/framework/save_task.h"

#include "engine/core/save_util.h"
#include "game/framework/display_settings_file.h"
#include "game/framework/game_work.h"
#include "game/framework/save_data_manager.h"
#include "game/online/replay_data.h"

namespace {

bool HasFileWork(uint32_t code) {
  return code == kRequestWrite || code == kRequestRead || code == kRequestDelete || code == kRequestReplayScan ||
         code == kRequestExistsCheck;
}

// Every system-save job first writes the display settings.
void WriteDisplaySettings() {
  static_assert(sizeof(GAME_CDisplaySettings) == kDisplaySettingCount * sizeof(int32_t));
  GAME_WriteDisplaySettings(reinterpret_cast<const int32_t*>(&GAME_GetGameWork().Display));
}

// A system save that could not be read stays on disk until a write has kept it aside.
void CollectSystemSave(const CSaveRequest& request) {
  CSaveDataManager* m = CSaveDataManager::GetInstance();
  if (request.kind != 0) return;
  if (request.code == kRequestRead && request.result != kSaveResultOk) m->KeepRefusedSave();
  if (request.code == kRequestWrite && request.result == kSaveResultOk) m->keepRefusedSave = 0;
}

}  // namespace

SaveUtilRequest GAME_BuildSaveRequest() {
  CSaveDataManager* m = CSaveDataManager::GetInstance();
  SaveUtilRequest r;
  r.code = m->request.code;
  r.kind = m->request.kind;
  r.replayIndex = m->request.replayIndex;
  // The block's own size field is data; the buffer is always exactly one block.
  r.ioBlock = m->IoBlock().bytes;
  r.ioSize = kSaveBlockSize;
  r.replayRecord = GetReplayData()->image;
  r.replayHeaders = m->GetReplayList();
  r.replayNames = m->GetReplayNames();
  r.result = &m->request.result;
  r.checksum = SaveDataChecksum;
  r.checksumOK = SaveDataChecksumOK;
  r.beforeSystemSave = WriteDisplaySettings;
  if (m->keepRefusedSave) r.keepReplacedAs = kSaveKeptName;
  return r;
}

uint32_t GAME_CSaveTask::Update() {
  CSaveRequest& request = CSaveDataManager::GetInstance()->request;
  switch (request.state) {
    case kRequestPosted:
      request.result = 0;
      request.state = kRequestRunning;
      break;
    case kRequestRunning:
      if (!HasFileWork(request.code)) {
        request.state = kRequestIdle;
        break;
      }
      if (SaveUtil::Get()->StartWorker(GAME_BuildSaveRequest()) == 0) {
        request.state = request.result ? kRequestFailed : kRequestIdle;
        CollectSystemSave(request);
      }
      break;
    case kRequestFailed:
      request.state = kRequestIdle;
      break;
    default:
      break;
  }
  return 1;
}
