#include "game/framework/preload_task.h"

#include <cstdio>
#include <string>

#include "Scene/Consumer/cons_LocalizeText.h"
#include "Scene/Consumer/cons_ReplayPlayback.h"
#include "Scene/Consumer/cons_ResidentPack.h"
#include "engine/core/fatal_error.h"
#include "engine/core/file_request.h"
#include "engine/core/file_slot_table.h"
#include "engine/core/pac_unpack.h"
#include "engine/core/save_util.h"
#include "game/framework/game_env.h"
#include "game/framework/game_work.h"
#include "game/framework/mode_controller.h"
#include "game/framework/pad_config_file.h"
#include "game/framework/roster.h"
#include "game/framework/save_block.h"
#include "game/framework/save_data_manager.h"
#include "game/framework/save_sequence.h"
#include "game/framework/scene_resources.h"
#include "game/framework/system_manager.h"
#include "game/online/standalone_network_battle.h"
#include "game/ui/etc_manager.h"
#include "game/ui/title_loop.h"
#include "host/app/locale.h"
#include "host/app/paths.h"
#include "host/fs/file.h"
#include "host/video/ffmpeg_library.h"

namespace {

struct CommonPack {
  uint32_t slot;
  const char* path;
  bool unpack;
};

// In the order the loads start.
constexpr CommonPack kCommonPackTable[VX_PreloadTask::kCommonPacks] = {
    {1, "data/etc/static.pac", true},
    {2, "data/etc/font.pac", true},
    {3, "data/sound/se/se00.pac", false},
    {4, "data/sound/bgm/05_rannyu.pac", false},
    {5, "data/sound/bgm/03_characterselect.pac", false},
    {9, "data/particle/particle.pac", false},
    {8, "data/sound/se/se01_os0.pac", false},
    {11, "data/etc/static_img.pac", true},
    {12, "data/particle/particle_img.pac", false},
};
constexpr const char* kDataFolder = "data";
constexpr uint32_t kFirstStorySlot = 13;
constexpr uint32_t kStoryPackCount = 20;
constexpr uint32_t kOpeningStoryPack = 18;
// Roster slot 14 has no story of its own.
constexpr int kFighterWithoutStory = 14;

std::string StoryPackPath(uint32_t i) {
  std::string name;
  if (i < 18) {
    int fighter = i < kFighterWithoutStory ? int(i) : int(i) + 1;
    name = std::string("storyscr_main") + kRosterCodes[fighter] + ".pac";
  } else {
    name = i == kOpeningStoryPack ? "storyscr_opening.pac" : "storyscr_ending.pac";
  }
  return "data/story/script/" + name;
}

// A program started for a replay or a network battle alone goes there instead of the title.
bool StartsTitle() { return !CONS_IsStandaloneReplay() && !GAME_IsStandaloneNetworkBattle(); }

int RequestDone(int32_t request) {
  return request < 0 || VX_FileRequest::IsDone(VX_FileRequestQueue::Get(), uint32_t(request));
}

}  // namespace

uint32_t GAME_LanguageIndexOf(uint32_t uiLanguage) {
  switch (uiLanguage & 0x3FF) {
    case 0x11: return 0;
    case 0x04: return 2;
    case 0x12: return 3;
    default: return 1;
  }
}

VX_PreloadTask::VX_PreloadTask(VX_TaskList* tasks) : tasks_(tasks) {
  for (int32_t& r : commonRequests) r = -1;
  for (int32_t& r : storyRequests) r = -1;
}

void VX_PreloadTask::LoadIntoSlot(uint32_t slot, const char* path, int32_t* request) {
  GAME_CFileSlotTable* slots = GAME_GetFileSlotTable();
  uint32_t size = GetPackedFileSize(path, 0);
  uint32_t index = 0;
  if (slots->Store(slot, size) && LoadPackedFileAsync(slots->GetBuffer(slot), path, 0, size, 0, &index))
    *request = static_cast<int32_t>(index);
}

void VX_PreloadTask::LoadCommon() {
  CSaveDataManager* save = CSaveDataManager::GetInstance();
  save->languageSource = 1;
  save->startupResult = 0;
  if (!padConfigCreated) {
    GAME_ConfigSet::Get()->Build();
    padConfigCreated = 1;
  }
  if (GAME_ConfigSet::Get()->busy) return;
  save->defaultLanguage = GAME_LanguageIndexOf(host::UserUiLanguage());
  GetLocalizeText()->InitBuffers();
  save->ResetAndDefaults();

  // Without the data folder every pack below fails; the person is told which folder is
  // missing and where it was looked for, before a later step fails on its own.
  if (!host::fs::FolderExists(kDataFolder)) {
    VX_FatalError("%s/: the game's data folder cannot be found in %s", kDataFolder, host::WorkingDir().c_str());
    Kill();
    return;
  }
  // The save's start-up load comes after the later steps; its disk work need not wait.
  SaveUtil::Get()->ReadSystemSaveAhead(kSaveBlockSize);
  for (uint32_t i = 0; i < 5; ++i) LoadIntoSlot(kCommonPackTable[i].slot, kCommonPackTable[i].path, &commonRequests[i]);
  GetResidentGroup_Johchu()->Load();
  GAME_GetGameEnv()->RequestCatalogue(VX_GetSystemManager()->GetFileReader());
  for (uint32_t i = 5; i < kCommonPacks; ++i)
    LoadIntoSlot(kCommonPackTable[i].slot, kCommonPackTable[i].path, &commonRequests[i]);
  for (uint32_t i = 0; i < kStoryPackCount; ++i) {
    if (i == kOpeningStoryPack) continue;
    LoadIntoSlot(kFirstStorySlot + i, StoryPackPath(i).c_str(), &storyRequests[i]);
  }
  // Last in the reader's queue: the title needs them only after every later step.
  if (StartsTitle()) TitleLoop_RequestPacksAhead();
  state = kWaitLoads;
}

// A pack that failed counts as done: the step that needs it reports the failure by name.
void VX_PreloadTask::WaitLoads() {
  for (int32_t r : commonRequests)
    if (!RequestDone(r)) return;
  for (int32_t r : storyRequests)
    if (!RequestDone(r)) return;
  // Before the catalogue's test, which gives its request back once it answers loaded.
  if (!TitleLoop_PacksAheadDone()) return;
  if (!GetResidentGroup_Johchu()->IsReady() || !GAME_GetGameEnv()->IsCatalogueLoaded()) return;
  for (const CommonPack& pack : kCommonPackTable)
    if (pack.unpack) GAME_UnpackFileSlot(pack.slot);
  VX_FileRequestQueue::Get()->Reset();
  state = kInitLate;
}

void VX_PreloadTask::InitLate() {
  VX_SystemManager* manager = VX_GetSystemManager();
  struct Step {
    const char* name;
    int (VX_SystemManager::*run)();
  };
  static const Step kSteps[] = {{"InitSound", &VX_SystemManager::InitSound},
                                {"InitParticle", &VX_SystemManager::InitParticle},
                                {"InitFade", &VX_SystemManager::InitFade},
                                {"InitSystemFont", &VX_SystemManager::InitSystemFont},
                                {"InitGameSystem", &VX_SystemManager::InitGameSystem}};
  for (const Step& step : kSteps) {
    if (!(manager->*step.run)()) {
      VX_FatalError("%s", step.name);
      Kill();
      return;
    }
  }
  GAME_GetGameEnv()->ParseCatalogue();
  GAME_GetGameEnv()->ApplyStartupIndex();
  GAME_CGameWork& work = GAME_GetGameWork();
  work.ResetSelectionDefaults();
  work.StartPlayTime();
  work.ControllingPad = 0;
  CSaveSequence::GetInstance()->RequestStartupLoad();
  state = kWaitSaveLoad;
}

void VX_PreloadTask::StartTitle() {
  TitleLoopState& entry = GAME_CETCManager::GetInstance()->titleLoopState;
  const uint32_t result = CSaveDataManager::GetInstance()->startupResult;
  entry.state = result == 0 ? 1 : result == 1 ? 0 : 2;
  entry.objectHandle = 0;
  entry.stateFrames = 0;
  if (StartsTitle()) {
    // The title opens its movie as it is built: the movie libraries load meanwhile, off the
    // main thread, while the title waits for its packs. Not sooner: the load holds the
    // dynamic loader's lock throughout, and the programs that the frames before the title
    // build first waited on it.
    host::video::LoadFfmpegBehind();
    SCENE_CTitleLoopFactory title;
    tasks_->AddTask(&title, SCENE_CBase::kPriority);
  } else if (CONS_IsStandaloneReplay()) {
    CONS_StartStandaloneReplay();
  } else {
    GAME_StartStandaloneNetworkBattle();
  }
  GAME_CConsumerControllerTaskFactory controller(tasks_);
  tasks_->AddTask(&controller, GAME_CConsumerControllerTask::kPriority);
  Kill();
}

uint32_t VX_PreloadTask::Update() {
  switch (state) {
    case kLoadCommon:
      LoadCommon();
      break;
    case kWaitLoads:
      WaitLoads();
      break;
    case kInitLate:
      InitLate();
      break;
    case kWaitSaveLoad:
    case kCheckInstall:
      if (!CSaveSequence::GetInstance()->IsBusy()) StartTitle();
      break;
    default:
      break;
  }
  return 0;
}
