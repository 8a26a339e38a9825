#include "game/modes/gallery_scene.h"

#include <cstdio>
#include <cstring>

#include "Scene/Consumer/cons_MainMenu.h"
#include "Scene/Consumer/cons_MenuBackdrop.h"
#include "Scene/Consumer/cons_MenuSE.h"
#include "Scene/Consumer/cons_MsgWindow.h"
#include "Scene/Consumer/cons_ResidentPack.h"
#include "engine/platform/sound_request.h"
#include "game/framework/fade_controller.h"
#include "game/framework/game_work.h"
#include "game/framework/key_queries.h"
#include "game/framework/save_data_manager.h"
#include "game/framework/scene_resources.h"
#include "game/modes/gallery_content.h"
#include "game/modes/gallery_scene_sound.h"
#include "game/modes/gallery_sound_task.h"
#include "game/modes/gallery_unlocks.h"
#include "game/modes/story/adv_mode_info.h"
#include "game/modes/story/scene_init_story_mode.h"
#include "game/ui/ending_scene.h"
#include "game/ui/etc_manager.h"
#include "game/ui/match_screen_files.h"
#include "game/ui/screen_shots.h"
#include "engine/platform/sound_request.h"
#include "host/input/pad_script.h"

namespace {

// Logical buttons of the gallery's menu keys.
enum : uint32_t {
  kViewCancel = 2,
  kDecide = 3,
  kCancel = 4,
  kSkip = 5,
  kCaption = 6,
  kUp = 7,
  kDown = 8,
  kLeft = 9,
  kRight = 10,
  kResetView = 11,
  kPreviousItem = 15,
  kNextItem = 16,
  kGroupBack = 17,
  kGroupNext = 18
};
constexpr uint32_t kZoomIn = 17, kZoomOut = 18;
constexpr int32_t kSoundFadeFrames = 20;
constexpr int32_t kStaffRollFighter = 11;

bool Pressed(uint32_t button) { return GAME_IsKeyTrigger(kCurrentSidePlayer, button, VX_String32{}) != 0; }
bool Repeated(uint32_t button) { return GAME_IsKeyRepeat(kCurrentSidePlayer, button, VX_String32{}) != 0; }
bool Held(uint32_t button) { return GAME_IsKeyOn(kCurrentSidePlayer, button, VX_String32{}) != 0; }

// Kinds the image viewer shows.
bool IsIllustration(uint32_t kind) {
  return kind <= kGallerySpecialImage || kind == kGalleryExtraImage || kind == kGalleryArtwork;
}

int32_t OpenWindow(const char* text, bool yesNo) {
  GAME_CMessageBoxParam request;
  request.Init();
  request.text.Assign(text);
  if (yesNo)
    MsgWindow_SetYesNo(&request);
  else
    MsgWindow_SetOK(&request);
  return MsgWindow_Open(GetMessageWindow(0), request);
}

// 1 first button, 2 second (or closed without an answer), 0 while the window is open.
int32_t WindowAnswer(int32_t ticket) {
  const int32_t answer = MsgWindow_GetResultIf(GetMessageWindow(0), ticket);
  if (answer) return answer;
  return MsgWindow_IsOpen(GetMessageWindow(0)) ? 0 : 2;
}

}  // namespace

GalleryExitRecord& GetGalleryExitRecord() {
  static GalleryExitRecord record;
  return record;
}

SCENE_CGallery::SCENE_CGallery() { name = "GALLERY"; }

SCENE_CGallery::~SCENE_CGallery() {
  if (sound) sound->Release();
  ReleaseGalleryMusic();
  if (backdrop_) backdrop_->Reset();
  if (images_) images_->Reset();
}

void SCENE_CGallery::RequestLoads() {
  MarkResourceTables();
  backdrop_ = GetResidentGroup("gr_gallery_bg");
  if (backdrop_) backdrop_->Load();
  images_ = GetResidentGroup("gr_gallery");
  if (images_) images_->Load();
  musicRequest_ = RequestGalleryMusic();
  NextPhase();
}

void SCENE_CGallery::WaitLoads() {
  if (backdrop_ && !backdrop_->IsReady()) return;
  if (images_ && !images_->IsReady()) return;
  if (!match_files::IsLoaded(musicRequest_)) return;
  NextPhase();
}

void SCENE_CGallery::Build() {
  if (backdrop_) backdrop_->Setup();
  if (images_) images_->Setup();
  MenuBackdrop::Init(backdrop_);
  MenuBackdrop::SetVariant(2);
  const GalleryExitRecord& saved = GetGalleryExitRecord();
  grid.Restore(saved.cursor, saved.topRow);
  exit = GalleryExitRecord{};
  GAME_FadeBlackNow();
  GAME_FadeBackAll(kOpenFadeFrames);
  sound = CreateSoundTask();
  StartGalleryMusic();
  CountGalleryUnlocks();
  CreateViewers();
  NextPhase();
}

void SCENE_CGallery::CreateViewers() {
  const GalleryContentRecord* cells = GalleryContent::GetCell(0);
  imageViewer = std::make_unique<ImageViewer>(cells, kGalleryCells);
  if (!imageViewer->Init()) imageViewer.reset();
  movieViewer = std::make_unique<MovieViewer>(cells, kGalleryCells);
  if (!movieViewer->Init()) movieViewer.reset();
}

void SCENE_CGallery::Frame() {
  MenuBackdrop::Update();
  MenuBackdrop::Draw();
  // A pad script's "sync menu" line waits for the gallery as for the main menu.
  if (++frames_ == kOpenFadeFrames) host::script::SyncPadScript(host::script::kSyncMenu);
  Step();
  Draw();
  GAME_CScreenShots::GetInstance()->Shown(name, uint32_t(frames_ - 1));
  if (state == kLeaving && fade >= kFadeFrames && GAME_IsFadeDone(0)) NextPhase();
}

void SCENE_CGallery::Step() {
  if (StepSoundPage()) return;
  switch (state) {
    case kBrowse:
      Browse();
      break;
    case kViewing:
      View();
      break;
    case kMovieStart:
    case kMoviePlaying:
    case kMovieBack:
      PlayMovie();
      break;
    case kConfirm:
      if (const int32_t answer = WindowAnswer(ticket_)) {
        if (answer == 1 && BuyGalleryItem(grid.Cell())) PlayMenuSE_Default(VX_String32::Of("ukemi_normal.wav"));
        state = kBrowse;
      }
      break;
    case kMessage:
      if (WindowAnswer(ticket_)) state = kBrowse;
      break;
    case kLeaving:
      if (fade < kFadeFrames) ++fade;
      break;
    default:
      break;
  }
  if (imageViewer) imageViewer->Update();
  if (movieViewer) movieViewer->Update();
  // A pack that could not be shown is answered here, once the viewer has let go of it.
  if (imageViewer && imageViewer->failed && state != kMessage) {
    imageViewer->failed = 0;
    ShowMessage("GV_CannotOpenItem");
  }
}

void SCENE_CGallery::View() {
  if (!imageViewer || imageViewer->Closed()) {
    state = kBrowse;
    return;
  }
  if (!imageViewer->Showing()) return;
  ImageViewerKeys keys;
  keys.cancel = Held(kViewCancel);
  keys.up = Held(kUp), keys.down = Held(kDown), keys.left = Held(kLeft), keys.right = Held(kRight);
  keys.zoomIn = Held(kZoomIn), keys.zoomOut = Held(kZoomOut);
  keys.decide = Pressed(kDecide), keys.reset = Pressed(kResetView), keys.caption = Pressed(kCaption);
  imageViewer->Input(keys);
  if (keys.cancel) return;
  if (Pressed(kPreviousItem)) ViewNeighbour(false);
  else if (Pressed(kNextItem)) ViewNeighbour(true);
}

void SCENE_CGallery::ViewNeighbour(bool forward) {
  CSaveDataManager* save = CSaveDataManager::GetInstance();
  for (int tries = 0; tries < kGalleryCells; ++tries) {
    if (forward)
      grid.Right();
    else
      grid.Left();
    const GalleryContentRecord* record = GalleryContent::GetCell(grid.Cell());
    const int flag = GalleryContent::GetFlagIndex(grid.Cell());
    if (record && IsIllustration(record->kind) && save->IsSeen(flag)) {
      PlayMenuSE_03();
      save->MarkOld(flag);
      imageViewer->Open(grid.Cell());
      return;
    }
  }
}

void SCENE_CGallery::PlayMovie() {
  switch (state) {
    case kMovieStart:
      overlay += kOverlayStep;
      if (overlay < 1.0f) return;
      overlay = 1.0f;
      if (imageViewer) imageViewer->ReleaseImage();
      VX_Sound::StopAll();
      if (movieViewer && movieViewer->Start(grid.Cell())) {
        state = kMoviePlaying;
        return;
      }
      overlay = 0.0f;
      VX_Sound::FadeAll(100, kSoundFadeFrames);
      ShowMessage("GV_CannotOpenItem");
      return;
    case kMoviePlaying:
      if (!movieViewer->Stopped() && !Held(kSkip) && !Held(kViewCancel)) return;
      movieViewer->Stop();
      state = kMovieBack;
      return;
    default:
      overlay = 0.0f;
      VX_Sound::FadeAll(100, kSoundFadeFrames);
      state = kBrowse;
      return;
  }
}

void SCENE_CGallery::ShowMessage(const char* text) {
  ticket_ = OpenWindow(text, false);
  state = kMessage;
}

void SCENE_CGallery::Browse() {
  const GalleryGrid before = grid;
  if (Repeated(kUp)) grid.Up();
  if (Repeated(kDown)) grid.Down();
  if (Repeated(kLeft)) grid.Left();
  if (Repeated(kRight)) grid.Right();
  if (Pressed(kGroupBack)) grid.GroupBack();
  if (Pressed(kGroupNext)) grid.GroupNext();
  if (grid.Cell() != before.Cell()) PlayMenuSE_02();
  if (Pressed(kDecide)) {
    Decide();
  } else if (Pressed(kCancel)) {
    PlayMenuSE_06();
    exit.exitKind = GalleryExitRecord::kMainMenu;
    StartLeaving();
  }
}

void SCENE_CGallery::Decide() {
  const int cell = grid.Cell();
  const GalleryContentRecord* record = GalleryContent::GetCell(cell);
  if (!record || GalleryContent::GetGroup(record->kind) == kGalleryNoGroup) return;
  CSaveDataManager* save = CSaveDataManager::GetInstance();
  const int flag = GalleryContent::GetFlagIndex(cell);
  if (!save->IsSeen(flag)) {
    const GalleryPurchase answer = JudgeGalleryPurchase(record->price, record->level, save->GetLevel(), save->GetMoney());
    if (answer == GalleryPurchase::kOffer) {
      ticket_ = OpenWindow("GV_ConfirmBuyImage", true);
      state = kConfirm;
      return;
    }
    PlayMenuSE_08();
    if (const char* text = GalleryRefusalText(answer)) {
      ticket_ = OpenWindow(text, false);
      state = kMessage;
    }
    return;
  }
  PlayMenuSE_00();
  save->MarkOld(flag);
  switch (record->kind) {
    case kGalleryArcadeEnding:
      exit.exitKind = GalleryExitRecord::kArcadeEnding;
      exit.exitArgument = GalleryContent::EndingFighter(record->name);
      return StartLeaving();
    case kGalleryStaffRoll1:
    case kGalleryStaffRoll2:
    case kGalleryStaffRoll3:
      exit.exitKind = GalleryExitRecord::kStaffRoll1 + int32_t(record->kind - kGalleryStaffRoll1);
      return StartLeaving();
    case kGalleryStoryEntry:
      exit.exitKind = GalleryExitRecord::kStoryScene;
      std::snprintf(exit.sceneName, sizeof exit.sceneName, "%s", record->name);
      exit.scenarioNumber = GalleryContent::StoryScenarioOfFlag(flag);
      return StartLeaving();
    case kGalleryMovie:
      overlay = 0.0f;
      VX_Sound::FadeAll(0, kSoundFadeFrames);
      state = kMovieStart;
      return;
    default:
      if (!IsIllustration(record->kind) || !imageViewer) return;
      imageViewer->Open(cell);
      state = kViewing;
      return;
  }
}

void SCENE_CGallery::StartLeaving() {
  exit.cursor = grid.cursor;
  exit.topRow = grid.top;
  GetGalleryExitRecord() = exit;
  state = kLeaving;
  fade = 0;
  GAME_FadeOut(kFadeFrames);
  VX_Sound::FadeAll(0, kFadeFrames);
}

void SCENE_CGallery::Leave() {
  GAME_CGameWork& work = GAME_GetGameWork();
  GalleryExitRecord& record = GetGalleryExitRecord();
  const int32_t kind = record.exitKind;
  if (kind >= GalleryExitRecord::kArcadeEnding && kind <= GalleryExitRecord::kStaffRoll3) {
    work.CurrentSide = 0;
    work.PlayerRecord[0].RankingKind = kModeGallery;
    if (kind == GalleryExitRecord::kArcadeEnding) {
      work.PlayerRecord[0].Fighter = record.exitArgument;
      GAME_FadeOutLayer1(1);
    } else {
      work.PlayerRecord[0].Fighter = kind == GalleryExitRecord::kStaffRoll1 ? 0 : kStaffRollFighter;
      GAME_CETCManager::GetInstance()->endingState.state = kind;  // the staff roll to play: states 2 to 4
      GAME_FadeBlackNow();
    }
    match_files::AddScene<SCENE_CEndingFactory>();
  } else if (kind == GalleryExitRecord::kStoryScene) {
    work.CurrentSide = 0;
    work.SetPlayerHuman(0);
    GAME_CAdvModeInfo* story = GAME_CAdvModeInfo::GetInstance();
    story->scenario = record.scenarioNumber;
    story->startLabel.Assign(record.sceneName);
    match_files::AddScene<SCENE_CInitStoryModeFactory>();
  } else {
    record.cursor = record.topRow = record.exitKind = record.exitArgument = 0;
    match_files::AddScene<SCENE_CMainMenuFactory>();
  }
  StopBattleSounds(0);
  Kill();
}
