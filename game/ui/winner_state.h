// The winner screen's decisions, kept in the UI manager so that the battle (or the
// ending) can fill in the result before the screen exists: the battle writes `result`,
// the fighters and the winner's side, then creates the screen; the screen's build runs
// Reset and its frame runs Step until the state is finished, then reads `exit`. States:
// the winner's presentation, the continue count (with coins, skips, a continue and a
// challenger), the continue taken, time up, game over and the wait for name entry.
#pragma once
#include <cstdint>

struct WinnerState {
  // result.
  enum : int32_t { kWon = 0, kLost = 1, kGameOver = 2, kSinglePlayerMatch = 3 };
  // state.
  enum : int32_t {
    kWinnerMain = 0,
    kContinueMain = 1,
    kDoContinue = 2,
    kTimeUpMain = 3,
    kGameOverMain = 4,
    kNameEntryWait = 5,
    kFinished = 8,
  };
  // exit.
  enum : int32_t { kExitContinue = 0, kExitWon = 1, kExitCutIn = 2, kExitChallenger = 3, kExitGameOver = 4,
                   kExitChosenOpponent = 5 };
  static constexpr int32_t kCountFrames = 1260;
  static constexpr int32_t kCoinCountFrames = 1319;
  static constexpr int32_t kFramesPerDigit = 120;
  static constexpr int32_t kCountIntroFrames = 93;
  // Music entries of the screen's bank.
  enum : uint32_t { kWinnerMusic = 0, kContinueMusic = 1, kGameOverMusic = 2 };
  static constexpr int32_t kDigits = 12;
  static const char* const kDigitObjects[kDigits];
  static const char* const kEffectObjects[kDigits];

  // Ready for a new showing: the count full, no object, the first state (game over at
  // once for result 2); the result, fighters and side are kept.
  void Reset();
  // One frame of the current state; 1 once finished.
  uint32_t Step();

  int32_t result = 0;
  int32_t winnerFighter = 0;
  int32_t loserFighter = 0;
  int32_t winnerSide = -1;
  int32_t state = 0;
  int32_t exit = 0;
  int32_t countIndex = 0;
  int32_t countFrames = 0;
  int32_t voiceTimer = -1;
  uint32_t frame = 0;
  int32_t mainObject = -1;
  uint32_t voiceDone = 0;
  uint32_t challenger = 0;
  uint32_t continueRequested = 0;
  uint32_t fading = 0;
  uint32_t quoteText = 0;
  int32_t quoteLabel = 0;

 private:
  void StepWinnerMain();
  void LeaveWinnerMain();
  void StepContinueMain();
  void LeaveContinueMain();
  void StepDoContinue();
  void StepTimeUpMain();
  void StepGameOverMain();
  void StepNameEntryWait();
  void FadeOutAll();
  int32_t Create(const char* entry);
  bool MainObjectAlive() const;
};
