/*
 * Holds the state shared by the whole running game and answers questions about it: which side a
 * person plays, which pad counts, how long play has lasted. A side's choice lives in its
 * PlayerRecord and reaches the coming battle through the commit and copy methods, which fill
 * BattleSlot. The save and restore pairs keep one copy each, so a second save replaces the first.
 * The time methods count from a stored mark, which has to be started before it is advanced. The
 * free functions at the end combine this state with the save data and the environment settings.
 */
#include "game/framework/game_work.h"

#include <cstring>

#include "Scene/Consumer/cons_UIFocusStack.h"
#include "engine/core/class_generator.h"
#include "engine/core/timer.h"
#include "engine/render/renderer.h"
#include "game/framework/game_env.h"
#include "game/framework/save_data_manager.h"
#include "game/modes/abyss_mode.h"
#include "game/modes/story/adv_mode_info.h"
#include "game/modes/training_mode_info.h"
#include "game/online/replay_data.h"

namespace {

VX_Timer* g_clock = nullptr;

bool IsLadderMode(uint32_t mode) {
  return mode == kModeArcade || mode == kModeScoreAttack || mode == kModeSingleBattle || mode == kModeEndless;
}

}  // namespace

// Init leaves Score alone, so it is cleared here once.
GAME_CPlayerRecord::GAME_CPlayerRecord() {
  std::memset(&Score, 0, sizeof Score);
  Init();
}

// The fields from HardRun to SelectResetWord also keep their values here; their defaults come only
// from the declaration.
void GAME_CPlayerRecord::Init() {
  State = 0;
  RankingKind = 0;
  Variant = 0;
  Fighter = -1;
  Colour = 0;
  OpponentColour = RunMark = 0;
  Stage = 0;
  // 0 is a valid fighter, so -1 stands for none.
  for (int32_t& o : Opponent) o = -1;
  StageCount = 14;
  EventWord = 0;
  PresetFlag = 0;
  StageEvent = -1;
  EndingFlag = 0;
  BossFlag = 0;
  Continued = 0;
  RunCounter = 0;
  RunFlag = 0;
  ChosenMarker = 0;
  std::memcpy(Name, "   ", 4);
  ContinueCount = 0;
  ProfileShown = 0;
  reserved4 = -1;
  HealthCarry = 1000;
  for (uint32_t& p : Picked) p = 0;
  PickedFighter = -1;
  TimeLimit = 0;
  CpuLevel16 = 0;
  Battles = 0;
  BattleResult = 0;
}

int32_t GAME_CPlayerRecord::CurrentOpponent() const {
  return Stage >= 0 && Stage < kRosterSize ? Opponent[Stage] : -1;
}

// The list links the records inside this same object, which is why copying a log book is
// forbidden: the copy's list would point at the original's records.
GAME_CLogBook::GAME_CLogBook() {
  for (GAME_CLogFile& r : records) list.PushBack(&r);
}

GAME_CGameWork::GAME_CGameWork() {
  for (uint32_t& e : FighterEnabled) e = 1;
  PlayRecord.Reset();
  PlayRecordSnapshot = PlayRecord;
}

// Never deleted, so references stay valid until the process ends. A second start in the same
// process gets this same object with its old contents.
GAME_CGameWork& GAME_GetGameWork() {
  static GAME_CGameWork* work = new GAME_CGameWork;
  return *work;
}

void GAME_SetClock(VX_Timer* timer) { g_clock = timer; }

void GAME_GetNow(VX_DateTime* out) {
  static VXWin_HQTimer system;
  (g_clock ? g_clock : &system)->GetDateTime(out);
}

// A side in game over (State 5) does not count as human.
int GAME_CGameWork::IsPlayerHuman(int side) const { return PlayerRecord[side & 1].State == 1; }

// 2 means both sides and -1 neither. Check for these before using the answer as a side: the usual
// mask with 1 would turn 2 into side 0 and -1 into side 1.
int GAME_CGameWork::GetHumanSide() const {
  bool a = IsPlayerHuman(0), b = IsPlayerHuman(1);
  if (a && b) return 2;
  if (a) return 0;
  if (b) return 1;
  return -1;
}

int GAME_CGameWork::GetSideOfPad(int pad) const {
  if (pad == PadOfSide[0]) return 0;
  if (pad == PadOfSide[1]) return 1;
  return -1;
}

// The two sides never share a pad: controlling pad 0 gives the pair 0 and 1, pad 1 gives 1 and 0,
// pad 3 gives 3 and 0.
void GAME_CGameWork::GiveSide0ToControllingPad() {
  CurrentSide = 0;
  PadOfSide[0] = ControllingPad;
  PadOfSide[1] = ControllingPad == 0 ? 1 : 0;
}

int GAME_CGameWork::IsControllingPad(int pad) const {
  if (GameMode == kModeArcade || GameMode == kModeScoreAttack || GameMode == kModeVersus) {
    int side = GetSideOfPad(pad);
    return side >= 0 && IsPlayerHuman(side);
  }
  if (GameMode == kModeTraining) {
    if (pad == GetCurrentSidePad()) return 1;
    const GAME_CTrainingModeInfo* training = GAME_CTrainingModeInfo::GetInstance();
    // The other side's pad counts only while the dummy is set to pad control and is assigned that
    // very pad.
    return pad == GetOtherSidePad() && training->GetDummyMode() == GAME_CTrainingModeInfo::kPadControlledDummy &&
           pad == training->GetDummyPad();
  }
  return pad == ControllingPad;
}

// Each test is a veto. The two flags let the caller decide whether story and training modes refuse
// the side; IsSideHumanLocal accepts story but refuses training.
int GAME_CGameWork::IsSideEligible(int side, int storyCheck, int trainingCheck) const {
  if (storyCheck && GameMode == kModeStory) return 0;
  if (IsNetworkMatchMode() && !IsLocalNetworkSide(side)) return 0;
  if (IsReplayPlaybackMode()) return 0;
  if (GetSideValue(side) != ControllingPad || !IsPlayerHuman(side)) return 0;
  if (GameMode == kModeTutorial || GameMode == kModeChallenge || GameMode == kModeAbyss) return 0;
  return !(trainingCheck && IsTrainingMode());
}

int GAME_CGameWork::IsSideHumanLocal(int side) const {
  return IsSideEligible(side, 0, 1) && GameMode != kModeNetwork;
}

// In the ladder modes the flag sits in the human player's record but speaks of the opponent. With
// side 0 the only human, the current side and its BossFlag set, side 1 answers true and side 0
// false. With two humans or none, neither side does.
int GAME_CGameWork::IsSideActive(int side) const {
  if (GameMode == kModeStory) return GAME_CAdvModeInfo::GetInstance()->battle.boss[side & 1] != 0;
  if (!IsLadderMode(GameMode)) return BattleSlot[side & 1].BossFlag != 0;
  int human = GetHumanSide();
  return side != CurrentSide && (human == 0 || human == 1) && PlayerRecord[CurrentSide & 1].BossFlag != 0;
}

// A second player joining does not restart the mode clock, because StartModeTime ignores a running
// one.
void GAME_CGameWork::SetPlayerHuman(int side) {
  PlayerRecord[side & 1].State = 1;
  StartModeTime();
}

void GAME_CGameWork::CommitSelectionNoFlag(int side) {
  GAME_CBattleSlot& slot = BattleSlot[side & 1];
  slot.Fighter = PlayerRecord[side & 1].Fighter;
  slot.Colour = PlayerRecord[side & 1].Colour;
  slot.Committed = 0;
}

void GAME_CGameWork::CommitSelection(int side) {
  CommitSelectionNoFlag(side);
  GAME_CBattleSlot& slot = BattleSlot[side & 1];
  slot.Committed = 1;
  if (GameMode == kModeAbyss) {
    AbyssState* abyss = GetAbyssState();
    slot.BossFlag = abyss->IsItemActive(side & 1, 38, 1);
    abyss->sides[side & 1].fighter = uint32_t(slot.Fighter);
  }
}

// The opponent comes from the player's ladder; a stage outside the table passes -1 on as the
// fighter.
void GAME_CGameWork::CopySelectionToOpponent(int side) {
  const GAME_CPlayerRecord& player = PlayerRecord[side & 1];
  GAME_CBattleSlot& other = BattleSlot[(side & 1) ^ 1];
  other.Fighter = player.CurrentOpponent();
  other.Colour = 0;
  other.Committed = 0;
  // Keeps a mirror match distinguishable: player colour 0 makes the opponent 1, while any other
  // player colour already differs from 0.
  if (other.Fighter == player.Fighter && player.Colour == 0) other.Colour = 1;
}

void GAME_CGameWork::SavePlayers() {
  SavedPlayerRecord[0] = PlayerRecord[0];
  SavedPlayerRecord[1] = PlayerRecord[1];
}

void GAME_CGameWork::RestorePlayers() {
  PlayerRecord[0] = SavedPlayerRecord[0];
  PlayerRecord[1] = SavedPlayerRecord[1];
}

void GAME_CGameWork::SaveStageMusic() {
  SavedStageId = StageId;
  SavedMusicId = MusicId;
}

void GAME_CGameWork::RestoreStageMusic() {
  StageId = SavedStageId;
  MusicId = SavedMusicId;
}

void GAME_CGameWork::SaveBossFlags() {
  SavedBossFlag[0] = BattleSlot[0].BossFlag;
  SavedBossFlag[1] = BattleSlot[1].BossFlag;
}

void GAME_CGameWork::RestoreBossFlags() {
  BattleSlot[0].BossFlag = SavedBossFlag[0];
  BattleSlot[1].BossFlag = SavedBossFlag[1];
}

// Mode 0 is arcade, not an absence of mode. The battle slots and the saved copies are left as they
// are.
void GAME_CGameWork::ResetPlayers() {
  Flags = 0;
  GameMode = 0;
  PadConfigWord = BattleWord = MenuWord = 0;
  PlayerRecord[0].Init();
  PlayerRecord[1].Init();
}

void GAME_CGameWork::FixMirrorColour(int side) {
  if (GameMode != kModeChallenge) return;
  const GAME_CPlayerRecord* p = PlayerRecord;
  if (p[0].Fighter == 8 && p[1].Fighter == 8 && p[0].Colour == 0 && p[1].Colour == 0) PlayerRecord[side & 1].Colour = 1;
}

// Must run before the first UpdatePlayTime: with the mark still 0, that call would add the entire
// calendar time.
void GAME_CGameWork::StartPlayTime() {
  VX_DateTime now;
  GAME_GetNow(&now);
  PlayTimeMark = now.time;
  RollDailyLog(now);
}

void GAME_CGameWork::UpdatePlayTime() {
  VX_DateTime now;
  GAME_GetNow(&now);
  // A clock set back must not add a huge unsigned span.
  if (now.time > PlayTimeMark) PlayRecord.TotalTime += static_cast<uint64_t>(now.time - PlayTimeMark);
  // Moves even when the clock went back. With mark 160 and now 150 nothing is added, and counting
  // resumes from 150 instead of waiting for 160 to pass.
  PlayTimeMark = now.time;
  RollDailyLog(now);
}

// A mark of 0 means the mode clock is stopped. This books the time so far and leaves the clock
// running.
void GAME_CGameWork::AddModeTime() {
  if (ModeTimeMark == 0) return;
  VX_DateTime now;
  GAME_GetNow(&now);
  if (now.time > ModeTimeMark) PlayRecord.PlayerTime += static_cast<uint64_t>(now.time - ModeTimeMark);
  ModeTimeMark = now.time;
}

void GAME_CGameWork::StartModeTime() {
  if (ModeTimeMark != 0) return;
  VX_DateTime now;
  GAME_GetNow(&now);
  ModeTimeMark = now.time;
}

void GAME_CGameWork::StopModeTime() {
  if (ModeTimeMark == 0) return;
  // Must come before the mark is cleared, or the last stretch would be lost.
  AddModeTime();
  ModeTimeMark = 0;
}

int GAME_CGameWork::SnapshotPlayRecord() {
  PlayRecordSnapshot = PlayRecord;
  return 1;
}

void GAME_CGameWork::ResetSelectionDefaults() {
  ArcadeStageCount = 11;
  for (uint32_t& e : FighterEnabled) e = 1;
}

void GAME_CGameWork::ResetModeState() { GetUIInputState()->ResetUIState(); }

// Beyond the roster, the current settings record decides, so a fighter can be known here and still
// not be selectable. The save data's own unlock state is asked in
// GAME_IsCharacterSelectableAndUnlocked.
int GAME_IsCharacterUnlocked(int fighter) {
  if (fighter >= 0 && fighter < kRosterSize) return 1;
  return fighter >= 0 && fighter <= GAME_GetCurrentSystemSettings()->MaxKnownCharID;
}

int GAME_IsCharacterSelectable(int fighter) { return fighter >= 0 && fighter < kRosterSize; }

int GAME_IsCharacterSelectableAndUnlocked(int fighter) {
  return GAME_IsCharacterSelectable(fighter) && CSaveDataManager::GetInstance()->IsCharacterUnlocked(fighter, fighter, 0);
}

int GAME_IsAlternateSelectable(int fighter) {
  return GAME_IsCharacterSelectable(fighter) && CSaveDataManager::GetInstance()->IsAlternateUnlocked(fighter);
}

// Saved values outside 1 to 7 fall back to index 0.
int GAME_GetLanguageIndex() {
  uint32_t language = CSaveDataManager::GetSaveData()->GetU32(kSaveLanguage);
  return language >= 1 && language <= 7 ? static_cast<int>(language) : 0;
}

const char* GAME_GetLanguageCodeCurrent() {
  return GAME_GetLanguageCode(GAME_GetLanguageIndex());
}

int GAME_IsLanguageFromSave() { return CSaveDataManager::GetInstance()->languageSource != 0; }

const char* GAME_GetVoiceFolder(int side) {
  const GAME_CGameWork& work = GAME_GetGameWork();
  uint32_t english = CSaveDataManager::GetSaveData()->GetU32(kSaveVoiceLanguage);
  // Network battles and replays use the voice choice stored for each side; elsewhere this
  // machine's option serves both.
  if (work.GameMode == kModeNetwork || work.GameMode == kModeReplay) english = work.BattleSlot[side & 1].VoiceEnglish;
  return english ? "sound/voice_eng/" : "sound/voice/";
}

// Voices 1 to 6 depend on a seen flag in the save data, except 5, whose -1 makes it always
// available. From 7 on the environment's limit decides: at its default of 20, voice 20 is
// available and 21 is not.
int GAME_IsSystemVoiceAvailable(int n) {
  if (n <= 0 || n > 31) return 0;
  if (n >= 7) return n <= GAME_GetGameEnv()->SystemVoiceMax;
  static constexpr int kSeenFlag[7] = {0, 425, 426, 423, 424, -1, 428};
  if (kSeenFlag[n] < 0) return 1;
  return CSaveDataManager::GetInstance()->IsSeen(kSeenFlag[n]);
}

int GAME_GetVersusRoundTime() {
  uint32_t at = GAME_GetGameWork().GameMode == kModeVersus ? kSaveVersusRoundTime : kSaveRoundTime;
  static constexpr int kSeconds[5] = {30, 45, 60, 75, 99};
  uint32_t option = CSaveDataManager::GetSaveData()->GetU32(at);
  // Option 2 gives 60 seconds; a saved value outside the table gives 0.
  return option < 5 ? kSeconds[option] : 0;
}

void GAME_CallClassGeneratorSlot5(uint32_t* out, uint32_t index) {
  GAME_CClassGenerator* generator = GAME_GetClassGenerator();
  VX_CRenderer* renderer = generator ? generator->GetRenderer() : nullptr;
  const uint32_t* word = renderer ? renderer->GetPostEffectTarget(index) : nullptr;
  if (out && word) *out = *word;
}

// The save holds the round options counted from zero: a stored 1 means 2 rounds.
int GAME_GetArcadeRounds() { return CSaveDataManager::GetSaveData()->GetI32(kSaveArcadeRounds) + 1; }
int GAME_GetVersusRounds() { return CSaveDataManager::GetSaveData()->GetI32(kSaveVersusRounds) + 1; }
int GAME_GetSaveFirstOption() { return CSaveDataManager::GetSaveData()->GetI32(kSaveFirstOption); }
