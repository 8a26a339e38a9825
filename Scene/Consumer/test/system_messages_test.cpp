// The one-time notices through the front-end frame with pad 0's keys, on a save whose
// rank counters, challenge marks and play counters each test sets: one notice a call in
// the table's order, the easy-mode question answered either way, the play-counter notice
// that returns until its settlement, and a notice cut off by a scene change.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Scene/Consumer/cons_MsgWindow.h"
#include "Scene/Consumer/cons_SystemMessages.h"
#include "Scene/Consumer/cons_UIFocusStack.h"
#include "Scene/Consumer/test/menu_harness_fixture.h"
#include "game/framework/game_env.h"
#include "game/framework/save_block.h"
#include "game/framework/save_data_manager.h"
#include "game/modes/play_count_settle.h"

namespace {

using Keys = ScriptedMenuKeys;

constexpr uint32_t kRankCounterA = 8, kRankCounterB = 9;
constexpr uint32_t kOnceFlags = 0x80 | 0x100 | 0x200 | 0x400 | 0x10000000 | 0x20000000 | 0x40000000;

class SystemNotices : public MenuHarness {
 protected:
  void SetUp() override {
    MenuHarness::SetUp();
    Fresh();
  }
  void TearDown() override {
    Fresh();
    MenuHarness::TearDown();
  }
  static CSaveDataBlock& Save() { return CSaveDataManager::GetInstance()->Live(); }
  // A fresh save: nothing shown, no rank progress, no missions, no play counted.
  static void Fresh() {
    CSaveDataManager* manager = CSaveDataManager::GetInstance();
    Save().SetU32(kSaveFlagWord, 0);
    Save().SetU32(kSaveFlagWord2, 0);
    Save().SetU32(kSaveBeginnerMode, 0);
    for (uint32_t n : {kRankCounterA, kRankCounterB}) {
      manager->goals[n] = 0;
      Save().SetU32(kSaveProgress + 4 * n, 0);
    }
    for (uint32_t k = 0; k < kSavePlayKinds; ++k) Save().SetU16(kSavePlayCounters + 2 * k, 0);
    Save().Fill(kSaveChallengeMarks, 0, 19 * 20);
    for (GAME_CSystemSettings::Challenge& c : GAME_GetCurrentSystemSettings()->Challenges) c.count = 0;
    GetPlayCountSettleRequest() = PlayCountSettleRequest{};
  }
  // Counter n at `percent` of a goal of 100.
  static void RankProgress(uint32_t n, uint32_t percent) {
    CSaveDataManager::GetInstance()->goals[n] = 100;
    Save().SetU32(kSaveProgress + 4 * n, percent);
  }
  // Fighter 0 with ten missions, `cleared` of them cleared.
  static void Missions(uint32_t cleared) {
    GAME_GetCurrentSystemSettings()->Challenges[0].count = 10;
    for (uint32_t m = 0; m < 10; ++m) Save().SetU8(kSaveChallengeMarks + m, m < cleared ? 0x1 : 0);
  }
  // The caller's frame step, then the front-end frame.
  int32_t Step(int32_t allowEasy = 0, uint32_t mask = 0) {
    const int32_t opened = UpdateSystemMessages(allowEasy);
    Frame(mask);
    return opened;
  }
  static std::string Shown() {
    const MsgWindow* w = GetMessageWindow(0);
    return w->open ? w->request.text.text : "";
  }
  // Waits out the window's deaf frames, then presses the keys in turn; the last one ends
  // the frame in which the window closes.
  void Answer(const std::vector<uint32_t>& keysPressed, int32_t allowEasy = 0) {
    while (GetMessageWindow(0)->frameCounter < MsgWindow::kFirstInputFrame - 1) Step(allowEasy);
    for (size_t k = 0; k < keysPressed.size(); ++k) {
      if (k) Step(allowEasy);
      Step(allowEasy, keysPressed[k]);
    }
  }
};

TEST_F(SystemNotices, SeveralConditionsOpenOneNoticeACallInTheTablesOrder) {
  RankProgress(kRankCounterA, 100);  // conditions 1 and 3
  RankProgress(kRankCounterB, 60);   // condition 2; 4 needs the whole goal
  Missions(10);                      // 100 percent on a save that showed no milestone
  Save().SetU16(kSavePlayCounters, 1);
  const std::vector<std::string> expected = {"MSG_CheckUseEasyMode", "MSG_Tips152Open",    "MSG_Tips153Open",
                                             "MSG_Tips154Open",      "MSG_Challenge20per", "MSG_Challenge50per",
                                             "MSG_Challenge100per"};
  for (const std::string& notice : expected) {
    EXPECT_EQ(Step(1), 1) << notice;
    EXPECT_EQ(Shown(), notice);
    EXPECT_EQ(Step(1), 0) << "nothing more while window 0 is open";
    Answer({Keys::kCancel}, 1);
    EXPECT_EQ(Shown(), "") << notice;
  }
  EXPECT_EQ(Save().GetU32(kSaveFlagWord) & kOnceFlags, 0x80u | 0x100 | 0x200 | 0x10000000 | 0x20000000 | 0x40000000)
      << "condition 4 was not met";
  EXPECT_EQ(Step(1), 0) << "the counter notice is not a once-only one";
  EXPECT_EQ(Shown(), "GShop_GetMoneyAndExp");
}

TEST_F(SystemNotices, TheEasyModeQuestionIsAskedOnceWhicheverTheAnswer) {
  struct Case {
    std::vector<uint32_t> keys;
    uint32_t easyMode;
  } const cases[] = {{{Keys::kCancel}, 0}, {{Keys::kDecide}, 0}, {{Keys::kUp, Keys::kDecide}, 1}};
  for (const Case& c : cases) {
    Fresh();
    EXPECT_EQ(Step(0), 0) << "only a caller that allows it asks";
    EXPECT_EQ(Shown(), "");
    EXPECT_EQ(Step(1), 1);
    ASSERT_EQ(Shown(), "MSG_CheckUseEasyMode");
    EXPECT_EQ(GetMessageWindow(0)->buttonCursor, 1) << "MSGW_NG is selected when it opens";
    Answer(c.keys, 1);
    EXPECT_EQ(Shown(), "");
    for (int f = 0; f < 10; ++f) EXPECT_EQ(Step(1), 0);
    EXPECT_EQ(Shown(), "") << "never asked again";
    EXPECT_EQ(Save().GetU32(kSaveBeginnerMode), c.easyMode);
  }
}

TEST_F(SystemNotices, TheCounterNoticeReturnsUntilAnsweredAndTheAnswerSettlesOnce) {
  Save().SetU16(kSavePlayCounters + 2 * 6, 2);  // kind 6: 1,000 each
  const uint32_t money = CSaveDataManager::GetInstance()->GetMoney();
  for (int round = 0; round < 3; ++round) {
    EXPECT_EQ(Step(), 0);
    EXPECT_EQ(Shown(), "GShop_GetMoneyAndExp") << round;
    MsgWindow_Close(GetMessageWindow(0));  // its owner leaves it: on the next free frame it is back
  }
  EXPECT_EQ(Step(), 0);
  TakeCues();
  Answer({Keys::kDecide});
  EXPECT_EQ(Step(), 0);
  EXPECT_EQ(TakeCues(), (std::vector<std::string>{"zmmse_00.wav", "zmmse_04.wav"})) << "answered, then the panel";
  EXPECT_EQ(CSaveDataManager::GetInstance()->GetMoney(), money) << "the panel shows the earnings first";
  while (GetPlayCountSettleRequest().frameCounter < PlayCountSettleRequest::kFirstDecideFrame) Step();
  Step(0, Keys::kDecide);
  for (int f = 0; f <= PlayCountSettleRequest::kClosingFrames; ++f) Step();
  EXPECT_EQ(GetPlayCountSettleRequest().active, 0u);
  TakeCues();
  EXPECT_EQ(CSaveDataManager::GetInstance()->GetMoney(), money + 2000);
  EXPECT_EQ(CSaveDataManager::GetInstance()->IsPlayCounted(), 0);
  for (int f = 0; f < 10; ++f) Step();
  EXPECT_EQ(Shown(), "") << "settled: nothing to announce";
  EXPECT_TRUE(TakeCues().empty()) << "the settlement started once";
}

TEST_F(SystemNotices, ARunningSettlementHoldsTheNoticesBackAndIsNotStartedTwice) {
  Save().SetU16(kSavePlayCounters, 1);
  RankProgress(kRankCounterA, 100);
  EXPECT_EQ(StartPlayCountSettlement(), 0);
  EXPECT_EQ(StartPlayCountSettlement(), 1);
  EXPECT_EQ(UpdateSystemMessages(0), 0);
  EXPECT_EQ(Shown(), "");
  EXPECT_EQ(Save().GetU32(kSaveFlagWord) & 0x80, 0u);
}

TEST_F(SystemNotices, ANoticeCutOffByASceneChangeIsNotShownAgain) {
  RankProgress(kRankCounterA, 50);  // condition 1 only
  EXPECT_EQ(Step(), 1);
  EXPECT_EQ(Shown(), "MSG_Tips152Open");
  GetUIInputState()->ResetUIState();
  for (int f = 0; f < 10; ++f) EXPECT_EQ(Step(), 0);
  EXPECT_EQ(Shown(), "");
  EXPECT_EQ(GetUIExclusiveNameStack()->depth, 0);
}

}  // namespace
