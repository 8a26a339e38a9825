/*
 * Chooses opponents, stages, music and intros for single-player runs and the demo battle. Ladder
 * builders reset a side's player record and fill Opponent from index 1, and the advance methods
 * step Stage, answering 0 when they cannot. The set-up functions then derive StageId, MusicId and
 * the intros from the two battle slots in the shared game work, so a slot's fighter must be in
 * place before its stage and music are chosen. A side is reduced to its low bit, and the opposing
 * slot is that bit flipped.
 */
#include "game/framework/match_setup.h"

#include "Scene/Battle/Object/obj_Base.h"
#include "engine/core/random.h"
#include "game/framework/game_work.h"
#include "game/modes/abyss_mode.h"

namespace {

// Marks an entry in its high byte: 13 | E is 0xFF00000D, which RivalFighter reads as 13 and
// RivalFlag as 1. N has a zero high byte, so its flag is 0 and its low 24 bits still compare equal
// to kNoRival.
constexpr uint32_t E = 0xFF000000u;  // event battle
constexpr uint32_t N = kNoRival;

// Home stage, then theme music, by fighter index.
constexpr int kHome[kRosterSize][2] = {
    {3, 18},  {22, 19}, {22, 20}, {26, 21}, {23, 22}, {20, 23}, {20, 24}, {25, 25}, {21, 26}, {14, 27},
    {24, 28}, {24, 29}, {16, 56}, {19, 55}, {29, 58}, {30, 59}, {26, 60}, {27, 61}, {33, 79},
};

constexpr uint32_t kRivals[kRosterSize][5] = {
    {11, 3, 1, 13 | E, 14 | E}, {13, 2, 12, 0 | E, 14 | E},  {5, 12, 11, 13 | E, N},     {1, 11, 2, 13 | E, 14 | E},
    {9, 6, 11, 13 | E, 14 | E}, {6, 11, 10, 13 | E, 14 | E}, {8, 5, 7, 13 | E, 14 | E},  {4, 9, 6, 13 | E, 14 | E},
    {4, 7, 1, 13 | E, 14 | E},  {12, 6, 3, 13 | E, 14 | E},  {5, 1, 0, 13 | E, 14 | E},  {5, 10, 0, 13 | E, 14 | E},
    {9, 1, 2, 13 | E, 14 | E},  {2, 11, 10, 0 | E, N},       {N, N, 1, 10 | E, 0 | E},   {5, 12, 2, 13 | E, 14 | E},
    {3, 10, 0, 13 | E, 14 | E}, {0, 4, 8, 13 | E, 14 | E},   {15, 5, 9, 13 | E, 0 | E},
};

// Laid out like kRivals, by fighter and arcade column. A -1 stands exactly where kRivals holds N,
// and keeps the stage SetupOpponentSlot chose.
constexpr int kStageOverride[kRosterSize][5] = {
    {3, 16, 22, 17, 17},   {19, 16, 22, 17, 17}, {20, 16, 22, 17, -1}, {26, 19, 29, 17, 17}, {14, 8, 22, 17, 17},
    {8, 21, 22, 17, 17},   {10, 20, 22, 17, 17}, {23, 14, 22, 17, 17}, {23, 9, 22, 17, 17},  {1, 8, 22, 17, 17},
    {20, 22, 24, 17, 17},  {8, 24, 22, 17, 17},  {14, 16, 22, 17, 17}, {19, 16, 22, 17, -1}, {-1, -1, 29, 24, 17},
    {30, 16, 22, 17, 17},  {26, 24, 22, 17, 17}, {8, 23, 17, 17, 17},  {30, 33, 22, 17, 17},
};

// Indexed by (stage / 10) % 20, so stage 10 takes entry 1 and entry 0 first comes up at stage 200.
// Index 19 lies past the end and has its own case in SetupRandomOpponent.
constexpr int kEndlessBosses[19] = {14, 9, 8, 7, 4, 17, 5, 15, 6, 12, 18, 1, 2, 11, 16, 3, 10, 13, 0};

constexpr int kScoreLadders[2][10] = {{9, 15, 17, 8, 5, 2, 7, 12, 16, 14}, {4, 6, 1, 10, 11, 3, 13, 0, 14, 18}};

bool Valid(int fighter) { return fighter >= 0 && fighter < kRosterSize; }
int RivalFighter(uint32_t entry) { return static_cast<int>(entry & 0xFFFFFF); }
uint32_t RivalFlag(uint32_t entry) { return (entry >> 24) == 0xFF ? 1 : 0; }
uint32_t RandomBit() { return VX_Random() & 1; }

// A uniform draw among the fighters that pass keep; -1 when none does.
template <typename Keep>
int Draw(Keep keep) {
  int candidates[kRosterSize];
  uint32_t count = 0;
  for (int c = 0; c < kRosterSize; ++c)
    if (keep(c)) candidates[count++] = c;
  return count ? candidates[VX_Random() % count] : -1;
}

// True when c must not be drawn as an arcade opponent for the player's fighter f. Fixed rivals do
// not pass through this test.
bool ExcludedFor(int f, int c) {
  switch (c) {
    case 2: return f == 0 || f == 5 || f == 11 || f == 14;
    case 1: return f == 2 || f == 15;
    case 0: return f == 7 || f == 9 || f == 14 || f == 18;
    case 3: return f == 10;
    case 18: return f == 8 || f == 9 || f == 13;
    default: return false;
  }
}

// The rival intro: fighter 13 facing fighter 0 or 16, or 13 and 11 in their boss form.
void ApplyRivalIntro(GAME_CBattleSlot& self, const GAME_CBattleSlot& other) {
  // Overwrites the random bit with 2, so it has to run after both slots have their bits.
  if (self.Fighter == 13 && (other.Fighter == 0 || other.Fighter == 16)) self.IntroVariant = 2;
  if ((self.Fighter == 13 || self.Fighter == 11) && self.BossFlag) self.IntroVariant = 2;
}

// Intro variants for a pairing: a random bit for self; the other slot takes the opposite
// bit in a mirror match, else the same bit or (for boss stages) a fresh one; then the
// rival intros.
void DrawIntros(GAME_CBattleSlot& self, GAME_CBattleSlot& other, bool freshBitForOther) {
  uint32_t bit = RandomBit();
  self.IntroVariant = static_cast<int32_t>(bit);
  // A mirror match must show two different variants: a bit of 1 gives self 1 and other 0.
  if (self.Fighter == other.Fighter)
    other.IntroVariant = static_cast<int32_t>(bit ^ 1);
  else
    other.IntroVariant = static_cast<int32_t>(freshBitForOther ? RandomBit() : bit);
  ApplyRivalIntro(self, other);
  ApplyRivalIntro(other, self);
}

}  // namespace

int GAME_GetHomeStage(int fighter) { return Valid(fighter) ? kHome[fighter][0] : 0; }
int GAME_GetThemeMusic(int fighter) { return Valid(fighter) ? kHome[fighter][1] : 0; }

uint32_t GAME_GetArcadeRival(int fighter, int column) {
  return Valid(fighter) && column >= 0 && column < 5 ? kRivals[fighter][column] : kNoRival;
}

int GAME_ArcadeColumn(int stage) {
  switch (stage) {
    case 4: return 0;
    case 8: return 1;
    case 9: return 2;
    case 10: return 3;
    case 11: return 4;
    default: return -1;
  }
}

int GAME_GetStageForCharacter(int a, int b) {
  // This pair gets stage 6 in either order; otherwise the opponent b decides, so swapping the
  // arguments can change the stage.
  if ((a == 0 && b == 3) || (a == 3 && b == 0)) return 6;
  return GAME_GetHomeStage(b);
}

// A mirror match is tested first, listed pairs match in either order, and the rest take b's theme:
// (7, 6) gives 16, while (6, 9) gives 27.
int GAME_GetPairMusicId(int a, int b) {
  if (a == b) return 31;
  static constexpr int kPairs[][3] = {{0, 1, 14}, {0, 3, 17}, {0, 13, 53}, {1, 2, 15}, {1, 12, 82},
                                      {2, 12, 54}, {6, 7, 16}, {9, 18, 81}};
  for (const auto& p : kPairs)
    if ((a == p[0] && b == p[1]) || (a == p[1] && b == p[0])) return p[2];
  return GAME_GetThemeMusic(b);
}

// Reads Fighter and BossFlag of both slots, so they must be set before the call. Callers with a
// special stage or music run this first and then overwrite its results.
int SetupOpponentSlot(int side) {
  GAME_CGameWork& work = GAME_GetGameWork();
  GAME_CBattleSlot& self = work.BattleSlot[side & 1];
  GAME_CBattleSlot& other = work.BattleSlot[(side & 1) ^ 1];
  work.StageId = GAME_GetStageForCharacter(self.Fighter, other.Fighter);
  work.MusicId = GAME_GetPairMusicId(self.Fighter, other.Fighter);
  DrawIntros(self, other, false);
  return 1;
}

int GAME_CGameWork::SetupArcadeOpponent(int side) {
  SetupOpponentSlot(side);
  const GAME_CPlayerRecord& p = PlayerRecord[side & 1];
  int column = GAME_ArcadeColumn(p.Stage);
  if (column < 0 || !Valid(p.Fighter)) return 1;
  int stage = kStageOverride[p.Fighter][column];
  // Fighter 1 at stage 10 has column 3, so StageId becomes 17; the flagged rival 0 there then sets
  // MusicId to 30 below.
  if (stage != -1) StageId = stage;
  uint32_t rival10 = GAME_GetArcadeRival(p.Fighter, 3);
  uint32_t rival11 = GAME_GetArcadeRival(p.Fighter, 4);
  if (p.Stage == 10 && RivalFighter(rival10) == 13 && RivalFlag(rival10)) {
    MusicId = 57;
    // Fighter 2 keeps the intro that SetupOpponentSlot gave the opponent.
    if (p.Fighter != 2) BattleSlot[(side & 1) ^ 1].IntroVariant = 2;
  }
  if ((p.Stage == 10 && RivalFighter(rival10) == 0 && RivalFlag(rival10)) ||
      (p.Stage == 11 && RivalFighter(rival11) == 0 && RivalFlag(rival11)))
    MusicId = 30;
  return 1;
}

int GAME_CGameWork::BuildArcadeLadder(int side) {
  GAME_CPlayerRecord& p = PlayerRecord[side & 1];
  p.Score.Init();
  p.Stage = 1;
  p.StageEvent = -1;
  const int f = p.Fighter;
  // Capped at the number of fighters other than the player's own.
  int last = ArcadeStageCount < kRosterSize ? ArcadeStageCount : kRosterSize - 1;
  for (int u = 1; u <= last; ++u) {
    int column = GAME_ArcadeColumn(u);
    int rival = column >= 0 ? RivalFighter(GAME_GetArcadeRival(f, column)) : static_cast<int>(kNoRival);
    // Rival stages are fixed by the table. Where it holds no rival, as for fighter 14 at stages 4
    // and 8, the opponent is drawn like on the other stages.
    if (rival != static_cast<int>(kNoRival)) {
      p.Opponent[u] = rival;
      continue;
    }
    auto earlier = [&](int c) {
      for (int k = 1; k < u; ++k)
        if (p.Opponent[k] == c) return true;
      return false;
    };
    auto isRival = [&](int c) {
      // Keeps the rivals of stages 4, 8, 9 and 10 from turning up early. Column 4 needs no test:
      // its rivals are 14, which the draw bars, and 0 for fighters 14 and 18, which ExcludedFor
      // bars.
      for (int col = 0; col < 4; ++col)
        if (RivalFighter(GAME_GetArcadeRival(f, col)) == c) return true;
      return false;
    };
    int drawn = Draw([&](int c) {
      return c != f && !earlier(c) && c != 13 && c != 14 && !isRival(c) && FighterEnabled[c] && !ExcludedFor(f, c);
    });
    // A roster narrowed by disabled fighters can leave no candidate: take any other one.
    if (drawn < 0) drawn = Draw([&](int c) { return c != f; });
    p.Opponent[u] = drawn;
  }
  // IsExtraBattleReady reads these two, so a new ladder starts its count from zero.
  p.RunCounter = 0;
  p.RunFlag = 1;
  p.BossFlag = 0;
  return 1;
}

int GAME_CGameWork::AdvanceArcadeStage(int side) {
  GAME_CPlayerRecord& p = PlayerRecord[side & 1];
  // Stage 11 is not reached by stepping; EnterEndingStage sets it directly.
  if (p.Stage >= 10 || p.Stage == ArcadeStageCount) return 0;
  ++p.Stage;
  int column = GAME_ArcadeColumn(p.Stage);
  if (column >= 0) {
    uint32_t entry = GAME_GetArcadeRival(p.Fighter, column);
    // For fighter 0, stepping from 9 to 10 gives StageEvent 3 and BossFlag 1; for fighter 14,
    // stepping from 3 to 4 finds no rival and gives -1 and 0.
    p.StageEvent = RivalFighter(entry) == static_cast<int>(kNoRival) ? -1 : column;
    p.BossFlag = RivalFlag(entry);
  } else {
    p.StageEvent = -1;
    p.BossFlag = 0;
  }
  p.EndingFlag = 0;
  return 1;
}

int GAME_CGameWork::EnterEndingStage(int side) {
  GAME_CPlayerRecord& p = PlayerRecord[side & 1];
  p.Stage = 11;
  // Fighters 2 and 13 have no stage 11 rival, so their flag becomes 0.
  p.BossFlag = RivalFlag(GAME_GetArcadeRival(p.Fighter, 4));
  p.StageEvent = -1;
  p.EndingFlag = 1;
  return 1;
}

// Needs a stage 11 rival, so it stays 0 for fighters 2 and 13, and a RunCounter of at least 5
// while the side is still on stage 10.
int GAME_CGameWork::IsExtraBattleReady() const {
  const GAME_CPlayerRecord& p = PlayerRecord[CurrentSide & 1];
  return RivalFighter(GAME_GetArcadeRival(p.Fighter, 4)) != static_cast<int>(kNoRival) && p.RankingKind == 0 &&
         p.Stage == 10 && p.RunFlag && p.RunCounter > 4;
}

int GAME_CGameWork::AdvanceStage(int side) {
  GAME_CPlayerRecord& p = PlayerRecord[side & 1];
  if (p.Stage == p.StageCount) return 0;
  ++p.Stage;
  return 1;
}

int GAME_CGameWork::AdvanceScoreStage(int side) {
  GAME_CPlayerRecord& p = PlayerRecord[side & 1];
  // Runs before the last-stage test, so the final battle is recorded too.
  EndBattleRecord(side);
  if (p.Stage == p.StageCount) return 0;
  ++p.Stage;
  const OBJ_CBase* fighter = FighterObject[side & 1];
  // Health carries over in thousandths of the maximum: 4500 of 12000 gives 375. The 64-bit product
  // avoids overflow, and a missing fighter object or zero maximum counts as full health.
  p.HealthCarry = fighter && fighter->GetMaxHealth() > 0
                      ? int32_t(int64_t(fighter->GetHealth()) * 1000 / fighter->GetMaxHealth())
                      : 1000;
  return 1;
}

// SetupBossStage must come second, because it replaces the intros and music set by
// SetupOpponentSlot, and on stages 5 to 8 the stage as well.
int GAME_CGameWork::RefreshSideSlot(int side) {
  SetupOpponentSlot(side);
  if (PlayerRecord[side & 1].Variant)
    SetupBossStage(side);
  else
    PlayerRecord[side & 1].BossFlag = 0;
  return 1;
}

int GAME_CGameWork::SetupBossStage(int side) {
  GAME_CPlayerRecord& p = PlayerRecord[side & 1];
  static constexpr int kBossStages[4] = {12, 6, 29, 28};  // stages 5 to 8
  if (p.Stage >= 5 && p.Stage <= 8) StageId = kBossStages[p.Stage - 5];
  p.BossFlag = 1;
  GAME_CBattleSlot& self = BattleSlot[side & 1];
  GAME_CBattleSlot& other = BattleSlot[(side & 1) ^ 1];
  DrawIntros(self, other, true);
  // Only the player record's BossFlag is set here, not the slot's, so ApplyRivalIntro may not have
  // given these two their intro.
  if (other.Fighter == 13 || other.Fighter == 11) other.IntroVariant = 2;
  MusicId = GAME_GetThemeMusic(other.Fighter);
  // These two replace the home theme just chosen: fighter 0 would otherwise get 18 and fighter 13
  // would get 55.
  if (other.Fighter == 0) MusicId = 30;
  if (other.Fighter == 13) MusicId = 57;
  return 1;
}

int GAME_CGameWork::BuildScoreLadder(int side) {
  GAME_CPlayerRecord& p = PlayerRecord[side & 1];
  p.Score.Init();
  p.Score.SetBoost(1);
  p.Stage = 1;
  p.StageCount = 10;
  const int* ladder = kScoreLadders[p.Variant ? 1 : 0];
  // Stages count from 1 and the table from 0: in the second ladder stage 7 reads ladder[6],
  // fighter 13.
  for (int u = 1; u <= 10; ++u) p.Opponent[u] = ladder[u - 1];
  return 1;
}

// Restarts the score and stage but keeps the opponents and StageCount, so the ladder must have
// been built before.
int GAME_CGameWork::StartScoreRun(int side) {
  GAME_CPlayerRecord& p = PlayerRecord[side & 1];
  p.Score.Init();
  p.Score.SetBoost(1);
  p.Stage = 1;
  return 1;
}

// Fills no Opponent entries; SetupRandomOpponent picks a fighter for each stage instead.
int GAME_CGameWork::StartEndlessRun(int side) {
  GAME_CPlayerRecord& p = PlayerRecord[side & 1];
  p.Stage = 1;
  p.StageCount = 10000;
  p.Battles = 0;
  return 1;
}

int GAME_CGameWork::NextEndlessStage(int side) {
  GAME_CPlayerRecord& p = PlayerRecord[side & 1];
  // Counted before the limit test, so the battle that ends the run is included.
  ++p.Battles;
  if (p.Stage == p.StageCount) return 0;
  ++p.Stage;
  // Makes the next PickFighter call draw again; until then it repeats its earlier answer.
  p.PickedFighter = -1;
  const OBJ_CBase* fighter = FighterObject[side & 1];
  // Without a usable fighter object the earlier HealthCarry stays, unlike in AdvanceScoreStage,
  // which falls back to 1000.
  if (fighter && fighter->GetMaxHealth() > 0)
    p.HealthCarry = static_cast<int32_t>(int64_t(fighter->GetHealth()) * 1000 / fighter->GetMaxHealth());
  return 1;
}

// Draws without repeats until each fighter has been picked. The answer is kept in PickedFighter,
// so repeated calls within one stage neither change the opponent nor use up another fighter.
int GAME_CGameWork::PickFighter(int side) {
  GAME_CPlayerRecord& p = PlayerRecord[side & 1];
  if (p.PickedFighter >= 0) return p.PickedFighter;
  int drawn = Draw([&](int c) { return p.Picked[c] == 0; });
  if (drawn < 0) return 0;
  p.Picked[drawn] = 1;
  p.PickedFighter = drawn;
  bool last = true;
  for (uint32_t picked : p.Picked) last = last && picked != 0;
  // Clears the marks as soon as the last one is set, so the next draw has candidates. The fighter
  // that closes one round may therefore also open the next.
  if (last)
    for (uint32_t& picked : p.Picked) picked = 0;
  return p.PickedFighter;
}

int GAME_CGameWork::PickVersusOpponent(int side) {
  GAME_CPlayerRecord& p = PlayerRecord[side & 1];
  p.Stage = 1;
  int drawn = Draw([&](int c) { return FighterEnabled[c] && c != p.Fighter; });
  // With no other fighter enabled, the enabled test is dropped but the player's own fighter stays
  // barred.
  if (drawn < 0) drawn = Draw([&](int c) { return c != p.Fighter; });
  p.Opponent[1] = drawn;
  return 1;
}

void GAME_CGameWork::SetSingleOpponent(int side, int fighter, int event) {
  GAME_CPlayerRecord& p = PlayerRecord[side & 1];
  p.Score.Init();
  p.Opponent[1] = fighter;
  p.Stage = 1;
  p.StageEvent = -1;
  p.EventWord = event;
  p.RunCounter = 0;
  p.RunFlag = 1;
  p.BossFlag = 0;
}

void SetupRandomOpponent(int side) {
  GAME_CGameWork& work = GAME_GetGameWork();
  GAME_CPlayerRecord& p = work.PlayerRecord[side & 1];
  const int s = p.Stage;
  p.BossFlag = 0;
  // Each tenth stage writes PickedFighter itself, so the PickFighter call below returns that
  // choice and leaves the Picked marks alone. Stage 10 gives boss 9; stage 190 reaches index 19
  // and gives a random fighter without the boss flag.
  if (s % 10 == 0) {
    int index = (s / 10) % 20;
    if (index == 19) {
      p.PickedFighter = static_cast<int32_t>(VX_RandomRange(0, kRosterSize - 1));
    } else {
      p.BossFlag = 1;
      p.PickedFighter = kEndlessBosses[index];
    }
  }
  // The integer division comes first, so the limit rises by 5 every 22 stages: stage 109 gives 20,
  // stage 110 gives 25, and from stage 440 it stays at 100.
  int limit = (s / 22) * 5;
  p.TimeLimit = limit < 20 ? 20 : limit > 100 ? 100 : limit;
  const GAME_CBattleSlot& self = work.BattleSlot[side & 1];
  GAME_CBattleSlot& other = work.BattleSlot[(side & 1) ^ 1];
  other.Fighter = work.PickFighter(side);
  other.Colour = static_cast<int32_t>(VX_RandomRange(0, 11));
  other.Committed = 0;
  other.BossFlag = p.BossFlag;
  // Keeps two copies of a fighter distinguishable; colour 11 wraps to 0.
  if (other.Fighter == self.Fighter && other.Colour == self.Colour) other.Colour = (other.Colour + 1) % 12;
  SetupOpponentSlot(side);
}

// Sets StageId itself and does not call SetupOpponentSlot, which would overwrite it with a home
// stage.
void SetupAbyssOpponent(int side) {
  GAME_CGameWork& work = GAME_GetGameWork();
  AbyssState* abyss = GetAbyssState();
  GAME_CBattleSlot& self = work.BattleSlot[side & 1];
  GAME_CBattleSlot& other = work.BattleSlot[(side & 1) ^ 1];
  if (abyss->bossBattle) {
    const AbyssBossRecord& boss = abyss->CurrentBoss();
    // Picks one of three consecutive candidate words in the boss record.
    other.Fighter = boss.words[AbyssBossRecord::kCandidate + VX_Random() % 3];
    other.Colour = 0;
    other.BossFlag = uint32_t(boss.words[AbyssBossRecord::kAltForm]);
    work.StageId = boss.words[AbyssBossRecord::kStage];
  } else {
    other.Fighter = int32_t(abyss->PickOpponentFighter());
    other.Colour = static_cast<int32_t>(VX_Random() % 12);
    if (other.Fighter == self.Fighter && other.Colour == self.Colour) other.Colour = (other.Colour + 1) % 12;
    other.BossFlag = 0;
    work.StageId = int32_t(abyss->GetStageForDepth());
  }
  other.Committed = 0;
  abyss->SetupEnemy();
  abyss->ComputeStatLevels(side & 1, uint32_t(self.Fighter));
  abyss->ComputeStatLevels((side & 1) ^ 1, uint32_t(other.Fighter));
  DrawIntros(self, other, true);
  // A boss skips the pair list, so a mirror match against one plays its boss music or theme
  // instead of 31.
  if (!other.BossFlag)
    work.MusicId = GAME_GetPairMusicId(self.Fighter, other.Fighter);
  else if (other.Fighter == 0)
    work.MusicId = 30;
  else if (other.Fighter == 13)
    work.MusicId = 57;
  else
    work.MusicId = GAME_GetThemeMusic(other.Fighter);
}

void SetupDemoBattle() {
  GAME_CGameWork& work = GAME_GetGameWork();
  for (int slot = 0; slot < 2; ++slot) {
    GAME_CBattleSlot& b = work.BattleSlot[slot];
    int taken = slot == 1 ? work.BattleSlot[0].Fighter : -1;
    // Slot 0 is filled first so that slot 1 can avoid its fighter. If no enabled fighter from 0 to
    // 13 is left, the fallback ignores both tests and may repeat slot 0's choice.
    int drawn = Draw([&](int c) { return c <= 13 && work.FighterEnabled[c] && c != taken; });
    b.Fighter = drawn >= 0 ? drawn : Draw([&](int c) { return c <= 13; });
    b.IntroVariant = 0;
    b.Colour = 0;
    b.Committed = 0;
  }
  work.StageId = GAME_GetHomeStage(work.BattleSlot[0].Fighter);
  work.MusicId = GAME_GetThemeMusic(work.BattleSlot[0].Fighter);
  // Only the fallback draw can produce a mirror match; a second colour then tells the two apart.
  if (work.BattleSlot[0].Fighter == work.BattleSlot[1].Fighter) work.BattleSlot[1].Colour = 1;
}
