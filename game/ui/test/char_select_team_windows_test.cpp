/*
 * Checks the arithmetic and text choices behind the team windows by calling their helpers
 * directly, with no fixture, room or drawn frame. Placement and name plate tests pass in a
 * position and compare the returned coordinates, while the slide, alpha and message tests feed
 * each result or held state into the next call, one call standing for one frame. Those sequences
 * depend on their order: a step added or removed shifts each later expectation.
 */
#include "game/ui/char_select_team_windows.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using charsel::TeamWindowLayout;

// One window at a fixed position; the four x values are absolute, and the y values are the same in
// each case, so the test body holds them.
struct PlacementCase {
  bool teamB;
  float slide;
  float nameX, shortX, iconX, orderX;
};

// A window at (500, 300): the member name 72 up, the short name 36 up, icon and order number
// 56 up; team B's parts stand at x - 96, + 16, - 112 and - 133.
TEST(CharSelectTeamWindows, PartsStandWhereTheWindowPutsThemForEitherTeam) {
  // Team A's parts stand 112 left of team B's: the name is at 500 - 208 = 292 against 500 - 96 =
  // 404. The slide is added to the short name and icon only, so 30 turns 404 into 434 and 276 into
  // 306 while name and order number stay put.
  const PlacementCase cases[] = {
      {false, 0.0f, 292.0f, 404.0f, 276.0f, 255.0f},
      {false, 30.0f, 292.0f, 434.0f, 306.0f, 255.0f},
      {true, 0.0f, 404.0f, 516.0f, 388.0f, 367.0f},
      {true, 12.0f, 404.0f, 528.0f, 400.0f, 367.0f},
  };
  for (const PlacementCase& c : cases) {
    SCOPED_TRACE(std::string(c.teamB ? "team B" : "team A") + " slide " + std::to_string(c.slide));
    const TeamWindowLayout l = charsel::LayOutTeamWindow(500.0f, 300.0f, c.slide, c.teamB);
    EXPECT_EQ(l.memberName.x, c.nameX);
    EXPECT_EQ(l.memberName.y, 228.0f);
    EXPECT_EQ(l.shortName.x, c.shortX);
    EXPECT_EQ(l.shortName.y, 264.0f);
    EXPECT_EQ(l.icon.x, c.iconX);
    EXPECT_EQ(l.icon.y, 244.0f);
    EXPECT_EQ(l.orderNumber.x, c.orderX);
    EXPECT_EQ(l.orderNumber.y, 244.0f);
  }
}

TEST(CharSelectTeamWindows, ShortNameSlidesInFromThirtyAtSixAFrameAndFadesInAtPoint075) {
  int32_t slide = charsel::kTeamWindowSlideStart;
  float alpha = 0.0f;
  const int32_t slides[] = {24, 18, 12, 6, 0, 0};
  for (int32_t expected : slides) {
    slide = charsel::NextTeamWindowSlide(slide);
    EXPECT_EQ(slide, expected);
  }
  alpha = charsel::NextTeamWindowAlpha(alpha);
  EXPECT_FLOAT_EQ(alpha, 0.075f);
  // Starts at 1 for the step just taken; the limit of 100 makes an alpha that stalls below 1 fail
  // the count instead of looping forever.
  int frames = 1;
  while (alpha < 1.0f && frames < 100) {
    alpha = charsel::NextTeamWindowAlpha(alpha);
    ++frames;
  }
  EXPECT_EQ(frames, 14);  // 13 steps reach 0.975, the 14th stops at 1
  EXPECT_EQ(charsel::NextTeamWindowAlpha(1.0f), 1.0f);
}

TEST(CharSelectTeamWindows, QuickMessageHoldsOneHundredTwentyFramesAndANewerOneRestartsIt) {
  charsel::QuickMessageHold hold;
  EXPECT_FALSE(hold.Step(-1));
  for (int i = 0; i < 120; ++i) ASSERT_TRUE(hold.Step(3)) << i;
  EXPECT_FALSE(hold.Step(3));  // the same message byte still set shows nothing more
  EXPECT_EQ(hold.message, 3);

  // Stops at 50 of 120 frames, so the next message arrives mid-hold and must not inherit the
  // remaining 70.
  for (int i = 0; i < 50; ++i) ASSERT_TRUE(hold.Step(7));
  EXPECT_EQ(hold.message, 7);
  for (int i = 0; i < 120; ++i) ASSERT_TRUE(hold.Step(9)) << i;  // replaced, a full hold again
  EXPECT_EQ(hold.message, 9);
  EXPECT_FALSE(hold.Step(-1));
}

TEST(CharSelectTeamWindows, OrderZeroReadsAsTheGuardTextAndOneToFiveAsDigits) {
  EXPECT_STREQ(charsel::TeamOrderChoiceText(0), "TRI_GuardV4");
  const char* digits[] = {"1", "2", "3", "4", "5"};
  for (uint32_t i = 1; i <= 5; ++i) EXPECT_STREQ(charsel::TeamOrderChoiceText(i), digits[i - 1]);
  // Past the last order the result is null, not an empty string, so a caller has to test it before
  // use.
  EXPECT_EQ(charsel::TeamOrderChoiceText(6), nullptr);

  EXPECT_STREQ(charsel::TeamOrderNumberImage(0), "team_battle_num00.hip");
  EXPECT_STREQ(charsel::TeamOrderNumberImage(5), "team_battle_num05.hip");
  EXPECT_EQ(charsel::TeamOrderNumberImage(255), nullptr);
}

}  // namespace

namespace {

TEST(CharSelectTeamWindows, NamePlateWritesTheSideNameOrTheLocalMemberWithItsRating) {
  // The same input is carried through all four steps, so fields set earlier still apply later.
  charsel::NamePlateInput in{};
  in.side = 1;
  charsel::NamePlateText t = charsel::LayOutNamePlate(100.0f, 50.0f, in);
  ASSERT_EQ(t.count, 1u);
  EXPECT_STREQ(t.lines[0].text, "Player2");
  EXPECT_EQ(t.lines[0].x, 132.0f);
  EXPECT_EQ(t.lines[0].y, 34.0f);
  EXPECT_EQ(t.lines[0].colour, 0xFFFFFFFFu);

  in.side = 0;
  in.sideName = "Kazu";
  in.own = true;
  t = charsel::LayOutNamePlate(100.0f, 50.0f, in);
  EXPECT_STREQ(t.lines[0].text, "Kazu");
  EXPECT_EQ(t.lines[0].colour, 0xFF00FF00u);

  // The local name wins although the side name is still set, and it is green even with own false.
  in.teamBattle = true;
  in.own = false;
  in.localName = "Mio";
  in.rating = 42;
  t = charsel::LayOutNamePlate(100.0f, 50.0f, in);
  ASSERT_EQ(t.count, 1u);  // no rating while the platform hides it
  EXPECT_STREQ(t.lines[0].text, "Mio");
  EXPECT_EQ(t.lines[0].colour, 0xFF00FF00u);

  in.ratingsShown = true;
  t = charsel::LayOutNamePlate(100.0f, 50.0f, in);
  ASSERT_EQ(t.count, 2u);
  EXPECT_STREQ(t.lines[1].text, "PSR:   42");
  // The rating shares the name's row, 368 right of the plate's x: 100 + 368.
  EXPECT_EQ(t.lines[1].x, 468.0f);
  EXPECT_EQ(t.lines[1].y, 34.0f);
  EXPECT_EQ(t.lines[1].colour, 0xFF00FF00u);
}

}  // namespace
