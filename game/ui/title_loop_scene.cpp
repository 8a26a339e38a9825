#include <cstdio>
#include <cstring>
#include <string>

#include "Scene/Consumer/cons_MainMenu.h"
#include "Scene/Consumer/cons_ResidentPack.h"
#include "engine/core/fatal_error.h"
#include "engine/core/file_request.h"
#include "engine/core/file_slot_table.h"
#include "engine/core/pac_archive.h"
#include "engine/core/pac_unpack.h"
#include "engine/core/refusal_log.h"
#include "engine/platform/movie_texture.h"
#include "engine/platform/sound_request.h"
#include "engine/render/draw_commands.h"
#include "engine/render/text_queue.h"
#include "game/framework/class_generator_steam.h"
#include "game/framework/fade_controller.h"
#include "game/framework/game_env.h"
#include "game/framework/game_main.h"
#include "game/framework/game_work.h"
#include "game/framework/key_queries.h"
#include "game/framework/menu_key_context.h"
#include "game/framework/roster.h"
#include "game/framework/save_block.h"
#include "game/framework/save_data_manager.h"
#include "game/framework/scene_resources.h"
#include "game/framework/sound_banks.h"
#include "game/framework/steam_system_manager.h"
#include "game/online/net_sequence.h"
#include "Scene/Battle/battle_camera.h"
#include "Scene/Battle/battle_scene.h"
#include "game/ui/etc_layout_pack.h"
#include "game/ui/etc_manager.h"
#include "game/ui/fighter_image_lists.h"
#include "game/ui/match_screen_files.h"
#include "game/ui/ranking_fonts.h"
#include "game/ui/title_loop.h"
#include "game/ui/title_loop_kinds.h"

namespace {

using namespace match_files;

constexpr int32_t kAttractRankingState = 5, kMenuRankingState = 6;
constexpr uint32_t kMaxSteps = 6;
constexpr uint32_t kKeyFreeze = 1;
constexpr uint32_t kKeyFastForward = 11;
constexpr uint32_t kTitleBuilt = 0x2;
constexpr uint32_t kTitleMusicEntry = 4;
constexpr uint32_t kTitleHipTexture = 0, kTitleDdsTexture = 2;
constexpr uint32_t kMovieList = 4;


constexpr char kTitlePackPath[] = "data/etc/title.pac";
constexpr char kOpeningMoviePath[] = "data/movie/didirazizavez.wmv";
constexpr char kTitleMusicPath[] = "data/sound/bgm/02_title.pac";

// Queues the file into the slot; a file the data folder lacks is not asked for (its pack is
// then empty, which the build tolerates) and is refused once.
int32_t LoadTitleFile(uint32_t slot, const char* path) {
  const uint32_t size = GetPackedFileSize(path, 0);
  GAME_CFileSlotTable* slots = GAME_GetFileSlotTable();
  uint32_t index = 0;
  if (!size || !slots->Store(slot, size) || !LoadPackedFileAsync(slots->GetBuffer(slot), path, 0, size, 0, &index)) {
    VX_LogRefusal(path, "cannot be found; the title goes on without it");
    slots->Free(slot);
    return kNoRequest;
  }
  return int32_t(index);
}

// A pack that cannot be unpacked is refused and its view stays empty; the file error it
// raised is answered here, or the next scene's load would end for it.
void UnpackTitleSlot(uint32_t slot) {
  GAME_CFileSlotTable* slots = GAME_GetFileSlotTable();
  VX_FileRequestQueue* queue = VX_FileRequestQueue::Get();
  if (GAME_UnpackFileSlot(slot) || !queue->ErrorCode) return;
  if (std::strcmp(queue->ErrorFile.c_str(), slots->NameOf(slots->GetBuffer(slot))) == 0) queue->ClearError();
}

// A pack asked for ahead of the title, until the title takes it.
struct PackAhead {
  uint32_t slot;
  const char* path;
  int32_t request = kNoRequest;
  bool held = false;
};
PackAhead g_packsAhead[] = {{SCENE_CTitleLoop::kTitleSlot, kTitlePackPath},
                            {SCENE_CTitleLoop::kMusicSlot, kTitleMusicPath}};

// The pack's file request, or kNoRequest (finished) when it was read ahead into its slot.
int32_t LoadOrTakeAhead(uint32_t slot, const char* path) {
  for (PackAhead& ahead : g_packsAhead) {
    if (ahead.slot != slot || !ahead.held) continue;
    ahead.held = false;
    if (GAME_GetFileSlotTable()->GetBuffer(slot)) return kNoRequest;
  }
  return LoadTitleFile(slot, path);
}

// Each state draws a few of the pack's images (the ranking pages' only on those pages):
// an image reaches the device when first drawn. The pack outlives the scene's lists.
void RegisterImages(const VX_PacArchive& images, uint32_t textureKind) {
  const int32_t noPalette = -1;
  for (uint32_t i = 0; i < images.GetCount(); ++i) {
    uint32_t list = 0;
    const char* name = images.GetName(i);
    if (name && GAME_CreateImageListDrawnLater(textureKind, images.GetData(i), images.GetSize(i), &list))
      UiManager()->RegisterTexture(name, &list, 0, &noPalette, 0);
  }
}

void BuildRankingFonts(const VX_PacArchive& fonts) {
  for (uint32_t i = 0; i < fonts.GetCount() && i < GAME_CETCManager::kSharedValues; ++i) {
    uint32_t list = 0;
    if (!GAME_CreateImageListDrawnLater(0, fonts.GetData(i), fonts.GetSize(i), &list)) continue;
    KS_CFontFactory_Ranking factory(i);
    uint32_t font = 0;
    if (!VX_TextQueue::Get()->AddFont(&factory, &font)) continue;
    VX_TextQueue::Get()->GetFont(font)->SetTextureList(0, list);
    UiManager()->SetSharedValue(i, &font);
  }
}

// Four lists of the 19 fighters' images, registered as name0.hip to name3.hip.
void BuildFighterLists(const VX_PacArchive& pack, const char* prefix, const char* name) {
  char registered[4][32];
  for (int copy = 0; copy < 4; ++copy) std::snprintf(registered[copy], sizeof(registered[copy]), "%s%d.hip", name, copy);
  const char* const names[4] = {registered[0], registered[1], registered[2], registered[3]};
  GAME_BuildFighterImageLists(pack, prefix, kRosterSize, names);
}

void RegisterPackImages(uint32_t slot) { RegisterImages(SlotArchive(slot), kTitleHipTexture); }

// The pack without the ranking pages' fonts and backgrounds (most of its bytes), in a
// buffer of its own; done before anything points into the pack. A pack that cannot be
// copied stays whole: the build names a damaged one.
void DropRankingParts(uint32_t slot) {
  GAME_CFileSlotTable* slots = GAME_GetFileSlotTable();
  const uint8_t* pack = slots->GetBuffer(slot);
  const uint32_t packSize = slots->GetSize(slot);
  const uint32_t dropped[] = {SCENE_CTitleLoop::kFontImages, SCENE_CTitleLoop::kBackgrounds};
  uint32_t size = 0;
  if (VX_PacArchive::SizeWithout(pack, packSize, dropped, &size) || size >= packSize) return;
  uint8_t* copy = GAME_CFileSlotTable::AllocateBuffer(size);
  if (!copy) return;
  if (VX_PacArchive::CopyWithout(pack, packSize, dropped, copy, size)) {
    GAME_CFileSlotTable::FreeBuffer(copy);
    return;
  }
  slots->Adopt(slot, copy, size);
}

}  // namespace

void TitleLoop_RequestPacksAhead() {
  for (PackAhead& ahead : g_packsAhead) {
    ahead.request = LoadTitleFile(ahead.slot, ahead.path);
    ahead.held = ahead.request != kNoRequest;
  }
}

int TitleLoop_PacksAheadDone() {
  for (const PackAhead& ahead : g_packsAhead)
    if (ahead.held && !IsLoaded(ahead.request)) return 0;
  return 1;
}

CFixedName256::CFixedName256(const char* name) : text{}, word(-1) {
  if (name) std::strncpy(text, name, sizeof(text) - 1);
}

SCENE_CTitleLoop::SCENE_CTitleLoop() { name = "TitleLoop"; }

void SCENE_CTitleLoop::Phase1() {
  GAME_CGameEnv* env = GAME_GetGameEnv();
  if (!reloadChecked_) {
    env->SelectForScene();
    reloadChecked_ = true;
  }
  if (!env->UpdateReload()) NextPhase();
}

void SCENE_CTitleLoop::RequestLoads() {
  GAME_GetGameWork().GameMode = kModeTitleDemo;
  loadStep = GetResidentGroup_Johchu()->language == GAME_GetLanguageIndex() ? 2 : 0;
  const bool ranking = UiManager()->titleLoopState.state == kMenuRankingState;
  loadsRanking = ranking ? 1 : 0;
  loadsMovie = ranking ? 0 : 1;
  NextPhase();
}

void SCENE_CTitleLoop::QueueLoads() {
  MarkResourceTables();
  titlePackRequest = LoadOrTakeAhead(kTitleSlot, kTitlePackPath);
  charPackRequestM = charPackRequestN = charPackRequestO = namePackRequest = kNoRequest;
  if (loadsRanking) {
    charPackRequestM = LoadTitleFile(kPortraitSlot, "data/etc/cmn_ch_m.pac");
    charPackRequestN = LoadTitleFile(kHeaderSlot, "data/etc/cmn_ch_n.pac");
    charPackRequestO = LoadTitleFile(kRankNameSlot, "data/etc/cmn_ch_o.pac");
    namePackRequest = LoadTitleFile(kNameSlot, "data/etc/cmn_nm_g.pac");
  }
  musicPackRequest = LoadOrTakeAhead(kMusicSlot, kTitleMusicPath);
}

int SCENE_CTitleLoop::LoadsDone() const {
  if (!IsLoaded(titlePackRequest) || !IsLoaded(musicPackRequest)) return 0;
  if (!loadsRanking) return 1;
  return IsLoaded(charPackRequestM) && IsLoaded(charPackRequestN) && IsLoaded(charPackRequestO) &&
         IsLoaded(namePackRequest);
}

void SCENE_CTitleLoop::WaitLoads() {
  CResidentPack* resident = GetResidentGroup_Johchu();
  switch (loadStep) {
    case 0:
      resident->Reset();
      FreeTextureListsToMark1();
      SetTextureListMark1();
      resident->Load();
      loadStep = 1;
      break;
    case 1:
      if (resident->IsReady()) {
        resident->Setup();
        loadStep = 2;
      }
      break;
    case 2:
      QueueLoads();
      loadStep = 3;
      break;
    case 3:
      if (!LoadsDone()) break;
      UnpackTitleSlot(kTitleSlot);
      if (loadsRanking)
        for (uint32_t slot : {kPortraitSlot, kHeaderSlot, kRankNameSlot, kNameSlot}) UnpackTitleSlot(slot);
      loadStep = 4;
      VX_FileRequestQueue::Get()->Reset();
      NextPhase();
      break;
  }
}

void SCENE_CTitleLoop::BuildImages() {
  // The script of an earlier title points into its freed pack: a pack that is short of
  // parts must leave no script behind. A damaged pack is named once a run, however often
  // the title is built on it.
  UiManager()->GetScriptFile(GAME_CETCManager::kSceneLayer)->Attach(nullptr, 0);
  // From the maker logo or the title menu the states never reach the ranking pages.
  const int32_t entry = UiManager()->titleLoopState.state;
  const bool showsRanking = loadsRanking || entry == kAttractRankingState || entry == kMenuRankingState;
  if (!showsRanking) DropRankingParts(kTitleSlot);
  const VX_PacArchive title = SlotArchive(kTitleSlot);
  if (title.GetCount() < kSubFiles) {
    VX_LogRefusal(kTitlePackPath, "holds %u of its %u parts; the title shows no objects", title.GetCount(),
                  uint32_t(kSubFiles));
    return;
  }
  RegisterImages(SubArchive(title, kHipImages), kTitleHipTexture);
  RegisterImages(SubArchive(title, kDdsImages), kTitleDdsTexture);
  if (showsRanking) BuildRankingFonts(SubArchive(title, kFontImages));
  if (loadsRanking) BuildRankingImages();
  if (!GAME_AttachLayoutScript(SubArchive(title, kAnimations), title.GetData(kScript), title.GetSize(kScript),
                               GAME_CETCManager::kSceneLayer))
    VX_LogRefusal(kTitlePackPath, "its script is refused; the title shows no objects");
}

void SCENE_CTitleLoop::BuildRankingImages() {
  BuildFighterLists(SlotArchive(kPortraitSlot), "cmn_ch_m_", "chimg");
  BuildFighterLists(SubArchive(SlotArchive(kTitleSlot), kBackgrounds), "rank_bg_", "bgimg");
  for (uint32_t slot : {kHeaderSlot, kRankNameSlot, kNameSlot}) RegisterPackImages(slot);
}

void SCENE_CTitleLoop::OpenMovie() {
  GAME_CClassGenerator* generator = GAME_GetClassGenerator();
  VX_TextureListTable* lists = VX_TextureListTable::Get();
  uint32_t index = 0;
  if (!generator || !lists->Add(generator->GetTextureListFactory(kMovieList), &index)) return;
  auto* movie = dynamic_cast<VX_CMovieTexture*>(lists->Get(index));
  if (!movie) return;
  movie->Reset(1);
  const GAME_CGameWork& work = GAME_GetGameWork();
  const float volume =
      work.Cabinet.AttractMute ? 0.0f : float(CSaveDataManager::GetSaveData()->GetU32(kSaveMusicVolume)) / 100.0f;
  const float balance = float(work.Cabinet.Pan) / 100.0f;
  CFixedName256 message("NO MESSAGE");
  VX_String256 error;
  error.Assign(message.text);
  // A movie that cannot be opened is skipped (the movie state then passes on at once); the
  // log names the file.
  if (!movie->Open(kOpeningMoviePath, volume, balance, &error)) {
    VX_LogRefusal(kOpeningMoviePath, "%s; the title skips its opening movie", error.text);
    return;
  }
  const int32_t noPalette = -1;
  UiManager()->RegisterTexture(kTitleMovieName, &index, 0, &noPalette, 0);
}

void SCENE_CTitleLoop::Build() {
  TitleLoopState& state = UiManager()->titleLoopState;
  if (state.state != kMenuRankingState) GAME_GetNetSequence()->SetFrontEndSelection(0);
  BuildImages();
  // A title reached after a battle draws its particles and 3-D sprites on the screen's own view.
  BATTLE_CCamera::GetInstance()->SetUpForScreen({1.0f, 0.0f, 0.0f});
  const VX_PacArchive music = SlotArchive(kMusicSlot);
  if (music.GetCount()) CreateSoundList(kTitleMusicEntry, &music, 1, 0);
  if (loadsMovie) OpenMovie();
  GAME_FadeBlackNow();
  VX_Sound::FadeAll(100, 1);
  state.objectHandle = 0;
  state.stateFrames = 0;
  state.fadingOut = 0;
  state.startAccepted = 0;
  GAME_SetMenuKeyContext(2);
  GAME_CGameWork& work = GAME_GetGameWork();
  if (work.Cabinet.AttractMute) VX_Sound::SetMuteAll(1);
  work.Flags |= kTitleBuilt;
  NextPhase();
}

void SCENE_CTitleLoop::Frame() {
  // A pad plugged in while the title waits goes to a side that has none, so a person
  // holding only a pad can start with it.
  if (VXSTEAM_SystemManager* platform = GAME_GetPlatformManager()) platform->RefillPads();
  TitleLoopState& state = UiManager()->titleLoopState;
  uint32_t steps = 1;
  if (state.state == kMenuRankingState) {
    if (GAME_IsKeyOn(kCurrentSidePlayer, kKeyFreeze, VX_String32{}))
      steps = 0;
    else if (GAME_IsKeyOn(kCurrentSidePlayer, kKeyFastForward, VX_String32{}))
      steps = kMaxSteps;
  }
  int32_t done = 0;
  for (uint32_t i = 0; i < steps && !done; ++i) {
    done = state.Step();
    UiManager()->Update(GAME_CETCManager::kSceneLayer);
  }
  VX_Draw::Command1012(0, 0.0f, 0x1000000, 0);
  // The control-tips line the states fill is drawn by the front-end frame.
  UiManager()->DrawObject(GAME_CETCManager::kSceneLayer);
  if (done) {
    GAME_GetGameWork().Flags &= ~kTitleBuilt;
    NextPhase();
  }
}

void SCENE_CTitleLoop::Leave() {
  const int32_t state = UiManager()->titleLoopState.state;
  if (state == 9) MainMenu_SetVisited(0);
  if (state == 7 || state == 9) {
    SCENE_CMainMenuFactory menu;
    if (VX_TaskList* tasks = SCENE_CBattle::SceneTasks()) tasks->AddTask(&menu, SCENE_CBase::kPriority);
  }
  StopBattleSounds(1);
  Kill();
}
