// The ending's decisions, kept in the UI manager so that its callers choose where it
// starts before the scene exists: the battle leaves `state` alone (Reset picks it from the
// run), the story and the gallery write 2, 3 or 4. The scene's build runs Reset, its frame
// runs Step until IsFinished. States: the fighter's ending text, the additional scene of
// its group, one of three staff rolls, the score upload of the score mode, then finished
// into the extra battle (6) or for good (7).
#pragma once
#include <cstdint>
#include <memory>

#include "game/online/ranking.h"

struct EndingState {
  enum : int32_t {
    kEndingText = 0,
    kAdditionalScene = 1,
    kStaffRoll = 2,
    kStoryStaffRoll = 3,
    kPreviousTitleStaffRoll = 4,
    kScoreUpload = 5,
    kIntoExtraBattle = 6,
    kFinished = 7,
  };
  // uploadState.
  enum : int32_t {
    kReadMain = 0,
    kPollUpload = 1,
    kUploadFailed = 2,
    kNoticeShown = 3,
    kUploadDone = 4,
    kUpload = 5,
    kPollMain = 6,
    kPollCategory = 7,
    kReadCategory = 8,
  };
  static constexpr int32_t kFadeFrames = 30;
  static constexpr uint32_t kMusicFrame = 120;
  static constexpr int32_t kNoticeFrames = 240;
  static constexpr int32_t kAfterExtraBattle = 11;
  // A score line: dd,ddd,ddd,ddd,ddd with its leading zeros and commas blank.
  static constexpr uint32_t kScoreLineLength = 18;

  // The starting state from the current side's run; frame, object and fade cleared.
  void Reset();
  // One frame of the current state.
  void Step();
  // 6 or 7.
  bool IsFinished() const { return state == kIntoExtraBattle || state == kFinished; }
  void RunEndingText();
  void RunStaffRoll();
  void RunScoreUpload();
  // One step of the upload table; 1 once done.
  int32_t StepScoreUpload();
  // A fresh ranking object reading the player's own entry of the board.
  int32_t StartBoardRead(int32_t board);
  // Unlocks, play counters and achievements of a finished ending, by mode (0 arcade, 1
  // score mode, 2 story) and fighter.
  void RecordUnlocks(int32_t mode, int32_t fighter);
  // 2 or 3 for the story's and the gallery's rolls (states 3 and 4), else 0.
  int32_t StaffRollKind() const;
  static void FormatScoreLine(uint64_t total, char line[kScoreLineLength + 1]);

  int32_t state = 0;
  uint32_t frame = 0;
  int32_t mainObject = -1;
  uint32_t fading = 0;
  uint32_t updatesPerFrame = 1;
  uint32_t arcadeText = 0;
  uint32_t staffText0 = 0;
  uint32_t staffText1 = 0;
  uint32_t staffText2 = 0;
  int32_t uploadState = 0;
  uint32_t uploadBetter = 0;
  int32_t uploadTimer = 0;
  std::unique_ptr<GAMESTEAM_CRanking> ranking;

 private:
  void FadeOutAll();
  bool WaitsForMainObject() const;
  void LeaveEndingText();
  int32_t PollBoardRead(RankingEntry* entry, uint32_t* count);
  uint64_t ScoreValue() const;
};

// The start bit pressed this frame on the current side's pad; in the gallery also logical
// button 2 on the main pad.
uint32_t IsEndingSkipPressed();
