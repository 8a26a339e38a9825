// The gallery's cell array and unlock rules against the values the item tables and the
// purchase rule give: cells and flags picked by hand from the tables, and a table of
// purchase answers over level, money and price.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "game/framework/achievement_queue.h"
#include "game/framework/save_data_manager.h"
#include "game/modes/gallery_content.h"
#include "game/modes/gallery_unlocks.h"
#include "game/online/player_levels.h"

namespace {

// Each row states the cell, flag and help number separately, so a shifted layout, a wrong flag
// count and a wrong text offset fail on different lines. The rows mostly sit at the ends of a run
// of items, where an off-by-one shows first.
TEST(GalleryContentCells, HandPickedCellsFromTheItemTables) {
  const struct {
    int cell;
    const char* name;
    uint32_t kind;
    int flag;
    uint32_t price;
    int level;
    int helpNumber;
  } cases[] = {
      {7, "accg_ed_00", 0, 0, 0, 0, 1},
      {12, "accg_dv_00", 0, 5, 0, 0, 6},
      {49, "accg_cmn_01", 0, 42, 0, 0, 43},
      {52, "accg_od_02", 0, 45, 0, 0, 46},
      {63, "DV", 4, 46, 0, 0, 51},
      {81, "OD", 4, 64, 0, 0, 69},
      {91, "storycg_op_00", 1, 65, 0, 0, 101},
      {212, "storycg_EX2_03", 1, 186, 0, 0, 222},
      {224, "iccg_00", 2, 187, 500, 10, 400},
      {242, "iccg_18", 2, 205, 500, 3, 418},
      {252, "spcg_00", 3, 206, 0, 0, 500},
      {254, "spcg_02", 3, 208, 1000, 6, 502},
      {407, "ex_spcg19", 3, 361, 500, 19, 655},
      {420, "ksopening175", 5, 362, 0, 0, 700},
      {422, "EntryMovie00", 9, 364, 0, 0, 702},
      {440, "acstaffroll", 6, 382, 0, 0, 720},
      {442, "vlstaffroll", 8, 384, 0, 0, 722},
      {455, "unlim_dv", 10, 385, 4000, 12, 800},
      {498, "sysvoice_os2", 10, 428, 3000, 5, 843},
      {511, "vr2_psp_vizdoc_dv", 11, 429, 1500, 15, 900},
      {579, "ex_magazine_17", 11, 497, 1000, 17, 968},
  };
  for (const auto& c : cases) {
    const GalleryContentRecord* r = GalleryContent::GetCell(c.cell);
    // Fatal on purpose: the lines below dereference the record, and a null one would crash the
    // test instead of naming the cell.
    ASSERT_NE(r, nullptr) << c.cell;
    EXPECT_STREQ(r->name, c.name) << c.cell;
    EXPECT_EQ(r->kind, c.kind) << c.name;
    // A flag is the cell number less the headers and fillers before it. Cell 63 has 7 from the
    // first header row, 3 from the fillers 53 to 55 and 7 from the second header row, so 63 - 17 =
    // 46.
    EXPECT_EQ(GalleryContent::GetFlagIndex(c.cell), c.flag) << c.name;
    EXPECT_EQ(r->price, c.price) << c.name;
    EXPECT_EQ(r->level, c.level) << c.name;
    // The number is the flag plus an offset that depends on the kind: flag 45 of kind 0 gives 46
    // (+1), flag 46 of kind 4 gives 51 (+5), flag 65 of kind 1 gives 101 (+36).
    EXPECT_EQ(GalleryContent::TextNumber(c.flag, c.kind, false), c.helpNumber) << c.name;
  }
  EXPECT_EQ(GalleryContent::TextNumber(46, kGalleryArcadeEnding, true), 601) << "an ending's caption is +555";
}

TEST(GalleryContentCells, HeadersFillersAndRowsAsTheLayoutSays) {
  // Each header cell is a multiple of 7, the start of a row, and the six cells after it are
  // fillers, so a group's items begin on the next row.
  const int headers[8] = {0, 56, 84, 217, 245, 413, 448, 504};
  for (int h : headers) {
    EXPECT_EQ(GalleryContent::GetCell(h)->kind, kGalleryHeader) << h;
    for (int f = h + 1; f < h + 7; ++f) EXPECT_EQ(GalleryContent::GetCell(f)->kind, kGalleryFiller) << f;
  }
  // Fillers also pad a group's last row up to the next header: the items of the first group end at
  // cell 52, so 53 to 55 fill the row before header 56.
  for (int f : {53, 54, 55, 82, 83, 213, 216, 243, 244, 408, 412, 443, 447, 499, 503})
    EXPECT_EQ(GalleryContent::GetCell(f)->kind, kGalleryFiller) << f;
  // Both ends of the range answer null: one before the first cell and one past the last.
  EXPECT_EQ(GalleryContent::GetCell(-1), nullptr);
  EXPECT_EQ(GalleryContent::GetCell(kGalleryCells), nullptr);
  // Counting item cells in array order gives the same flags, each once, names unique.
  std::set<std::string> names;
  int counted = 0;
  for (int cell = 0; cell < kGalleryCells; ++cell) {
    const GalleryContentRecord* r = GalleryContent::GetCell(cell);
    if (GalleryContent::GetGroup(r->kind) == kGalleryNoGroup) {
      EXPECT_STREQ(r->name, "") << cell;
      continue;
    }
    // The counter moves on only for item cells, so cell 7 must give flag 0 and the headers and
    // fillers leave no gaps in the flags.
    EXPECT_EQ(GalleryContent::GetFlagIndex(cell), counted++) << r->name;
    EXPECT_TRUE(names.insert(r->name).second) << r->name;
  }
  EXPECT_EQ(counted, kGalleryItems);
}

TEST(GalleryContentCells, SpecialCasesOfTheTables) {
  int animated = 0;
  for (int cell = 0; cell < kGalleryCells; ++cell) {
    const GalleryContentRecord* r = GalleryContent::GetCell(cell);
    if (r->frameInterval == 0) continue;
    ++animated;
    EXPECT_STREQ(r->name, "ex_spcg33");
    EXPECT_EQ(r->frameInterval, 7);
  }
  // The checks in the loop run only for records with a frame interval; this count makes sure that
  // exactly one was met.
  EXPECT_EQ(animated, 1);
  EXPECT_FLOAT_EQ(GalleryContent::GetCell(8)->scale, 0.56f) << "accg_ed_01";
  EXPECT_FLOAT_EQ(GalleryContent::GetCell(63)->scale, 0.0f) << "endings are never shown as images";
  EXPECT_EQ(GalleryContent::EndingFighter("TW"), 17);
  EXPECT_EQ(GalleryContent::EndingFighter("XX"), 14);
  EXPECT_EQ(GalleryContent::StoryScenarioOfFlag(364), 0);
  // The scenario is not the flag's distance from 364: flag 370 is 6 further on but gives 19. Flag
  // 382 already belongs to the next kind, hence -1.
  EXPECT_EQ(GalleryContent::StoryScenarioOfFlag(370), 19);
  EXPECT_EQ(GalleryContent::StoryScenarioOfFlag(381), 21);
  EXPECT_EQ(GalleryContent::StoryScenarioOfFlag(382), -1);
  EXPECT_EQ(GalleryContent::LockedTint(1), 0x70FBFFu);
  EXPECT_EQ(GalleryContent::LockedTint(kGalleryHeader), 0xFFFFFFu);
  EXPECT_EQ(GalleryContent::TextNumber(0, kGalleryHeader, false), -1);
}

TEST(GalleryPurchaseRule, AnswersByLevelMoneyAndPrice) {
  using P = GalleryPurchase;
  const struct {
    uint32_t price, level;
    int playerLevel;
    uint32_t money;
    P answer;
  } cases[] = {
      {500, 10, 10, 500, P::kOffer},            // money exactly the price
      {500, 10, 11, 9999, P::kOffer},
      {500, 10, 9, 9999, P::kNotEnoughLevel},   // the money would suffice
      {500, 10, 9, 0, P::kNotEnoughLevel},      // both short: the level wins
      {500, 10, 10, 499, P::kNotEnoughMoney},
      {0, 0, 0, 0, P::kRefuseSilently},         // not for sale
      {0, 0, 20, 9999, P::kRefuseSilently},
  };
  // The level is judged before the money, and a price of 0 is refused whatever the player has.
  for (const auto& c : cases) {
    EXPECT_EQ(JudgeGalleryPurchase(c.price, c.level, c.playerLevel, c.money), c.answer)
        << c.price << " " << c.level << " " << c.playerLevel << " " << c.money;
  }
  EXPECT_STREQ(GalleryRefusalText(P::kNotEnoughLevel), "GV_NotEnoughLevel");
  EXPECT_STREQ(GalleryRefusalText(P::kNotEnoughMoney), "GV_NotEnoughMoney");
  // Null means that there is no message to show, so the pointer itself is compared, not a string.
  EXPECT_EQ(GalleryRefusalText(P::kRefuseSilently), nullptr);
}

// The save and the achievement manager are shared by all tests in the process, so both are reset
// before and after each test.
class GalleryUnlocks : public ::testing::Test {
 protected:
  void SetUp() override {
    save = CSaveDataManager::GetInstance();
    save->ResetAndDefaults();
    GetAchievementManager()->Clear();
  }
  void TearDown() override {
    save->ResetAndDefaults();
    GetAchievementManager()->Clear();
  }
  void SetLevel(int level) {
    // Experience is a 64-bit total handed over as low and high halves. The level is read back
    // because the tests depend on reaching exactly that level.
    const uint64_t points = GetPointsForLevel(level);
    save->SetExperience(uint32_t(points), uint32_t(points >> 32));
    ASSERT_EQ(save->GetLevel(), level);
  }
  void SetMoney(uint32_t money) {
    // AddMoney adds to the balance, so the old balance is spent first to end at exactly the given
    // sum.
    save->SpendMoney(save->GetMoney());
    save->AddMoney(money);
  }
  std::set<uint32_t> Pending() {
    uint32_t* numbers = nullptr;
    uint32_t count = 0;
    GetAchievementManager()->GetPending(&numbers, &count);
    // Copying into a set drops order and repeats, so tests compare only which numbers are pending.
    // A count of 0 gives an empty set.
    return std::set<uint32_t>(numbers, numbers + count);
  }
  CSaveDataManager* save = nullptr;
};

// The save's defaults give the two free movies and one free extra (flags 362, 363 and
// 427), which no purchase can unlock; the rate still shows as 0 %.
TEST_F(GalleryUnlocks, AFreshSaveShowsZeroPercent) {
  EXPECT_EQ(CountGalleryUnlocks(), 3);
  for (int flag : {362, 363, 427}) EXPECT_EQ(save->IsSeen(flag), 1) << flag;
  // Three of 498 is about 0.6 %, which the conversion to int cuts to 0.
  EXPECT_EQ(int(GalleryCompletionRate()), 0);
  EXPECT_TRUE(Pending().empty());
}

TEST_F(GalleryUnlocks, BuyingWithExactMoneyLeavesNoneAndMarksTheItemNew) {
  SetLevel(10);
  SetMoney(500);
  ASSERT_TRUE(BuyGalleryItem(224));  // iccg_00: 500 at level 10
  EXPECT_EQ(save->GetMoney(), 0u);
  EXPECT_EQ(save->IsSeen(187), 1);
  EXPECT_EQ(save->IsOld(187), 0) << "unlocked and new";
  EXPECT_FALSE(BuyGalleryItem(224)) << "already unlocked";
  // The three default unlocks plus this purchase make 4 of 498, about 0.8 %.
  EXPECT_NEAR(GalleryCompletionRate(), 4 * 100.0f / 498.0f, 1e-4f);
}

TEST_F(GalleryUnlocks, RefusedPurchasesChangeNothing) {
  // One level short with ample money, so only the level can refuse cell 224.
  SetLevel(9);
  SetMoney(9999);
  EXPECT_FALSE(BuyGalleryItem(224)) << "level 10 needed";
  EXPECT_FALSE(BuyGalleryItem(7)) << "price 0";
  EXPECT_FALSE(BuyGalleryItem(0)) << "a header";
  EXPECT_FALSE(BuyGalleryItem(53)) << "a filler";
  EXPECT_EQ(save->GetMoney(), 9999u);
  EXPECT_EQ(CountGalleryUnlocks(), 3);
  EXPECT_EQ(save->IsSeen(0), 0) << "the header's cell - 7 would be flag 0's item";
}

TEST_F(GalleryUnlocks, TheHalfAndFullAchievementsAtThe249thAndLastUnlock) {
  SetLevel(20);
  SetMoney(2000);
  // Flags 249 to 496 are 248 flags and already include the defaults 362, 363 and 427. The next
  // purchase is therefore the 249th unlock, half of 498. Flag 497 stays locked for the last
  // purchase.
  for (int flag = 249; flag < kGalleryItems - 1; ++flag) save->MarkSeen(flag);  // 248 unlocked
  ASSERT_TRUE(BuyGalleryItem(225));
  EXPECT_EQ(Pending(), (std::set<uint32_t>{kGalleryHalfAchievement}));
  GetAchievementManager()->Clear();
  for (int flag = 0; flag < kGalleryItems; ++flag)
    if (flag != 497) save->MarkSeen(flag);
  ASSERT_TRUE(BuyGalleryItem(579));  // ex_magazine_17: 1000 at level 17
  // The half achievement was cleared above, yet it is pending again, since a full count also
  // passes the half mark.
  EXPECT_EQ(Pending(), (std::set<uint32_t>{kGalleryHalfAchievement, kGalleryFullAchievement}));
  EXPECT_FLOAT_EQ(GalleryCompletionRate(), 100.0f);
  GetAchievementManager()->Clear();
  // Counting alone reports the achievements; no purchase is needed.
  CountGalleryUnlocks();
  EXPECT_EQ(Pending().size(), 2u) << "every later count reports them again";
}

}  // namespace
