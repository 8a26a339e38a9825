// What the framework needs of training, tutorial and challenge: the training dummy's
// control, the recorder, the defaults it writes into the save block, the mission and
// tutorial state, and the in-battle menus. A stand-in until those modes exist.
#pragma once
#include <cstdint>

#include "engine/core/name_buffer.h"

class GAME_CTrainingModeInfo {
 public:
  static constexpr int kPadControlledDummy = 5;

  static GAME_CTrainingModeInfo* GetInstance();
  // Writes every training setting's default and empties the dummy recordings in the
  // live save block.
  static void ApplyDefaults();

  int GetDummyMode() const { return dummyMode; }
  // The battle's input step: no dummy input, posing or enemy setting in the stand-in.
  int GetDummyInput(int, uint32_t*) const { return 0; }
  int GetPosing(int) const { return 0; }
  int IsPosingSide(int) const { return 0; }
  void UpdateEnemySetting() {}
  int GetDummyPad() const { return dummyPad; }
  int IsActive() const { return recording; }
  // 1 in training when the dummy mode is 1 or 2, or 3 and pad is not the current side's.
  int IsDummyActive(int pad) const;

  uint32_t firstWord = 0;
  int32_t dummyMode = 0;
  int32_t dummyPad = 1;
  int32_t recording = 0;
};

class GAME_CMissionModeInfo {
 public:
  static constexpr uint32_t kLessonInput = 0x4000;

  static GAME_CMissionModeInfo* GetInstance();
  // Lesson and challenge inputs: none while no mission runs.
  int GetDemoInput(int, uint32_t*) const { return 0; }
  int GetPlayerDemoInput(int, uint32_t*) const { return 0; }
  int GetEnemyInput(int, uint32_t*) const { return 0; }
  int IsChallengeSpecial() const { return 0; }
  // A challenge mission's answer to a training-setting key; 0 while no mission sets one.
  int32_t GetTrainingSpecialSetting(const char* key) const;
  void SetGuideText(const VX_String32& action) { guideText = action; }

  uint32_t firstWord = 0;
  uint32_t flags = 0;        // the mission flags word
  uint32_t enemyFree = 0;    // the lesson's enemy moves freely
  uint32_t cameraStart = 0;  // the round starts with the camera at a mission position
  VX_String32 guideText;

  void Reset() { firstWord = 0, scriptEntry = 0, startEntry = 0; }
  // Draws the tutorial's texts into the HUD's tutorial window (counted until they exist).
  void DrawGuideText() { ++guideTextDraws; }

  uint32_t guideTextDraws = 0;
  // The two entry words the battle load task sets: the entry of the lesson or challenge
  // event pack that runs now, and the one the lesson or mission began at (for a fighter's
  // lesson, the lesson).
  int32_t scriptEntry = 0;
  int32_t startEntry = 0;
};

class GAME_CTutorialProgress {
 public:
  static constexpr uint32_t kFreePractice = 3;

  static GAME_CTutorialProgress* GetInstance();

  uint32_t step = 0;  // the class: 0 to 2 the basic lessons, 3 on the fighters' lessons
  uint16_t lesson = 0;
  uint16_t baseEntry = 0;
};

// 1 when the tutorial progress is in class 3 or later.
int IsTutorialClassDOrLater();

class CCommandListManager {
 public:
  int IsOpen() const { return open; }
  void Close() { open = 0; }

  int open = 0;
};

CCommandListManager* GetCommandListManager();

class CBattlePauseMenuState {
 public:
  static CBattlePauseMenuState* GetInstance();
  int open = 0;
};

inline bool IsBattlePauseMenuOpen() { return CBattlePauseMenuState::GetInstance()->open != 0; }
bool IsTrainingMode();
// The value of the training setting with the row name (its first 31 characters); 0 when
// there is no such row. The stand-in knows the rows given with SetTrainingSetting.
int32_t GetTrainingSettingByName(const char* key);
void SetTrainingSetting(const char* key, int32_t value);
bool IsTutorialModeGame();
bool IsChallengeMode();
// The side the human plays in a lesson or challenge.
int GetControlledSide();

// The challenge-mode state as the UI objects see it: whether a challenge menu holds the
// input focus (the stand-in's word stands for the menus' focus).
struct GAME_CChallengeState {
  uint32_t menuFocused = 0;
  uint16_t selectedMission = 0;
};

GAME_CChallengeState* GetChallengeState();
// The mission chosen in the challenge menu.
uint16_t GetSelectedChallengeMission();
// 1 in game mode 14 while a challenge menu holds the input focus.
int IsChallengeMenuActive();
