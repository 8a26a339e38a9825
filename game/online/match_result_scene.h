// The screen after every network battle, on both fighters and on watchers: it finalises
// the replay record, computes both sides' results (match_result.h), uploads scores and the
// own profile, counts down on the two result panels, asks whether to save the replay and
// hands control back to the network task. It creates no next scene. The online work runs
// through GAME_CMatchResultOnline, whose platform form tests replace (SetOnline).
#pragma once
#include <cstdint>
#include <memory>

#include "game/framework/scene_base.h"
#include "game/online/match_result.h"

class GAMESTEAM_CRanking;

// The scene's online operations. Start answers 0 once the operation runs, 100 or more when
// the platform refuses it (it ends as failed), anything else while busy (tried again next
// frame); Poll answers -100 while it runs, anything else ends it.
class GAME_CMatchResultOnline {
 public:
  enum Op : int {
    kScoreUpload0 = 0,
    kScoreUpload1 = 1,
    kReplayAttach = 2,
    kReplayQuery = 3,
    kReplayUpload = 4,
    kProfileSaveA = 5,
    kProfileSaveB = 6,
    kOpCount = 7
  };
  enum : int { kAnswerUpload = 2, kAnswerClear = 1, kAnswerNone = 3 };
  virtual ~GAME_CMatchResultOnline() = default;
  virtual int Start(int op) = 0;
  virtual int Poll(int op) = 0;
  // After the replay query's poll ended with 0: kAnswerUpload, kAnswerClear or kAnswerNone.
  virtual int QueryAnswer() = 0;
  // The save sequence runs; a request to check the auto-save.
  virtual void RequestAutoSave() = 0;
  virtual bool IsSaveBusy() = 0;
  // The server's no-op mark: -100 pending, -1 none running, anything else done.
  virtual int PollMark() = 0;
  virtual void StartMark() = 0;
};

class SCENE_CMatchResult : public SCENE_CBase {
 public:
  enum : int32_t {
    kServerAccess = 0,
    kCountdown = 1,
    kAttach = 2,
    kProfileSave = 3,
    kReplayUpload = 4,
    kAskSave = 5,
    kTheater = 6,
    kEnd = 7
  };
  enum : uint8_t { kOpIdle = 0, kOpStarting = 1, kOpWaiting = 2, kOpDone = 3 };
  static constexpr int32_t kFighterCountdown = 1199;
  static constexpr int32_t kSpectatorCountdown = 299;
  static constexpr int32_t kGrowFrames = 10;

  SCENE_CMatchResult();
  ~SCENE_CMatchResult() override;

  // Replaces the platform's online operations (tests); the scene owns it.
  void SetOnline(std::unique_ptr<GAME_CMatchResultOnline> online);

  void RequestLoads() override;
  void WaitLoads() override { NextPhase(); }
  void Build() override;
  void Frame() override;
  void Leave() override;
  // One frame without drawing: the abort check and the current state.
  void Step();

  GAME_CMatchResultRecord records[2];
  int32_t state = kServerAccess;
  int32_t frameCounter = 0;
  int32_t countdown = 0;
  int32_t secondsShown = 0;
  int32_t choice = 0;  // 1: the viewer wants the replay uploaded
  int32_t answer = 0;
  uint8_t ops[GAME_CMatchResultOnline::kOpCount] = {};
  uint32_t aborted = 0;
  bool spectator = false;
  bool rankedRoom = false;
  bool playerRoom = false;
  bool teamRoom = false;
  int localSide = -1;

 private:
  void ComputeResults();
  // The abort check, the frame counter, the panels when drawn, the current state.
  void RunFrame(bool draw);
  void DrawScreen() const;
  // One call of an operation's state machine; true once it is done.
  bool RunOp(int op);
  bool RunScoreUploads();
  void RunState();
  void Countdown();
  void DrawPanels() const;
  void DrawPanel(int side, float scale) const;

  std::unique_ptr<GAME_CMatchResultOnline> online_;
  GAMESTEAM_CRanking* ranking_ = nullptr;
  bool autoSaveRequested_ = false;
  bool replayUploaded_ = false;
};

using SCENE_CMatchResultFactory = VX_TaskNodeFactoryOf<SCENE_CMatchResult>;

// The platform's online work of a result screen (what Build makes when none was set):
// uploads built by `ranking` from the screen's records, the replay and the own card.
std::unique_ptr<GAME_CMatchResultOnline> GAME_CreatePlatformResultOnline(SCENE_CMatchResult& scene,
                                                                         GAMESTEAM_CRanking& ranking);

// A team match's end, as its result screen leaves: side 0's fighter reports who won,
// everyone the carried-over health, to the host.
void GAME_ReportTeamMatch();
