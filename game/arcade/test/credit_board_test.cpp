// Coins become credits frame by frame through the simulated board. A step sends a board
// command (or calls the credit task) between frames, runs frames and checks what the
// players hold. A coin sent to the board is read by the cycle at the end of the next
// frame, counted one frame later, and its decrease acknowledged the frame after that.
#include <gtest/gtest.h>

#include <functional>

#include "game/arcade/jvs_credit_task.h"
#include "game/arcade/test/cabinet_fixture.h"
#include "game/framework/game_work.h"

namespace {

using Task = GAMEJVS_CCreditTask;

// One step of a case, applied in field order: the board command, the call, the frames, then the
// checks. With frames at 0 the checks see what the call alone did.
struct Step {
  std::string board;                 // a board command first, or nothing
  std::function<void(Task*)> act;    // a call of the credit task first, or nothing
  int frames;
  int credits0, credits1;  // what each player holds afterwards
  int value0;              // player 0's coin value held
  std::string lastRequest;  // the last request to node 1 (empty: not checked)
};

struct Case {
  const char* name;
  std::vector<std::string> board;
  uint32_t settings[4];  // coin mode, coins per credit, credits per coin set, coins to continue
  std::vector<Step> steps;
};

const uint32_t kShared = 0, kSeparate = 1, kFreePlay = 2;

class CreditBoardTest : public CabinetTest {
 protected:
  // Runs one case on a fresh cabinet. The test framework has already called SetUp, so the first
  // case takes that cabinet down too; without the rebuild, credits and coin counters would carry
  // over between cases. The last case's cabinet stays up after the return, and some tests below go
  // on to use it.
  void Run(const Case& c) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    GAME_CGameWork& work = GAME_GetGameWork();
    for (int i = 0; i < 4; ++i) work.Cabinet.Credit[i] = c.settings[i];
    ASSERT_EQ(Boot(c.board), 1);
    Frames(2);  // synchronised with an empty board
    int at = 0;
    for (const Step& s : c.steps) {
      SCOPED_TRACE("step " + std::to_string(at++));
      if (!s.board.empty()) {
        ASSERT_EQ(Ask(s.board), "ok");
      }
      if (s.act) s.act(Credit());
      Frames(s.frames);
      EXPECT_EQ(Credit()->GetCredits(0), s.credits0);
      EXPECT_EQ(Credit()->GetCredits(1), s.credits1);
      EXPECT_EQ(Credit()->GetCoinValue(0), s.value0);
      // With no expected request this compares empty with empty, and the board is not asked.
      EXPECT_EQ(s.lastRequest.empty() ? "" : Ask("last 1"), s.lastRequest);
    }
  }
};

TEST_F(CreditBoardTest, CoinsBecomeCredits) {
  const std::vector<std::string> oneDevice = {"2:13:2"};
  // Coins turn into credits over several frames, not all at once. With 2 credits per coin, two
  // coins sent together give 2 credits and 1 coin still held after 3 frames, then 4 credits and
  // nothing held after 5.
  const Case cases[] = {
      {"1 coin per credit",
       oneDevice,
       {kShared, 1, 1, 1},
       {{"coin 1 1", nullptr, 2, 0, 0, 1, "20 02 02 30 01 00 01 21 02"}, {"", nullptr, 1, 1, 1, 0, ""}}},
      {"2 coins per credit",
       oneDevice,
       {kShared, 2, 1, 1},
       {{"coin 1 1", nullptr, 3, 0, 0, 1, "20 02 02 21 02"},
        {"coin 1 1", nullptr, 2, 0, 0, 2, "20 02 02 30 01 00 02 21 02"},
        {"", nullptr, 1, 1, 1, 0, ""}}},
      {"2 credits per coin",
       oneDevice,
       {kShared, 1, 2, 1},
       {{"coin 1 1 2", nullptr, 3, 2, 2, 1, ""}, {"", nullptr, 2, 4, 4, 0, ""}}},
      {"separate slots",
       oneDevice,
       {kSeparate, 1, 1, 1},
       {{"coin 1 2", nullptr, 3, 0, 1, 0, ""}, {"coin 1 1 2", nullptr, 5, 2, 1, 0, ""}}},
      {"one slot pools both players in coin mode 1",
       {"2:13:1"},
       {kSeparate, 1, 1, 1},
       {{"coin 1 1", nullptr, 3, 1, 1, 0, ""}}},
      {"9 credits swallow further coins",
       oneDevice,
       {kShared, 1, 1, 1},
       {{"coin 1 1 9", nullptr, 20, 9, 9, 0, ""}, {"coin 1 2 3", nullptr, 3, 9, 9, 0, ""}}},
      {"a service coin is coin value held",
       oneDevice,
       {kShared, 2, 1, 1},
       {{"", [](Task* t) { t->AddServiceCoin(); }, 1, 0, 0, 1, ""}, {"coin 1 1", nullptr, 3, 1, 1, 0, ""}}},
      {"change held on reaching 9 credits is dropped",
       oneDevice,
       {kShared, 2, 1, 1},
       {{"coin 1 1 16", nullptr, 20, 8, 8, 0, ""},
        {"",
         [](Task* t) {
           // From 8 credits, three service coins at 2 per credit make the ninth credit and leave 1
           // coin over. The full pool drops it, so the value held is 0 and not 1.
           for (int i = 0; i < 3; ++i) t->AddServiceCoin();
         },
         3, 9, 9, 0, ""},
        {"", [](Task* t) { t->AddServiceCoin(); }, 1, 9, 9, 0, ""}}},
      {"free play takes coins as credits too",
       oneDevice,
       {kFreePlay, 1, 1, 1},
       {{"coin 1 1", nullptr, 3, 1, 1, 0, ""},
        {"",
         [](Task* t) {
           // In free play the start is reserved and confirmed with no frame in between, and the
           // credit the coin gave is not spent: the step expects 1 before and after.
           EXPECT_EQ(t->soundLock, 0) << "no credit sound in free play";
           EXPECT_EQ(t->TryStart(1), 1);
           EXPECT_EQ(t->ConfirmStart(1), 2);
         },
         0, 1, 1, 0, ""}}},
  };
  for (const Case& c : cases) Run(c);
}

// A credit is worth 2 coins here and a continue costs 1, so paying breaks the credit and leaves 2
// - 1 = 1 coin held.
TEST_F(CreditBoardTest, AContinuePaidFromACreditLeavesTheChange) {
  Run({"2 coins per credit, 1 to continue",
       {"2:13:2"},
       {kShared, 2, 1, 1},
       {{"coin 1 1 2", nullptr, 3, 1, 1, 0, ""},
        {"",
         [](Task* t) {
           // An accepted check is more than a query: it books the 1 coin owed, which is why the
           // confirm check right after it answers that coins are pending.
           EXPECT_EQ(t->CheckContinue(0), 3u);
           EXPECT_EQ(GAMEJVS_CCoinState::Get().players[0].continueOwed, 1);
           EXPECT_EQ(t->CheckContinueConfirm(0), GAME_CCreditTask::kContinueCoinsPending);
         },
         1, 0, 0, 1, ""},
        {"", [](Task* t) { EXPECT_EQ(t->ConfirmContinue(0), 1) << "still owed"; }, 1, 0, 0, 1, ""},
        {"", [](Task* t) { EXPECT_EQ(t->ConfirmContinue(0), 2); }, 0, 0, 0, 1, ""}}});
  EXPECT_EQ(GAMEJVS_CCoinState::Get().players[0].continueOwed, 0);
  EXPECT_EQ(GAMEJVS_CCoinState::Get().players[0].startState, 2);
}

// Three coins are in play: two have become a credit and one is held. The continue costs 3, so it
// takes the credit (2) and the held coin (1). The held coin still sits in the board's counter,
// hence the request to lower that counter by 1 and a coin value that reaches 0 one frame later.
TEST_F(CreditBoardTest, AContinueOfCoinsTakesThemFromTheBoard) {
  Run({"2 coins per credit, 3 to continue",
       {"2:13:2"},
       {kShared, 2, 1, 3},
       {{"coin 1 1 2", nullptr, 3, 1, 1, 0, ""},
        {"coin 1 1", nullptr, 2, 1, 1, 1, ""},
        {"", [](Task* t) { EXPECT_EQ(t->TryContinue(0), 1); }, 1, 0, 0, 1, "20 02 02 30 01 00 01 21 02"},
        {"", nullptr, 1, 0, 0, 0, ""},
        {"", [](Task* t) { EXPECT_EQ(t->ConfirmContinue(0), 2); }, 0, 0, 0, 0, ""}}});
}

TEST_F(CreditBoardTest, CoinsInTheBoardBeforeStartUpAreDiscarded) {
  board = std::make_unique<JvsBoardProcess>(std::vector<std::string>{"2:13:2"});
  ASSERT_EQ(Ask("coin 1 1 3"), "ok");
  ASSERT_EQ(Ask("coin 1 2 1"), "ok");
  // No arguments, because the board is already running with coins in its counters; arguments would
  // replace it with a new one.
  ASSERT_EQ(Boot({}), 1);
  Frames(6);
  EXPECT_EQ(GAMEJVS_CCoinState::Get().synchronised, 1u);
  EXPECT_EQ(Credit()->GetCredits(0), 0);
  EXPECT_EQ(Ask("counter 1 1"), "0");
  EXPECT_EQ(Ask("counter 1 2"), "0");
  EXPECT_EQ(GAME_GetGameWork().PlayRecord.DailyLog[0].countA, 0u) << "not counted as inserted";
}

// The two coins sent during the jam give no credit, but they are not lost: once the slot is fixed,
// both arrive as credits.
TEST_F(CreditBoardTest, AJammedSlotKeepsItsLastCount) {
  Run({"jammed", {"2:13:2"}, {kShared, 1, 1, 1}, {{"jam 1 1", nullptr, 3, 0, 0, 0, ""}, {"coin 1 1 2", nullptr, 6, 0, 0, 0, ""}}});
  ASSERT_EQ(Ask("fix 1 1"), "ok");
  Frames(6);
  EXPECT_EQ(Credit()->GetCredits(0), 2);
}

TEST_F(CreditBoardTest, ACoinRestartsTheContinueCountdownAndSoundsQueueApart) {
  GAME_CGameWork& work = GAME_GetGameWork();
  work.Cabinet.Credit[0] = kShared;
  ASSERT_EQ(Boot({"2:13:2"}), 1);
  Frames(2);
  work.Flags |= GAME_CCreditTask::kCreditGame;
  work.PlayerRecord[0].State = GAME_CCreditTask::kCountdown;
  work.PlayerRecord[0].ContinueCount = 500;
  ASSERT_EQ(Ask("coin 1 1"), "ok");
  // The first coin is read at the end of this frame, too late to restart the count, so it still
  // ticks from 500 to 499. The second coin is sent one frame behind the first.
  Frames();
  EXPECT_EQ(work.PlayerRecord[0].ContinueCount, 499);
  ASSERT_EQ(Ask("coin 1 2"), "ok");
  std::vector<int> played;
  for (int frame = 0; frame < 80; ++frame) {
    Frames();
    // The lock stands at 30 on the frame a credit sound starts, so this records the start frames.
    if (Credit()->soundLock == 30) played.push_back(frame);
    // The restart comes before the same frame's tick, so 1,198 is what can be read afterwards.
    if (frame == 0) {
      EXPECT_EQ(work.PlayerRecord[0].ContinueCount, 1198) << "restarted at 1,199";
    }
  }
  // Two credit events a frame apart: the second sound waits out the 30 lock frames.
  ASSERT_EQ(played.size(), 2u);
  EXPECT_EQ(played[1] - played[0], 31);
  EXPECT_EQ(work.PlayRecord.DailyLog[0].countA, 2u);
}

}  // namespace
