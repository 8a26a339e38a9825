/*
 * Parses the definitions text that the kit produces and checks the counts, names and order that
 * come out, then gives the parser lines it must refuse.
 */
#include <gtest/gtest.h>

#include "host/online/hub/hub_definitions.h"
#include "tools/kit/hub_definitions.h"

namespace {

using namespace host::online::hub;

TEST(HubDefinitionsTest, TheKitWritesEveryBoardAchievementAndStatistic) {
  HubDefinitions d;
  std::string error;
  ASSERT_TRUE(ParseDefinitions(kit::HubDefinitionsText(), &d, &error)) << error;
  ASSERT_EQ(d.boards.size(), 84u);
  // Twenty places lie from 23 up to 43, from 44 up to 64, and from 64 to the end at 84, so a name
  // lost or added early shifts the later ones and fails here.
  EXPECT_EQ(d.boards[1], "WINALL");
  EXPECT_EQ(d.boards[21], "MONTH0ALL");
  EXPECT_EQ(d.boards[22], "WEEK0ALL");
  EXPECT_EQ(d.boards[23], "SCOREALL");
  EXPECT_EQ(d.boards[43], "POINT");
  EXPECT_EQ(d.boards[44], "PSRALL");
  EXPECT_EQ(d.boards[64], "ZARNALL");
  EXPECT_EQ(d.boards[2].substr(0, 3), "WIN");
  EXPECT_EQ(d.linkedBoards, (std::vector<std::string>{"MONTH1ALL", "WEEK1ALL"}));
  EXPECT_TRUE(d.HasBoard("WEEK1ALL"));
  ASSERT_EQ(d.achievements.size(), 50u);
  EXPECT_EQ(d.achievements.front(), "ACHIEVE_ID_01");
  EXPECT_EQ(d.achievements.back(), "ACHIEVE_ID_50");
  EXPECT_EQ(d.stats, (std::vector<std::string>{"stat_05", "stat_18", "stat_21", "stat_25", "stat_26", "stat_27"}));
  for (const char* bad : {"stat\n", "trophy X\n", "board 3\n"})
    EXPECT_FALSE(ParseDefinitions(bad, &d, &error)) << bad;
  // Looked at after the loop, when the last text refused was "board 3".
  EXPECT_NE(error.find("line 1"), std::string::npos);
}

}  // namespace
