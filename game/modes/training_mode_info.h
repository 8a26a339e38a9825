// Tutorial and challenge: the mission runtime, the tutorial progress, the in-battle menus
// the battle asks and the challenge state the menus share.
#pragma once
#include <cstdint>
#include <cstring>

#include "Scene/Consumer/cons_SpriteDrawParam.h"
#include "engine/core/name_buffer.h"
#include "game/modes/training/battle_pause_menu.h"
#include "game/modes/training/training_info.h"

class CMenuItemManager;

// What the mission runtime's files share: the sides the player and the enemy fight on,
// the lessons a tutorial class holds, and how its texts compare ("dummy" is a text never set).
namespace mission {
inline constexpr int kPlayer = 0, kEnemy = 1;
inline constexpr uint32_t kLessonsPerClass = 30;
inline bool Is(const char* a, const char* b) { return std::strcmp(a, b) == 0; }
inline bool IsDummy(const char* text) { return Is(text, "dummy"); }
}  // namespace mission

// What a tutorial lesson or challenge mission reads of the battle each frame: the two
// fighters' actions and words, the objects by name, the round phase. The battle provides
// it (SetWorld), so the runtime needs no battle headers; a test hands in a fake.
class GAME_IMissionWorld {
 public:
  // Bits of StateFlags.
  static constexpr uint32_t kAttacking = 0x1;
  static constexpr uint32_t kHit = 0x2;
  static constexpr uint32_t kThrown = 0x4;
  static constexpr uint32_t kGuarding = 0x100;
  // Bits of MovementFlags.
  static constexpr uint32_t kHighJump = 0x8;
  static constexpr uint32_t kMovementHeld = 0x100;

  virtual ~GAME_IMissionWorld() = default;
  // Fighter `slot` (0 the player, 1 the enemy); every answer is 0 or "" without one.
  virtual bool HasFighter(int slot) const = 0;
  virtual const char* ActionName(int slot) const = 0;
  virtual uint32_t StateFlags(int slot) const = 0;
  virtual uint32_t Facing(int slot) const = 0;
  virtual uint32_t MovementFlags(int slot) const = 0;
  virtual uint32_t ExtraStateFlags(int slot) const = 0;
  virtual int32_t ContactWord(int slot) const = 0;
  virtual int32_t AirActionsLeft(int slot) const = 0;
  virtual int32_t ComboHitCount(int slot) const = 0;
  virtual int32_t ComboEnded(int slot) const = 0;
  virtual int32_t GuardPrimer(int slot) const = 0;
  virtual int32_t BurstKind(int slot) const = 0;
  virtual int32_t GaugeValue(int slot) const = 0;
  virtual int32_t Character(int slot) const = 0;
  virtual int32_t HealthRatio(int slot) const = 0;
  // The name of what last hit fighter `slot`: a fighter's current move name when it has
  // one, else the attacker's action name; "" when nothing did.
  virtual const char* LastAttackerName(int slot) const = 0;
  // Objects named `name` of player number `player`: whether one exists, and how many are
  // younger than `age` frames.
  virtual bool HasObject(const char* name, int player) const = 0;
  virtual int32_t CountObjectsYoungerThan(const char* name, int player, uint32_t age) const = 0;
  virtual int32_t RoundPhase() const = 0;
  virtual bool UnlimitedJumps() const = 0;
};

// The tutorial lesson or challenge mission that runs in a battle of game mode 11 or 14:
// the lesson commands fill it, the battle asks it every frame for the enemy's and the
// demos' inputs and to judge the rule or the combo recipe, and it draws the guide text,
// the success box, the recipe and the title. One object for the whole run (GetInstance).
class GAME_CMissionModeInfo {
 public:
  // Bits of `flags`.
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
  static constexpr uint32_t kComboRule = 0x2000;  // success is judged on the recipe
  static constexpr uint32_t kSamplePlaying = 0x4000;
  static constexpr uint32_t kBothSidesFromDemo = 0x8000;
  static constexpr uint32_t kNextLessonRequest = 0x10000;  // the flow counts a step unjudged
  static constexpr uint32_t kCornerPlayer = 0x20000;
  static constexpr uint32_t kCornerCoach = 0x40000;
  static constexpr uint32_t kSubLast = 0x80000;   // the next mission follows at once
  static constexpr uint32_t kMainLast = 0x100000;  // the end menu follows; the clear mark
  static constexpr uint32_t kGuideHidden = 0x200000;
  static constexpr uint32_t kAstralMission = 0x400000;
  static constexpr uint32_t kAstralReached = 0x800000;  // the clear mark whatever the count

  static constexpr uint32_t kConditions = 50;
  static constexpr uint32_t kFlashIcons = 4;
  static constexpr uint32_t kDemoEntries = 2401;  // a demo plays at most this many frames
  static constexpr uint32_t kRecipeRows = 8;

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
  // A demo: an entry of a sample pack, little-endian input codes read in place (null when
  // none). Entries past its size read as the end.
  struct Demo {
    const uint8_t* data = nullptr;
    uint32_t size = 0;
    bool Has() const { return data != nullptr; }
    uint32_t At(int32_t index) const;
    // The entries inside the data and before the first 0.
    uint32_t Length() const;
  };

  static GAME_CMissionModeInfo* GetInstance();
  // The battle the runtime reads; null when none runs (the judges then answer false).
  static void SetWorld(const GAME_IMissionWorld* world);
  static const GAME_IMissionWorld* GetWorld();

  // ----- one mission's life -----
  // Clears one try's state; the flags, the gauge answers, the step counts, the place in
  // the lesson pack, the titles and the text records stay.
  void Reset();
  // Places the three text records, clears the step counts and the titles, then Reset.
  void InitTexts();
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
  void SetGuidePause(uint32_t v) { guidePauseArg = v; }
  void SetDemoValueA(uint32_t v);
  void SetDemoValueB(uint32_t v);
  // The stick vector a fighter script hands in, x mirrored when the player fighter faces
  // left; held for 10 frames.
  void SetStickVector(int32_t x, int32_t y, uint32_t playerFacing) {
    stickHold = 10;
    stickX = playerFacing != 0 ? static_cast<int32_t>(0u - static_cast<uint32_t>(x)) : x;
    stickY = y;
  }
  // The keypad digit of the stick vector; 0 for none.
  uint32_t GetStickDirection() const;
  // A lesson's answer to a fighter's training-setting key, from the gauge codes it set;
  // 0 outside tutorial and challenge and for keys it does not answer.
  int32_t GetTrainingSpecialSetting(const char* key) const;

  // ----- inputs (mission_demo_input.cpp) -----
  bool IsChallengeSpecial() const;
  void StartPlayerDemo();
  void StartCoachDemo();
  bool IsDemoIdle() const { return demoActive == 0; }
  // Each writes the side's pad mask and answers whether the demo or behaviour gave one.
  bool GetPlayerDemoInput(int side, uint32_t* mask);
  bool GetDemoInput(int side, uint32_t* mask);
  bool GetEnemyInput(int side, uint32_t* mask);

  // ----- judges (mission_rules.cpp, mission_recipe.cpp) -----
  // True on the frame a step of the simple rule, respectively the recipe, is completed.
  bool CheckActionConditions();
  bool CheckComboConditions();
  // The player's new action: the last two are kept while the recipe's current step may
  // match the previous action too (flags 4 or 8); otherwise both are emptied.
  void RecordPlayerAction(const char* name);

  // ----- what a lesson script fills -----
  // The guide text starts typing from its first character ("dummy": none).
  void SetGuideText(const char* text);
  void SetTitleText(const char* text);
  void SetSuccessText(const char* text);
  // Restores the last title set unless it is "dummy"; true when it did.
  bool RestoreTitleText();
  // Takes the first free icon slot; with all four used, the oldest goes (false).
  bool AddFlashIcon(const char* name);
  // Appends a recipe step; false (reported) when all 50 are in use.
  bool AddCondition(const char* name, const char* textId, const char* commandTextId, uint32_t stepFlags);

  // ----- drawing (mission_draw.cpp) -----
  // Per battle frame: a start press hides the guide, which types one character a frame.
  void AdvanceGuideText();
  // From the HUD's coach window: the guide typed so far.
  void DrawGuideText();
  void DrawSuccessBox();
  void DrawRecipe();
  void DrawTutorialTitle(int32_t phase);
  void DrawChallengeTitle();

  // The record, in its order.
  uint32_t flags = 0;
  uint32_t gaugeFlags = 0;
  uint32_t messageState = 1;  // 1 no window, 2 typing, 4 shown; 8 the start button hid it
  uint32_t commandDisplayIndex = 0;
  uint32_t playerDemoIndex = 0;
  uint32_t enemyFacingAtStart = 0;
  int32_t coachDemoIndex = -120;  // negative: a lead-in counting up to 0
  uint32_t demoActive = 0;
  uint32_t stepsDoneShown = 0;
  uint32_t missionNumber = 0;   // the entry of the lesson-script pack
  uint32_t lessonPosition = 0;  // the mission's number in its class, or the challenge mission
  Demo playerDemo, coachDemo;
  VX_String32 ruleName = VX_String32::Of("dummy");
  Condition conditions[kConditions];
  uint32_t conditionCount = 0;
  uint32_t conditionIndex = 0;
  uint32_t stepsTarget = 0;
  uint32_t stepsDone = 0;
  uint32_t requiredCount = 1;
  uint32_t successFrames = 0;
  uint32_t holdTimer = 0;
  KS_SpriteDrawParam successBox, guideBox, titleBox;
  FlashIcon flashIcons[kFlashIcons];
  VX_String64 successText = VX_String64::Of("dummy");
  VX_String64 guideText = VX_String64::Of("dummy");
  VX_String64 titleShown = VX_String64::Of("dummy");
  VX_String64 titleKept = VX_String64::Of("dummy");
  float guideAlpha = 0.0f;
  float typedCount = 0.0f;
  uint16_t hpPercent = 100;  // health cap of the fighters, 1 to 100 % of the maximum
  uint16_t heatPercent = 0;  // heat refill level (kHeatHeal)
  uint32_t titleEnabled = 0;
  uint32_t guidePauseArg = 0;
  uint32_t justDefence = 0;
  uint8_t throwResult = 0;  // 1 a throw counter, 2 a missed throw reject
  uint32_t altCounter = 0;
  float boxFade = 0.0f;
  uint32_t faceShown = 0;
  int32_t stickX = 0, stickY = 0;
  uint32_t afterThrowTimer = 0;
  int32_t specialValue = 0;
  uint32_t followUpCount = 0;
  uint32_t sampleRequest = 0;
  uint32_t cornerArmed = 0;  // set at round start: the corner flags place the fighters
  int32_t stickHold = 0;
  VX_String32 lastAction, previousAction;
  // What the judges and the recipe list keep between frames.
  uint32_t airDashSeen = 0;    // "doublejump": an air dash since the last air action refill
  VX_String32 enemyLastAction;  // "Antiair", "Interrupt": the enemy's action before its hit
  uint32_t recipeFirstRow = 0, recipeTimer = 0, recipeShownStep = 0;
  // The battle's own words.
  uint32_t enemyFree = 0;     // the lesson's enemy moves freely
  uint32_t guardWord = 0;     // non-zero: the side not controlled guards
  uint32_t guideWord = 0;     // non-zero while the guide holds the lesson
  uint32_t cockpitWord = 0;   // set with the HUD cockpit; the mission overlay is drawn meanwhile
  uint32_t fightStarted = 0;
  int32_t recentStunTimer[2] = {};

 private:
  void LayOutGuide();
  bool JudgeRule();
  bool AdvanceRecipe(bool* answered);
  bool FighterHitStep(const char* attacker);
  int FighterActionStep();
  bool RecipeHolds() const;
};

// What the tutorial menus hand to a lesson battle and back: the class, lesson and mission
// chosen, the lesson's fighters and music, and the menu scene's own counters. One record
// for the whole run (GetInstance); everything 0 at first but firstEntry.
class GAME_CTutorialProgress {
 public:
  static constexpr uint32_t kFreePractice = 3;
  static constexpr uint32_t kClasses = 4;
  // Lessons of each class as the completion figures count them (class D: one a fighter).
  static constexpr uint32_t kLessonCounts[kClasses] = {4, 7, 3, 19};
  static constexpr uint32_t kAllLessons = 33;
  static constexpr uint32_t kCleared = 0x2, kStarted = 0x1;  // bits of a lesson's save byte

  static GAME_CTutorialProgress* GetInstance();

  uint32_t tutorialClass = 0;  // 0 to 2 the basic lessons, 3 the fighters' lessons
  uint32_t lesson = 0;         // within the class
  uint32_t missionStart = 0;   // the lesson's mission to start from
  uint32_t playerFighter = 0, coachFighter = 0;  // from the lesson's table entry
  uint32_t music = 0;
  uint32_t frameCount = 0;     // frames since the menu scene was built
  uint32_t leaveCount = 0;     // counts up once the menu scene is to be left
  uint32_t startRequest = 0;   // 1: the menu scene leaves for the lesson battle
  uint32_t nextLesson = 0;     // 1: the menu scene starts `lesson` at once (a fighter's next lesson)
  uint32_t autoSaveChecked = 0;
  uint32_t firstEntry = 1;     // 1 until the menu scene has run once since start-up
};

// The save byte of a tutorial lesson (class 0 to 3, lesson 0 to 29).
uint8_t GetTutorialLessonMarks(uint32_t lessonClass, uint32_t lesson);
// The lesson's cleared bit is set (in class 3, and its fighter is selectable).
bool IsTutorialLessonCleared(uint32_t lessonClass, uint32_t lesson);
// Every lesson of the class cleared, in order (class 3 stops at the first fighter that is
// not selectable); false above class 3.
bool IsTutorialClassCleared(uint32_t lessonClass);
// Cleared lessons of the four classes x 100 / 33.
int32_t GetTutorialCompletionPercent();
// Class D's cleared lessons past the 19 fighters' when the settings list 20 or more.
int32_t GetTutorialExtraClearCount();

// 1 when the tutorial progress is in class 3 or later.
int IsTutorialClassDOrLater();

// The mission-end menu of lessons (tutorial_menus.h; the challenge one is in challenge_mode.h).
CMenuItemManager* GetTutorialMissionEndMenu();
// Finds the current lesson of the tutorial class by `lessonPosition` and attaches its
// script (its first mission's entry of the pack in slot 114) to the lesson engine.
void LoadTutorialLessonScript();
// Attaches entry `entry` of the lesson-script pack in slot 114 (a lesson's next mission).
void AttachLessonScriptEntry(uint32_t entry);
// The entries of the lesson-script pack in slot 114 (0 when none is loaded).
uint32_t GetLessonScriptEntryCount();
// The battle runs a mission in place (the next, or `number` when chosen): the lesson engine
// takes its script and the round sequence goes back to the step between missions
// (phase 5, sub-step 1) after a 30-frame fade.
void ReloadMissionInPlace(bool chosen, uint32_t number);

// A player pressed the start button this frame (either side's menu keys).
int AnyPlayerPressedStart();
bool IsTutorialModeGame();
bool IsChallengeMode();
// The side the human plays in a lesson or challenge.
int GetControlledSide();
