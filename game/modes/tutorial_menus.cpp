/*
 * Runs the tutorial's menus as a chain: the class select opens the lesson list, that opens the
 * options, and Start there marks the lesson and asks the menu scene to leave for the battle. After
 * a mission, the end menu reloads the next one in place or requests another top mode. The menus
 * pass their choices on through GAME_CTutorialProgress, so each Decide writes its choice before
 * the next step reads it.
 */
#include "game/modes/tutorial_menus.h"

#include <algorithm>
#include <cstdio>

#include "Scene/Consumer/cons_MenuSE.h"
#include "Scene/Consumer/cons_MsgWindow.h"
#include "Scene/Consumer/cons_ResidentPack.h"
#include "Scene/Consumer/cons_UIFocusStack.h"
#include "game/framework/game_env.h"
#include "game/framework/game_work.h"
#include "game/framework/menu_key_context.h"
#include "game/framework/save_block.h"
#include "game/framework/save_data_manager.h"
#include "game/framework/save_sequence.h"
#include "game/framework/system_manager.h"
#include "game/modes/training_mode_info.h"
#include "host/input/pad_script.h"

// Turns the music row's value into a track number, in the order the menu steps through them: value
// 0 plays 18 and value 12 plays 56. Reordering the entries changes what a given row value plays.
const int32_t kTutorialMusicTable[kTutorialMusicCount] = {18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29,
                                                          56, 55, 58, 59, 60, 61, 79, 30, 57, 31, 14, 15,
                                                          16, 17, 54, 53, 81, 82, 47, 49, 68, 80, 84};

namespace {

using Progress = GAME_CTutorialProgress;

constexpr int32_t kTutorialMenuCloseDelay = 8;
constexpr uint32_t kTutorialMenuKeyContext = 3;
constexpr uint32_t kFighterClass = 3;
constexpr uint32_t kTutorialTopModeUI = 7, kTutorialTopModeMainMenu = 2;
constexpr const char* kReturnToTutorialMenu = "TMEM_ReturnToTutorialMenuYesNo";
constexpr const char* kTutorialReturnToMainMenu = "BTPM_ReturnToMainMenuYesNo";
constexpr const char* kClassLabels[Progress::kClasses] = {"TUT_ClassA_", "TUT_ClassB_", "TUT_ClassC_",
                                                          "TUT_ClassD_"};

// Only opens the question, in message window 0. The answer arrives later and is picked up by
// matching the question's text, so asker and reader must use the same string constant.
void AskTutorialYesNo(const char* question) {
  GAME_CMessageBoxParam request;
  request.Init();
  request.text.Assign(question);
  MsgWindow_SetYesNo(&request);
  MsgWindow_Open(GetMessageWindow(0), request);
}

// Every menu of the tutorial shares these: the resident group, close delay 8.
void SetUpTutorialMenu(CMenuItemManager* menu, const char* menuName, CMenuItem* rows, int32_t count,
                       MenuWindowLayout* window, int32_t menuPriority) {
  // The layout is initialised here, so each constructor sets its own position, width and flags
  // after this call, not before it.
  MenuWindowLayout::Init(window);
  menu->Setup(menuName, rows, count, GetResidentGroup_Johchu(), window);
  menu->priority = menuPriority;
  menu->closeDelay = kTutorialMenuCloseDelay;
}

// Null when there are no settings or the class is above 3, so callers must test the result before
// reading entries.
const GAME_CSystemSettings::TutorialClass* LessonTable(uint32_t lessonClass) {
  const GAME_CSystemSettings* settings = GAME_GetCurrentSystemSettings();
  return settings && lessonClass < Progress::kClasses ? &settings->Tutorial_Class[lessonClass] : nullptr;
}

// A fighter's lesson after the one played whose fighter is selectable, as the lesson list
// shows them; false after the last.
bool NextFighterLesson(uint32_t* next) {
  const Progress* progress = Progress::GetInstance();
  if (progress->tutorialClass != kFighterClass) return false;
  // In this class the lesson number is also the character number. After lesson 4, with fighter 5
  // not selectable and 6 selectable, the answer is 6. When nothing follows, *next is left
  // untouched.
  for (uint32_t lesson = progress->lesson + 1; lesson < uint32_t(CTutorialClassMenuManager::kFighterClassLessons); ++lesson)
    if (GAME_IsCharacterSelectable(int32_t(lesson))) {
      *next = lesson;
      return true;
    }
  return false;
}

// Whether the battle's lesson has a mission after the current one: within the class's
// missions (a fighter's lesson: its own) and with a script entry in the lesson-script pack.
bool HasNextTutorialMission() {
  const Progress* progress = Progress::GetInstance();
  const GAME_CMissionModeInfo* mission = GAME_CMissionModeInfo::GetInstance();
  const GAME_CSystemSettings::TutorialClass* table = LessonTable(progress->tutorialClass);
  if (!table) return false;
  const uint32_t lessons = GetTutorialSettingsLessonCount(progress->tutorialClass);
  uint32_t missions = 0, next = 0;
  if (progress->tutorialClass >= kFighterClass) {
    // A lesson number past the table leaves missions at 0, so the final test fails and no next
    // mission is reported.
    if (progress->lesson < lessons) missions = uint8_t(table->entries[progress->lesson][0]);
    next = mission->missionNumber + 1;
  } else {
    // In the basic classes lessonPosition runs on through the whole class, so the limit is the sum
    // over its lessons. With lessons of 2, 3 and 1 missions the sum is 6: position 4 has a next
    // mission, position 5 has none.
    for (uint32_t lesson = 0; lesson < lessons; ++lesson) missions += uint8_t(table->entries[lesson][0]);
    next = mission->lessonPosition + 1;
  }
  // Both limits must hold: the settings may list more missions than the loaded pack has scripts
  // for, and attaching an entry past the pack's end must not be tried.
  return next < missions && mission->missionNumber + 1 < GetLessonScriptEntryCount();
}

// Built during static initialisation and kept for the whole run, so whatever the constructors
// call, such as GetResidentGroup_Johchu, has to work that early.
CTutorialUIManager g_tutorialClassSelect;
CTutorialClassMenuManager g_tutorialLessonMenu;
CTutorialSubMenuManager g_tutorialOptionMenu;
CTutorialMissionEndMenuManager g_tutorialMissionEndMenu;

}  // namespace

// Capped at kItems because the lesson list fills one row per lesson and the mission count indexes
// the table's entries with it.
uint32_t GetTutorialSettingsLessonCount(uint32_t lessonClass) {
  const GAME_CSystemSettings::TutorialClass* table = LessonTable(lessonClass);
  return table ? std::min(table->count, uint32_t(CTutorialClassMenuManager::kItems)) : 0;
}

// ----- the class select -----

CTutorialUIManager::CTutorialUIManager() {
  SetUpTutorialMenu(this, "Tutorial Class Select", rows, kItems, &window, kPriority);
  window.centreY = 365;
  window.left = 120;
  MenuWindowLayout::SetFlags(&window, MenuWindowLayout::kClassMarks);
  static constexpr const char* kLabels[kItems] = {"TUI_ClassA", "TUI_ClassB", "TUI_ClassC", "TUI_ClassD"};
  // Rows link up and down in a ring. The + 3 steps back by one only while there are four rows;
  // another count needs i + kItems - 1.
  for (int32_t i = 0; i < kItems; ++i)
    rows[i].Set(kLabels[i], 0, 0, 0, i, CMenuItem::kNoLink, CMenuItem::kNoLink, (i + 3) % kItems, (i + 1) % kItems, 0,
                0, 0, 0, GetResidentGroup_Johchu(), 0);
}

int32_t CTutorialUIManager::OnOpen() {
  GAME_SetMenuKeyContext(kTutorialMenuKeyContext);
  return 0;
}

int32_t CTutorialUIManager::OnClose() {
  // Starts the scene's departure without touching startRequest, which is what marks a departure
  // for a lesson battle.
  Progress::GetInstance()->leaveCount = 1;
  GAME_SetMenuKeyContext(0);
  return 0;
}

int32_t CTutorialUIManager::Decide() {
  // Has to be stored before the lesson list opens, as its OnOpen builds the rows from this class.
  Progress::GetInstance()->tutorialClass = uint32_t(cursor);
  g_tutorialLessonMenu.SetActive(1);
  ResetTimer();
  PlayMenuSE_00();
  return 0;
}

CTutorialUIManager* GetTutorialClassSelect() { return &g_tutorialClassSelect; }

// ----- the lesson list -----

CTutorialClassMenuManager::CTutorialClassMenuManager() {
  SetUpTutorialMenu(this, "Tutorial Class Menu", rows, kItems, &window, kPriority);
  window.centreY = 365;
  window.left = 140;
  window.visibleRows = 10;
  window.width = 640;
  MenuWindowLayout::SetFlags(&window, MenuWindowLayout::kLessonMarks);
  for (CMenuItem& row : rows) row.ClearFlags(CMenuItem::kShown);
}

// Rebuilds every row at each opening, since the class may have changed since the last one.
int32_t CTutorialClassMenuManager::OnOpen() {
  const uint32_t lessonClass = std::min(Progress::GetInstance()->tutorialClass, Progress::kClasses - 1);
  const bool fighters = lessonClass == kFighterClass;
  // Fighters use a fixed count so that row and character numbers agree. The other classes take
  // theirs from the settings, with at least 1 so that the modulo by n below never divides by zero.
  const int32_t n = fighters ? kFighterClassLessons
                             : std::max<int32_t>(1, int32_t(GetTutorialSettingsLessonCount(lessonClass)));
  for (int32_t i = 0; i < kItems; ++i) {
    CMenuItem& row = rows[i];
    if (i >= n) {
      row.ClearFlags(CMenuItem::kShown);
      continue;
    }
    char label[64];
    // Class 1, lesson 2 gives the label "TUT_ClassB_2".
    std::snprintf(label, sizeof label, "%s%d", kClassLabels[lessonClass], i);
    // The ring closes over the n rows in use, not over kItems: with n = 7, up from row 0 goes to 6
    // and down from row 6 goes to 0.
    row.Set(label, 0, 10, 0, i, CMenuItem::kNoLink, CMenuItem::kNoLink, (i + n - 1) % n, (i + 1) % n, 0, 0, 0, 0,
            GetResidentGroup_Johchu(), 0);
    row.iconIndex = fighters ? i + 1 : 0;
    // A fighter who is not selectable keeps the row, only hidden, so the cursor can still be
    // stored directly as the lesson number.
    if (fighters && !GAME_IsCharacterSelectable(i)) row.ClearFlags(CMenuItem::kShown);
  }
  window.name.Assign("Lesson Select");
  // The previous class may have had more rows, and an old cursor could then point past the end of
  // this list.
  ResetCursor();
  return 0;
}

int32_t CTutorialClassMenuManager::Decide() {
  Progress::GetInstance()->lesson = uint32_t(cursor);
  g_tutorialOptionMenu.SetActive(1);
  ResetTimer();
  PlayMenuSE_00();
  return 0;
}

CTutorialClassMenuManager* GetTutorialLessonMenu() { return &g_tutorialLessonMenu; }

// ----- the lesson options -----

CTutorialSubMenuManager::CTutorialSubMenuManager() {
  SetUpTutorialMenu(this, "Tutorial Option", rows, kItems, &window, kPriority);
  window.centreY = 365;
  window.left = 160;
  window.labelShare = 35;
  window.width = 840;
  for (CMenuItem& row : rows) row.ClearFlags(CMenuItem::kShown);
  // With two rows, up and down both lead to the other one.
  rows[kStart].Set("TSM_Start", 0, 0, 0, kStart, CMenuItem::kNoLink, CMenuItem::kNoLink, kMusic, kMusic, 0, 0, 0, 0,
                   GetResidentGroup_Johchu(), 0);
  rows[kMusic].Set("TSM_Music", 0, kTutorialMusicCount - 1, 0, kMusic, CMenuItem::kNoLink, CMenuItem::kNoLink, kStart,
                   kStart, 0, 0, 0, 0, GetResidentGroup_Johchu(), 0);
  rows[kMusic].SetFlags(CMenuItem::kSteps | CMenuItem::kMusicTrack | CMenuItem::kUnmarked);
}

int32_t CTutorialSubMenuManager::OnOpen() {
  CMenuItem& music = rows[kMusic];
  // The marks and the maximum are set before the clamp, so that it works on the full range of
  // tracks.
  for (int32_t v = 0; v < kTutorialMusicCount; ++v) music.selectable[v] = 1;
  music.max = kTutorialMusicCount - 1;
  music.ClampToSelectableValue();
  return 0;
}

// Expects tutorialClass and lesson to be chosen already. It only leaves requests in the progress
// record; the menu scene acts on them.
void StartTutorialLesson() {
  Progress* progress = Progress::GetInstance();
  progress->startRequest = 1;
  progress->leaveCount = 1;
  const GAME_CSystemSettings::TutorialClass* table = LessonTable(progress->tutorialClass);
  // Without a table entry the fighters of the previous lesson stay in place.
  if (table && progress->lesson < uint32_t(CTutorialClassMenuManager::kItems)) {
    progress->playerFighter = table->entries[progress->lesson][1];
    progress->coachFighter = table->entries[progress->lesson][2];
  }
  // Both bounds matter: the marks are kItems bytes per class in a row, so a lesson number beyond
  // that would write into the next class's marks, or past the last.
  if (progress->tutorialClass < Progress::kClasses && progress->lesson < uint32_t(CTutorialClassMenuManager::kItems)) {
    CSaveDataBlock* save = CSaveDataManager::GetSaveData();
    const uint32_t at = kSaveLessonMarks + uint32_t(CTutorialClassMenuManager::kItems) * progress->tutorialClass +
                        progress->lesson;
    // Or-ing keeps the cleared bit of a lesson that is played again: 0x2 becomes 0x3.
    save->SetU8(at, uint8_t(save->GetU8(at) | Progress::kStarted));
  }
}

int32_t CTutorialSubMenuManager::Decide() {
  // Deciding on the music row does nothing; its value is read when Start is chosen.
  if (cursor != kStart) return 0;
  Progress::GetInstance()->music =
      uint32_t(kTutorialMusicTable[std::clamp(rows[kMusic].value, 0, kTutorialMusicCount - 1)]);
  StartTutorialLesson();
  // Taking the larger value lengthens a lockout already running but never cuts it short.
  focusLockout = std::max(focusLockout, kStartLockout);
  ResetTimer();
  PlayMenuSE_00();
  return 0;
}

CTutorialSubMenuManager* GetTutorialOptionMenu() { return &g_tutorialOptionMenu; }

// ----- the mission-end menu -----

CTutorialMissionEndMenuManager::CTutorialMissionEndMenuManager() {
  SetUpTutorialMenu(this, "Next", rows, kItems, &window, kPriority);
  // Cancel must not close this menu, as the battle's mission is over and one of the three rows has
  // to decide what comes next.
  flags |= kCancelKeepsOpen;
  static constexpr const char* kLabels[kItems] = {"TMEM_Next", "TMEM_TutorialMenu", "TMEM_MainMenu"};
  for (int32_t i = 0; i < kItems; ++i)
    rows[i].Set(kLabels[i], 0, 0, 0, i, CMenuItem::kNoLink, CMenuItem::kNoLink, (i + kItems - 1) % kItems,
                (i + 1) % kItems, 0, 0, 0, 0, GetResidentGroup_Johchu(), 0);
}

int32_t CTutorialMissionEndMenuManager::OnOpen() {
  CSaveSequence::GetInstance()->RequestAutoSaveCheck();
  // The menu's own keys: the battle may have left the fight's (start and back only).
  GAME_SetMenuKeyContext(0);
  // Cleared at each opening so that PostUpdate sees a fresh change to ready.
  inputReady_ = false;
  return 0;
}

int32_t CTutorialMissionEndMenuManager::PostUpdate() {
  const bool ready = active && !closing && HasFocus() && openFrames >= kFirstInputFrame && focusLockout == 0 &&
                     GetUIInputState()->IsInputBlocked() == 0;
  // Signals the pad script only on the frame the menu becomes ready, not on each ready frame. If
  // readiness is lost, say to a message box taking the focus, the signal comes again when it
  // returns.
  if (ready && !inputReady_) host::script::SyncPadScript(host::script::kSyncMenu);
  inputReady_ = ready;
  return 0;
}

int32_t CTutorialMissionEndMenuManager::Decide() {
  switch (cursor) {
    case kNext:
      SetActive(0);
      // Past the class's last mission there is nothing to reload in place: a fighter's next
      // lesson (its own fighter and packs) starts through the menus' scene, which goes on at
      // once to its VS screen; after the last lesson the menus open.
      if (!HasNextTutorialMission()) {
        uint32_t next = 0;
        if (NextFighterLesson(&next)) {
          // The lesson is replaced together with the nextLesson flag, because the menu scene
          // starts whatever lesson the record holds. With no further fighter both stay as they are
          // and the same mode request opens the menus.
          Progress::GetInstance()->lesson = next;
          Progress::GetInstance()->nextLesson = 1;
        }
        GAME_GetGameWork().RequestedTopMode = kTutorialTopModeUI;
        break;
      }
      ++Progress::GetInstance()->lesson;
      ReloadMissionInPlace(false, 0);
      break;
    case kTutorialMenu:
      // The mission's flags, gauge answers and message state are zeroed when the question opens,
      // not when it is answered, so answering no does not bring them back.
      GAME_CMissionModeInfo::GetInstance()->ClearFirstWords();
      AskTutorialYesNo(kReturnToTutorialMenu);
      break;
    case kMainMenu:
      GAME_CMissionModeInfo::GetInstance()->ClearFirstWords();
      AskTutorialYesNo(kTutorialReturnToMainMenu);
      break;
    default:
      break;
  }
  return 0;
}

// More than a query: this is where a yes to one of Decide's questions takes effect, by requesting
// the top mode. It then reports input as blocked, so the menu takes no further choice. An
// unanswered question, a no, or another text in window 0 gives 0.
int32_t CTutorialMissionEndMenuManager::IsInputBlocked() {
  const MsgWindow* window0 = GetMessageWindow(0);
  if (MsgWindow_GetResultIfText(window0, kReturnToTutorialMenu) == 1) {
    GAME_GetGameWork().RequestedTopMode = kTutorialTopModeUI;
    return 1;
  }
  if (MsgWindow_GetResultIfText(window0, kTutorialReturnToMainMenu) == 1) {
    GAME_GetGameWork().RequestedTopMode = kTutorialTopModeMainMenu;
    return 1;
  }
  return 0;
}

CMenuItemManager* GetTutorialMissionEndMenu() { return &g_tutorialMissionEndMenu; }
