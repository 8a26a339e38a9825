/*
 * Runs a plain text menu whose list object is built once and reused by every later visit. Build
 * clears the last choice and activates the list; Decide and Cancel do no more than record a row in
 * chosen. Frame polls that value and asks for the next phase once it is set. Leave switches the
 * list off, turns the choice into a requested top mode or a new title loop task, then kills the
 * scene.
 */
#include "Scene/Consumer/cons_MainMenu.h"

#include "Scene/Battle/battle_scene.h"
#include "Scene/Consumer/cons_MenuItemManager.h"
#include "Scene/Consumer/cons_SystemMessages.h"
#include "game/framework/game_work.h"
#include "game/ui/etc_manager.h"
#include "game/ui/title_loop.h"

namespace {

constexpr uint32_t kTopCharSelect = 3, kTopStory = 4, kTopReplay = 6, kTopTutorial = 7;
constexpr int32_t kTitleMenu = 3, kTitleRanking = 6;
constexpr int32_t kNone = -1;
constexpr const char* kLabels[SCENE_CMainMenu::kItems] = {"ARCADE", "VERSUS",  "STORY", "TUTORIAL",
                                                          "REPLAY", "RANKING", "EXIT"};

int32_t g_visited = 0;

class MainMenuList : public CMenuItemManager {
 public:
  MainMenuList() {
    Setup("MainMenu", rows, SCENE_CMainMenu::kItems, nullptr, nullptr);
    // Each row links to its neighbours modulo kItems, so the list wraps; adding kItems - 1 instead
    // of subtracting 1 keeps row 0 from giving a negative index.
    for (int32_t i = 0; i < SCENE_CMainMenu::kItems; ++i)
      rows[i].Set(kLabels[i], 0, 0, 0, i, CMenuItem::kNoLink, CMenuItem::kNoLink,
                  (i + SCENE_CMainMenu::kItems - 1) % SCENE_CMainMenu::kItems, (i + 1) % SCENE_CMainMenu::kItems, 480,
                  450 + 40 * i, 320, 36, nullptr, 0);
  }
  int32_t Decide() override {
    chosen = cursor;
    return 0;
  }
  int32_t Cancel() override {
    chosen = SCENE_CMainMenu::kExit;
    return 0;
  }

  CMenuItem rows[SCENE_CMainMenu::kItems];
  int32_t chosen = kNone;
};

MainMenuList& List() {
  static MainMenuList list;
  return list;
}

void StartTitle(int32_t state) {
  TitleLoopState& title = GAME_CETCManager::GetInstance()->titleLoopState;
  title.state = state;
  title.objectHandle = 0;
  title.stateFrames = 0;
  SCENE_CTitleLoopFactory factory;
  if (VX_TaskList* tasks = SCENE_CBattle::SceneTasks()) tasks->AddTask(&factory, SCENE_CBase::kPriority);
}

}  // namespace

void MainMenu_SetVisited(int32_t visited) { g_visited = visited; }
int32_t MainMenu_IsVisited() { return g_visited; }

void SCENE_CMainMenu::Build() {
  MainMenuList& list = List();
  // The list is static, so a choice left from the last visit would make the first Frame leave at
  // once.
  list.chosen = kNone;
  list.SetActive(1);
  SCENE_CStandInScreen::Build();
}

// The caption stays above the list.
void SCENE_CMainMenu::Frame() {
  UpdateSystemMessages(0);
  Draw();
  if (List().chosen != kNone) NextPhase();
}

void SCENE_CMainMenu::Leave() {
  MainMenuList& list = List();
  list.SetActive(0);
  GAME_CGameWork& work = GAME_GetGameWork();
  switch (list.chosen) {
    case kArcade:
    case kVersus:
      work.GameMode = list.chosen == kArcade ? kModeArcade : kModeVersus;
      work.RequestedTopMode = kTopCharSelect;
      break;
    case kStory: work.RequestedTopMode = kTopStory; break;
    case kTutorial: work.RequestedTopMode = kTopTutorial; break;
    case kReplay: work.RequestedTopMode = kTopReplay; break;
    case kRanking: StartTitle(kTitleRanking); break;
    // Exit, and Cancel through it, starts the title loop in state kTitleMenu.
    default: StartTitle(kTitleMenu); break;
  }
  Kill();
}
