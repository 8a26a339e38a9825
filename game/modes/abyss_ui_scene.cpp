/*
 * Carries one abyss visit from loading to the choice of the next scene. The early phases request
 * the boss table, the sprite groups and the music, wait until all are in, then set up the screen
 * that AbyssUIState's mode names. From then on Frame runs one screen per frame, and once the leave
 * count reaches 40 Transition either switches the mode inside the same scene or ends it. Leave
 * reads the final mode to queue a following scene or request the main menu. The run itself sits in
 * AbyssState and the spendable money in the save data, so both outlast this object.
 */
#include "game/modes/abyss_ui_scene.h"

#include <cstdio>

#include "Scene/Consumer/cons_FrontEndPanels.h"
#include "Scene/Consumer/cons_LocalizeDraw.h"
#include "Scene/Consumer/cons_MenuBackdrop.h"
#include "Scene/Consumer/cons_MenuTextRecord.h"
#include "Scene/Consumer/cons_MsgWindow.h"
#include "Scene/Consumer/cons_ResidentPack.h"
#include "Scene/Consumer/cons_SpriteDrawParam.h"
#include "engine/core/application.h"
#include "engine/core/file_slot_table.h"
#include "engine/core/refusal_log.h"
#include "host/input/pad_script.h"
#include "game/framework/fade_controller.h"
#include "game/framework/game_env.h"
#include "game/framework/game_work.h"
#include "game/framework/match_setup.h"
#include "game/framework/menu_key_context.h"
#include "game/framework/save_data_manager.h"
#include "game/framework/scene_resources.h"
#include "game/framework/sound_routing.h"
#include "game/framework/system_manager.h"
#include "game/modes/abyss_boss_table.h"
#include "game/modes/abyss_course_menu.h"
#include "game/modes/abyss_main_menu.h"
#include "game/modes/abyss_music.h"
#include "game/modes/abyss_param_window.h"
#include "game/modes/abyss_save.h"
#include "game/modes/abyss_shop_menu.h"
#include "game/modes/abyss_sprites.h"
#include "game/modes/abyss_state.h"
#include "game/modes/abyss_ui_state.h"
#include "game/ui/char_select_scene.h"
#include "game/ui/match_screen_files.h"
#include "game/ui/screen_shots.h"
#include "game/ui/vs_info_scene.h"

namespace {

constexpr uint32_t kMainMenuTopMode = 2;
constexpr uint32_t kDescentKeyContext = 12;
constexpr int32_t kOpenFade = 10;
constexpr uint32_t kFirstInputFrame = 16;
constexpr int32_t kCourseSelectBackdrop = 10;
constexpr int32_t kShopBackdrop = 11;

uint32_t SaveMoney() { return CSaveDataManager::GetInstance()->GetMoney(); }

// Undoes the shop's spending by writing back the purse that RequestLoads noted when this scene
// began. It suits only exits where the descent was not started, since it overwrites any change
// made to the money since then.
void RestoreEntryMoney() {
  CSaveDataManager::GetSaveData()->SetU32(kSaveMoney, GetAbyssUIState()->entryMoney);
}

void SceneText(const char* text, float x, float y, uint32_t literal) {
  DrawAbyssText(text, x, y, 0xFFFFFFFF, literal, KS_SpriteDrawParam::kAlignLeft, kAbyssScreenLayer);
}

// The resume: the suspended run restored into the run and the player record, the save's
// suspended run cleared, the descent next.
void ResumeSuspendedRun() {
  AbyssState* run = GetAbyssState();
  const CSaveDataBlock& save = *CSaveDataManager::GetSaveData();
  const int side = int(run->playerSide & 1);
  GAME_CGameWork& work = GAME_GetGameWork();
  GAME_CPlayerRecord& record = work.PlayerRecord[side];
  // Colour and next selection are read through a reference into the live save block, so they must
  // be fetched before ClearAbyssRecord below empties the suspended run. LoadSuspendedRun has to
  // come before that call for the same reason.
  const int32_t colour = save.GetI32(kSaveAbyssBlock + kAbyssSaveRunColour);
  const int32_t next = save.GetI32(kSaveAbyssBlock + kAbyssSaveRunNextSelection);
  run->LoadSuspendedRun();
  record.Fighter = int32_t(run->sides[side].fighter);
  record.Colour = colour;
  record.OpponentColour = next;
  work.CommitSelection(side);
  CSaveDataManager::GetInstance()->ClearAbyssRecord();
  AbyssUIState* ui = GetAbyssUIState();
  // Only the displayed depth is capped: a run at depth 120000 shows 99999 while run->depth keeps
  // its value.
  ui->shownDepth = run->depth < kAbyssDepthShownCap ? run->depth : kAbyssDepthShownCap;
  ui->mode = AbyssUIState::kModeDescent;
  ui->introDone = 1;
}

}  // namespace

SCENE_CAbyssUI::SCENE_CAbyssUI() { name = "ABYSS"; }

// The groups are still null if the scene dies before RequestLoads, hence the checks.
SCENE_CAbyssUI::~SCENE_CAbyssUI() {
  if (screenGroup_) screenGroup_->Reset();
  if (backdropGroup_) backdropGroup_->Reset();
  StopSoundEntry12();
  ReleaseAbyssMusic();
}

// Repeats each frame until the environment has finished reloading; reloadChecked_ makes sure the
// selection that starts it is made only once.
void SCENE_CAbyssUI::Phase1() {
  GAME_CGameEnv* env = GAME_GetGameEnv();
  if (!reloadChecked_) {
    env->SelectForScene();
    reloadChecked_ = true;
  }
  if (!env->UpdateReload()) NextPhase();
}

void SCENE_CAbyssUI::RequestLoads() {
  MarkResourceTables();
  AbyssUIState* ui = GetAbyssUIState();
  // This snapshot is the reference for the whole visit: RestoreEntryMoney returns to it, and
  // Transition subtracts the current purse from it to get the run's expense.
  ui->entryMoney = SaveMoney();
  ui->sceneFrames = 0;
  ui->decided = 0;
  ui->quit = 0;
  // The UI record outlives scenes, so a leave count left at 40 or more by the previous visit would
  // fire Transition in the first frame if it were not reset here.
  ui->ResetScreen();
  if (GetAbyssState()->bossTableNeeded)
    bossRequest_ = match_files::LoadIntoSlot(kAbyssBossFileSlot, AbyssBossArchivePath());
  screenGroup_ = GetResidentGroup("gr_abyss");
  backdropGroup_ = GetResidentGroup("gr_abyss_bg");
  for (CResidentPack* group : {screenGroup_, backdropGroup_})
    if (group) group->Load();
  if (ui->mode == AbyssUIState::kModeCourseSelect) GetAbyssCourseMenu()->Reset();
  if (ui->mode == AbyssUIState::kModeMenuEntered || ui->mode == AbyssUIState::kModeMenu) {
    GetAbyssShopMenu()->BuildMenu();
    GetAbyssMainMenu()->BuildMenu();
  }
  RequestAbyssMusic(musicRequests_);
  NextPhase();
}

// Polled every frame. A single unfinished file or group ends the check early, and a group that was
// not found is skipped so that it can't hold up the scene.
void SCENE_CAbyssUI::WaitLoads() {
  if (!match_files::IsLoaded(bossRequest_)) return;
  for (int32_t request : musicRequests_)
    if (!match_files::IsLoaded(request)) return;
  for (CResidentPack* group : {screenGroup_, backdropGroup_})
    if (group && !group->IsReady()) return;
  NextPhase();
}

void SCENE_CAbyssUI::Build() {
  AbyssUIState* ui = GetAbyssUIState();
  AbyssState* run = GetAbyssState();
  for (CResidentPack* group : {screenGroup_, backdropGroup_})
    if (group) group->Setup();
  MenuBackdrop::Init(backdropGroup_);
  BuildAbyssMusic();
  if (run->bossTableNeeded && bossRequest_ >= 0) {
    GAME_CFileSlotTable* slots = GAME_GetFileSlotTable();
    // A null answer means the table was accepted; otherwise it is the reason, which goes to the
    // log. The slot is freed in both cases, after the copy has read its buffer.
    const char* refused = CopyAbyssBossTable(run, slots->GetBuffer(kAbyssBossFileSlot),
                                             slots->GetSize(kAbyssBossFileSlot));
    if (refused) VX_LogRefusal(AbyssBossArchivePath(), "%s", refused);
    slots->Free(kAbyssBossFileSlot);
  }
  // The flag is tested a second time on purpose: still being set after the copy step is what
  // counts as failure, whether the file never loaded or its content was refused. No menu is
  // activated then, and the nonzero ticket makes Frame wait for the notice.
  if (run->bossTableNeeded) {
    GAME_CMessageBoxParam request;
    request.Init();
    request.text.Assign("ABY_MESSAGE_BOSS_TABLE_MISSING");
    request.fileName.Assign(AbyssBossArchivePath());
    MsgWindow_SetOK(&request);
    refusal_ = MsgWindow_Open(GetMessageWindow(0), request);
  } else if (ui->mode == AbyssUIState::kModeCourseSelect) {
    GetAbyssCourseMenu()->active = 1;
    MenuBackdrop::SetVariant(kCourseSelectBackdrop);
  } else if (ui->mode == AbyssUIState::kModeMenuEntered || ui->mode == AbyssUIState::kModeMenu) {
    GetAbyssShopMenu()->BuildList();
    GetAbyssMainMenu()->SetActive(1);
    ui->introDone = 0;
    ui->shownDepth = 1;
    MenuBackdrop::SetVariant(kShopBackdrop);
  }
  // Drops whatever screen fade the previous scene left in the shared record. The opening itself
  // uses the game's own fade, black at once and then clearing over 10 frames.
  ui->fade = AbyssScreenFade();
  GAME_FadeBlackNow();
  GAME_FadeBackAll(kOpenFade);
  PlayAbyssMusic(AbyssMusicOfMode(ui->mode));
  CMenuTextRecord::Init(GetControlTipsLine());
  CMenuTextRecord::Init(GetHelpLine());
  GAME_SetMenuKeyContext(ui->mode == AbyssUIState::kModeDescent ? kDescentKeyContext : 0);
  NextPhase();
}

// The amount shown is the save's purse, not run->money, so shop purchases appear at once.
void SCENE_CAbyssUI::DrawMenuScreen() {
  const AbyssState* run = GetAbyssState();
  char money[32];
  std::snprintf(money, sizeof money, "%7u", SaveMoney());
  DrawAbyssImage("bar.hip", 946.0f, 64.0f, 0xFFFFFFFF, kAbyssScreenLayer, false);
  DrawAbyssDigits(AbyssDigitFont::kDrop, money, 1210.0f, 88.0f, 0xFFFFFFFF, kAbyssScreenLayer, true);
  DrawAbyssPortrait(946.0f, 195.0f, 945.0f, 333.0f, kAbyssScreenLayer);
  char hp[32];
  std::snprintf(hp, sizeof hp, "%3d%%", run->HpPercentOfFighter());
  SceneText(hp, 1180.0f, 345.0f, 1);
  DrawAbyssParamWindow(930.0f, 380.0f, kAbyssScreenLayer);
}

// Called every frame once the leave count is high enough, so returning false means either waiting
// for a menu to close or having moved to another mode. Mode changes go through ResetScreen, which
// zeroes the leave count; without that the new screen would be left in the next frame.
bool SCENE_CAbyssUI::Transition() {
  AbyssUIState* ui = GetAbyssUIState();
  AbyssState* run = GetAbyssState();
  switch (ui->mode) {
    case AbyssUIState::kModeCourseSelect:
      if (GetAbyssCourseMenu()->active) return false;
      if (!ui->decided) ui->mode = AbyssUIState::kModeExit;
      return true;
    case AbyssUIState::kModeMenuEntered:
    case AbyssUIState::kModeMenu:
      if (ui->shopVisited) {
        // Slot states 1 and 3 become 2 after a shop visit. The loop may run again while the main
        // menu is still active, but it then finds no 1 or 3 left to change.
        for (uint32_t& state : run->itemSlotStates)
          if (state == 1 || state == 3) state = 2;
        run->SaveItemStates();
      }
      if (!ui->decided) {
        ui->mode = AbyssUIState::kModeExit;
        return true;
      }
      if (GetAbyssMainMenu()->active) return false;
      ui->mode = AbyssUIState::kModeDescent;
      ui->ResetScreen();
      // The expense is what the shop took during this visit: entering with 5000 and leaving with
      // 3800 records 1200.
      run->expense = ui->entryMoney - SaveMoney();
      PlayAbyssMusic(AbyssMusicOfMode(ui->mode));
      GAME_SetMenuKeyContext(kDescentKeyContext);
      return false;
    case AbyssUIState::kModeDescent:
      // Quitting is tested before the goal, so a run that is quit goes straight to the result.
      // With neither, the scene ends still in descent mode, which Leave turns into the next
      // battle.
      if (ui->quit) {
        ui->ResetScreen();
        ui->mode = AbyssUIState::kModeResult;
        PlayAbyssMusic(AbyssMusicOfMode(ui->mode));
        return false;
      }
      if (run->CheckGoalReached()) {
        ui->ResetScreen();
        ui->mode = AbyssUIState::kModeGoal;
        PlayAbyssMusic(AbyssMusicOfMode(ui->mode));
        return false;
      }
      return true;
    case AbyssUIState::kModeGoal:
      ui->ResetScreen();
      ui->mode = AbyssUIState::kModeResult;
      PlayAbyssMusic(AbyssMusicOfMode(ui->mode));
      return false;
    default:
      return true;
  }
}

void SCENE_CAbyssUI::Frame() {
  AbyssUIState* ui = GetAbyssUIState();
  // A pad script's "sync menu" line waits for each abyss screen as for the main menu.
  if (++ui->sceneFrames == kFirstInputFrame) host::script::SyncPadScript(host::script::kSyncMenu);
  // StartLeaving sets the count to 1 and it grows here, so it reads 40 in the 39th frame after
  // that one. This leaves the screens time to run their closing animation.
  if (ui->leave) ++ui->leave;
  if (refusal_) {
    // A window that closed without giving a result counts as an answer too; otherwise the scene
    // would wait here forever.
    if (MsgWindow_GetResultIf(GetMessageWindow(0), refusal_) || !MsgWindow_IsOpen(GetMessageWindow(0))) {
      refusal_ = 0;
      ui->decided = 0;
      ui->mode = AbyssUIState::kModeExit;
      NextPhase();
    }
    return;
  }
  // The backdrop belongs to the course select and the abyss menu; the descent, goal and
  // result screens draw their own.
  if (ui->mode <= AbyssUIState::kModeMenu) {
    MenuBackdrop::Update();
    MenuBackdrop::Draw();
  }
  GAME_CScreenShots::GetInstance()->Shown(name, ui->sceneFrames);
  switch (ui->mode) {
    case AbyssUIState::kModeCourseSelect:
      GetAbyssCourseMenu()->Update();
      GetAbyssCourseMenu()->Draw();
      break;
    case AbyssUIState::kModeMenu:
      DrawMenuScreen();
      break;
    case AbyssUIState::kModeDescent:
      ui->UpdateDescent();
      break;
    case AbyssUIState::kModeGoal:
      ui->UpdateConquest();
      break;
    case AbyssUIState::kModeResult:
      ui->UpdateResult();
      break;
    default:
      break;
  }
  // Stepped and drawn after the screen so that the fade covers it.
  ui->fade.Step();
  ui->fade.Draw();
  if (ui->leave >= AbyssUIState::kLeaveFrames && Transition()) NextPhase();
}

void SCENE_CAbyssUI::Leave() {
  AbyssUIState* ui = GetAbyssUIState();
  AbyssState* run = GetAbyssState();
  switch (ui->mode) {
    case AbyssUIState::kModeCourseSelect:
      // Makes the next abyss scene load a boss table for the course just chosen. On a resume that
      // scene opens directly on the descent, because ResumeSuspendedRun sets the mode before it is
      // queued.
      run->bossTableNeeded = 1;
      if (GetAbyssCourseMenu()->result == AbyssCourseMenu::kResultContinue) {
        ResumeSuspendedRun();
        match_files::AddScene<SCENE_CAbyssUIFactory>();
      } else {
        match_files::AddScene<SCENE_CCharSelectFactory>();
      }
      break;
    case AbyssUIState::kModeDescent:
    case AbyssUIState::kModeMenu:
    case AbyssUIState::kModeMenuEntered:
      if (ui->mode != AbyssUIState::kModeDescent && !ui->decided) {
        RestoreEntryMoney();
        GAME_GetGameWork().RequestedTopMode = kMainMenuTopMode;
        break;
      }
      run->firstStage = 0;
      SetupAbyssOpponent(int(run->playerSide & 1));
      // Flash timers live in the shared record, so any still running would carry on in a later
      // screen.
      for (int32_t& t : ui->flashTimers) t = 0;
      match_files::AddScene<SCENE_CVSInfoFactory>();
      break;
    case AbyssUIState::kModeExit:
      // Reached by cancelling or by a refused course, so purchases are taken back. The result
      // screen goes through the default case instead and keeps the purse as it is.
      RestoreEntryMoney();
      GAME_GetGameWork().RequestedTopMode = kMainMenuTopMode;
      break;
    default:
      GAME_GetGameWork().RequestedTopMode = kMainMenuTopMode;
      break;
  }
  StopAbyssSceneCues();
  Kill();
}
