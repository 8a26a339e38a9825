// The round sequence: walks a battle from the stage presentation and the round call
// through the fight and its timer to each round's decision (knock-out, time-up, draw,
// double knock-out, perfect), the win poses, the result and the next round or the end of
// the match. It lives in the object manager; the battle scene calls Start once and Update
// every battle frame, and leaves the battle when IsFinished answers true. All its words
// are simulated state. Main thread only.
#pragma once
#include <cstdint>

class BATTLE_CSequence {
 public:
  // Bits of `flags`.
  static constexpr uint32_t kNoTimer = 1u << 0;
  static constexpr uint32_t kEndless = 1u << 1;
  static constexpr uint32_t kNoRoundCall = 1u << 2;
  static constexpr uint32_t kLastRound = 1u << 3;
  static constexpr uint32_t kArcadeStage10 = 1u << 4;
  static constexpr uint32_t kChallengerMayJoin = 1u << 5;
  static constexpr uint32_t kMatchOver = 1u << 6;
  static constexpr uint32_t kFighting = 1u << 7;
  static constexpr uint32_t kArcadeEvents = 1u << 8;
  static constexpr uint32_t kStory = 1u << 9;
  static constexpr uint32_t kLesson = 1u << 10;
  static constexpr uint32_t kChallenge = 1u << 11;
  static constexpr uint32_t kLeavingDemo = 1u << 12;
  static constexpr uint32_t kFightStarted = 1u << 13;
  static constexpr uint32_t kHudHidden = 1u << 14;
  static constexpr uint32_t kTimeFromWork = 1u << 15;
  static constexpr uint32_t kSuperFlash = 1u << 16;
  static constexpr uint32_t kWaitingForFade = 1u << 17;
  static constexpr uint32_t kPerfect = 1u << 18;
  static constexpr uint32_t kTimeUp = 1u << 19;
  static constexpr uint32_t kHumanWon = 1u << 20;
  static constexpr uint32_t kComputerWon = 1u << 21;
  static constexpr uint32_t kDraw = 1u << 22;
  static constexpr uint32_t kScoreMark = 1u << 23;
  static constexpr uint32_t kDecided = 1u << 24;
  static constexpr uint32_t kCloseUp = 1u << 25;
  static constexpr uint32_t kChargeCuePlayed = 1u << 26;
  static constexpr uint32_t kDistortionFinish = 1u << 27;
  static constexpr uint32_t kAstralFinish = 1u << 28;
  static constexpr uint32_t kDoubleKnockOut = 1u << 29;
  static constexpr uint32_t kEventLeftWithStart = 1u << 30;
  static constexpr uint32_t kSpecialCallMade = 1u << 31;
  static constexpr uint32_t kKeptByNextRound = 0xFFFF;
  // Bits of `flags2`.
  static constexpr uint32_t kCarryHealth = 0x1;
  static constexpr uint32_t kCarryRoundTimedOut = 0x2;

  enum Phase : int32_t {
    kEntry = 0,
    kIntroEvent = 1,
    kRoundCall = 2,
    kFight = 3,
    kRoundEnd = 4,
    kResult = 5,
    kMatchEndEvent = 6,
    kLeave = 7
  };
  // Announcement ids; their HUD object names are in the table of StartAnnouncement.
  enum Announcement : int32_t {
    kFinish = 0,
    kDistortionFinishCall = 1,
    kAstralFinishCall = 2,
    kTimeUpCall = 3,
    kWin = 4,
    kLose = 5,
    kDoubleKnockOutCall = 6,
    kDrawCall = 7,
    kPerfectCall = 8,
    kScoreCalc = 9,
    kRoundStart = 10,
    kRebelAction = 11,
    kLaterRoundCall = 12,
    kMissionRoundCall = 13,
    kSuccess = 14,
    kTutorialClear = 15,
    kChallengeClear = 16,
    kNone = 17
  };

  static constexpr int32_t kFullHealth = 10000;
  static constexpr int32_t kWinPoseLimit = 600;
  static constexpr int32_t kTimerWarning = 600;
  static constexpr int32_t kKnockOutSlow = 180;
  static constexpr int32_t kTitleDemoFrames = 1800;

  void Start();
  void Setup();
  uint32_t Update();
  bool IsFinished() const { return phase == kLeave; }
  uint32_t RequestSpecialCall(int32_t n);
  bool IsSkipPressed() const;
  bool IsWaitingForFade();
  void StartAnnouncement(int32_t id);
  bool IsAnnouncementAlive(int32_t id);
  void RecordRoundResult(int32_t winner, bool draw);
  void NextRound();

  uint32_t flags = 0;
  uint32_t flags2 = 0;
  int32_t roundsToWin = 1;
  int32_t roundNumber = 1;
  int32_t roundWins[2] = {};
  int32_t roundTime = 60;
  int32_t timer = 0;
  int32_t secondsShown = 0;
  int32_t demoFrames = 0;
  int32_t phase = kEntry;
  int32_t step = 0;
  int32_t roundWinner = -1;
  int32_t fightersStanding = -1;
  uint32_t challenger = 0;
  int32_t matchWinner = -1;
  int32_t stepFrames = 0;
  uint32_t goSignal = 0;
  int32_t announcement = kNone;
  int32_t announcementHandle = 0;
  int32_t stageInfoHandle[2] = {-1, -1};
  int32_t roundEndFrames = 0;

 private:
  void SetupByMode(int32_t human);
  void FirstPhase();
  void ResumeRelayedMatch();
  void ShowHud();
  void SetFightFlagOfWork();
  void SelectFightInput();
  void StartRoundCall();
  // The event-skip prompt, or a lesson's teaching text, while an intro or ending event runs.
  void ShowEventSkipPrompt();

  // Intro and ending events (battle_sequence_events.cpp).
  int32_t StartIntroEvent();
  int32_t StartEndingEvent();
  void EnterMatchEndEvent(int32_t event);
  void UpdateMissionIntro();
  void EndIntroEvent();
  void UpdateMatchEnd();
  // The fight hooks of the training, replay and abyss modes; false ends the frame.
  bool UpdateTrainingFight();
  // Logical button 6 pressed this frame on the player's pad while no menu holds the focus.
  bool IsMenuKeyPressed() const;
  bool UpdateReplayFight();
  bool UpdateAbyssFight();
  void UpdateAbyssChallenger();
  bool IsAbyssPlayerWin() const;
  // Outside abyss mode true; in it, true once the message window is idle (it is closed).
  bool AbyssMessageClosed();
  // The item-get bookkeeping after an abyss round; true when it ended the step.
  bool BookAbyssRound();
  void BookNetworkRound();

  // Lessons and challenges (battle_sequence_mission.cpp).
  int32_t StartMissionIntroEvent();
  int32_t StartMissionEndingEvent();
  void StartMissionEvent();
  // 1 when the lesson's or challenge's goal decides the round; 0 in any other battle.
  uint32_t CheckMissionClear();
  uint32_t FinishMissionGoal();
  void SetMissionMark();
  // The lesson and challenge fight hooks; false ends the frame.
  bool UpdateLessonFight();
  bool UpdateChallengeFight();
  bool UpdateMissionFight(bool lesson);
  void ServeMissionRequest(bool lesson);
  void ShowMissionCockpit();
  // The intro's mission steps; true when the lesson went straight to the fight.
  bool EndMissionIntro();
  // Phase 6 of a lesson or challenge once its ending event is over.
  void UpdateMissionEnding();

  void UpdateEntry();
  void UpdateRoundCall();
  void UpdateFight();
  void UpdateRoundEnd();
  void UpdateResult();
  void UpdateTitleDemo();
  void KnockOut(const int32_t* health, bool effects);
  void RoundResult();
  void CountRoundStatistics();
  void AddRoundScore();
  void FinishRound();
  void UpdateCloseUp();
  void DeleteStageInfo();
  // A 30-frame fade out that the given step waits for.
  void FadeOutToStep(int32_t next);
  // A skipped stage presentation ends: the camera back at rest, the stage information gone.
  void EndPresentation();
  bool IsMission() const { return (flags & (kLesson | kChallenge)) != 0; }
  int32_t WinnerOf(const int32_t* health) const;
};
