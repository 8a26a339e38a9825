// The main menu's scene phases: the environment switch and its packs, the build, the
// frames until the exit count has run out.
#include <cstring>

#include "Scene/Consumer/cons_MainMenu.h"
#include "Scene/Consumer/cons_MsgWindow.h"
#include "Scene/Consumer/cons_ResidentPack.h"
#include "Scene/Consumer/cons_UIFocusStack.h"
#include "engine/core/file_request.h"
#include "engine/core/file_slot_table.h"
#include "engine/core/pac_archive.h"
#include "engine/core/pac_unpack.h"
#include "engine/core/refusal_log.h"
#include "engine/platform/sound_request.h"
#include "game/framework/fade_controller.h"
#include "game/framework/game_env.h"
#include "game/framework/game_work.h"
#include "game/framework/key_assign.h"
#include "game/framework/menu_key_context.h"
#include "game/framework/scene_resources.h"
#include "game/framework/sound_banks.h"
#include "game/framework/sound_routing.h"
#include "game/modes/training_mode_info.h"
#include "game/online/net_sequence.h"
#include "game/ui/screen_shots.h"
#include "host/input/pad_script.h"

namespace {

constexpr uint32_t kSceneIdMainMenu = 21;
constexpr uint32_t kLoadQueue = 2, kLoadWait = 3;
constexpr uint32_t kMusicEntry = 4, kSampleEntry = 10;
constexpr uint32_t kModeCodeMainMenu = 1;
constexpr char kMusicPath[] = "data/sound/bgm/46_mainmenu.pac";
constexpr char kSamplePath[] = "data/sound/se/sesample.pac";

CResidentPack* Group() { return GetResidentGroup("gr_mainmenu"); }

// Queues the whole file into the slot. A file the data folder lacks is named once and not
// asked for, so no file error holds the menu: it opens without those sounds.
int32_t Queue(uint32_t slot, const char* path) {
  const uint32_t size = GetPackedFileSize(path, 0);
  GAME_CFileSlotTable* slots = GAME_GetFileSlotTable();
  uint32_t index = 0;
  if (!size || !slots->Store(slot, size) || !LoadPackedFileAsync(slots->GetBuffer(slot), path, 0, size, 0, &index)) {
    VX_LogRefusal(path, "cannot be found; the main menu goes on without it");
    slots->Free(slot);
    return -1;
  }
  return int32_t(index);
}

int Done(int32_t request) { return request < 0 || VX_FileRequest::IsDone(VX_FileRequestQueue::Get(), uint32_t(request)); }

void BuildSoundList(uint32_t entry, uint32_t slot) {
  GAME_CFileSlotTable* slots = GAME_GetFileSlotTable();
  GAME_UnpackFileSlot(slot);
  if (!slots->GetSize(slot)) return;
  const VX_PacArchive pack(slots->GetBuffer(slot), slots->GetSize(slot));
  if (pack.GetCount()) CreateSoundList(entry, &pack, 1, 0);
}

void ApplyKeyAssign() {
  for (int player = 0; player < 2; ++player) {
    GAME_ApplyKeyboardAssign(player);
    GAME_ApplyPadAssign(player);
  }
}

}  // namespace

SCENE_CMainMenu::SCENE_CMainMenu() { name = "MainMenu"; }

SCENE_CMainMenu::~SCENE_CMainMenu() {
  if (CResidentPack* group = Group()) group->Reset();
}

void SCENE_CMainMenu::Enter() {
  GAME_CGameEnv* env = GAME_GetGameEnv();
  env->SetOverride(env->GetCurrentIndex());
  GAME_CGameWork& work = GAME_GetGameWork();
  work.SceneId = kSceneIdMainMenu;
  work.GameMode = kModeMainMenu;
  NextPhase();
  loadStep = kLoadQueue;
}

void SCENE_CMainMenu::LoadAndWait() {
  // A file error is the base's to report at its own phases; waiting on it here would hold
  // the menu for ever.
  if (GAME_GetGameEnv()->IsSwitching()) return;
  if (loadStep == kLoadQueue) {
    MarkResourceTables();
    if (CResidentPack* group = Group()) group->Load();
    musicRequest = Queue(kMusicSlot, kMusicPath);
    sampleRequest = Queue(kSampleSlot, kSamplePath);
    loadStep = kLoadWait;
    NextPhase();
    return;
  }
  CResidentPack* group = Group();
  if ((group && !group->IsReady()) || !Done(musicRequest) || !Done(sampleRequest)) return;
  VX_FileRequestQueue::Get()->Reset();
  NextPhase();
}

void SCENE_CMainMenu::Build() {
  if (CResidentPack* group = Group()) group->Setup();
  BuildSoundList(kMusicEntry, kMusicSlot);
  BuildSoundList(kSampleEntry, kSampleSlot);
  VX_Sound::FadeAll(100, 1);
  GAME_FadeBackAll(10);
  const uint32_t cue = 0;
  PlaySoundBank4ByIndex(&cue, nullptr, nullptr, 4);
  GetMainMenuWork()->StartVisit();
  // The menus answer the player who started at the title, whatever side a mode left them on.
  GAME_GetGameWork().GiveSide0ToControllingPad();
  GAME_CTrainingModeInfo::GetInstance()->ResetMenuState();
  GAME_GetNetSequence()->SetFrontEndSelection(kModeCodeMainMenu);
  GAME_SetMenuKeyContext(0);
  ApplyKeyAssign();
  NextPhase();
}

void SCENE_CMainMenu::Frame() {
  MainMenuWork* work = GetMainMenuWork();
  work->Update();
  work->Draw();
  GAME_CScreenShots::GetInstance()->Shown(name, uint32_t(work->frameCounter - 1));
  // A scripted pad's "sync menu" steps count from the first frame the entries take keys,
  // after the save check a return to the menu starts and its notices are over. The sync
  // comes at the end of the frame before: this frame's keys were read before it, and a
  // press of the steps it cuts must not reach the entries.
  if (!padScriptSynced && work->frameCounter >= MainMenuWork::kFirstInputFrame && work->exitCounter == -1 &&
      work->decisionDelay == 0 && work->saveChecked && CanOpenSystemMessage() &&
      GetUIInputState()->IsInputBlocked() == 0 && IsUIExclusiveName(VX_String32{}) != 0) {
    padScriptSynced = true;
    host::script::SyncPadScript(host::script::kSyncMenu);
  }
  if (work->exitCounter > MainMenuWork::kLeaveAfter) NextPhase();
}
