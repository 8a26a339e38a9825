#include "game/framework/save_task.h"

#include "engine/core/refusal_log.h"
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

// A system save that could not be read stays on disk until a write has kept it aside. What
// kept a request from its file is logged once by the file or folder it names; an existence
// check that finds the save's folders unwritable switches saving off.
void CollectSystemSave(const CSaveRequest& request) {
  CSaveDataManager* m = CSaveDataManager::GetInstance();
  const SaveUtilFailure& failure = m->failure;
  const bool systemRead = request.kind == 0 && request.code == kRequestRead;
  if (systemRead && request.result != kSaveResultOk) {
    if (failure.lasting)
      VX_LogRefusal(failure.path.c_str(), "%s; the next save keeps it as %s", failure.reason.c_str(),
                    kSaveKeptShownPath);
    else
      VX_LogRefusal(failure.path.c_str(), "%s", failure.reason.c_str());
    m->KeepRefusedSave();
  } else if (failure.path.text[0] && (request.code == kRequestWrite || request.code == kRequestExistsCheck)) {
    VX_LogRefusal(failure.path.c_str(), "%s; the game goes on without saving", failure.reason.c_str());
  } else if (failure.path.text[0]) {
    VX_LogRefusal(failure.path.c_str(), "%s", failure.reason.c_str());
  }
  if (request.kind != 0) return;
  if (request.code == kRequestExistsCheck) m->savingBlocked = failure.path.text[0] ? 1 : 0;
  if (request.code == kRequestWrite && request.result == kSaveResultOk) m->keepRefusedSave = m->savingBlocked = 0;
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
  r.failure = &m->failure;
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
