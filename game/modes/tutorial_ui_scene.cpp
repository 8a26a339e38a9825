/*
 * Carries the tutorial menus from loading to their exit, with the progress singleton as the state
 * shared between this scene, the menus and the lesson battle. RequestLoads, WaitLoads and Build
 * each hand on through NextPhase, and Build either starts a lesson carried over from the last
 * battle or opens the class select. Frame then draws and counts until leaveCount, once nonzero,
 * has run through the fade. Leave reads startRequest to choose the next scene, so the progress
 * must still hold the menus' choice at that point.
 */
#include "game/modes/tutorial_ui_scene.h"

#include "Scene/Consumer/cons_FrontEndPanels.h"
#include "Scene/Consumer/cons_MainMenu.h"
#include "Scene/Consumer/cons_MenuBackdrop.h"
#include "Scene/Consumer/cons_MenuTextRecord.h"
#include "Scene/Consumer/cons_MsgWindow.h"
#include "Scene/Consumer/cons_ResidentPack.h"
#include "Scene/Consumer/cons_UIFocusStack.h"
#include "engine/core/color.h"
#include "engine/core/file_request.h"
#include "engine/core/random.h"
#include "engine/platform/sound_request.h"
#include "game/framework/fade_controller.h"
#include "game/framework/fade_task.h"
#include "game/framework/game_env.h"
#include "game/framework/game_work.h"
#include "game/framework/save_block.h"
#include "game/framework/save_data_manager.h"
#include "game/framework/save_sequence.h"
#include "game/framework/scene_resources.h"
#include "game/framework/sound_banks.h"
#include "game/framework/sound_routing.h"
#include "game/modes/training_mode_info.h"
#include "game/modes/tutorial_menus.h"
#include "game/ui/match_screen_files.h"
#include "game/ui/screen_shots.h"
#include "game/ui/vs_info_scene.h"
#include "host/input/pad_script.h"

namespace {

using Progress = GAME_CTutorialProgress;

constexpr uint32_t kTutorialMusicSlot = 262;
constexpr uint32_t kTutorialMusicEntry = 4;
constexpr char kTutorialMusicPath[] = "data/sound/bgm/31_bgm_iv.pac";
constexpr int32_t kTutorialBackdropVariant = 5;
constexpr int32_t kTotalClearLayer = 129;
// Over the menus, under the help lines and message windows.
constexpr uint32_t kTutorialFadeLayer = 135;
constexpr int32_t kTutorialCoach = 8;
constexpr int32_t kTutorialLessonStage = 31;

struct ClassClearNotice {
  const char* text;
  uint32_t saveFlag;
};
// Indexed by class number, so the order must follow the save's classes. The flags are four
// separate bits, one a class, and showing one notice leaves the others open.
constexpr ClassClearNotice kClassClearNotices[Progress::kClasses] = {{"MSG_TutorialClassAClear", 0x1000000},
                                                                     {"MSG_TutorialClassBClear", 0x2000000},
                                                                     {"MSG_TutorialClassCClear", 0x4000000},
                                                                     {"MSG_TutorialClassDClear", 0x8000000}};

// The group can be null, so callers test it before calling a method on it.
CResidentPack* TutorialGroup() { return GetResidentGroup("gr_tutorial_bg"); }

// The notices count every lesson's cleared bit, whether its fighter is selectable or not.
bool AllLessonsMarkedCleared(uint32_t lessonClass) {
  // The first lesson without the bit ends the scan, so true means the whole class was read.
  for (uint32_t lesson = 0; lesson < Progress::kLessonCounts[lessonClass]; ++lesson)
    if (!(GetTutorialLessonMarks(lessonClass, lesson) & Progress::kCleared)) return false;
  return true;
}

}  // namespace

// Reads the fighter and music from the progress, so a lesson must have been started first. Leave
// calls it before it adds the VS scene.
void SetUpTutorialLessonBattle() {
  const Progress* progress = Progress::GetInstance();
  GAME_CGameWork& work = GAME_GetGameWork();
  work.BattleSlot[0].Fighter = int32_t(progress->playerFighter);
  work.BattleSlot[1].Fighter = kTutorialCoach;
  for (GAME_CBattleSlot& slot : work.BattleSlot) {
    slot.IntroVariant = int32_t(VX_Random() & 1);
    slot.Colour = 0;
    slot.BossFlag = 0;
  }
  // Must come after the loop, which gives both slots colour 0. With fighter 8 chosen, slot 0 keeps
  // colour 0 and slot 1 gets 1, so the two can be told apart.
  if (progress->playerFighter == uint32_t(kTutorialCoach)) work.BattleSlot[1].Colour = 1;
  work.StageId = kTutorialLessonStage;
  work.MusicId = int32_t(progress->music);
  work.GameMode = kModeTutorial;
}

// While a system message can't open, nothing is marked and the next frame tries again. The first
// entry marks the check as done without asking and clears firstEntry; Build carries that field
// over its reset, so the next entry does ask.
bool RunTutorialAutoSaveCheck() {
  Progress* progress = Progress::GetInstance();
  if (progress->autoSaveChecked || !CanOpenSystemMessage()) return false;
  const bool asked = progress->firstEntry == 0;
  if (asked) CSaveSequence::GetInstance()->RequestAutoSaveCheck();
  progress->autoSaveChecked = 1;
  progress->firstEntry = 0;
  return asked;
}

bool ShowTutorialClassClearNotice() {
  CSaveDataManager* save = CSaveDataManager::GetInstance();
  for (uint32_t c = 0; c < Progress::kClasses; ++c) {
    const ClassClearNotice& notice = kClassClearNotices[c];
    // A class that fails any of these tests is passed over, not waited for, so a later class can
    // still give its notice in the same call.
    if (!AllLessonsMarkedCleared(c) || save->HasFlag(notice.saveFlag) || !CanOpenSystemMessage()) continue;
    GAME_CMessageBoxParam request;
    request.Init();
    request.text.Assign(notice.text);
    MsgWindow_Open(GetMessageWindow(0), request);
    // Set as soon as the window opens, so the next frame's call already skips this class. A second
    // finished class gets its turn in a later call.
    save->SetFlag(notice.saveFlag);
    return true;
  }
  return false;
}

SCENE_CTutorialUI::SCENE_CTutorialUI() {
  name = "TutorialUI";
  GAME_CGameEnv* env = GAME_GetGameEnv();
  env->SetOverride(env->GetCurrentIndex());
}

SCENE_CTutorialUI::~SCENE_CTutorialUI() {
  if (CResidentPack* group = TutorialGroup()) group->Reset();
}

void SCENE_CTutorialUI::RequestLoads() {
  MarkResourceTables();
  if (CResidentPack* group = TutorialGroup()) group->Load();
  request = match_files::LoadIntoSlot(kTutorialMusicSlot, kTutorialMusicPath);
  NextPhase();
}

// Returns without NextPhase while either load is still running. A null group counts as nothing to
// wait for, and the file queue is reset only after both loads have answered.
void SCENE_CTutorialUI::WaitLoads() {
  if (CResidentPack* group = TutorialGroup(); group && !group->IsReady()) return;
  if (!match_files::IsLoaded(request)) return;
  VX_FileRequestQueue::Get()->Reset();
  NextPhase();
}

void SCENE_CTutorialUI::Build() {
  CResidentPack* group = TutorialGroup();
  if (group) group->Setup();
  match_files::UnpackSlot(kTutorialMusicSlot);
  const VX_PacArchive music = match_files::SlotArchive(kTutorialMusicSlot);
  // An archive with no entries makes no sound list.
  if (music.GetCount()) CreateSoundList(kTutorialMusicEntry, &music, 1, 0);
  VX_Sound::FadeAll(100, 1);
  const uint32_t cue = 0;
  PlaySoundBank4ByIndex(&cue, nullptr, nullptr, 4);
  GAME_FadeBackAll(10);
  MenuBackdrop::Init(group);
  MenuBackdrop::SetVariant(kTutorialBackdropVariant);
  Progress* progress = Progress::GetInstance();
  // Copied before the reset below wipes it, because both the entry mark and a carried-over lesson
  // are still needed. Everything not copied back starts from its default.
  const Progress kept = *progress;
  *progress = Progress{};
  progress->firstEntry = kept.firstEntry;
  CMenuTextRecord::Init(GetHelpLine());
  CMenuTextRecord::Init(GetControlTipsLine());
  if (kept.nextLesson) {
    // A lesson's "Next lesson" chose a fighter's next lesson: it starts with the same music.
    progress->tutorialClass = kept.tutorialClass;
    progress->lesson = kept.lesson;
    progress->music = kept.music;
    // Works from the progress, so class, lesson and music must be back in place first. The class
    // select isn't opened on this path.
    StartTutorialLesson();
  } else {
    GetTutorialClassSelect()->SetActive(1);
  }
  NextPhase();
}

// The notice is tried before the save check, so it has the first chance at a system message. Both
// counters move before the fade is worked out, so the cover drawn belongs to the current frame.
void SCENE_CTutorialUI::Frame() {
  ShowTutorialClassClearNotice();
  RunTutorialAutoSaveCheck();
  Progress* progress = Progress::GetInstance();
  ++progress->frameCount;
  if (progress->leaveCount) ++progress->leaveCount;
  MenuBackdrop::Update();
  MenuBackdrop::Draw();
  const int32_t percent = GetTutorialCompletionPercent();
  // The percentage is rounded down, so it passes 99 only when the cleared count reaches the full
  // lesson count.
  DrawCompletionLine("Total Clear", 1, 0.0f, 0.0f, 0.5f, kTotalClearLayer, 0xFFFFFFFF, percent, percent > 99 ? 1 : 0,
                     GetTutorialExtraClearCount());
  // Leaving takes precedence over the fade in. With 20 fade frames, frameCount 5 gives (20 - 5) /
  // 20 = 0.75 and falls to 0 at frame 20, while leaveCount 10 gives 0.5 and rises.
  const float cover = progress->leaveCount
                          ? float(progress->leaveCount) / kFadeFrames
                          : progress->frameCount < kFadeFrames ? float(kFadeFrames - progress->frameCount) / kFadeFrames
                                                               : 0.0f;
  if (cover > 0.0f) GAME_DrawFadeRect(kTutorialFadeLayer, VX_ColorFromFloat4(cover > 1.0f ? 1.0f : cover, 0.0f, 0.0f, 0.0f));
  GAME_CScreenShots::GetInstance()->Shown(name, shownFrames_++);
  SyncPadScriptOnInput();
  // Reached at leaveCount 20, the frame whose cover is 1.0, so the scene changes behind a full
  // cover.
  if (progress->leaveCount > kFadeFrames - 1) NextPhase();
}

void SCENE_CTutorialUI::SyncPadScriptOnInput() {
  bool ready = false;
  // The casts give the list one element type; three different menu pointers would not deduce one.
  for (const CMenuItemManager* menu : {static_cast<const CMenuItemManager*>(GetTutorialClassSelect()),
                                       static_cast<const CMenuItemManager*>(GetTutorialLessonMenu()),
                                       static_cast<const CMenuItemManager*>(GetTutorialOptionMenu())}) {
    ready = ready || (menu->active && !menu->closing && menu->HasFocus() &&
                      menu->openFrames >= CMenuItemManager::kFirstInputFrame && menu->focusLockout == 0);
  }
  ready = ready && Progress::GetInstance()->leaveCount == 0 && CanOpenSystemMessage() &&
          GetUIInputState()->IsInputBlocked() == 0;
  // Fires on the change from not ready to ready. A menu that stays ready syncs once, and input
  // must be lost and regained before the next sync.
  if (ready && !inputReady_) host::script::SyncPadScript(host::script::kSyncMenu);
  inputReady_ = ready;
}

// A start request leads to the VS screen, anything else to the main menu. The listed cues are
// stopped on both ways out.
void SCENE_CTutorialUI::Leave() {
  if (Progress::GetInstance()->startRequest) {
    SetUpTutorialLessonBattle();
    match_files::AddScene<SCENE_CVSInfoFactory>();
  } else {
    match_files::AddScene<SCENE_CMainMenuFactory>();
  }
  static constexpr uint32_t kStoppedCues[][2] = {{0, 3}, {1, 3}, {0, 4}, {1, 4}, {0, 5},
                                                 {1, 5}, {0, 2}, {1, 2}, {2, 2}, {2, 0}};
  for (const auto& cue : kStoppedCues) StopSoundCue(cue[0], cue[1]);
  Kill();
}
