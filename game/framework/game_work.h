// The game work area: the one global record of the running game (mode, scene, who plays
// which side with which fighter, the coming battle's stage and music, pads, display and
// cabinet settings, the play record). A plain record built on first use by
// GAME_GetGameWork; every subsystem reads and writes it directly, on the main thread only.
#pragma once
#include <cstdint>

#include "engine/core/loose_list.h"
#include "game/framework/play_record.h"
#include "game/framework/score_bonus.h"

class OBJ_CBase;
struct VX_DateTime;
class VX_Timer;

// Game modes (GameMode).
enum : uint32_t {
  kModeArcade = 0,
  kModeScoreAttack = 1,
  kModeStory = 2,
  kModeVersus = 3,
  kModeNetwork = 4,
  kModeSingleBattle = 5,
  kModeSinglePlayer = 6,
  kModeGallery = 7,
  kModeReplay = 8,
  kModeTitleDemo = 9,
  kModeTraining = 10,
  kModeTutorial = 11,
  kModeLegion = 12,
  kModeMainMenu = 13,
  kModeChallenge = 14,
  kModeAbyss = 15,
  kModeEndless = 16,
};

struct GAME_CPlayerRecord {
  GAME_CPlayerRecord();
  // The ladder defaults; the score record is left alone.
  void Init();

  uint32_t State;  // 0 out, 1 a person plays, 5 game over
  uint32_t RankingKind;
  uint32_t Variant;
  int32_t Fighter;
  int32_t Colour;
  int32_t OpponentColour;  // mode 5: the chosen opponent's colour
  int32_t RunMark;  // mode 5: the opponent's strength (0, 25, 50, 75, 100); negative: the run's clock starts afresh
  int32_t Stage;
  int32_t Opponent[kRosterSize];  // by stage; entry 0 unused
  int32_t StageCount;
  int32_t EventWord;
  uint32_t PresetFlag;  // the character select keeps this side's fighter, colour and controls
  int32_t StageEvent;
  uint32_t EndingFlag;
  uint32_t BossFlag;
  uint32_t Continued;
  uint32_t RunCounter;
  uint32_t RunFlag;
  CScoreBonus Score;
  uint32_t ChosenMarker;  // the character select wrote this side's choice
  char Name[4];
  int32_t ContinueCount;  // the cabinet's continue countdown, in frames
  uint32_t ProfileShown;  // the profile screen showed this fighter's run
  int32_t reserved4;
  int32_t HealthCarry;  // per mille of the maximum
  uint32_t Picked[kRosterSize];
  int32_t PickedFighter;
  int32_t TimeLimit;
  int32_t CpuLevel16;  // the CPU level of the endless ladder
  uint32_t Battles;
  uint32_t BattleResult;  // the last battle's result, cleared when the battle is counted
  // What the battle's round sequence reads and books.
  uint32_t HardRun = 0;        // a hard run: counts toward its achievement
  uint32_t AchievementRun = 0;  // the run counts toward the mode-1 hit achievement
  uint32_t ControlStyle = 0;   // 0 type A, 1 type B, 2 easy
  uint32_t RecoveryBonus = 0;  // a carried-health winner recovers more
  int32_t FinishPoints = 0;
  uint32_t FinishRun = 0;
  // What the battle's next-scene decision reads and books.
  uint32_t WinCount = 0;
  uint32_t RunEnded = 0;
  uint32_t SelectResetWord = 0;

  // The ladder opponent of the current stage, -1 when the stage lies outside the table.
  int32_t CurrentOpponent() const;
};

struct GAME_CBattleSlot {
  int32_t Fighter = 0;
  int32_t IntroVariant = 0;  // 0 or 1; 2 the rival intro
  int32_t Colour = 0;
  uint32_t Committed = 0;
  uint32_t BossFlag = 0;
  uint32_t reserved = 0;
  uint32_t VoiceEnglish = 0;
  uint32_t Wins = 0;
};

class GAME_CLogFile : public VX_ListNode {
 public:
  uint32_t kind = 0;
  char text[256] = {};
  uint32_t words[5] = {};
};

// Ten log records and the list that holds them.
struct GAME_CLogBook {
  GAME_CLogBook();
  GAME_CLogBook(const GAME_CLogBook&) = delete;
  GAME_CLogBook& operator=(const GAME_CLogBook&) = delete;

  VX_LooseList list;
  GAME_CLogFile records[10];
};

struct GAME_CCabinetSettings {
  uint32_t Credit[5] = {2, 1, 1, 1, 0};
  uint32_t AttractMute = 0;
  uint32_t Volume[2] = {75, 75};
  int32_t Pan = 0;  // x 100 for sound players, / 100 for movies
  uint32_t ExtraVolume = 75;
  uint32_t NoContinue = 0;  // non-zero: a player who lost is offered no continue
  uint32_t reserved[4] = {};
  uint32_t LanguageOverride = 0;
};

struct GAME_CDisplaySettings {
  uint32_t DisplayFPS = 0;
  uint32_t LightBloom = 0;
  uint32_t AntiAliasing = 0;
  uint32_t FullScreen = 0;
  uint32_t ResolutionWidth[2] = {1280, 1280};   // window, full screen
  uint32_t ResolutionHeight[2] = {768, 768};    // window, full screen
  uint32_t AspectRatioFixed = 1;
};

class GAME_CGameWork {
 public:
  GAME_CGameWork();
  GAME_CGameWork(const GAME_CGameWork&) = delete;
  GAME_CGameWork& operator=(const GAME_CGameWork&) = delete;

  // Sides, pads and players.
  int IsPlayerHuman(int side) const;
  int GetHumanSide() const;
  int GetCurrentSide() const { return CurrentSide; }
  int GetCurrentSidePad() const { return PadOfSide[CurrentSide & 1]; }
  int GetOtherSidePad() const { return PadOfSide[(CurrentSide & 1) ^ 1]; }
  int GetSideValue(int side) const { return PadOfSide[side & 1]; }
  int GetSideOfPad(int pad) const;
  // Side 0 becomes the current side, played by the controlling pad; side 1 gets the other of
  // pads 0 and 1. So the menus' key queries follow the player who started.
  void GiveSide0ToControllingPad();
  int IsControllingPad(int pad) const;
  int IsSideEligible(int side, int storyCheck, int trainingCheck) const;
  int IsSideHumanLocal(int side) const;
  int IsSideActive(int side) const;
  void SetPlayerHuman(int side);

  // Selections.
  void CommitSelection(int side);
  void CommitSelectionNoFlag(int side);
  void CopySelectionToOpponent(int side);
  void SavePlayers();
  void RestorePlayers();
  void SaveStageMusic();
  void RestoreStageMusic();
  void SaveBossFlags();
  void RestoreBossFlags();
  void ResetPlayers();
  void FixMirrorColour(int side);

  // Time and statistics.
  void StartPlayTime();
  void UpdatePlayTime();
  void AddModeTime();
  void StartModeTime();
  void StopModeTime();
  int SnapshotPlayRecord();
  void ResetSelectionDefaults();
  // What every mode leaves behind, back to rest: the whole front end (ResetUIState).
  void ResetModeState();

  // Play record and rankings.
  void CountGameStart(int side);
  // Counts a finished battle for the side's record and clears its battle result.
  void EndBattleRecord(int side);
  void CountGame(int continued);
  void CountResult(uint32_t kind, int fighter);
  int IsRankIn(uint32_t kind, int fighter, uint64_t score, uint32_t value) const;
  uint32_t InsertRanking(uint32_t kind, int fighter, uint64_t score, uint32_t value, const char* initials);
  void UpdateMatchup(int winner, int loser);
  void RollDailyLog(const VX_DateTime& date);
  void AddDailyCountA(uint32_t n);
  void AddDailyCountB(uint32_t n);
  void ResetPlayRecord();

  // Match set-up and ladders.
  int SetupArcadeOpponent(int side);
  int BuildArcadeLadder(int side);
  int AdvanceArcadeStage(int side);
  int EnterEndingStage(int side);
  int IsExtraBattleReady() const;
  int AdvanceStage(int side);
  // Counts the battle; 0 when the stage is the record's last, else the next stage with the
  // side's fighter's health kept in thousandths.
  int AdvanceScoreStage(int side);
  int RefreshSideSlot(int side);
  int SetupBossStage(int side);
  int BuildScoreLadder(int side);
  int StartScoreRun(int side);
  int StartEndlessRun(int side);
  int NextEndlessStage(int side);
  int PickFighter(int side);
  int PickVersusOpponent(int side);
  void SetSingleOpponent(int side, int fighter, int event);

  uint32_t SceneFrameCount = 0;
  uint32_t Flags = 0;  // 0x40000: key controllers take no automatic input
  uint32_t GameMode = 0;
  uint32_t SceneId = 0;
  GAME_CPlayerRecord PlayerRecord[2];
  GAME_CBattleSlot BattleSlot[2];
  int32_t CurrentSide = 0;
  int32_t StageId = 0;
  int32_t MusicId = 0;
  uint32_t PadConfigWord = 0;
  uint32_t BattleWord = 0;
  uint32_t MenuWord = 0;
  // Seconds of the single-battle and endless clocks; the round sequence writes the seconds
  // shown back every fight frame.
  int32_t TimeLeft = 0;
  int32_t TimeLeftB = 0;
  int32_t TimeSaved = 0;
  int32_t TimeLimitMinutes = 0;
  int32_t TimeLimitBMinutes = 0;
  int32_t TimeBonusSeconds = 0;
  GAME_CPlayerRecord SavedPlayerRecord[2];
  int32_t SavedStageId = 0;
  int32_t SavedMusicId = 0;
  uint32_t SavedBossFlag[2] = {};
  GAME_CCabinetSettings Cabinet;
  GAME_CLogBook LogA;
  uint32_t GameSettings[20] = {1, 2, 0, 2, 2, 99, 0, 0, 100, 15, 12, 13, 14, 0, 0, 0, 7, 30, 0, 0};
  GAME_CLogBook LogB;
  GAME_CPlayRecord PlayRecord;
  GAME_CPlayRecord PlayRecordSnapshot;
  GAME_CLogBook LogC;
  int64_t PlayTimeMark = 0;
  int64_t ModeTimeMark = 0;
  int32_t ArcadeStageCount = 11;
  uint32_t FighterEnabled[kRosterSize];
  uint32_t RequestedTopMode = 0;
  // 1 while the network UI scene is being built: the mode controller holds invitations back.
  uint32_t NetworkUIBuilding = 0;
  uint32_t TopModeLock = 0;
  uint32_t SaveSequenceWord = 0;
  uint32_t BattleCameraWord = 0;
  GAME_CDisplaySettings Display;
  OBJ_CBase* FighterObject[2] = {};
  int32_t ControllingPad = 0;
  int32_t PadOfSide[2] = {0, 1};
  // The side whose player decided the mode in the main menu.
  int32_t MenuSide = 0;
  // What the coming battle loads besides the fight: an arcade event, a tutorial lesson or a
  // challenge mission (set by the battle scene and the screens that start those modes).
  uint32_t ArcadeEventOn = 0;
  uint32_t TutorialOn = 0;
  uint32_t ChallengeOn = 0;
  // How often each control type (0 type A, 1 type B, 2 easy) was chosen in the character select.
  uint32_t ControlTypeCount[3] = {};
};

// Word 14 of the game settings record.
constexpr int kGameSettingLanguageOverrideApplied = 14;

GAME_CGameWork& GAME_GetGameWork();
// The current calendar time for date stamps and play time, from the clock set with
// GAME_SetClock (the system's clock until one is set; not owned).
void GAME_GetNow(VX_DateTime* out);
void GAME_SetClock(VX_Timer* timer);

inline int GAME_GetConstant2() { return 2; }
// The build's platform code: rows and pad icons of other platforms are defined, not shown.
inline int GAME_GetPlatformCode() { return 4; }
inline bool IsMode0or1(uint32_t mode) { return mode == kModeArcade || mode == kModeScoreAttack; }

// Fighters and language.
int GAME_IsCharacterUnlocked(int fighter);
int GAME_IsCharacterSelectable(int fighter);
int GAME_IsCharacterSelectableAndUnlocked(int fighter);
// Selectable, and its alternate version unlocked in the save data.
int GAME_IsAlternateSelectable(int fighter);
int GAME_GetLanguageIndex();
const char* GAME_GetLanguageCodeCurrent();
int GAME_IsLanguageFromSave();
const char* GAME_GetVoiceFolder(int side);
int GAME_IsSystemVoiceAvailable(int n);
int GAME_GetVersusRoundTime();
int GAME_GetArcadeRounds();
int GAME_GetVersusRounds();
int GAME_GetSaveFirstOption();
inline float GAME_GetMovieVolumeFactor() { return 0.5f; }
// The word the class generator's renderer holds for the index (the texture list of a
// post-effect target); out is left as it is when there is no such word.
void GAME_CallClassGeneratorSlot5(uint32_t* out, uint32_t index);

// Input words: numpad direction in bits 0-3, buttons in bits 4-8 and 10-13.
uint32_t GAME_BuildDirectionMask(int player, uint32_t inputWord, int facingLeft);
uint32_t GAME_BuildDirectionFromMask(int player, uint32_t mask, int facingLeft);
