// Which legion image goes where, on a hand-made map of four nodes:
//
//   node 0 (100,100) conquered ---- node 1 (300,100) open, 3 members, bonus 2, level 3
//                                        |
//                                   node 2 (300,300) closed, an unlimited member, level 1
//   node 3 (500,300) conquered; it names node 2 as its left neighbour, node 2 does not name it
//   back (so node 2 stays closed, and the pair still gets its line)
//
// Lines: 0-1 one end conquered (blue and a pulsing copy), 1-2 neither (red), 2-3 one end.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "game/modes/legion_info.h"
#include "game/modes/legion_sprites.h"
#include "game/modes/legion_textures.h"
#include "tools/kit/pac.h"

namespace {

LegionEnemyNode MakeNode(int32_t x, int32_t y, std::vector<std::pair<int32_t, int32_t>> members,
                         std::vector<int32_t> next) {
  LegionEnemyNode n;
  n.present = 1, n.x = x, n.y = y, n.orderSize = 2;
  for (size_t m = 0; m < members.size(); ++m) n.members[m].fighter = members[m].first, n.members[m].kind = members[m].second;
  for (size_t d = 0; d < next.size(); ++d) n.neighbour[d] = next[d];
  return n;
}

class LegionSpritesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    *GetLegionTables() = LegionTables();
    LegionEnemyNode* map = GetLegionTables()->enemy[0];
    // Neighbours up, down, left, right (index + 1).
    map[0] = MakeNode(100, 100, {}, {0, 0, 0, 2});
    map[1] = MakeNode(300, 100, {{3, 0}, {5, 1}, {3, 0}}, {0, 3, 1, 0});
    map[1].bonus = 2;
    map[2] = MakeNode(300, 300, {{12, 2}}, {2, 0, 0, 0});
    map[3] = MakeNode(500, 300, {{5, 0}}, {0, 0, 3, 0});
    for (int t = 0; t < 5; ++t) GetLegionTables()->timer[0][t] = 2 * (t + 1);
    legion = GAME_CLegionInfo::GetInstance();
    legion->ResetCampaign();
    legion->map = 0;
    legion->conquered[0] = legion->conquered[3] = 1;
    legion->levels[1] = 3, legion->levels[2] = 1;
    legion->node = 1;
    lines.Build(map, legion->conquered);
    travel.Reset(1);
    travel.Centre(map, 1);
    trail.Push(travel.cameraX, travel.cameraY);
  }
  void TearDown() override {
    legion->ResetCampaign();
    *GetLegionTables() = LegionTables();
  }
  LegionSpriteList& Map(int32_t clock = 0) {
    list.count = 0;
    ListLegionMap(*legion, lines, travel, trail, clock, &list);
    return list;
  }
  // The sprite of the image placed at (x, y) on screen, null when none is.
  const LegionSprite* At(const char* image, float x, float y) const {
    for (int i = 0; i < list.count; ++i)
      if (std::strcmp(list.items[i].image, image) == 0 && std::fabs(list.items[i].x - x) < 0.5f &&
          std::fabs(list.items[i].y - y) < 0.5f)
        return &list.items[i];
    return nullptr;
  }

  GAME_CLegionInfo* legion = nullptr;
  LegionMapLines lines;
  LegionTravel travel;
  LegionCameraTrail trail;
  LegionSpriteList list;
};

// Camera on node 1: map (x, y) shows at (x + 340, y + 284).
TEST_F(LegionSpritesTest, NodesShowTheirStateIconAndPlate) {
  Map();
  struct Case {
    const char* image;
    float x, y;
    int32_t row;  // of the plate, -1 for the icons
  };
  const Case cases[] = {
      {"ally_a.hip", 440, 384, -1},     {"ally_b.hip", 440, 384, -1},     {"team_one.hip", 440, 454, 6},
      {"enemy_a.hip", 640, 384, -1},    {"enemy_b.hip", 640, 384, -1},    {"team_three.hip", 640, 454, 3},
      {"enemy02_b.hip", 640, 584, -1},  {"enemy02_a.hip", 640, 584, -1},  {"team_one.hip", 640, 654, 1},
      {"ally_a.hip", 840, 584, -1},     {"team_one.hip", 840, 654, 6},
  };
  for (const Case& c : cases) {
    const LegionSprite* s = At(c.image, c.x, c.y);
    ASSERT_NE(s, nullptr) << c.image << " at " << c.x << "," << c.y;
    EXPECT_EQ(s->row, c.row) << c.image;
    if (c.row >= 0) {
      EXPECT_EQ(s->cutY, float(c.row * kLegionPlateHeight)) << "rows are 96 pixels high";
    }
  }
  // The first image of a node is its base (normal blend), the second its glow.
  EXPECT_FALSE(At("enemy02_b.hip", 640, 584)->additive);
  EXPECT_TRUE(At("enemy02_a.hip", 640, 584)->additive);
  EXPECT_EQ(list.Count("enemy_a.hip"), 1) << "the unlimited member's node has its own icon";
}

TEST_F(LegionSpritesTest, OnlyOpenNodesPulseUnderABobbingMarker) {
  for (int32_t clock : {0, 7, 13, 25, 40}) {
    Map(clock);
    const LegionSprite* open = At("enemy_a.hip", 640, 384);
    ASSERT_NE(open, nullptr);
    EXPECT_GE(open->scale, 1.2f - 1e-4f);
    EXPECT_LE(open->scale, 1.4f + 1e-4f);
    EXPECT_EQ(At("enemy02_b.hip", 640, 584)->scale, 1.0f) << "node 2 is closed";
    EXPECT_EQ(At("ally_a.hip", 440, 384)->scale, 1.0f) << "a conquered node is not open";
    ASSERT_EQ(list.Count("select_29.hip"), 1);
    const LegionSprite* marker = list.Find("select_29.hip");
    EXPECT_EQ(marker->x, 640.0f);
    EXPECT_LT(marker->y, 384.0f - 40.0f) << "above the node";
  }
  Map(0);
  const float a = list.Find("select_29.hip")->y;
  Map(8);
  EXPECT_NE(list.Find("select_29.hip")->y, a) << "the marker bobs";
}

TEST_F(LegionSpritesTest, LinesJoinNeighboursOnceColouredByTheirEnds) {
  Map();
  // 0-1 and 2-3 have one end conquered, 1-2 none: one red line, two blue ones each with
  // a pulsing copy.
  EXPECT_EQ(list.Count("line_red.hip"), 1);
  EXPECT_EQ(list.Count("line_blue.hip"), 4);
  const LegionSprite* red = At("line_red.hip", 640, 484);
  ASSERT_NE(red, nullptr);
  EXPECT_EQ(red->stretchX, 200.0f);
  EXPECT_NEAR(red->angle, 3.14159265f / 2, 1e-4f) << "downwards from node 1 to node 2";
  const LegionSprite* front = At("line_blue.hip", 540, 384);
  ASSERT_NE(front, nullptr);
  EXPECT_FALSE(front->additive);
  EXPECT_EQ(front->stretchX, 200.0f);
  EXPECT_TRUE(At("line_blue.hip", 540, 384) != nullptr && list.Find("line_blue.hip", int(front - list.items) + 1)->additive)
      << "the pulsing copy follows the line";
  // Both ends conquered: blue without a copy.
  legion->conquered[1] = 1;
  lines.Build(GetLegionTables()->enemy[0], legion->conquered);
  Map();
  EXPECT_EQ(list.Count("line_blue.hip"), 1 + 2 * 2) << "0-1 plain; 1-2 and 2-3 with copies";
  EXPECT_EQ(list.Count("line_red.hip"), 0);
}

TEST_F(LegionSpritesTest, LinesAndNodesComeBeforeTheTrailWhichEndsAtTheCursor) {
  travel.cameraX = 200, travel.cameraY = 100;
  trail.Push(200, 100);
  Map();
  int lastLine = -1, firstNode = list.count, firstRing = list.count;
  for (int i = 0; i < list.count; ++i) {
    const std::string image = list.items[i].image;
    if (image.rfind("line_", 0) == 0) lastLine = i;
    if (image.rfind("enemy", 0) == 0 || image.rfind("ally", 0) == 0) firstNode = std::min(firstNode, i);
    if (image == "ring.hip") firstRing = std::min(firstRing, i);
  }
  EXPECT_LT(lastLine, firstNode);
  EXPECT_LT(firstNode, firstRing);
  ASSERT_EQ(list.Count("ring.hip"), 2);
  // The newest position is the cursor at the screen centre, drawn last and opaque.
  const LegionSprite& cursor = list.items[list.count - 1];
  EXPECT_STREQ(cursor.image, "ring.hip");
  EXPECT_EQ(cursor.x, 640.0f);
  EXPECT_EQ(cursor.y, 384.0f);
  EXPECT_EQ(cursor.colour >> 24, 0xFFu);
  EXPECT_NE(At("ring.hip", 740, 384), nullptr) << "the older position, node 1 seen from x 200";
}

TEST_F(LegionSpritesTest, PanelShowsTheNodesRankMembersBonusAndTurns) {
  legion->turn = 3;
  list.count = 0;
  ListLegionPanel(*legion, GetLegionTables()->timer[0], &list);
  EXPECT_NE(list.Find("comrank_a.hip"), nullptr) << "level 3";
  EXPECT_NE(list.Find("bonus.hip"), nullptr);
  EXPECT_EQ(list.Count("ch_vs_on.hip"), 2);
  EXPECT_EQ(list.Count("ch_pk_on.hip"), 1);
  EXPECT_EQ(list.Count("ch_none.hip"), 2);
  EXPECT_EQ(list.Count("ch_frame.hip"), 5);
  EXPECT_EQ(list.Count("enemy_plate.hip"), 5);
  EXPECT_NE(list.Find("timer.hip"), nullptr);
  // Twenty marks 37 pixels apart from x 200; turns 2, 4, 6, 8 and 10 raise the levels.
  std::vector<const LegionSprite*> marks;
  for (int i = 0; i < list.count; ++i)
    if (std::strncmp(list.items[i].image, "timer_", 6) == 0) marks.push_back(&list.items[i]);
  ASSERT_EQ(marks.size(), 20u);
  for (int k = 0; k < 20; ++k) {
    EXPECT_EQ(marks[size_t(k)]->x, 200.0f + 37.0f * float(k));
    const bool rise = (k + 1) % 2 == 0 && k + 1 <= 10;
    EXPECT_STREQ(marks[size_t(k)]->image, rise ? "timer_big.hip" : "timer_small.hip") << "turn " << k + 1;
    EXPECT_EQ(marks[size_t(k)]->colour, k < 3 ? 0xFFFFFFFFu : 0xFF505050u) << "turn " << k + 1;
  }
  // Node 2: rank C, the unlimited fighter 11 shows as the EX portrait, no bonus.
  legion->node = 2;
  list.count = 0;
  ListLegionPanel(*legion, GetLegionTables()->timer[0], &list);
  EXPECT_NE(list.Find("comrank_c.hip"), nullptr);
  EXPECT_NE(list.Find("ch_ex_on.hip"), nullptr);
  EXPECT_EQ(list.Find("bonus.hip"), nullptr);
}

TEST_F(LegionSpritesTest, RosterShowsPortraitsKindsHealthAndBlockedSlots) {
  LegionPlayerInfo page[kLegionPageSlots];
  for (int s = 0; s < kLegionPageSlots; ++s) page[s] = {100 * s, 50, 100 * s + 10, 60, 100 * s + 20, 70};
  legion->roster[0] = {3, 0, -1, -1, 0};    // full health, normal
  legion->roster[1] = {5, 0, 50, 200, 2};   // a quarter left, unlimited
  legion->roster[2] = {3, 0, 0, 100, 1};    // none left, EX
  legion->order[0] = 0, legion->orderCount = 1;
  list.count = 0;
  ListLegionRoster(*legion, page, true, 1, &list);
  EXPECT_NE(list.Find("ally_legion01.hip"), nullptr);
  EXPECT_NE(list.Find("ally_legion02.hip"), nullptr);
  EXPECT_EQ(list.Count("arrow.hip"), 2);
  EXPECT_NE(At("ch_vs_on.hip", 32, 82), nullptr) << "slot 0's portrait at its record's position";
  EXPECT_NE(At("ch_pk_on.hip", 132, 82), nullptr);
  EXPECT_EQ(list.Count("ch_none.hip"), 7);
  EXPECT_NE(list.Find("c_k_1.hip"), nullptr);
  EXPECT_NE(list.Find("unlimited.hip"), nullptr);
  EXPECT_NE(list.Find("ex.hip"), nullptr);
  EXPECT_EQ(list.Find("unlimited.hip")->scale, 0.8f);
  // Bars: red 175 x 20 backs, yellow parts 175, 43.75 and none.
  std::vector<float> yellow;
  int red = 0;
  for (int i = 0; i < list.count; ++i) {
    if (list.items[i].fillWidth <= 0.0f) continue;
    if (list.items[i].colour == 0xFFC02020u) {
      ++red;
      EXPECT_EQ(list.items[i].fillWidth, 175.0f);
    }
    if (list.items[i].colour == 0xFFF0D020u) yellow.push_back(list.items[i].fillWidth);
  }
  EXPECT_EQ(red, 3);
  EXPECT_EQ(yellow, (std::vector<float>{175.0f, 43.75f}));
  EXPECT_EQ(list.Count("hp_cover.hip"), 3);
  EXPECT_GT(list.Find("hp_cover.hip")->raise, 0u) << "the cover lies over the bar";
  // Slot 0 is in the order and seven slots are empty: eight blocked; slots 1 and 2 can join.
  EXPECT_EQ(list.Count("carsol.hip"), 8);
  list.count = 0;
  ListLegionRoster(*legion, page, false, 1, &list);
  EXPECT_EQ(list.Count("carsol.hip"), 0) << "only the battle order marks blocked slots";
}

TEST_F(LegionSpritesTest, OrderAndRecruitUseTheVersusPortraits) {
  legion->roster[0] = {5, 0, -1, -1, 0};
  legion->order[0] = 0, legion->orderCount = 1;
  list.count = 0;
  ListLegionOrder(*legion, &list);
  EXPECT_NE(At("vs_ch_pk.hip", 160, 150), nullptr) << "order slot 0 on the left";
  EXPECT_NE(At("vs_ch_vs.hip", 1120, 150), nullptr) << "member 0 on the right";
  EXPECT_NE(At("vs_ch_vs.hip", 1120, 390), nullptr) << "member 2, 120 pixels apart";
  EXPECT_NE(At("ch_none.hip", 1120, 510), nullptr) << "an empty member";
  list.count = 0;
  ListLegionRecruit(*legion, 1, false, &list);
  EXPECT_NE(At("vs_sentaku.hip", 470, 384), nullptr) << "on member 1";
  list.count = 0;
  ListLegionRecruit(*legion, 1, true, &list);
  EXPECT_NE(At("vs_sentaku.hip", 150, 500), nullptr) << "on the give-up item";
}

TEST(LegionTexturesTest, APackPastTwoHundredFiftyFiveEntriesStopsThere) {
  std::vector<kit::PacEntry> entries;
  for (int i = 0; i < 300; ++i) entries.push_back({"e" + std::to_string(i) + ".hip", kit::Bytes{1, 2, 3, 4}});
  const kit::Bytes pac = kit::WritePac(entries);
  LegionTextures images;
  images.Build(VX_PacArchive(pac.data(), pac.size()));
  EXPECT_EQ(images.Taken(), 255u);
  EXPECT_EQ(images.Find("e299.hip"), 0u);
  EXPECT_EQ(images.Find("missing.hip"), 0u);
}

}  // namespace
