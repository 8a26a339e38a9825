// The battle pause menu ("Pause Menu") of every mode but training, and the challenge's
// "Mission Spec." window it opens. The battle step calls UpdateBattlePauseMenuOpen once a
// frame: start opens the menu while pausing is allowed, and it closes when pausing stops.
// Its rows leave requests that the lesson and challenge steps read (once the battle is no
// longer halted) and clear, open the command list or key configuration, or ask a yes/no
// question whose yes leaves the battle. Both menus are global, built before the game main.
#pragma once
#include <cstdint>

#include "Scene/Consumer/cons_MenuItemManager.h"

class CBattlePauseMenu : public CMenuItemManager {
 public:
  static constexpr int32_t kItems = 22;
  static constexpr int32_t kPriority = 1000;
  static constexpr int32_t kNoKind = 11;  // a mode without a pause menu: nothing shown
  enum Item : int32_t {
    kPositionReset = 0,
    kTutorialSamplePlay = 1,
    kTutorialCommandDisplay = 2,
    kChallengeDemoPlay = 3,
    kChallengeCommandDisplay = 4,
    kChallengeChangeMission = 5,
    kCommandList = 6,
    kKeyConfig = 7,
    kCharacterSelect = 8,
    kHideMenu = 9,
    kExitRankedMatch = 10,
    kExitPlayerMatch = 11,
    kRestart = 12,
    kReturnToReplayTheater = 13,
    kReturnToStorySelect = 14,
    kTutorialRestart = 15,
    kReturnToTutorialSelect = 16,
    kReturnToChallengeSelect = 17,
    kReturnToLegion = 18,
    kReturnToMainMenu = 19,
    kGoBackToNetworkMenu = 20,
    kExit = 21,
  };

  CBattlePauseMenu();
  // The menu kind of a game mode (kNoKind for modes without one).
  static int32_t KindOfMode(uint32_t gameMode);
  // Whether item `id` is shown in menu kind `kind` (item 20 and, in kind 0, item 19 follow
  // the network step).
  static bool IsShownInKind(int32_t kind, int32_t id);
  // Rows from the game mode: the shown set, the list's top, the window around it.
  void BuildItems();
  int32_t OnOpen() override;
  int32_t OnClose() override;
  int32_t Decide() override;
  int32_t Cancel() override;
  int32_t OnStart() override;
  int32_t OnButton6() override;
  // The per-frame input override: a decided close waits for decide and cancel to be let
  // go; a question's yes acts.
  int32_t IsInputBlocked() override;

  int32_t menuKind = kNoKind;
  int32_t closeWhenReleased = 0;
  uint32_t positionResetRequest = 0;
  uint32_t samplePlayRequest = 0;
  uint32_t lessonRestartRequest = 0;
  uint32_t challengeDemoRequest = 0;
  uint32_t commandDisplay = 0;  // 0 text, 1 command notation
  int32_t questionTicket = 0;
  CMenuItem rows[kItems];
  MenuWindowLayout window;

 private:
  void Close();
  void Ask(int32_t id);
  void Answer(int32_t id);
  void ChangeChallengeMission(int32_t mission);
};

class CChallengeCommandListManager : public CMenuItemManager {
 public:
  static constexpr int32_t kItems = 50;
  static constexpr int32_t kPriority = 1050;

  CChallengeCommandListManager();
  // One row per condition of the running mission (at most 50), text or command notation.
  void BuildItems();
  int32_t OnOpen() override;
  // Decide toggles the command display.
  int32_t Decide() override;
  int32_t OnStart() override;
  // Sets the control and tips lines while the window holds the focus.
  int32_t IsControlTipsHidden() override;

  CMenuItem rows[kItems];
  MenuWindowLayout window;
};

CBattlePauseMenu* GetBattlePauseMenu();
CChallengeCommandListManager* GetChallengeCommandListMenu();

// Per battle frame in the modes that can pause: opens the menu on a start press while
// pausing is allowed, closes it (and its question) when pausing stops.
void UpdateBattlePauseMenuOpen();
bool IsBattlePauseMenuOpen();

// The requests, as the lesson and challenge steps read them: the Is… forms answer false
// while the battle is halted.
bool IsPositionResetRequested();
uint32_t GetPositionResetRequest();
void ClearPositionResetRequest();
bool IsTutorialSamplePlayRequested();
void ClearTutorialSamplePlayRequest();
bool IsTutorialRestartRequested();
void ClearTutorialRestartRequest();
bool IsChallengeDemoPlayRequested();
void ClearChallengeDemoPlayRequest();
uint32_t GetCommandDisplaySetting();
void SetCommandDisplaySetting(uint32_t on);
