/*
 * Checks the rules of an abyss run by setting fields of the shared run state, calling one step and
 * reading the result. The tests follow a run from the choice of side and pad through depth points,
 * boss stops, opponents, rewards and healing to a loss or a cleared course. Depth, course and boss
 * records must be in place before the bracket is updated, as later steps read the record it
 * selects. Run, save data, game work and battle sequence are shared objects, so tests put back
 * what they change.
 */
#include <gtest/gtest.h>

#include "Scene/Battle/battle_ObjectMngr.h"
#include "game/framework/achievement_queue.h"
#include "game/framework/game_work.h"
#include "game/framework/save_data_manager.h"
#include "game/modes/abyss_mode.h"
#include "game/modes/abyss_rules.h"

namespace {

class AbyssRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    run = GetAbyssState();
    run->StartRun(0);
    // Cleared before LoadPersistent, so that the run loads empty save data and not the best depths
    // or items of an earlier test.
    ClearAbyssSaveData();
    run->LoadPersistent();
    *GetAbyssUIState() = AbyssUIState();
    GAME_GetGameWork().BattleSlot[0].Fighter = 3;
  }
  void TearDown() override {
    run->StartRun(0);
    // One test moves the shared battle sequence to the fighting state, which changes gauge costs;
    // later tests must not inherit that.
    BATTLE_CObjectManager::GetInstance()->sequence.phase = BATTLE_CSequence::kEntry;
  }
  void Give(uint32_t id) {
    // An id of 0 marks an empty slot. The skill goes into the first one, and when none is empty
    // nothing changes.
    for (AbyssSkillSlot& slot : run->sides[0].skills)
      if (slot.id == 0) {
        slot = AbyssSkillSlot{GetSkillTextKey(id), id};
        return;
      }
  }
  void Course(uint32_t course, uint32_t depth) {
    run->course = course;
    run->depth = depth;
    // Runs last because the bracket and the boss record depend on the depth just set.
    run->UpdateDepthBracket();
  }
  AbyssState* run = nullptr;
};

// The main menu hands the abyss the menu side and its pad: the human fights on that side with
// that pad, the other side takes the other of pads 0 and 1, and the menus stay on the pad.
TEST_F(AbyssRunTest, StartingTheModeGivesTheMenuPadToThePlayersSide) {
  GAME_CGameWork& work = GAME_GetGameWork();
  const struct {
    int side, pad;
  } cases[] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
  for (const auto& c : cases) {
    work.ControllingPad = c.pad;
    // Puts the pad on side 0 first, so the cases with side 1 show that StartAbyssMode moves it.
    work.GiveSide0ToControllingPad();
    StartAbyssMode(c.side);
    EXPECT_EQ(work.GameMode, uint32_t(kModeAbyss));
    EXPECT_EQ(run->playerSide, uint32_t(c.side));
    EXPECT_EQ(work.PadOfSide[c.side], c.pad) << "side " << c.side << " pad " << c.pad;
    EXPECT_EQ(work.PadOfSide[c.side ^ 1], c.pad ^ 1) << "side " << c.side << " pad " << c.pad;
    EXPECT_EQ(AbyssPlayerPad(), c.pad);
    EXPECT_TRUE(work.IsPlayerHuman(c.side));
    EXPECT_FALSE(work.IsPlayerHuman(c.side ^ 1));
    EXPECT_EQ(work.CurrentSide, c.side);
    EXPECT_EQ(work.GetCurrentSidePad(), c.pad) << "the menus go on reading the same pad";
  }
  // The fixture does not reset these fields of the game work, so the test does it by hand.
  work.ControllingPad = 0;
  work.CurrentSide = 0;
  work.PadOfSide[0] = 0, work.PadOfSide[1] = 1;
  work.GameMode = 0;
}

TEST_F(AbyssRunTest, PointsPerDepthFollowTheDepth) {
  // Depths 499 and 500 straddle a step, 169 against 180, while 2000 and 5000 share the same 360.
  const struct {
    uint32_t depth;
    int32_t points;
  } cases[] = {{0, 120}, {1, 120}, {499, 169}, {500, 180}, {2000, 360}, {5000, 360}};
  for (const auto& c : cases) EXPECT_EQ(AbyssPointsPerDepth(c.depth), c.points) << c.depth;
}

TEST_F(AbyssRunTest, AStopDepthReachedInMidComboDropsTheRestUntilTheBossIsBeaten) {
  run->bossRecords[0].words[AbyssBossRecord::kFirstDepth] = 5;
  run->bossRecords[1].words[AbyssBossRecord::kFirstDepth] = 20;
  Course(1, 3);
  EXPECT_EQ(run->NextStopDepth(), 5u);
  run->AddDepthPoints(5000, 0);  // 1 + 500 + 20 points: enough for four depths
  // 521 points at 120 a depth would lead from 3 to 7, but the descent halts at the stop depth 5.
  EXPECT_EQ(run->depth, 5u);
  EXPECT_EQ(run->depthPoints, 0) << "the rest is dropped";
  EXPECT_EQ(run->bannerTimer, 1u);
  for (int hit = 0; hit < 5; ++hit) run->AddDepthPoints(5000, 0);
  EXPECT_EQ(run->depth, 5u) << "held at the stop depth";
  EXPECT_EQ(run->CheckBossIntrusion(), 1);
  EXPECT_EQ(run->CheckBossIntrusion(), 0) << "armed once";
  // The boss battle is won: the next record applies.
  run->abyssLayerFlag = 0;
  run->UpdateDepthBracket();
  EXPECT_EQ(run->bossIndex, 1u);
  run->AddDepthPoints(5000, 0);
  EXPECT_EQ(run->depth, 9u);
  // A first depth of 1000 stops the descent at the next multiple of 1000.
  run->bossIndex = 0;
  run->bossRecords[0].words[AbyssBossRecord::kFirstDepth] = 1000;
  run->depth = 1500;
  // From 1500 the next multiple is 2000, and a depth that is itself a multiple, as 2000 below, is
  // its own stop.
  EXPECT_EQ(run->NextStopDepth(), 2000u);
  run->depth = 2000;
  EXPECT_EQ(run->NextStopDepth(), 2000u);
}

TEST_F(AbyssRunTest, HitsEarnPointsByDepthComboAndDamage) {
  Course(4, 300);
  // A stop at 400 keeps depth 300 clear of a stop depth, where points would be dropped instead of
  // adding up.
  run->bossRecords[0].words[0] = 400;
  run->UpdateDepthBracket();
  run->AddDepthPoints(100, 25);  // base 3, combo capped at 20: 3 - 20 + 10 + 20 = 13
  EXPECT_EQ(run->depthPoints, 13);
  run->AddDepthPoints(0, 20);  // 3 points, raised to the least of 10
  EXPECT_EQ(run->depthPoints, 23);
  Give(45);  // 120 % x 150 %: 13 points become 15 x 1.5 = 22 (each step truncated)
  run->AddDepthPoints(100, 25);
  EXPECT_EQ(run->depthPoints, 23 + 22);
  run->bossBattle = 1;
  run->AddDepthPoints(1000, 0);
  EXPECT_EQ(run->depthPoints, 45) << "nothing in a boss battle";
}

TEST_F(AbyssRunTest, CpuLevelFromDepthCourseBossAndSkills) {
  // The level is the course's minimum plus depth / 9, limited to the course's maximum, then
  // lowered by skills. The last row shows the order: 20 + 1000 is cut to 100 and then loses 20.
  // Subtracting first would leave 100.
  const struct {
    uint32_t course, depth, skill;
    int32_t level;
  } cases[] = {
      {1, 5, 46, 1},     // 0 + 0 - 10, at least 1
      {1, 500, 0, 12},   // course 1 at most 12
      {2, 90, 0, 15},    // 10 + 5
      {3, 9, 48, 1},     // 21 - 30
      {4, 9000, 47, 80}, // 100 - 20
  };
  for (const auto& c : cases) {
    run->StartRun(0);
    Course(c.course, c.depth);
    if (c.skill) Give(c.skill);
    EXPECT_EQ(run->GetCPULevel(), c.level) << c.course << " " << c.depth;
  }
  run->StartRun(0);
  run->bossBattle = 1;
  // In a boss battle the level comes from the boss record, and 250 is cut to 100.
  run->bossRecords[0].words[AbyssBossRecord::kCpuLevel] = 250;
  EXPECT_EQ(run->GetCPULevel(), 100);
}

TEST_F(AbyssRunTest, ALossLeavesThePurseAtTheNextHundredWithinTheCourse) {
  const struct {
    // The depth is rounded up to a hundred, so 101 gives 200 while 500 stays. 250001 is held at
    // 99999, and without money nothing is dropped, which reads as depth 0.
    uint32_t course, depth, money, dropDepth;
  } cases[] = {{2, 101, 12345, 200}, {1, 99, 12345, 100}, {2, 500, 12345, 500}, {4, 250001, 7, 99999}, {2, 101, 0, 0}};
  for (const auto& c : cases) {
    run->StartRun(0);
    run->course = c.course;
    run->depth = c.depth;
    run->money = c.money;
    run->RecordBestDepth();
    EXPECT_EQ(run->result, uint32_t(kAbyssLost));
    EXPECT_EQ(run->dropDepth, c.dropDepth) << c.course << " " << c.depth;
    EXPECT_EQ(run->dropMoney, c.dropDepth ? c.money : 0u);
    EXPECT_EQ(CSaveDataManager::GetSaveData()->GetU32(kSaveAbyssBlock), c.dropDepth) << "saved at once";
  }
  // Course 4 is index 3. Its best depth is still there although the last case started a new run.
  EXPECT_EQ(run->bestDepths[3], 99999u);
  run->StartRun(0);
  run->dropDepth = 200;
  run->dropMoney = 12345;
  run->money = 999000;
  EXPECT_EQ(run->HasDropReward(), 1);
  run->CollectDropReward();
  // 999,000 + 12,345 would be 1,011,345, so the cap applies. Collecting also uses the drop up.
  EXPECT_EQ(run->money, kAbyssMoneyCap);
  EXPECT_EQ(run->HasDropReward(), 0);
  EXPECT_EQ(run->dropCollected, 1);
}

TEST_F(AbyssRunTest, AllNineteenOpponentsUsedStartsTheDrawAgain) {
  uint32_t seen = 0;
  for (int battle = 0; battle < 19; ++battle) {
    const uint32_t f = run->PickOpponentFighter();
    EXPECT_EQ(seen & (1u << f), 0u) << "no fighter twice in a round of 19";
    seen |= 1u << f;
  }
  // Bits 0 to 18 are all set, one for each fighter.
  EXPECT_EQ(seen, (1u << 19) - 1);
  // The mask is emptied by the 19th pick itself, not at the start of the 20th.
  EXPECT_EQ(run->usedOpponents, 0u) << "the 20th battle draws from all fighters";
}

TEST_F(AbyssRunTest, DepthWarps) {
  // Upward warps stop short of the goal: with shop 1 ten depths before it, 100 - 10 = 90,
  // otherwise one before it, 99. Downward warps stop at depth 1, and course 4 has no upper limit,
  // so 990 + 30 gives 1020.
  const struct {
    uint32_t course, depth;
    int32_t delta;
    uint32_t shop, result;
  } cases[] = {
      {4, 50, -90, 0, 1},    {4, 90, -90, 0, 1},   {4, 300, -190, 0, 110}, {1, 60, 90, 1, 90},
      {1, 60, 90, 0, 99},    {2, 450, 70, 1, 490}, {3, 990, 10, 0, 998},  {4, 990, 30, 0, 1020},
  };
  for (const auto& c : cases) {
    run->StartRun(0);
    GetAbyssUIState()->mode = c.shop;
    Course(c.course, c.depth);
    run->WarpDepth(c.delta);
    EXPECT_EQ(run->depth, c.result) << c.course << " " << c.depth << " " << c.delta;
  }
}

TEST_F(AbyssRunTest, CourseFourHasNoGoalAndNoClearBonus) {
  Course(4, 999);
  EXPECT_EQ(run->GetCourseGoal(), -1);
  EXPECT_EQ(run->IsAtGoal(), 0);
  EXPECT_EQ(run->CheckGoalReached(), 0);
  EXPECT_EQ(run->IsCheckpointDepth(), 0);
  const uint32_t saved = CSaveDataManager::GetInstance()->GetMoney();
  run->money = 100;
  run->ClearCourse();
  // The expected value allows for the cap, as the saved money may already be close to it.
  EXPECT_EQ(CSaveDataManager::GetInstance()->GetMoney(), saved + 100 > kAbyssMoneyCap ? kAbyssMoneyCap : saved + 100)
      << "only the carried money is banked";
  EXPECT_EQ(run->GetItemSlotState(FindItemSlot(95)), 0u);

  run->StartRun(0);
  Course(1, 100);
  EXPECT_EQ(run->IsAtGoal(), 1);
  EXPECT_EQ(run->IsCheckpointDepth(), 1);
  run->bossBattle = 1;
  EXPECT_EQ(run->CheckGoalReached(), 0) << "not in a boss battle";
  run->bossBattle = 0;
  EXPECT_EQ(run->CheckGoalReached(), 1);
  // Reaching the goal also ends the run by clearing its flag, so the check changes state and is
  // not a plain query.
  EXPECT_EQ(run->runFlag, 0u);
  // Clearing a course finds the personal item of the player's fighter, so the fighter has to be
  // known first.
  run->sides[0].fighter = 3;
  run->ClearCourse();
  EXPECT_EQ(run->result, uint32_t(kAbyssCleared));
  EXPECT_EQ(run->itemSlotStates[FindItemSlot(95)], 6u) << "course 1 finds the first experience boost";
  EXPECT_EQ(run->itemSlotStates[FindItemSlot(PersonalItemRecord(3))], 6u);
  // Course 4 was cleared earlier in this test; clearing course 1 afterwards must not lower the
  // saved number.
  EXPECT_EQ(CSaveDataManager::GetSaveData()->GetU32(kSaveAbyssBlock + 588), 4u) << "the highest course stays";
}

TEST_F(AbyssRunTest, MoneyAndHealAfterAWin) {
  run->depth = 250;
  run->sides[0].hpPercent = 70;
  run->ComputeMoneyReward();  // no fighter object: the carried HP percentage
  // 250 * 70 * 2 / 100 = 350.
  EXPECT_EQ(run->pendingMoney, 250u * 70 * 2 / 100);
  run->ComputeHeal();
  EXPECT_EQ(run->pendingHeal, 10);
  Give(8);
  run->ComputeHeal();
  EXPECT_EQ(run->pendingHeal, 26);
  run->pendingMoney = 1250;
  run->money = 0;
  EXPECT_EQ(run->CountUpMoney(), 1);
  EXPECT_EQ(run->money, 111u) << "100, then 10, then 1 in one frame";
  // Adds what the count-up has left: 1250 - 111 = 1139.
  run->CommitPendingMoney();
  EXPECT_EQ(run->money, 1250u);
  EXPECT_EQ(run->CountUpMoney(), 0);
  run->pendingHeal = 40;
  EXPECT_EQ(run->CountUpHeal(), 1);
  EXPECT_EQ(run->sides[0].hpPercent, 71);
  // 39 points are still pending and 71 + 39 would be 110, so the percentage stops at 100.
  run->CommitPendingHeal();
  EXPECT_EQ(run->sides[0].hpPercent, 100);
  run->abyssLayerFlag = 1;
  // Set to 0 first, so that any heal computed by the next call would show.
  run->pendingHeal = 0;
  run->ComputeHeal();
  EXPECT_EQ(run->pendingHeal, 0) << "skipped while the boss is breaking in";
}

TEST_F(AbyssRunTest, SkillsCountOnlyInTheirSlotsAndCostsOnlyWhileFighting) {
  Give(15);
  Give(17);
  Give(70);  // fighter 7's personal skill
  EXPECT_EQ(run->GetGaugeCost(0), 5000) << "outside the fighting state";
  BATTLE_CObjectManager::GetInstance()->sequence.phase = BATTLE_CSequence::kFight;
  // The two cost skills together bring side 0 to 70 percent, so its cost is 2000 * 70 / 100 =
  // 1400. Side 1 holds no skill and keeps 5000.
  EXPECT_EQ(run->GetCostRate(0), 70);
  EXPECT_EQ(run->GetGaugeCost(0), 2000 * 70 / 100);
  EXPECT_EQ(run->GetGaugeCost(1), 5000);
  // Personal skill ids start at 63 in fighter order, and 70 - 63 = 7, so this one counts for
  // fighter 7 alone.
  EXPECT_EQ(run->IsItemActive(0, 70, 0), 0) << "another fighter's personal skill";
  run->sides[0].fighter = 7;
  EXPECT_EQ(run->IsItemActive(0, 70, 0), 1);
  EXPECT_EQ(run->IsItemActive(0, 16, 0), 0);
}

TEST_F(AbyssRunTest, StatLevelsFollowTheFightersCurves) {
  run->itemCounts[0][0] = 10;  // fighter 4: ATK on curve B, ten steps give 20
  run->itemCounts[0][3] = 50;  // SPD on curve A: all 100
  // A negative count passes through as it is, without the curve: -3 stays -3.
  run->itemCounts[0][1] = -3;
  run->ComputeStatLevels(0, 4);
  EXPECT_EQ(run->GetStatLevel(0, 0), 20);
  EXPECT_EQ(run->GetStatLevel(0, 1), -3);
  EXPECT_EQ(run->GetStatLevel(0, 3), 100);
  EXPECT_EQ(run->GetStatLevel(0, 4), 2);
  EXPECT_EQ(run->GetStatLevel(0, 5), 2);
  EXPECT_EQ(run->GetStatLevel(0, 6), 0);
  run->ComputeStatLevels(0, 5);
  EXPECT_EQ(run->GetStatLevel(0, 4), 0) << "fighter 5 gets no extra counters";
}

// The boss breaking in heals the carried HP by 50, or 60, 80 or 100 with the heal skills
// (the highest held wins), never past 100.
TEST_F(AbyssRunTest, TheBossBreakingInHealsByTheHealSkills) {
  // Skills 7 and 8 together heal 80 and not 60 + 80: 10 + 80 = 90, where the sum would reach 100.
  // Skill 12 is no heal skill, so 20 + 50 = 70.
  const struct {
    uint32_t skills[2];
    int32_t hp, healed;
  } cases[] = {{{0, 0}, 30, 80}, {{7, 0}, 30, 90}, {{8, 0}, 30, 100}, {{9, 0}, 0, 100},
               {{7, 8}, 10, 90}, {{0, 0}, 60, 100}, {{12, 0}, 20, 70}};
  for (const auto& c : cases) {
    run->StartRun(0);
    for (uint32_t id : c.skills)
      if (id) Give(id);
    run->sides[0].hpPercent = c.hp;
    run->HealOnIntrusion();
    EXPECT_EQ(run->sides[0].hpPercent, c.healed) << c.skills[0] << " " << c.skills[1] << " " << c.hp;
  }
}

// Depths 100, 500 and 999 report achievements 10, 11 and 12 (progress 1 of 1); other depths
// report none, and neither does any depth once the get menu after a boss has ended.
TEST_F(AbyssRunTest, TheDepthMarksReportTheirAchievementsOutsideTheGetMenu) {
  CSaveDataManager* save = CSaveDataManager::GetInstance();
  const struct {
    uint32_t depth, getDone, reported;  // 0: none
  } cases[] = {{100, 0, 10}, {500, 0, 11}, {999, 0, 12}, {1, 0, 0},    {99, 0, 0}, {101, 0, 0},
               {200, 0, 0},  {1000, 0, 0}, {1100, 0, 0}, {100, 1, 0}, {500, 1, 0}, {999, 1, 0}};
  for (const auto& c : cases) {
    // The stats live in the shared save manager, so they are zeroed to keep one case from
    // satisfying the next.
    for (uint32_t id : {10u, 11u, 12u}) save->SetAchievementStat(id, 0);
    run->depth = c.depth;
    run->getDone = c.getDone;
    run->ReportDepthAchievement();
    for (uint32_t id : {10u, 11u, 12u})
      EXPECT_EQ(save->GetAchievementStat(id), id == c.reported ? 1u : 0u)
          << "achievement " << id << " at depth " << c.depth << (c.getDone ? " after the get menu" : "");
  }
  for (uint32_t id : {10u, 11u, 12u}) save->SetAchievementStat(id, 0);
  GetAchievementManager()->Clear();
}

TEST_F(AbyssRunTest, ClocksAndTheIntrusion) {
  // A countdown that was not started never reports its end.
  EXPECT_EQ(run->StepCountdown(), 0);
  run->StartCountdown(2);
  run->StartCountdown(9);  // ignored while running
  EXPECT_EQ(run->StepCountdown(), 0);
  EXPECT_EQ(run->StepCountdown(), 0);
  // Started at 2, the countdown ends on the third step and then rests at -1, which marks it as
  // idle and free to start again.
  EXPECT_EQ(run->StepCountdown(), 1);
  EXPECT_EQ(run->countdown, -1);
  // One tick before the wrap: the 6000th frame sets the counter to 0 and returns 1. The second
  // tick leaves it at 0, so it did not count.
  run->frameCounter = 5999;
  EXPECT_EQ(run->TickFrameCounter(), 1);
  EXPECT_EQ(run->TickFrameCounter(), 0) << "once a frame";
  EXPECT_EQ(run->frameCounter, 0u);
  run->depth = 1000;  // no records: the stop depth is the thousand itself
  run->sides[0].hpPercent = 30;
  ASSERT_EQ(run->CheckBossIntrusion(), 1);
  // Arming the intrusion already heals the player, 30 + 50 = 80, before the boss battle begins.
  EXPECT_EQ(run->sides[0].hpPercent, 80);
  // Ten steps leave the battle unchanged; the eleventh turns it into the boss battle.
  for (int frame = 0; frame < 10; ++frame) run->StepIntrusion();
  EXPECT_EQ(run->bossBattle, 0u);
  run->StepIntrusion();
  EXPECT_EQ(run->bossBattle, 1u);
  EXPECT_EQ(run->intrusionActive, 1u);
}

}  // namespace
