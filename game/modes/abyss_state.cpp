/*
 * Keeps the rules and the state of one abyss run: depth, opponents, items, health, money and the
 * ways it ends. StartRun resets the run and calls ResetBattle, which clears just what belongs to a
 * single battle. Damage turns into depth points and these into depth, up to the next stop, where
 * CheckBossIntrusion and StepIntrusion bring in the boss. Money and heal are first computed as
 * pending amounts, then counted up in steps or committed at once. Clearing, losing and quitting
 * each set the result, settle the money, update the best depth and save last.
 */
#include "game/modes/abyss_state.h"

#include <cstdio>
#include <cstring>

#include "Scene/Battle/Object/obj_Base.h"
#include "Scene/Battle/battle_ObjectMngr.h"
#include "Scene/Consumer/cons_MsgWindow.h"
#include "engine/core/application.h"
#include "engine/core/random.h"
#include "engine/render/text_queue.h"
#include "game/arcade/credit_task.h"
#include "game/framework/game_work.h"
#include "game/framework/save_data_manager.h"
#include "game/framework/sound_routing.h"
#include "game/framework/system_manager.h"
#include "game/modes/abyss_mode.h"
#include "game/modes/abyss_param_window.h"
#include "game/modes/abyss_rules.h"
#include "game/modes/mode_scenes.h"

const int32_t kAbyssParameters[13] = {200, 300, 10, 20, 120, 10, 50, 150, 30, 150, -50, 20, 120};

namespace {

constexpr uint32_t kDepthFold = 102000;
constexpr uint32_t kBannerFrames = 90;

template <typename T>
T Min(T a, T b) {
  return a < b ? a : b;
}

// Screen modes 1 and 2: the abyss menu with the shop.
bool InAbyssMenu() {
  const uint32_t mode = GetAbyssUIState()->mode;
  return mode == 1 || mode == 2;
}

uint32_t AddCapped(uint32_t a, uint32_t b, uint32_t cap) {
  // Added in 64 bits, so a large sum meets the cap instead of wrapping to a small number.
  const uint64_t sum = uint64_t(a) + b;
  return sum > cap ? cap : uint32_t(sum);
}

}  // namespace

int32_t AbyssGoalForCourse(uint32_t course) { return AbyssCourseRuleOf(course).goal; }

int32_t AbyssPointsPerDepth(uint32_t depth) {
  const int32_t d = depth < 1 ? 1 : depth > 2000 ? 2000 : int32_t(depth);
  // The price of one depth rises by 1 every ten depths and starts higher in each block of 500:
  // depth 1 costs 120, 499 costs 169, 500 costs 180. From 2000 on it stays at 360.
  return (d % 500) / 10 + (d / 500 + 2) * 60;
}

int AbyssPlayerPad() { return GAME_GetGameWork().PadOfSide[GetAbyssState()->playerSide & 1]; }

AbyssState* GetAbyssState() {
  static AbyssState state = [] {
    AbyssState s{};
    // The first caller already finds a started run, at depth 1 with full health, rather than a
    // zeroed one.
    s.StartRun(0);
    return s;
  }();
  return &state;
}

void StartAbyssMode(int side) {
  GAME_CGameWork& work = GAME_GetGameWork();
  for (int s = 0; s < 2; ++s) {
    work.PlayerRecord[s].Init();
    work.BattleSlot[s] = GAME_CBattleSlot();
  }
  work.GameMode = kModeAbyss;
  work.MenuSide = side & 1;
  // The player's side gets the pad that works the menus and becomes the current side, so the
  // key queries keep reading that pad; the computer's side the other of pads 0 and 1.
  const int pad = work.ControllingPad;
  work.CurrentSide = side & 1;
  work.PadOfSide[side & 1] = pad;
  work.PadOfSide[(side & 1) ^ 1] = pad == 0 ? 1 : 0;
  GAME_CCreditTask::ResetPlayer(0);
  GAME_CCreditTask::ResetPlayer(1);
  work.SetPlayerHuman(side & 1);
  AbyssState* run = GetAbyssState();
  run->StartRun(side & 1);
  run->LoadPersistent();
  GetAbyssUIState()->mode = 0;
  VXWin_CApplication* application = VX_GetSystemManager()->application;
  // Without an application the run is still set up, but no scene is added.
  if (!application) return;
  SCENE_CAbyssUIFactory scene;
  application->TaskList().AddTask(&scene, SCENE_CBase::kPriority);
}

// Fields not written here, such as bestDepths, itemSlotStates, dropDepth and dropMoney, carry over
// from one run to the next.
void AbyssState::StartRun(int side) {
  runFlag = 0;
  cpuLevel = depthPoints = pointsPerDepth = 0;
  money = 0;
  std::memset(itemCounts, 0, sizeof itemCounts);
  std::memset(statLevels, 0, sizeof statLevels);
  std::memset(sides, 0, sizeof sides);
  bossBattle = bossIndex = 0;
  std::memset(bossRecords, 0, sizeof bossRecords);
  expense = 0;
  newRecord = wins = 0;
  playTime = 0;
  playerSide = uint32_t(side & 1);
  depth = 1;
  parameters = kAbyssParameters;
  usedOpponents = 0;
  // Has to follow the clearing of sides and the choice of playerSide, or the health would be wiped
  // or given to the wrong side.
  sides[playerSide].hpPercent = 100;
  result = kAbyssRunning;
  course = 0;
  bossTableNeeded = 0;
  firstStage = 1;
  dropCollected = 0;
  // Depends on depth, so it replaces the zero from above once depth is 1.
  pointsPerDepth = AbyssPointsPerDepth(depth);
  ResetBattle();
}

// Depth, money, hpPercent and bossBattle are left alone and pass on to the next battle. Pending
// money and heal are dropped, so they must be committed before this call.
void AbyssState::ResetBattle() {
  // A value of -1 means that no countdown is running.
  countdown = -1;
  bannerTimer = 0;
  runFlag = 1;
  depthPoints = 0;
  abyssLayerFlag = getDone = 0;
  frameCounter = frameTicked = 0;
  intrusionTimer = 0;
  intrusionActive = 0;
  vsFadeFrame = 0;
  vsFadeAlpha = 0.0f;
  pendingMoney = 0;
  pendingHeal = 0;
  auraFlags[0] = auraFlags[1] = 0;
  itemAuraMark[0] = itemAuraMark[1] = 0;
}

uint32_t AbyssState::GetBossRecordCount() const { return AbyssCourseRuleOf(course).bossRecords; }

int AbyssState::IsAtGoal() const {
  const int32_t goal = GetCourseGoal();
  // A negative goal means the course has none; it is tested first because the cast would turn it
  // into a huge depth.
  return goal >= 0 && depth == uint32_t(goal);
}

int AbyssState::IsCheckpointDepth() const {
  const int32_t goal = GetCourseGoal();
  // Each full hundred counts, and so does the goal when it isn't a multiple of 100.
  return depth % 100 == 0 || (goal >= 0 && depth == uint32_t(goal));
}

int AbyssState::GetCurrentPad() const { return GAME_GetGameWork().CurrentSide; }

// ----- items and skills in battle -----

int AbyssState::HoldsSkill(int side, int id) const {
  // Id 0 marks an empty skill slot, so it is refused here; otherwise every free slot would match.
  if (side < 0 || side > 1 || id <= 0) return 0;
  for (const AbyssSkillSlot& slot : sides[side].skills)
    if (slot.id == uint32_t(id)) return 1;
  return 0;
}

int AbyssState::IsItemActive(int side, int id, int always) const {
  // A nonzero always skips the phase test, and with it the access to the object manager, so menus
  // can ask too.
  if (!always && BATTLE_CObjectManager::GetInstance()->sequence.phase != BATTLE_CSequence::kFight) return 0;
  // Skills 63 to 81 are tied to one fighter each: 63 needs fighter 0, 70 fighter 7 and 81 fighter
  // 18.
  if (id >= 63 && id <= 81 && sides[playerSide].fighter != uint32_t(id - 63)) return 0;
  return HoldsSkill(side, id);
}

int32_t AbyssState::GetStatLevel(int side, int k) const {
  if (side < 0 || side > 1 || k < 0 || k > 5) return 0;
  return statLevels[side][k];
}

void AbyssState::ComputeStatLevels(int side, uint32_t fighter) {
  int32_t* level = statLevels[side & 1];
  // Levels 4 and 5 are added to further down, so old values would pile up without this.
  std::memset(level, 0, sizeof statLevels[0]);
  for (int stat = 0; stat < 4; ++stat) {
    const int32_t count = itemCounts[side & 1][stat];
    // A negative count is used as the level directly and skips the growth look-up.
    level[stat] = count < 0 ? count : AbyssGrowthLevel(fighter, stat, count);
  }
  // Fighter 5 gets no extra levels from speed.
  if (fighter == 5) return;
  const int32_t speed = level[3];
  // Speed feeds levels 5 and 4 in turn: 21 gives 1 and 0, 65 gives 2 and 1, 81 gives 2 and 2.
  level[5] += (speed > 20) + (speed > 60);
  level[4] += (speed > 40) + (speed > 80);
}

int32_t AbyssState::GetCostRate(int side) const {
  // The strongest skill is asked first, so held skills don't add up. The zero argument limits the
  // discount to the fight phase.
  if (IsItemActive(side, 18, 0)) return 50;
  if (IsItemActive(side, 17, 0)) return 70;
  if (IsItemActive(side, 16, 0)) return 85;
  return 100;
}

int32_t AbyssState::GetGaugeCost(int side) const {
  int32_t cost = 5000;
  if (IsItemActive(side, 15, 0))
    cost = 2000;
  else if (IsItemActive(side, 14, 0))
    cost = 3000;
  else if (IsItemActive(side, 13, 0))
    cost = 4000;
  // Both kinds of skill work together: skill 14 with skill 17 gives 3000 * 70 / 100 = 2100.
  return cost * GetCostRate(side) / 100;
}

int AbyssState::RollItemChance(int side, int skill) const {
  // The number is drawn before the skill is checked, so each call uses one up whether or not the
  // skill is held.
  const uint32_t r = VX_Random::Next(1) % 1000;
  return skill >= 25 && skill <= 27 && IsItemActive(side, skill, 1) &&
         int64_t(r) + 1 <= int64_t(parameters[kAbyssCriticalChance]) * 10;
}

int AbyssState::QueryFighterValue(int side) const {
  constexpr int32_t kGateValue = 12370;  // the fighter script's gate of two personal skills
  OBJ_CBase* fighter = GAME_GetGameWork().FighterObject[side & 1];
  return fighter ? fighter->GetOperandValue(1, kGateValue) : 0;
}

// ----- opponents -----

void AbyssState::SetupEnemy() {
  const int cpu = GetCpuSide();
  // A boss brings its own count for each of the four stats, while an ordinary opponent gets one
  // count, from course and depth, for all of them.
  for (int stat = 0; stat < 4; ++stat)
    itemCounts[cpu][stat] = bossBattle ? CurrentBoss().words[AbyssBossRecord::kCounts + stat]
                                       : AbyssEnemyCount(course, depth);
  sides[cpu].skills[0] = AbyssSkillSlot{nullptr, 0};
}

uint32_t AbyssState::PickOpponentFighter() {
  constexpr uint32_t kAll = (1u << kAbyssFighterCount) - 1;
  // Bit f stands for fighter f. Stray higher bits would keep the comparison with the full set from
  // matching.
  usedOpponents &= kAll;
  if (usedOpponents == kAll) usedOpponents = 0;  // a resumed run may carry a full set
  auto used = [this](uint32_t f) { return (usedOpponents >> f & 1) != 0; };
  // Draws until an unused fighter comes up; a generator stuck on used fighters falls back
  // to the first unused one instead of spinning.
  uint32_t r = VX_Random() % kAbyssFighterCount;
  for (int tries = 1; used(r) && tries < 1000; ++tries) r = VX_Random() % kAbyssFighterCount;
  // Ends because the full set was emptied above, which leaves at least one fighter unused.
  for (uint32_t f = 0; used(r); ++f) r = f;
  usedOpponents |= 1u << r;
  // Once the last fighter is drawn the set starts over, so the next draw can pick anyone again.
  if (usedOpponents == kAll) usedOpponents = 0;
  return r;
}

uint32_t AbyssState::GetStageForDepth() const { return AbyssStageOfDepth(depth); }

int32_t AbyssState::GetCPULevel() {
  const AbyssCourseRule& rule = AbyssCourseRuleOf(course);
  int64_t level;
  if (bossBattle) {
    level = CurrentBoss().words[AbyssBossRecord::kCpuLevel];
  } else {
    // One level is gained every nine depths: depth 90 stands ten above the course's minimum,
    // unless the maximum is lower.
    level = int64_t(depth / 9) + rule.cpuMin;
    if (level < rule.cpuMin) level = rule.cpuMin;
    if (level > rule.cpuMax) level = rule.cpuMax;
  }
  const int side = int(playerSide);
  // The skills act after the course's limits, so the level can drop below cpuMin; the last clamp
  // keeps it within 1..100.
  if (IsItemActive(side, 48, 1))
    level -= 30;
  else if (IsItemActive(side, 47, 1))
    level -= 20;
  else if (IsItemActive(side, 46, 1))
    level -= 10;
  cpuLevel = level < 1 ? 1 : level > 100 ? 100 : int32_t(level);
  return cpuLevel;
}

// Counts the boss records whose first depth has been reached, so bossIndex names the first one
// still ahead. The count stops at the first deeper record, which needs them in ascending order of
// depth.
void AbyssState::UpdateDepthBracket() {
  const uint32_t count = GetBossRecordCount();
  uint32_t n = 0;
  while (n < count && int64_t(bossRecords[n].words[AbyssBossRecord::kFirstDepth]) <= int64_t(depth)) ++n;
  // Past the end of the table the records from 50 on repeat every thousand depths: depth 2045
  // gives 45 / 20 + 50 = 52.
  bossIndex = n >= kAbyssBossRecordMax ? (depth % 1000) / 20 + 50 : n;
  pointsPerDepth = AbyssPointsPerDepth(depth);
}

uint32_t AbyssState::NextStopDepth() const {
  const uint32_t r = uint32_t(CurrentBoss().words[AbyssBossRecord::kFirstDepth]) % 1000;
  const uint32_t t = depth / 1000 * 1000;
  // The record's depth is taken within the current thousand: a record at 360 stops depth 345 at
  // 360 and depth 1345 at 1360. A remainder of 0 means the next full thousand, except when depth
  // already stands on one, which is then its own stop.
  return r != 0 || depth == t ? t + r : t + 1000;
}

// ----- depth -----

void AbyssState::AddDepthPoints(int32_t damage, int32_t comboCount) {
  if (IsAtGoal() || bossBattle) return;
  const int64_t d = depth > 2000 ? 2000 : depth < 1 ? 1 : depth;
  const int64_t base = d / 100 > 1 ? d / 100 : 1;
  const int64_t combo = comboCount > 20 ? 20 : comboCount;
  // At depth 345, 500 damage in a combo of 5 gives 3 - 5 + 50 + 20 = 68 points.
  int64_t points = base - combo + damage / 10 + 20;  // times the fighter factor, 1 for every fighter
  if (points < 10) points = 10;
  const int side = int(playerSide);
  int64_t rate = 0;
  if (IsItemActive(side, 45, 1))
    rate = 150;
  else if (IsItemActive(side, 44, 1))
    rate = 130;
  else if (IsItemActive(side, 43, 1))
    rate = 100;
  // Whole-number division at each step: 68 points with a parameter of 150 and a rate of 130 become
  // 102, then 132.
  const int64_t add = rate ? parameters[kAbyssDepthBoost] * points / 100 * rate / 100 : points;
  const int64_t sum = int64_t(depthPoints) + add;
  depthPoints = sum > INT32_MAX ? INT32_MAX : int32_t(sum);
  ProcessDepthPoints();
}

void AbyssState::ProcessDepthPoints() {
  if (depthPoints < pointsPerDepth) return;
  // Read once before the loop, because the answer depends on the depth that the loop changes.
  const uint32_t stop = NextStopDepth();
  // Each depth is paid at its own price: 250 points at depth 1 pay 120 twice and lead to depth 3.
  do {
    ++depth;
    depthPoints -= pointsPerDepth;
    pointsPerDepth = AbyssPointsPerDepth(depth);
  } while (depth < stop && depthPoints >= pointsPerDepth);
  // The loop takes its first step even when depth already is the stop, and this takes it back.
  // bossIndex stays as it was, so NextStopDepth still names the stop just reached and
  // CheckBossIntrusion can match it.
  if (depth > stop) depth = stop;
  // Keeps endless depth bounded while leaving its place within the thousand: 102001 becomes
  // 101001.
  if (depth > kDepthFold) depth -= 1000;
  // Left-over points are lost, so the next depth starts from nothing.
  depthPoints = 0;
  bannerTimer = 1;
  PlaySoundCue(kSoundOwnerSystem, 2, "start.wav", nullptr, nullptr, 25);
}

void AbyssState::WarpDepth(int32_t delta) {
  // Widened before negating, because the lowest 32-bit value has no positive counterpart.
  const uint32_t magnitude = delta < 0 ? uint32_t(-int64_t(delta)) : uint32_t(delta);
  if (delta < 0 && depth < magnitude)
    depth = 1;
  else
    depth = delta < 0 ? depth - magnitude : AddCapped(depth, magnitude, UINT32_MAX);
  const int32_t goal = GetCourseGoal();
  // A warp stops short of the goal: with a goal of 100 it lands on 99, or on 90 from the abyss
  // menu.
  if (goal >= 0 && depth >= uint32_t(goal)) depth = uint32_t(goal) - (InAbyssMenu() ? 10 : 1);
  if (depth == 0) depth = 1;
  // Has to come before NextStopDepth, which reads the boss record chosen here for the new depth.
  UpdateDepthBracket();
  const uint32_t stop = NextStopDepth();
  if (depth > stop) depth = stop;
  if (depth > kDepthFold) depth -= 1000;
  GetAbyssUIState()->shownDepth = Min(depth, kAbyssDepthShownCap);
}

int32_t AbyssState::HpPercentOfFighter() const {
  const OBJ_CBase* f = GAME_GetGameWork().FighterObject[playerSide & 1];
  // Without a fighter object the stored percentage answers, which lets menus and results use the
  // same call.
  if (!f || f->GetMaxHealth() <= 0) return sides[playerSide & 1].hpPercent;
  return int32_t(int64_t(f->GetHealth()) * 100 / f->GetMaxHealth());
}

int AbyssState::CheckBossIntrusion() {
  // The layer flag lets an intrusion begin once per battle, and depth 1 is left out even if it
  // equals the stop.
  if (bossBattle || abyssLayerFlag || depth == 1 || depth != NextStopDepth()) return 0;
  abyssLayerFlag = 1;
  intrusionTimer = 10;
  HealOnIntrusion();
  GetAbyssUIState()->OpenMessage(0);
  return 1;
}

void AbyssState::HealOnIntrusion() {
  const int side = int(playerSide);
  int32_t hp = HpPercentOfFighter();
  if (IsItemActive(side, 9, 1))
    hp += 100;
  else if (IsItemActive(side, 8, 1))
    hp += 80;
  else if (IsItemActive(side, 7, 1))
    hp += 60;
  else
    hp += 50;
  // The live health plus the bonus becomes the stored percentage: 45 with no skill held becomes
  // 95.
  sides[side].hpPercent = hp > 100 ? 100 : hp < 0 ? 0 : hp;
}

void AbyssState::StepIntrusion() {
  DrawDepthBanner();
  if (!abyssLayerFlag) return;
  // From 10 the timer takes ten calls to reach 0, and the eleventh starts the boss battle. Later
  // calls set the same flags again while the layer flag stands.
  if (--intrusionTimer < 0) {
    intrusionTimer = 0;
    bossBattle = 1;
    intrusionActive = 1;
  }
}

void AbyssState::DrawDepthBanner() {
  if (bannerTimer == 0) return;
  // The timer below runs on even while a boss or an intrusion hides the text.
  if (bannerTimer < kBannerFrames && !bossBattle && !abyssLayerFlag) {
    char text[16];
    std::snprintf(text, sizeof text, "DEPTH %5u", Min(depth, kAbyssDepthShownCap));
    // The text slides in from the right: 1152 pixels off on frame 1, in place from frame 10.
    const float offset = bannerTimer <= 10 ? float(10 - bannerTimer) * 128.0f : 0.0f;
    VX_TextDrawParam param;
    param.flags = kTextAlignCentre;
    KS_DrawSystemText(text, 640.0f + offset, 160.0f, &param);
  }
  if (++bannerTimer >= kBannerFrames) bannerTimer = 0;
}

int AbyssState::CheckGoalReached() {
  // A boss battle at the goal depth holds the end back while bossBattle is set.
  if (!IsAtGoal() || bossBattle) return 0;
  runFlag = 0;
  return 1;
}

void AbyssState::ReportDepthAchievement() const {
  if (getDone) return;
  // Exact depths count here, so a depth skipped over in one step reports nothing.
  const uint32_t id = depth == 100 ? 10 : depth == 500 ? 11 : depth == 999 ? 12 : 0;
  if (id) CSaveDataManager::GetInstance()->AddAchievementProgress(id, 1, 1);
}

// ----- money and heal -----

void AbyssState::ComputeMoneyReward() {
  const int64_t hp = HpPercentOfFighter();
  const int64_t base = bossBattle ? CurrentBoss().words[AbyssBossRecord::kMoneyBase] : Min(depth, kAbyssDepthShownCap);
  // Full health pays twice the base: depth 200 at 75 percent gives 300.
  const int64_t reward = base * hp * 2 / 100;
  pendingMoney = reward < 0 ? 0 : reward > kAbyssMoneyCap ? kAbyssMoneyCap : uint32_t(reward);
}

void AbyssState::ComputeHeal() {
  // HealOnIntrusion has already stored the raised health, which the live percentage below would
  // overwrite.
  if (abyssLayerFlag) return;
  const int side = int(playerSide);
  const int32_t hp = HpPercentOfFighter();
  // The health left from the battle is stored first, because the pending heal is added on top of
  // it.
  sides[side].hpPercent = hp > 100 ? 100 : hp < 0 ? 0 : hp;
  int32_t rate = 0;
  if (IsItemActive(side, 9, 1))
    rate = 150;
  else if (IsItemActive(side, 8, 1))
    rate = 130;
  else if (IsItemActive(side, 7, 1))
    rate = 100;
  // A parameter of 50 heals 65 percent at rate 130; without a skill the heal is a flat 10.
  pendingHeal = rate ? parameters[kAbyssWinHeal] * rate / 100 : 10;
}

int AbyssState::CountUpMoney() {
  if (pendingMoney == 0) return 0;
  // Large amounts run faster because the steps add up within one call: 1500 pending loses 100, 10
  // and 1, while 80 loses just 1.
  for (uint32_t step : {100u, 10u}) {
    if (pendingMoney > step * 10) {
      pendingMoney -= step;
      money = AddCapped(money, step, kAbyssMoneyCap);
    }
  }
  --pendingMoney;
  money = AddCapped(money, 1, kAbyssMoneyCap);
  return 1;
}

void AbyssState::CommitPendingMoney() {
  money = AddCapped(money, pendingMoney, kAbyssMoneyCap);
  pendingMoney = 0;
}

int AbyssState::CountUpHeal() {
  if (pendingHeal < 1) return 0;
  --pendingHeal;
  int32_t& hp = sides[playerSide & 1].hpPercent;
  // The pending heal keeps running down at full health, so the count still comes to an end.
  if (hp < 100) ++hp;
  return 1;
}

void AbyssState::CommitPendingHeal() {
  int32_t& hp = sides[playerSide & 1].hpPercent;
  // A negative pending heal counts as none, so committing can't take health away.
  const int64_t sum = int64_t(hp) + (pendingHeal > 0 ? pendingHeal : 0);
  hp = sum > 100 ? 100 : int32_t(sum);
  pendingHeal = 0;
}

// ----- ends of a run -----

void AbyssState::UpdateBestDepth() {
  const int32_t f = GAME_GetGameWork().BattleSlot[playerSide & 1].Fighter;
  if (f < 0 || f >= kAbyssFighterCount) return;
  const uint32_t reached = Min(depth, kAbyssDepthShownCap);
  // Equal depth is no new record; the fighter's best has to be passed.
  if (bestDepths[f] < reached) {
    bestDepths[f] = reached;
    newRecord = 1;
  }
}

void AbyssState::ClearCourse() {
  static constexpr struct {
    int record;
    uint32_t money, points;
  } kBonus[3] = {{95, 3000, 150}, {96, 10000, 500}, {97, 30000, 1500}};
  uint32_t bonus = 0, points = 0;
  // Outside courses 1 to 3 there is no bonus, but the fighter's personal item is still marked as
  // found.
  if (course >= 1 && course <= 3) {
    MarkItemFound(kBonus[course - 1].record);
    bonus = kBonus[course - 1].money;
    points = kBonus[course - 1].points;
  }
  MarkItemFound(PersonalItemRecord(int(sides[playerSide & 1].fighter)));
  CSaveDataBlock& save = *CSaveDataManager::GetSaveData();
  const uint32_t cleared = save.GetU32(kSaveAbyssBlock + 588);
  // The save keeps the highest course cleared, so repeating an easier one doesn't lower it.
  if (course > cleared) save.SetU32(kSaveAbyssBlock + 588, course);
  // Added before the money is handed to the save manager below, so the bonus is part of that sum.
  money = AddCapped(money, bonus, kAbyssMoneyCap);
  CSaveDataManager* manager = CSaveDataManager::GetInstance();
  manager->AddMoneyAndTotal(points, 0, 0);
  result = kAbyssCleared;
  manager->AddMoneyAndTotal(0, 0, money);
  dropDepth = dropMoney = 0;
  UpdateBestDepth();
  SavePersistent();
}

void AbyssState::RecordBestDepth() {
  result = kAbyssLost;
  // A lost run's money isn't handed to the save manager here but stays behind as a drop.
  DropMoney();
  UpdateBestDepth();
  SavePersistent();
}

void AbyssState::QuitRun() {
  result = kAbyssQuit;
  CSaveDataManager::GetInstance()->AddMoneyAndTotal(0, 0, money);
  // Quitting pays the money out, so no drop remains, not even one from an earlier run.
  dropDepth = dropMoney = 0;
  UpdateBestDepth();
  SavePersistent();
}

void AbyssState::DropMoney() {
  if (money == 0) {
    dropDepth = dropMoney = 0;
    return;
  }
  dropMoney = Min(money, kAbyssMoneyCap);
  // Rounded up to a full hundred: depth 201 drops at 300, while 200 stays at 200. Courses 1 to 3
  // pull this back to their goal.
  uint32_t at = (depth + 99) / 100 * 100;
  const int32_t goal = GetCourseGoal();
  if (course >= 1 && course <= 3 && goal >= 0 && at > uint32_t(goal)) at = uint32_t(goal);
  dropDepth = Min(at, kAbyssDepthShownCap);
}

void AbyssState::CollectDropReward() {
  GAME_CMessageBoxParam request;
  request.Init();
  request.text.Assign("ABY_MESSAGE_DROPREWARD");
  // The message takes the amount before the drop is cleared below.
  request.value1 = int32_t(dropMoney);
  MsgWindow_Open(GetMessageWindow(0), request);
  money = AddCapped(money, dropMoney, kAbyssMoneyCap);
  dropDepth = dropMoney = 0;
  dropCollected = 1;
}

// ----- clocks -----

int AbyssState::StepCountdown() {
  if (countdown >= 1) {
    --countdown;
    return 0;
  }
  // Zero reports the end once and then switches the countdown off: a start of 3 answers 0 three
  // times and 1 on the fourth call.
  if (countdown == 0) {
    countdown = -1;
    return 1;
  }
  return 0;
}

int AbyssState::TickFrameCounter() {
  // Further calls do nothing until frameTicked is cleared, so the counter moves one step for each
  // clearing.
  if (frameTicked) return 0;
  if (++frameCounter >= 6000) frameCounter = 0;
  frameTicked = 1;
  return 1;
}

void AbyssState::UpdateVsParamFade() {
  ++vsFadeFrame;
  // Twenty steps of 0.05 reach full opacity at frame 50.
  if (vsFadeFrame >= 31 && vsFadeFrame <= 50) vsFadeAlpha = Min(vsFadeAlpha + 0.05f, 1.0f);
  if (vsFadeFrame >= 481 && vsFadeFrame <= 540) {
    // Fifty steps of 0.02 use up full opacity, and the floor holds it at zero for the rest of the
    // range.
    vsFadeAlpha -= 0.02f;
    if (vsFadeAlpha < 0.0f) vsFadeAlpha = 0.0f;
  }
  if (vsFadeFrame >= 31 && vsFadeFrame <= 540) DrawAbyssVsParams(vsFadeAlpha);
}

// ----- item slots -----

uint32_t AbyssState::GetItemSlotState(int slot) const {
  if (slot < 0 || slot >= kAbyssSlotCount) return 4;
  const uint32_t state = itemSlotStates[slot];
  const int record = AbyssSlotRecord(slot);
  // Answer 5 is worked out on each call and not stored, so the slot opens again when the run's
  // fighter changes.
  if ((state == 1 || state == 2) && IsOtherFightersPersonal(int(sides[playerSide & 1].fighter), record)) return 5;
  return state;
}

void AbyssState::MarkItemFound(int record) {
  const int slot = FindItemSlot(record);
  // An unknown slot alone moves to 6, so finding an item again can't undo a slot's later state; a
  // record without a slot is ignored.
  if (slot >= 0 && itemSlotStates[slot] == 0) itemSlotStates[slot] = 6;
}
