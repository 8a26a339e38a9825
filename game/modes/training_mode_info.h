// What the framework needs of tutorial and challenge: the mission and tutorial state and
// the in-battle menus. A stand-in until those modes exist.
#pragma once
#include <cstdint>

#include "engine/core/name_buffer.h"
#include "game/modes/training/training_info.h"

class CMenuItemManager;

class GAME_CMissionModeInfo {
 public:
  // Bits of `flags` the lesson commands set for the enemy, the heals and the corners.
  static constexpr uint32_t kEnemyStand = 0x1;
  static constexpr uint32_t kEnemyCrouch = 0x2;
  static constexpr uint32_t kEnemyJump = 0x4;
  static constexpr uint32_t kEnemyCpu = 0x8;
  static constexpr uint32_t kEnemyGuard = 0x10;
  static constexpr uint32_t kEnemyGuardAll = 0x20;
  static constexpr uint32_t kEnemyRecover = 0x40;
  static constexpr uint32_t kEnemyAction = 0x80;
  static constexpr uint32_t kCounterHit = 0x100;
  static constexpr uint32_t kHpHeal = 0x400;
  static constexpr uint32_t kBurstHeal = 0x800;
  static constexpr uint32_t kHeatHeal = 0x1000;
  static constexpr uint32_t kCornerPlayer = 0x20000;
  static constexpr uint32_t kCornerCoach = 0x40000;
  // Bits of `flags` the round sequence reads.
  static constexpr uint32_t kComboRule = 0x2000;           // a cancel goal, judged on the recipe
  static constexpr uint32_t kSamplePlaying = 0x4000;
  static constexpr uint32_t kBothSidesFromDemo = 0x8000;
  static constexpr uint32_t kNextLessonRequest = 0x10000;  // the goal was reached by an action
  static constexpr uint32_t kSubLast = 0x80000;            // the next lesson follows at once
  static constexpr uint32_t kMainLast = 0x100000;          // the end menu follows; the clear mark
  static constexpr uint32_t kGuideHidden = 0x200000;
  static constexpr uint32_t kAstralMission = 0x400000;     // no control-off event at a cancel goal
  static constexpr uint32_t kAstralReached = 0x800000;     // a knock-out decides the round

  static GAME_CMissionModeInfo* GetInstance();
  // Lesson and challenge inputs: none while no mission runs.
  int GetDemoInput(int, uint32_t*) const { return 0; }
  int GetPlayerDemoInput(int, uint32_t*) const { return 0; }
  int GetEnemyInput(int, uint32_t*) const { return 0; }
  int IsChallengeSpecial() const { return 0; }
  // A lesson's answer to a fighter's training-setting key, from the gauge codes it set;
  // 0 outside tutorial and challenge and for keys it does not answer.
  int32_t GetTrainingSpecialSetting(const char* key) const;
  // The guide text starts typing from its first character ("dummy": none).
  void SetGuideText(const char* text);
  // The player's new action: the last two are kept while the recipe's current step may
  // match the previous action too (flags 4 or 8); otherwise both are emptied.
  void RecordPlayerAction(const char* name);
  // The stick vector a fighter script hands in (its wind), x mirrored when the player
  // fighter faces left; held for 10 frames.
  void SetStickVector(int32_t x, int32_t y, uint32_t playerFacing) {
    stickHold = 10;
    stickX = playerFacing != 0 ? static_cast<int32_t>(0u - static_cast<uint32_t>(x)) : x;
    stickY = y;
  }

  uint32_t flags = 0;        // the mission flags word
  uint32_t guideWord = 0;    // non-zero while the guide holds the lesson
  uint32_t running = 0;      // a lesson or challenge mission runs
  uint32_t enemyFree = 0;    // the lesson's enemy moves freely
  uint32_t guardWord = 0;    // non-zero: the side not controlled guards
  uint16_t hpPercent = 100;   // health cap of the fighters, 1 to 100 % of the maximum
  uint16_t heatPercent = 0;   // heat given while both fighters are neutral (kHeatHeal)
  int32_t recentStunTimer[2] = {};
  uint32_t cameraStart = 0;  // the round starts with the camera at a mission position
  uint32_t cockpitWord = 0;  // set with the HUD cockpit; the mission overlay is drawn meanwhile
  int32_t stickHold = 0;
  int32_t stickX = 0, stickY = 0;

  // Clears one try's state; the lesson's place (scriptEntry, startEntry), its flags and
  // its step counts stay.
  void Reset();
  // Draws the tutorial's texts into the HUD's tutorial window (counted until they exist).
  void DrawGuideText() { ++guideTextDraws; }
  // The mission captions over the battle (counted until they exist).
  void DrawTutorialTitle(int32_t) { ++tutorialCaptionDraws; }
  void DrawChallengeTitle() { ++challengeCaptionDraws; }
  // The lesson's command to input and the challenge's recipe (counted until they exist).
  void DrawSuccessBox() { ++successBoxDraws; }
  void DrawRecipe() { ++recipeDraws; }

  uint32_t guideTextDraws = 0;
  uint32_t tutorialCaptionDraws = 0;
  uint32_t challengeCaptionDraws = 0;
  uint32_t successBoxDraws = 0;
  uint32_t recipeDraws = 0;
  // The two entry words the battle load task sets: the entry of the lesson or challenge
  // event pack that runs now, and the one the lesson or mission began at (for a fighter's
  // lesson, the lesson).
  int32_t scriptEntry = 0;
  int32_t startEntry = 0;

  // ----- the round sequence's words -----
  // The first three words: the flags, the gauge answers and the message state.
  void ClearFirstWords() { flags = 0, gaugeFlags = 0, messageState = 0; }
  bool IsLessonComplete() const;
  bool HasSuccessCount() const { return successFrames > 0; }
  bool IsGuideVisible() const;
  bool IsFinalLesson() const;
  // The guide's alpha 0.1 up or down per call; true once it is fully in or out.
  bool FadeInGuide();
  bool FadeOutGuide();
  void NextLesson();
  void StartPlayerDemo();
  void StartCoachDemo();
  bool IsDemoIdle() const { return demoActive == 0; }
  void SetDemoValueA(uint32_t v);
  void SetDemoValueB(uint32_t v);
  // The throw-escape blocked flag of the last throw on a fighter.
  void SetGuidePause(uint32_t blocked) { guidePauseArg = blocked; }
  uint32_t guidePauseArg = 0;
  void SetTitleText(const char* text);
  void SetSuccessText(const char* text);
  // The lesson's goal judges: the stand-in answers the goal word a test sets, once.
  bool CheckActionConditions() { return TakeGoal(); }
  bool CheckComboConditions() { return TakeGoal(); }

  uint32_t gaugeFlags = 0;
  uint32_t messageState = 1;
  uint32_t demoActive = 0;
  uint32_t stepsDone = 0;       // the success count
  uint32_t stepsDoneShown = 0;  // its copy for the flow
  uint32_t stepsTarget = 0;
  uint32_t successFrames = 0;   // the lesson-done word: non-zero once a step is achieved
  uint32_t justDefence = 0;     // the per-try words
  uint32_t throwResult = 0;
  uint32_t sampleRequest = 0;
  uint32_t fightStarted = 0;
  uint32_t playerDemoStarts = 0;
  uint32_t coachDemoStarts = 0;
  uint32_t goalThisFrame = 0;
  float guideAlpha = 0.0f;
  char titleShown[64] = "dummy";
  char successText[64] = "dummy";

  // ----- what a lesson script fills -----
  static constexpr uint32_t kConditions = 50;
  static constexpr uint32_t kFlashIcons = 4;
  // One step of a combo recipe: the action, object or keyword to match, its text and the
  // text's command-notation variant, and the script's step flags.
  struct Condition {
    VX_String32 name;
    VX_String32 textId;
    VX_String32 commandTextId;
    uint32_t stepFlags = 0;
  };
  struct FlashIcon {
    VX_String32 name;
    uint32_t lit = 0;
  };
  // A demo: an entry of a sample pack, read in place (null when none).
  struct Demo {
    const uint8_t* data = nullptr;
    uint32_t size = 0;
  };
  // Appends a recipe step; false (reported) when all 50 are in use.
  bool AddCondition(const char* name, const char* textId, const char* commandTextId, uint32_t stepFlags);
  // Takes the first free icon slot; with all four used, the oldest goes (false).
  bool AddFlashIcon(const char* name);
  // Restores the last title set unless it is "dummy"; true when it did.
  bool RestoreTitleText();

  VX_String32 ruleName = VX_String32::Of("dummy");
  Condition conditions[kConditions];
  uint32_t conditionCount = 0;
  uint32_t conditionIndex = 0;
  uint32_t requiredCount = 1;
  int32_t specialValue = 0;
  uint32_t faceShown = 0;
  Demo playerDemo, coachDemo;
  FlashIcon flashIcons[kFlashIcons];
  VX_String64 guideText = VX_String64::Of("dummy");
  float typedCount = 0.0f;
  char titleKept[64] = "dummy";
  VX_String32 lastAction, previousAction;

 private:
  bool TakeGoal();
};

class GAME_CTutorialProgress {
 public:
  static constexpr uint32_t kFreePractice = 3;

  static GAME_CTutorialProgress* GetInstance();

  uint32_t step = 0;  // the class: 0 to 2 the basic lessons, 3 on the fighters' lessons
  uint16_t lesson = 0;
  uint16_t baseEntry = 0;
  uint32_t firstEntry = 0;  // set when the main menu enters the tutorial menus
};

// 1 when the tutorial progress is in class 3 or later.
int IsTutorialClassDOrLater();

class CBattlePauseMenuState {
 public:
  static CBattlePauseMenuState* GetInstance();
  int open = 0;
  // The requests its rows make of a lesson or challenge, and the command display.
  uint32_t positionReset = 0;
  uint32_t samplePlay = 0;
  uint32_t restart = 0;
  uint32_t challengeDemoPlay = 0;
  uint32_t commandDisplay = 0;
  uint32_t blocking = 0;  // the battle's blocking state: lesson requests wait
};

bool IsPositionResetRequested();
bool IsTutorialSamplePlayRequested();
bool IsTutorialRestartRequested();
uint32_t GetPositionResetRequest();
bool IsChallengeDemoPlayRequested();
void ClearPositionResetRequest();
void ClearTutorialSamplePlayRequest();
void ClearTutorialRestartRequest();
void ClearChallengeDemoPlayRequest();
uint32_t GetCommandDisplaySetting();
void SetCommandDisplaySetting(uint32_t on);

// The mission-end menus of lessons and challenges.
CMenuItemManager* GetTutorialMissionEndMenu();
CMenuItemManager* GetChallengeMissionEndMenu();
// Attaches the current lesson's script (entry `scriptEntry` of the lesson table pack in
// preloaded slot 114) to the lesson engine.
void LoadTutorialLessonScript();

inline bool IsBattlePauseMenuOpen() { return CBattlePauseMenuState::GetInstance()->open != 0; }
// Per battle frame: opens or closes the pause menu. The menu does not exist yet, so the
// open flag stays as its holder set it.
inline void UpdateBattlePauseMenuOpen() {}
// A player pressed the start button this frame (either side's menu keys).
int AnyPlayerPressedStart();
bool IsTutorialModeGame();
bool IsChallengeMode();
// The side the human plays in a lesson or challenge.
int GetControlledSide();

// The challenge-mode state as the UI objects see it: whether a challenge menu holds the
// input focus (the stand-in's word stands for the menus' focus).
struct GAME_CChallengeState {
  uint32_t menuFocused = 0;
  uint16_t selectedMission = 0;
  // Set by the mission menu the character select waits on; the select reads and clears them.
  uint32_t missionChosen = 0;
  uint32_t menuCancelled = 0;
};

// The character select's calls into the challenge mission menu. Stand-ins until challenge
// mode exists: the menu neither opens nor draws.
inline void SelectChallengeFighter(int32_t) {}
inline void UpdateChallengeSelectPanel(int32_t) {}
inline void DrawChallengeSelectPanel(uint32_t, uint32_t) {}

GAME_CChallengeState* GetChallengeState();
// Cleared missions x 100 / the missions of all 19 fighters; 0 when there are none.
int32_t GetChallengeCompletionPercent();
// A fresh challenge run: nothing chosen, no menu open.
void ResetChallengeState(GAME_CChallengeState* state);
// The mission chosen in the challenge menu.
uint16_t GetSelectedChallengeMission();
// 1 in game mode 14 while a challenge menu holds the input focus.
int IsChallengeMenuActive();
