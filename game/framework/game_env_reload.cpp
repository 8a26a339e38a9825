// The reload machine of the game environment: when the chosen settings index, the UI
// language or the system voice changes (or a delivered title-storage file asks for it),
// the version-dependent packs are loaded again: the particle packs into slots 9 and 12,
// the system-voice pack, and the resident group "gr_johchu" with the localisation tables.
#include "Scene/Consumer/cons_ResidentPack.h"
#include "engine/asset/particle_task.h"
#include "engine/core/fatal_error.h"
#include "engine/core/file_request.h"
#include "engine/core/file_slot_table.h"
#include "engine/core/filer.h"
#include "engine/core/refusal_log.h"
#include "game/framework/game_env.h"
#include "game/framework/save_block.h"
#include "game/framework/save_data_manager.h"
#include "game/framework/scene_resources.h"
#include "game/framework/sound_banks.h"
#include "game/framework/sound_routing.h"
#include "game/framework/system_manager.h"

namespace {

constexpr uint32_t kNoRequest = 0xFFFFFFFFu;
constexpr uint32_t kSystemVoiceChannel = 15;

enum : uint32_t { kParticleRequest, kParticleImageRequest, kVoiceRequest };

VX_FileRequestQueue* Queue() { return VX_FileRequestQueue::Get(); }

VX_CFiler* Reader() { return VX_GetSystemManager()->GetFileReader(); }

// Sizes the slot to the file and queues its read; kNoRequest when the file is missing or no
// request is free (the reload then goes on without it).
uint32_t LoadIntoSlot(uint32_t slot, const char* path) {
  const uint32_t size = GetPackedFileSize(path, 0);
  uint32_t index = kNoRequest;
  if (size == 0 || size == 0xFFFFFFFFu || !GAME_GetFileSlotTable()->Store(slot, size) ||
      !LoadPackedFileAsync(GAME_GetFileSlotTable()->GetBuffer(slot), path, 0, size, 0, &index)) {
    VX_LogRefusal(path, "cannot be reloaded; the environment goes on without it");
    return kNoRequest;
  }
  return index;
}

bool IsDone(uint32_t request) { return request == kNoRequest || VX_FileRequest::IsDone(Queue(), request); }
bool IsLoaded(uint32_t request) { return request != kNoRequest && VX_FileRequest::IsLoaded(Queue(), request); }

}  // namespace

bool GAME_CGameEnv::IsReloadNeeded() const {
  CSaveDataManager* save = CSaveDataManager::GetInstance();
  // The routing holds the system-voice option its voice bank was built from.
  return GetSoundRouting()->loadedSystemVoice != save->Live().GetU32(kSaveSystemVoice) ||
         static_cast<int32_t>(save->GetField96()) != GetResidentGroup_Johchu()->language || ForceReload != 0 ||
         AppliedIndex != RequestedIndex;
}

void GAME_CGameEnv::DropVersionData() {
  UnloadParticleData();
  // No voice may go on playing out of the pack that is about to be freed.
  StopSoundEntry(kSystemVoiceChannel);
  DropSystemVoiceBank();
  GetResidentGroup_Johchu()->Reset();
  FreeTextureListsToMark1();
  SetTextureListMark1();
}

void GAME_CGameEnv::RequestVersionPacks() {
  ReloadRequests[kParticleRequest] = LoadIntoSlot(kParticleTemplateSlot, "data/particle/particle.pac");
  ReloadRequests[kParticleImageRequest] = LoadIntoSlot(kParticleImageSlot, "data/particle/particle_img.pac");
  if (!LoadSystemVoicePack(&ReloadRequests[kVoiceRequest])) ReloadRequests[kVoiceRequest] = kNoRequest;
  GetResidentGroup_Johchu()->Load();
}

// The packs have arrived (or, on a second failure, what could be read has): everything
// is rebuilt from the slots and the environment is idle again.
void GAME_CGameEnv::FinishReload(bool loaded) {
  GetResidentGroup_Johchu()->Setup();
  ReloadState = kReloadIdle;
  if (loaded) {
    PreviousIndex = AppliedIndex;
    AppliedIndex = RequestedIndex;
  }
  ReloadParticleData();
  RebuildSystemVoiceBank();
  for (uint32_t& request : ReloadRequests) {
    if (request != kNoRequest) VX_FileRequest::Release(Queue(), request);
    request = kNoRequest;
  }
  // A reload that could not read everything stays due: the next check tries again.
  if (loaded) ForceReload = 0;
}

bool GAME_CGameEnv::UpdateReload() {
  switch (ReloadState) {
    case kReloadCheck:
      CSaveDataManager::GetInstance()->ValidateOptions();
      if (!IsReloadNeeded()) {
        ReloadState = kReloadIdle;
        break;
      }
      ReloadState = kReloadLoading;
      DropVersionData();
      RequestVersionPacks();
      break;
    case kReloadLoading:
    case kReloadAgain: {
      if (ReloadState == kReloadLoading && Queue()->ErrorCode != 0) {
        if (VX_CFiler* reader = Reader()) reader->Pause();
        ReloadState = kReloadErrorWait;
        break;
      }
      if (!GetResidentGroup_Johchu()->IsReady()) break;
      bool loaded = true;
      for (uint32_t request : ReloadRequests) {
        if (!IsDone(request)) return true;
        loaded = loaded && IsLoaded(request);
      }
      // A pack that could not be read a second time (or not be requested) is not waited
      // for: its file error stands for the scene and the mode controller to report.
      FinishReload(loaded);
      break;
    }
    case kReloadErrorWait: {
      VX_CFiler* reader = Reader();
      if (reader && !reader->IsPaused()) break;
      Queue()->Reset();
      // The retry answers for the error it met.
      Queue()->ClearError();
      if (reader) reader->Resume();
      RequestVersionPacks();
      ReloadState = kReloadAgain;
      break;
    }
    default:
      break;
  }
  return ReloadState != kReloadIdle;
}
