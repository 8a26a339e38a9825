// The mission record's own operations that lesson scripts and the battle's action start
// use: what Reset clears and keeps, the recipe's two remembered actions, and titles.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "game/framework/game_work.h"
#include "game/modes/training_mode_info.h"

namespace {

using Mission = GAME_CMissionModeInfo;

// Every field gets a value other than its cleared one before Reset, so a field that Reset skips
// shows up as a mismatch. The fields checked first afterwards are the ones that must survive.
TEST(MissionRecord, ResetClearsOneTryAndKeepsFlagsCountsAndTitles) {
  Mission m;
  m.flags = 0x1234;
  m.gaugeFlags = 0x7;
  m.conditionIndex = 2;
  m.stepsTarget = 3;
  m.stepsDone = 1;
  m.SetTitleText("T_1");
  m.AddCondition("NmlAtk5A", "T", "T_CMD", 4);
  m.AddFlashIcon("Left");
  m.ruleName.Assign("guard");
  m.SetGuideText("GUIDE");
  m.requiredCount = 9;
  m.hpPercent = 20;
  m.heatPercent = 50;
  m.specialValue = 4;
  m.faceShown = 1;
  m.guidePauseArg = 1;
  m.justDefence = 1;
  static const uint8_t demo[4] = {5};
  m.playerDemo = {demo, 4};
  m.lastAction.Assign("A");
  m.Reset();
  EXPECT_EQ(m.flags, 0x1234u);
  EXPECT_EQ(m.gaugeFlags, 0x7u);
  // The step index survives while the recipe is emptied below, so after Reset it can lie past the
  // last step; here it is 2 with no conditions left.
  EXPECT_EQ(m.conditionIndex, 2u);
  EXPECT_EQ(m.stepsTarget, 3u);
  EXPECT_EQ(m.stepsDone, 1u);
  EXPECT_STREQ(m.titleShown.text, "T_1");
  EXPECT_EQ(m.conditionCount, 0u);
  // The slot itself must be wiped, not just the count, or the old name and step flags would remain
  // in the array.
  EXPECT_STREQ(m.conditions[0].name.text, "");
  EXPECT_EQ(m.conditions[0].stepFlags, 0u);
  EXPECT_STREQ(m.flashIcons[0].name.text, "");
  EXPECT_STREQ(m.ruleName.text, "dummy");
  EXPECT_STREQ(m.guideText.text, "dummy");
  EXPECT_STREQ(m.successText.text, "dummy");
  // Not everything clears to zero: the required count goes back to 1 and the health to 100
  // percent.
  EXPECT_EQ(m.requiredCount, 1u);
  EXPECT_EQ(m.hpPercent, 100);
  EXPECT_EQ(m.heatPercent, 0);
  EXPECT_EQ(m.specialValue, 0);
  EXPECT_EQ(m.faceShown, 0u);
  EXPECT_EQ(m.guidePauseArg, 0u);
  EXPECT_EQ(m.justDefence, 0u);
  EXPECT_EQ(m.playerDemo.data, nullptr);
  EXPECT_STREQ(m.lastAction.text, "");

  // The assignment replaces all the earlier flags. The first Reset zeroed justDefence, so it has
  // to be set again to show that this one leaves it alone.
  m.flags = Mission::kSamplePlaying;
  m.justDefence = 1;
  m.throwResult = 2;
  m.Reset();
  EXPECT_EQ(m.justDefence, 1u) << "a sample play keeps its judged values";
  EXPECT_EQ(m.throwResult, 2u);
}

TEST(MissionRecord, TheLastTwoActionsAreKeptOnlyWhileTheStepMayMatchThePreviousOne) {
  // Step flag 4 or 8 alone keeps the actions, but both together (12) do not. In the last row the
  // flag would allow it, but index 2 is past the two steps, so nothing is kept.
  const struct {
    uint32_t stepFlags;
    uint32_t index;  // of two steps
    bool kept;
  } cases[] = {{4, 0, true}, {8, 0, true}, {12, 0, false}, {0, 0, false}, {2, 0, false}, {4, 2, false}};
  for (const auto& c : cases) {
    // Flags and index are packed into one number for the failure message: {12, 0} prints 120 and
    // {4, 2} prints 42.
    SCOPED_TRACE(c.stepFlags * 10 + c.index);
    Mission m;
    m.AddCondition("X", "T", "T_CMD", c.stepFlags);
    m.AddCondition("Y", "T", "T_CMD", c.stepFlags);
    m.conditionIndex = c.index;
    m.RecordPlayerAction("First");
    // The second call must move "First" into previousAction before it overwrites lastAction.
    m.RecordPlayerAction("Second");
    EXPECT_STREQ(m.lastAction.text, c.kept ? "Second" : "");
    EXPECT_STREQ(m.previousAction.text, c.kept ? "First" : "");
  }
  Mission empty;
  empty.RecordPlayerAction("First");
  EXPECT_STREQ(empty.lastAction.text, "") << "no recipe";
}

TEST(MissionRecord, ADummyTitleHidesTheTitleAndTheLastOneComesBack) {
  Mission m;
  EXPECT_FALSE(m.RestoreTitleText()) << "nothing kept yet";
  m.SetTitleText("T_1");
  m.SetTitleText("dummy");
  EXPECT_STREQ(m.titleShown.text, "dummy");
  EXPECT_TRUE(m.RestoreTitleText());
  EXPECT_STREQ(m.titleShown.text, "T_1");
}

TEST(MissionRecord, TrainingKeysAreAnsweredFromTheGaugeCodesInLessonsOnly) {
  // Gauge 0xC sets both 0x4 and 0x8, and the answer 1 shows that 0x4 wins. Rows answering 7 return
  // specialValue.
  const struct {
    uint32_t gauge;
    const char* key;
    int32_t answer;
  } cases[] = {
      {0x1, "TRI_GorboldsSpark", 1},   {0x0, "TRI_GorboldsSpark", 0},     {0x2, "TRI_QuorrithsCurse", 7},
      {0x1, "TRI_QuorrithsCurse", 0},  {0x4, "TRI_TessiksHurinkazan", 1}, {0x8, "TRI_TessiksHurinkazan", 2},
      {0xC, "TRI_TessiksHurinkazan", 1}, {0x10, "TRI_MirekosInstall", 7}, {0x20, "TRI_TWItemA", 7},
      {0x20, "TRI_TWItemB", 7},        {0x0, "TRI_TWItemB", 0},           {0x0, "TRI_IlmardesWind", 1},
      {0x0, "TRI_OndrechtDoll", 1},    {0x7F, "TRI_HitPointMax1P", 0},    {0x40, "TRI_Unknown", 0},
  };
  GAME_CGameWork& work = GAME_GetGameWork();
  // The game work is shared with other tests, so its mode is put back at the end.
  const uint32_t mode = work.GameMode;
  Mission m;
  // 7 differs from the fixed answers 0, 1 and 2, so a row expecting it can only pass by reading
  // this field.
  m.specialValue = 7;
  for (uint32_t gameMode : {uint32_t(kModeTutorial), uint32_t(kModeChallenge), uint32_t(kModeTraining)})
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.key) + " " + std::to_string(gameMode));
      work.GameMode = gameMode;
      m.gaugeFlags = c.gauge;
      EXPECT_EQ(m.GetTrainingSpecialSetting(c.key), gameMode == kModeTraining ? 0 : c.answer);
    }
  work.GameMode = mode;
}

}  // namespace
