/*
 * Sets up campaign state by hand, calls the rule methods and compares the fields they leave
 * behind. The enemy tables, the campaign object, the game work and the sequence flags are global,
 * so the fixture resets what it uses before and after a test. A battle takes a fixed path: roster
 * and order first, then the fighters' health and the result word are stored, and only then is the
 * battle resolved into the next phase. Later tests cover battle set-up, music codes and enemy
 * packs.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "Scene/Battle/Object/obj_Base.h"
#include "Scene/Battle/battle_ObjectMngr.h"
#include "engine/core/random.h"
#include "game/framework/game_work.h"
#include "game/modes/legion_info.h"
#include "tools/kit/legion_packs.h"

namespace {

// The campaign on a map of hand-made nodes: node n at (100 n, 0), present unless absent,
// with the given neighbours, two members of fighter 2 and 4 with a 60-second limit.
class LegionRulesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tables = GetLegionTables();
    *tables = LegionTables();
    legion = GAME_CLegionInfo::GetInstance();
    legion->ResetCampaign();
    for (int n = 0; n < kLegionNodes; ++n) {
      LegionEnemyNode& node = tables->enemy[0][n];
      node.present = 1;
      node.x = 100 * n;
      node.orderSize = 2;
      // A member's words are fighter index + 1, music code, kind and time limit; a fighter word of
      // 0 means that the slot has no member.
      node.members[0] = {3, 24, 0, 60};
      node.members[1] = {5, 24, 0, 60};
    }
    for (int t = 0; t < 5; ++t) tables->timer[0][t] = 2 * (t + 1);
    work.GameMode = kModeLegion;
    work.CurrentSide = 0;
    BATTLE_CObjectManager::GetInstance()->sequence.flags = 0;
  }
  void TearDown() override {
    // These pointers lead to the fixture's own fighters, which are destroyed with it while the
    // game work lives on, so they must be cleared.
    work.FighterObject[0] = work.FighterObject[1] = nullptr;
    BATTLE_CObjectManager::GetInstance()->sequence.flags = 0;
    legion->ResetCampaign();
    *tables = LegionTables();
  }
  LegionEnemyNode& Node(int n) { return tables->enemy[0][n]; }
  // A roster fighter in slot s with health of max.
  void Recruited(int s, int32_t health, int32_t max = 10000, int32_t kind = 0) {
    // A health of -1 stands for full health.
    legion->roster[s] = {3, 0, health, max, kind};
  }
  // The order of the given roster slots, at position 0, attacking node n's first member.
  void Attack(int n, std::initializer_list<int32_t> slots) {
    legion->node = n;
    legion->member = 0;
    // The count is taken from the node now, so a test that adds members has to do it before
    // calling this.
    legion->memberCount = Node(n).MemberCount();
    legion->ResetBattleOrder();
    for (int32_t s : slots) legion->order[legion->orderCount++] = s;
  }
  // The battle's end as the round sequence reports it, with the two fighters' health.
  void EndBattle(int32_t player, int32_t enemy, uint32_t result, int32_t timeLeft) {
    fighters[0].health = player, fighters[1].health = enemy;
    fighters[0].maxHealth = fighters[1].maxHealth = 10000;
    work.FighterObject[0] = &fighters[0];
    work.FighterObject[1] = &fighters[1];
    BATTLE_CObjectManager::GetInstance()->sequence.flags = result;
    legion->StoreBattleResult(timeLeft);
  }

  GAME_CGameWork& work = GAME_GetGameWork();
  LegionTables* tables = nullptr;
  GAME_CLegionInfo* legion = nullptr;
  OBJ_CBase fighters[2];
};

// The limit is the node's order size plus one for each distinct conquered neighbour after the
// first, at most 5. In the first row nodes 1, 2 and 3 are conquered, so 4 + 2 = 6 becomes 5.
// Neighbour words hold the node number + 1, with 0 for none.
TEST_F(LegionRulesTest, TheOrderLimitCountsEachConqueredNeighbourOnce) {
  const struct {
    const char* name;
    int32_t base;
    int32_t neighbours[4];
    int conquered[3];
    int limit;
  } cases[] = {
      {"three conquered neighbours: 4 + 2 capped at 5", 4, {2, 3, 4, 0}, {1, 2, 3}, 5},
      {"two conquered neighbours: + 1", 2, {2, 3, 4, 0}, {1, 2, -1}, 3},
      {"one named twice counts once", 2, {2, 0, 0, 2}, {1, -1, -1}, 2},
      {"one named twice and another: two", 2, {2, 3, 0, 2}, {1, 2, -1}, 3},
      {"an unconquered neighbour adds nothing", 1, {2, 3, 4, 5}, {1, -1, -1}, 1},
  };
  for (const auto& c : cases) {
    legion->ResetCampaign();
    Node(10).orderSize = c.base;
    std::copy(std::begin(c.neighbours), std::end(c.neighbours), Node(10).neighbour);
    for (int n : c.conquered)
      if (n >= 0) legion->conquered[n] = 1;
    legion->node = 10;
    EXPECT_EQ(legion->GetOrderLimit(), c.limit) << c.name;
    EXPECT_TRUE(legion->IsNodeOpen(10)) << c.name;
  }
}

// Time is counted in frames, 60 to the second. A 60-second limit with 15 left adds 45 * 60 =
// 2,700; a limit of 0 with 99 left adds 99 * 60 = 5,940. The last row starts 100 below the cap, so
// 2,700 more must stop there.
TEST_F(LegionRulesTest, PlayTimeGrowsByTheBattleTimeAndStopsAtItsCap) {
  const struct {
    int32_t limit, left, before, after;
  } cases[] = {{0, 99, 0, 5940}, {60, 15, 0, 2700}, {60, 15, kLegionPlayTimeCap - 100, kLegionPlayTimeCap}};
  for (const auto& c : cases) {
    legion->playTime = c.before;
    legion->battleTime = c.limit;
    legion->StoreBattleResult(c.left);
    EXPECT_EQ(legion->playTime, c.after) << c.limit << " s limit, " << c.left << " s left";
  }
}

// The time-out's outcome is judged by the result word, the fight's health by the fighters.
TEST_F(LegionRulesTest, ABattleEndsInTheNextBattleAConquestARetreatOrTheGameOver) {
  // After a time-out both fighters still have health, so this word decides who is out, and 0 means
  // neither. The third row is a knock-out instead: health 0 alone takes the fighter out, with a
  // result of 0.
  constexpr uint32_t kPlayerLost = 0x200000, kEnemyLost = 0x100000, kBoth = 0x400000;
  const struct {
    const char* name;
    int roster;          // fighters in the roster (slots 0..)
    int ordered;         // of them in the order
    int32_t enemyHealth;  // stored before for member 0; -1 fresh
    int32_t player, enemy;
    uint32_t result;
    int32_t phase;
    int orderPosition, member;
    int32_t playerStored, enemyStored;
  } cases[] = {
      {"a time-out judged against the player frees its slot", 2, 2, -1, 3000, 5000, kPlayerLost, kLegionBattle, 1, 0, 0,
       5000},
      {"the last of the order falls with the roster left: retreat", 2, 1, -1, 3000, 5000, kPlayerLost, kLegionRetreat, 1,
       0, 0, 5000},
      {"the last roster fighter falls: game over", 1, 1, -1, 0, 5000, 0, kLegionGameOver, 1, 0, 0, 5000},
      {"a time-out against the enemy: the next member", 1, 1, -1, 3000, 5000, kEnemyLost, kLegionBattle, 0, 1, 3000, 0},
      {"a time-out neither lost: the same pairing again", 1, 1, -1, 3000, 5000, 0, kLegionBattle, 0, 0, 3000, 5000},
      {"a drawn time-out takes both", 2, 2, -1, 3000, 5000, kBoth, kLegionBattle, 1, 1, 0, 0},
  };
  for (const auto& c : cases) {
    legion->ResetCampaign();
    for (int s = 0; s < c.roster; ++s) Recruited(s, -1);
    legion->conquered[0] = 1;
    Node(1).members[2] = {3, 24, 0, 60};  // three members: one win conquers nothing
    if (c.ordered == 2)
      Attack(1, {0, 1});
    else
      Attack(1, {0});
    legion->enemies[0] = {c.enemyHealth, c.enemyHealth};
    legion->battleTime = 60;
    EndBattle(c.player, c.enemy, c.result, 20);
    // Health is checked between the two calls because StoreBattleResult already writes the loser's
    // 0, and ResolveBattle then picks the phase from what was stored.
    EXPECT_EQ(legion->roster[0].health, c.playerStored) << c.name;
    EXPECT_EQ(legion->enemies[0].health, c.enemyStored) << c.name;
    EXPECT_EQ(legion->ResolveBattle(), c.phase) << c.name;
    EXPECT_EQ(legion->orderPosition, c.orderPosition) << c.name;
    EXPECT_EQ(legion->member, c.member) << c.name;
    EXPECT_EQ(legion->roster[0].fighter, c.playerStored == 0 ? 0 : 3) << c.name;
    EXPECT_EQ(legion->fallenCount, c.playerStored == 0 ? 1 : 0) << c.name;
  }
}

TEST_F(LegionRulesTest, TheNodeFallsWithItsLastMemberAndTheLastNodeEndsTheMapWithoutATurn) {
  Recruited(0, -1);
  legion->conquered[0] = 1;
  Attack(1, {0});
  legion->member = 1;  // the second and last member
  EndBattle(9000, 0, 0, 10);
  EXPECT_EQ(legion->ResolveBattle(), kLegionNodeConquered);
  EXPECT_EQ(legion->conquered[1], 1);
  EXPECT_EQ(legion->turn, 1);
  // Statistics are indexed by fighter, not by roster slot: the winner is in slot 0 with fighter
  // word 3, so index 2 counts the win.
  EXPECT_EQ(legion->stats[kLegionWins][2], 1);
  // Only node 2 is left: conquering it ends the map, the turn stays.
  for (int n = 3; n < kLegionNodes; ++n) Node(n).present = 0;
  Attack(2, {0});
  legion->member = 1;
  EndBattle(9000, 0, 0, 10);
  EXPECT_EQ(legion->ResolveBattle(), kLegionMapConquered);
  EXPECT_EQ(legion->turn, 1);
}

// The map is conquered when every present node is, wherever the present nodes lie.
TEST_F(LegionRulesTest, TheMapIsConqueredWhenEveryPresentNodeIs) {
  for (int n = 0; n < kLegionNodes; ++n) Node(n).present = n == 0 || n == 7 || n == 20;
  // Three flags are set and three nodes are present, so a rule that only compared the totals would
  // already call the map conquered.
  legion->conquered[0] = legion->conquered[1] = legion->conquered[2] = 1;
  EXPECT_FALSE(legion->IsMapConquered()) << "nodes 0 to N - 1 are not the present nodes";
  legion->conquered[7] = 1;
  EXPECT_FALSE(legion->IsMapConquered());
  legion->conquered[20] = 1;
  EXPECT_TRUE(legion->IsMapConquered());
}

TEST_F(LegionRulesTest, BonusSixRestoresTwoDistinctOfManyWoundedAndAllOfTwo) {
  if (VX_Random::Count() < 1) VX_Random::CreateGenerators(2);
  // With four wounded the bonus has to choose, with two it must take both. Over twenty seeds, a
  // draw that could hit the same slot twice would probably show up as one restored instead of two.
  for (int wounded : {4, 2}) {
    for (uint32_t seed = 1; seed <= 20; ++seed) {
      legion->ResetRoster();
      Recruited(0, -1);
      for (int s = 1; s <= wounded; ++s) Recruited(s, 1000 * s);
      VX_Random::GetTable()[0].Seed(seed);
      EXPECT_STREQ(legion->ApplyBonus(6), "LEGION_Bonus6");
      int restored = 0;
      for (int s = 1; s <= wounded; ++s) restored += legion->roster[s].health == -1 && legion->roster[s].maxHealth == -1;
      EXPECT_EQ(restored, 2) << wounded << " wounded, seed " << seed;
      EXPECT_EQ(legion->roster[0].maxHealth, 10000) << "a fighter at full health is not wounded";
    }
  }
}

// Bonus 2 lowers levels by two but skips nodes with an unlimited member; bonus 3 lowers by one and
// includes them. From n % 6, node 1 goes from 1 to 0 and not to -1, node 3 from 3 to 1 and node 5
// from 5 to 3, while node 4 keeps 4 until bonus 3 makes it 3.
TEST_F(LegionRulesTest, LevelBonusesAndTurnsKeepLevelsWithinZeroToFive) {
  Node(4).members[0].kind = kLegionKindUnlimited;
  Node(5).members[4].kind = kLegionKindUnlimited;  // an empty slot: no member at all
  for (int n = 0; n < kLegionNodes; ++n) legion->levels[n] = n % 6;
  legion->ApplyBonus(2);
  EXPECT_EQ(legion->levels[1], 0);
  EXPECT_EQ(legion->levels[3], 1);
  EXPECT_EQ(legion->levels[4], 4) << "a node with an unlimited member keeps its level";
  EXPECT_EQ(legion->levels[5], 3) << "an empty slot's kind word makes no unlimited member";
  legion->ApplyBonus(3);
  EXPECT_EQ(legion->levels[4], 3);
  EXPECT_EQ(legion->levels[0], 0);
  for (int n = 0; n < kLegionNodes; ++n) legion->levels[n] = 5;
  // SetUp's timer raises levels on turns 2, 4, 6, 8 and 10, so turn 4 tries to push 5 past its
  // limit.
  legion->turn = 4;
  legion->RaiseLevelsOnTurn();
  EXPECT_EQ(legion->levels[0], 5);
  legion->levels[0] = 2;
  legion->turn = 5;  // not a level-rise turn
  legion->RaiseLevelsOnTurn();
  EXPECT_EQ(legion->levels[0], 2);
  legion->Retreat();  // turn 6
  EXPECT_EQ(legion->levels[0], 3);
}

// A fighter recovers a fifth of its maximum divided by the number of roster fighters, those at
// full health included. Here that is 400: 5,000 becomes 5,400, and 9,800 would become 10,200, past
// the maximum, so it is stored as -1.
TEST_F(LegionRulesTest, RecoveryShareAndStatisticsCap) {
  for (int s = 0; s < 5; ++s) Recruited(s, -1);
  legion->roster[2].health = 5000;
  legion->roster[3].health = 9800;
  legion->RecoverRoster();
  EXPECT_EQ(legion->roster[2].health, 5400) << "10,000 / 5 / 5 fighters";
  EXPECT_EQ(legion->roster[3].health, -1) << "reaching the maximum is full";
  legion->ResetRoster();
  // Alone in the roster, this fighter's share is 2,147,483,647 / 5 = 429,496,729, while the 32-bit
  // word has room for one more point.
  Recruited(0, 0x7FFFFFFE, 0x7FFFFFFF);
  legion->RecoverRoster();
  EXPECT_EQ(legion->roster[0].health, -1) << "a share past the word's limit is full, not wrapped";
  Attack(1, {0});
  legion->stats[kLegionLosses][2] = 98;
  legion->CountResult(1);
  legion->CountResult(1);
  EXPECT_EQ(legion->stats[kLegionLosses][2], kLegionStatCap);
  legion->roster[0].kind = kLegionKindUnlimited;
  legion->CountResult(0);
  EXPECT_EQ(legion->stats[kLegionWinsUnlimited][2], 1);
}

TEST_F(LegionRulesTest, AFullRosterRefusesTheRecruitUntilOneIsReleased) {
  for (int s = 0; s < kLegionRoster; ++s) Recruited(s, -1);
  legion->node = 1;
  char key[32] = {};
  EXPECT_EQ(legion->Recruit(1, key, sizeof key), 0);
  // The gap is in the middle of the roster, and the recruit must fill it rather than be added at
  // the end.
  legion->ReleaseRosterSlot(7);
  EXPECT_EQ(legion->Recruit(1, key, sizeof key), 1);
  EXPECT_EQ(legion->roster[7].fighter, 5);
  EXPECT_EQ(legion->roster[7].health, -1);
  EXPECT_STREQ(key, "LEGION_GET_MSG_PK");
}

// Kind 2 sets BossFlag but is not enough for intro variant 2: both sides of the second row get the
// variant, while the third row's player, also kind 2, keeps 0.
TEST_F(LegionRulesTest, TheBattleSetUpHandsTheOrderFighterAndTheMemberToTheSlots) {
  const struct {
    int32_t player, playerKind, enemy, enemyKind, music;
    int32_t playerColour, enemyColour, playerSide, enemySide, musicId;
  } cases[] = {
      {2, 0, 4, 0, 24, 0, 3, 0, 1, 22},   {11, 2, 11, 2, 1, 0, 10, 2, 2, 0},  {3, 2, 5, 0, 13, 11, 5, 0, 1, 18},
      {0, 1, 7, 1, 34, 0, 7, 0, 1, 53},   {0, 0, 10, 0, 0, 0, 1, 0, 1, 1},    {0, 0, 12, 0, 39, 0, 5, 0, 1, 77},
  };
  for (const auto& c : cases) {
    legion->ResetCampaign();
    legion->roster[0] = {c.player + 1, 0, -1, -1, c.playerKind};
    Node(6).members[0] = {c.enemy + 1, c.music, c.enemyKind, 45};
    Node(6).stage = 3;
    legion->levels[6] = 4;
    Attack(6, {0});
    // Code 39 keeps the current music, so the last row expects this 77 to remain and the others
    // must replace it.
    work.MusicId = 77;
    SetupLegionBattle();
    EXPECT_EQ(work.BattleSlot[0].Fighter, c.player);
    EXPECT_EQ(work.BattleSlot[1].Fighter, c.enemy);
    EXPECT_EQ(work.BattleSlot[0].Colour, c.playerColour) << c.player;
    EXPECT_EQ(work.BattleSlot[1].Colour, c.enemyColour) << c.enemy;
    EXPECT_EQ(work.BattleSlot[0].IntroVariant, c.playerSide);
    EXPECT_EQ(work.BattleSlot[1].IntroVariant, c.enemySide);
    EXPECT_EQ(work.BattleSlot[0].BossFlag, uint32_t(c.playerKind == 2));
    EXPECT_EQ(work.BattleSlot[1].BossFlag, uint32_t(c.enemyKind == 2));
    EXPECT_EQ(work.MusicId, c.musicId) << "code " << c.music;
    EXPECT_EQ(work.StageId, 3);
    EXPECT_EQ(legion->GetCPULevel(), 80);
    EXPECT_EQ(legion->GetBattleTime(), 45);
  }
}

TEST_F(LegionRulesTest, TheMusicCodesMapAsTheirTableSays) {
  // The pairs mark the edges of runs: 1, 2 and 12 give code - 1, 14, 19 to 21 and 33 give code -
  // 2, and 34 and 38 give code + 19. Code 13 stands alone, 0 and -3 give 1, and 39 returns the
  // second argument.
  const std::pair<int32_t, int32_t> codes[] = {{-3, 1}, {0, 1},   {1, 0},   {2, 1},   {12, 11}, {13, 18}, {14, 12},
                                               {19, 17}, {20, 18}, {21, 19}, {33, 31}, {34, 53}, {38, 57}, {39, 9}};
  for (const auto& [code, id] : codes) EXPECT_EQ(LegionMusicId(code, 9), id) << code;
}

// ----- the pack -----

TEST_F(LegionRulesTest, TheKitPackLoadsAndABadEntryRefusesOnlyItsMap) {
  EXPECT_EQ(LoadLegionTables(tables, nullptr, 0), 0);
  const kit::Bytes good = kit::WriteSampleLegionEnemyPack();
  EXPECT_EQ(LoadLegionTables(tables, good.data(), good.size()), 3);
  EXPECT_EQ(tables->enemy[2][1].neighbour[kLegionDown], 3);
  EXPECT_EQ(tables->timer[1][0], 3);
  const kit::Bytes shortMap = kit::WriteSampleLegionEnemyPack(1);
  // The short entry belongs to the middle map, so map index 2 shows that loading goes on after a
  // refusal. The reason names the size required: 24 nodes of 128 bytes are 3,072.
  EXPECT_EQ(LoadLegionTables(tables, shortMap.data(), shortMap.size()), 2);
  EXPECT_FALSE(tables->IsPlayable(1));
  EXPECT_NE(std::string(tables->refused[1]).find("3,072"), std::string::npos);
  EXPECT_TRUE(tables->IsPlayable(2));
}

// In a node's record, words 1 and 2 are the position, 4 the level, 5 the bonus, 6 the stage, 7 to
// 10 the neighbours, and from 11 on each member takes four. Neighbour word 25 means node 24, one
// past the last node, 23.
TEST_F(LegionRulesTest, AnEnemyEntryOutOfRangeIsRefusedWithItsReason) {
  const struct {
    const char* name;
    int node, word;
    int32_t value;
    const char* reason;
  } cases[] = {
      {"a neighbour past node 24", 5, 8, 25, "neighbour"},
      {"a negative neighbour", 0, 10, -1, "neighbour"},
      {"a member fighter past the roster", 1, 11, 20, "fighter"},
      {"a member kind 3", 1, 13, 3, "kind"},
      {"a level 6", 2, 4, 6, "level"},
      {"a bonus 7", 2, 5, 7, "bonus"},
      {"a stage past the game's", 3, 6, 41, "stage"},
      {"a map x far outside the map", 4, 1, 3000000, "position"},
      {"a map y of an absent node far outside", 23, 2, -3000000, "position"},
  };
  for (const auto& c : cases) {
    std::vector<kit::LegionNodeWords> nodes = kit::SampleLegionMap(0);
    nodes[size_t(c.node)][size_t(c.word)] = c.value;
    const kit::Bytes entry = kit::WriteLegionEnemyEntry(nodes);
    const char* why = CheckLegionEnemyEntry(entry.data(), entry.size());
    // Null means the entry was accepted, and the test must stop then, since a std::string cannot
    // be built from a null pointer.
    ASSERT_NE(why, nullptr) << c.name;
    EXPECT_NE(std::string(why).find(c.reason), std::string::npos) << c.name << ": " << why;
  }
}

// The member word is the fighter index + 1, so the last fighter of the roster is 19.
TEST_F(LegionRulesTest, AMemberOfTheLastFighterIsAccepted) {
  std::vector<kit::LegionNodeWords> nodes = kit::SampleLegionMap(0);
  nodes[1][11] = kRosterSize;
  nodes[1][15] = kRosterSize;
  const kit::Bytes entry = kit::WriteLegionEnemyEntry(nodes);
  EXPECT_EQ(CheckLegionEnemyEntry(entry.data(), entry.size()), nullptr);
}

// An absent node's words are never checked, so no battle or recruit reads its members.
TEST_F(LegionRulesTest, AnAbsentNodeOffersNoBattleAndNoRecruit) {
  legion->map = 0;
  // The new campaign's own fighter takes roster slot 0, so a recruit from the absent node would
  // show up in slot 1.
  legion->StartNewCampaign(2);
  Node(6).present = 0;
  Node(6).members[0] = {99999, 24, 0, 60};
  Attack(6, {0});
  work.BattleSlot[1].Fighter = 7;
  SetupLegionBattle();
  EXPECT_EQ(work.BattleSlot[1].Fighter, 7);
  EXPECT_EQ(legion->Recruit(0), 0);
  EXPECT_EQ(legion->roster[1].fighter, 0);
}

}  // namespace
