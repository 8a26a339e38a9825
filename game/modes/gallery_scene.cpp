/*
 * Runs the gallery through phases that hand over with NextPhase: graphics and music are requested,
 * waited for and set up, then two pages run each frame until the leave fade is over and the next
 * scene is added. Either page pointer may be null, so each use tests it first. The exit record
 * links the visits: CreateTasks restores the pages from it, StartLeaving has them write to it, and
 * Leave chooses the next scene by its exitKind.
 */
#include "game/modes/gallery_scene.h"

#include "Scene/Consumer/cons_MainMenu.h"
#include "Scene/Consumer/cons_MenuBackdrop.h"
#include "Scene/Consumer/cons_MenuSE.h"
#include "Scene/Consumer/cons_MenuTextRecord.h"
#include "Scene/Consumer/cons_ResidentPack.h"
#include "Scene/Consumer/cons_UIFocusStack.h"
#include "Scene/Consumer/cons_UISprite.h"
#include "engine/core/trace_log.h"
#include "engine/platform/sound_request.h"
#include "game/framework/fade_controller.h"
#include "game/framework/game_work.h"
#include "game/framework/key_queries.h"
#include "game/framework/menu_key_context.h"
#include "game/framework/scene_resources.h"
#include "game/framework/system_manager.h"
#include "game/modes/gallery_scene_sound.h"
#include "game/modes/gallery_sound_task.h"
#include "game/modes/gallery_unlocks.h"
#include "game/modes/gallery_visual_task.h"
#include "game/modes/level_money_corner.h"
#include "game/modes/story/adv_mode_info.h"
#include "game/modes/story/scene_init_story_mode.h"
#include "game/ui/ending_scene.h"
#include "game/ui/etc_manager.h"
#include "game/ui/match_screen_files.h"
#include "game/ui/screen_shots.h"
#include "host/input/pad_script.h"

namespace {

// Logical buttons of the scene: the two page switches and cancel.
enum : uint32_t { kPageKeyA = 15, kPageKeyB = 16, kLeaveKey = 4 };
constexpr int32_t kStaffRollFighter = 11;
constexpr uint32_t kCornerLayer = 53, kFadeQuadLayer = 58;
constexpr uint32_t kGalleryKeyContext = 9;

bool ScenePressed(uint32_t button) { return GAME_IsKeyTrigger(kCurrentSidePlayer, button, VX_String32{}) != 0; }
bool NoExclusiveName() { return GetUIExclusiveNameStack()->depth == 0; }

}  // namespace

GalleryExitRecord& GetGalleryExitRecord() {
  static GalleryExitRecord record;
  return record;
}

SCENE_CGallery::SCENE_CGallery() { name = "GALLERY"; }

// The pages go before the graphic groups, whose pictures the sound page draws. The null tests
// matter because the scene can end before Build has made the pages.
SCENE_CGallery::~SCENE_CGallery() {
  if (visual) visual->Release();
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

// Called until everything requested is in. A group that was not found is skipped rather than
// waited for, so its absence cannot hold the scene here.
void SCENE_CGallery::WaitLoads() {
  if (backdrop_ && !backdrop_->IsReady()) return;
  if (images_ && !images_->IsReady()) return;
  if (!match_files::IsLoaded(musicRequest_)) return;
  NextPhase();
}

void SCENE_CGallery::Build() {
  if (backdrop_) backdrop_->Setup();
  if (images_) images_->Setup();
  CMenuTextRecord::Reset(GetHelpLine());
  CMenuTextRecord::Reset(GetControlTipsLine());
  MenuBackdrop::Init(backdrop_);
  MenuBackdrop::SetVariant(2);
  CreateTasks();
  StartGalleryMusic();
  // The screen is made black first, so that the fade back starts from black on the gallery's first
  // frame.
  GAME_FadeBlackNow();
  GAME_FadeBackAll(kOpenFadeFrames);
  CountGalleryUnlocks();
  // The gallery's own keys, read by both pads' menu controllers.
  GAME_SetMenuKeyContext(kGalleryKeyContext);
  NextPhase();
}

void SCENE_CGallery::CreateTasks() {
  visual = CreateVisualTask();
  sound = CreateSoundTask();
  const GalleryExitRecord& saved = GetGalleryExitRecord();
  // Positions are restored before Activate, so the picture page becomes active with its saved cell
  // already in place.
  if (visual) visual->RestoreExitRecord(saved);
  if (sound) sound->RestoreExitRecord(saved);
  if (visual) visual->Activate();
}

void SCENE_CGallery::Frame() {
  // A pad script's "sync menu" line waits for the gallery as for the main menu.
  if (++frames_ == kOpenFadeFrames) host::script::SyncPadScript(host::script::kSyncMenu);
  if (visual) visual->Update();
  if (sound) sound->Update();
  // Switching follows both updates, so a newly activated page is drawn in this frame but has its
  // first update as the active page in the next.
  SwitchTasks();
  MenuBackdrop::Update();
  if (!visual || !visual->IsMoviePlaying()) MenuBackdrop::Draw();
  if (visual) visual->Draw();
  if (sound) sound->Draw();
  DrawPlayerLevelAndMoney(int32_t(kCornerLayer), 1.0f);
  StepExit();
  // The black quad's alpha follows the leave count: at fade 10 of 20 it is 10 / 20 * 255 + 0.5,
  // cut to 128, which gives the colour 0x80000000.
  if (fade >= 1)
    DrawUISprite2(0.0f, 0.0f, 1280.0f, 768.0f, 0.0f, uint32_t(float(fade) / float(kFadeFrames) * 255.0f + 0.5f) << 24,
                  kBlendNormal, 0, 0, kFadeQuadLayer, nullptr);
  // frames_ was already raised above, so the first frame is reported as 0.
  GAME_CScreenShots::GetInstance()->Shown(name, uint32_t(frames_ - 1));
}

void SCENE_CGallery::Step() {
  if (visual) visual->Update();
  if (sound) sound->Update();
  SwitchTasks();
  StepExit();
}

void SCENE_CGallery::SwitchTasks() {
  // Needs both pages, and stops once leaving has begun, because the pages have by then written
  // their state to the exit record.
  if (!visual || !sound || leaving) return;
  // Both keys do the same thing: with two pages, either one simply goes to the other. Nothing
  // switches while a name is on the exclusive stack.
  if (!(ScenePressed(kPageKeyA) || ScenePressed(kPageKeyB)) || !NoExclusiveName()) return;
  if (activeTask == kVisualTask) {
    // Only the active page is asked, and before anything changes, so a refusal leaves both pages
    // and the backdrop as they were.
    if (!visual->CanLeave()) return;
    visual->Deactivate();
    sound->Activate();
    activeTask = kSoundTask;
    VX_TraceLine("gallery sounds");
    MenuBackdrop::SetMode(1);
    PlayMenuSE_Default(VX_String32::Of("airdash_m.wav"));
    return;
  }
  if (!sound->CanLeave()) return;
  visual->Activate();
  sound->Deactivate();
  activeTask = kVisualTask;
  VX_TraceLine("gallery pictures");
  MenuBackdrop::SetMode(0);
}

void SCENE_CGallery::StepExit() {
  if (leaving) {
    if (fade < kFadeFrames) ++fade;
    // Waits for the scene's own count as well as the system fade, so the next scene is not added
    // while the picture is still visible.
    if (fade >= kFadeFrames && GAME_IsFadeDone(0)) NextPhase();
    return;
  }
  if (fade > 0) --fade;
  // Unlike the page switch, cancel needs the consent of both pages. A page's own exit request
  // below skips this test and plays no cancel sound.
  const bool canLeave = (!visual || visual->CanLeave()) && (!sound || sound->CanLeave());
  const bool cancel = ScenePressed(kLeaveKey) && NoExclusiveName() && canLeave;
  const bool requested = (visual && visual->IsExitRequested()) || (sound && sound->IsExitRequested());
  if (cancel) PlayMenuSE_06();
  if (cancel || requested) StartLeaving();
}

void SCENE_CGallery::StartLeaving() {
  GalleryExitRecord& record = GetGalleryExitRecord();
  if (visual) visual->SaveExitRecord(record);
  if (sound) sound->SaveExitRecord(record);
  // From here StepExit only counts the fade, so the record is saved once and a second cancel has
  // no effect.
  leaving = 1;
  fade = 0;
  GAME_FadeOut(kFadeFrames);
  VX_Sound::FadeAll(0, kFadeFrames);
}

void SCENE_CGallery::Leave() {
  GAME_CGameWork& work = GAME_GetGameWork();
  GalleryExitRecord& record = GetGalleryExitRecord();
  const int32_t kind = record.exitKind;
  // Covers kinds 1 to 4: the arcade ending and the three staff rolls.
  if (kind >= GalleryExitRecord::kArcadeEnding && kind <= GalleryExitRecord::kStaffRoll3) {
    work.CurrentSide = 0;
    work.PlayerRecord[0].RankingKind = kModeGallery;
    if (kind == GalleryExitRecord::kArcadeEnding) {
      work.PlayerRecord[0].Fighter = record.exitArgument;
      GAME_FadeOutLayer1(1);
    } else {
      // Kind 2 runs with fighter 0, kinds 3 and 4 with fighter 11. Kind 3, for example, sets
      // fighter 11 and ending state 3.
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
    // Only the return to the main menu clears the position. The ending and story branches leave it
    // in the record, so the gallery reopens on the same cell afterwards.
    record.cursor = record.topRow = record.exitKind = record.exitArgument = 0;
    match_files::AddScene<SCENE_CMainMenuFactory>();
  }
  StopBattleSounds(0);
  Kill();
}
