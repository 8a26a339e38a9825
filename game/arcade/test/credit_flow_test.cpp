// The credit checks and what the screens call, without a board: start and continue codes
// and refusals, joining and breaking in, continuing by start, the continue countdown,
// ranking-name entry and the game-over wait.
#include <gtest/gtest.h>

#include <cstring>

#include "Scene/Consumer/cons_KeyConfigMenu.h"
#include "Scene/Consumer/cons_UIFocusStack.h"
#include "engine/core/application.h"
#include "game/arcade/jvs_credit_task.h"
#include "game/arcade/test/cabinet_fixture.h"
#include "game/framework/game_work.h"
#include "game/framework/key_controler.h"
#include "game/framework/mode_controller.h"
#include "game/modes/abyss_mode.h"
#include "game/online/network_mode.h"
#include "game/ui/etc_manager.h"
#include "game/ui/etc_static.h"

namespace {

using Task = GAME_CCreditTask;

// A key controller whose presses the test sets.
class TestKeys : public GAME_KeyControler {
 public:
  // No device is ever read: a press exists just as the pressedMask a test writes.
  int TestDeviceButton(uint32_t) override { return 0; }
  void BindDefaults() override {}
};

constexpr uint32_t kStartButtonBit = 0x1000000;

class CreditFlowTest : public CabinetTest {
 protected:
  // Starts the cabinet with no board: the port variable is removed first, and the board step must
  // answer 0. Credits are then written straight into the coin state by the tests instead of being
  // earned with coins.
  void SetUp() override {
    CabinetTest::SetUp();
    unsetenv("KS_JVS_PORT");
    ASSERT_EQ(Boot({}), 0);
    for (int pad = 0; pad < 4; ++pad) {
      platform->menuKey[pad] = &menu[pad];
      platform->battleKey[pad] = &battle[pad];
    }
    work.Cabinet.Credit[0] = 0;  // one shared pool, paid
    Frames();                    // synchronised: no coin inputs
  }
  // The key controllers are members of this fixture, so the platform's pointers to them are
  // cleared before the base class deletes the platform. The interface, network and abyss states
  // are reached through global accessors and would otherwise carry a test's changes into the next
  // one.
  void TearDown() override {
    for (int pad = 0; pad < 4; ++pad) platform->menuKey[pad] = platform->battleKey[pad] = nullptr;
    GetUIInputState()->ResetUIState();
    GAME_GetNetworkModeWork()->battleFlags = 0;
    GetAbyssState()->StartRun(0);
    CabinetTest::TearDown();
  }
  // Presses (for this frame) start on a pad's menu keys, as the key queries read them.
  void PressStart(int pad) {
    // Clearing all four pads first leaves start pressed on this pad alone, so consecutive calls
    // move the press from pad to pad.
    for (TestKeys& k : menu) k.pressedMask = 0;
    menu[pad].pressedMask = kStartButtonBit;
  }
  GAMEJVS_CCoinState::Player* Coins() { return GAMEJVS_CCoinState::Get().players; }

  GAME_CGameWork& work = GAME_GetGameWork();
  TestKeys menu[4];
  TestKeys battle[4];
};

// Each row writes player 0's coin state by hand, calls one check and compares its code. The
// accepted answers are 1 for a start, 2 for a confirmation and 3 for a continue.
TEST_F(CreditFlowTest, StartAndContinueChecksAnswerTheirCodesAndARefusalChangesNothing) {
  struct Case {
    const char* what;
    uint32_t coinMode, coinsPerCredit, toContinue;
    int32_t startState, credits, reserved, remainder, owed;
    uint32_t (GAMEJVS_CCreditTask::*check)(int);
    uint32_t code;
  };
  using T = GAMEJVS_CCreditTask;
  // A credit that is reserved but not yet taken does not count as free: 1 credit with 1 reserved
  // is refused, 2 with 1 reserved passes. Where a continue is paid in coins, credits count at
  // their coin price plus the change: at 2 coins per credit and 3 to continue, one credit alone
  // falls short (2), and with 1 coin of change it is enough (3). Coins already owed are
  // subtracted, so one credit with 2 owed cannot pay even 1.
  const Case cases[] = {
      {"start: playing", 0, 1, 1, 2, 1, 0, 0, 0, &T::CheckStart, Task::kAlreadyPlaying},
      {"start: reserved", 0, 1, 1, 1, 1, 0, 0, 0, &T::CheckStart, Task::kStartReserved},
      {"start: no credit", 0, 1, 1, 0, 1, 1, 0, 0, &T::CheckStart, Task::kNoCredit},
      {"start: a free credit", 0, 1, 1, 0, 2, 1, 0, 0, &T::CheckStart, 1},
      {"start: free play", 2, 1, 1, 0, 0, 0, 0, 0, &T::CheckStart, 1},
      {"confirm: playing", 0, 1, 1, 2, 0, 0, 0, 0, &T::CheckStartConfirm, Task::kAlreadyPlaying},
      {"confirm: nothing reserved", 0, 1, 1, 0, 1, 0, 0, 0, &T::CheckStartConfirm, Task::kNoStartReserved},
      {"confirm: credit not taken", 0, 1, 1, 1, 1, 1, 0, 0, &T::CheckStartConfirm, Task::kCreditNotTaken},
      {"confirm: taken", 0, 1, 1, 1, 0, 0, 0, 0, &T::CheckStartConfirm, 2},
      {"continue: playing", 0, 1, 1, 2, 1, 0, 0, 0, &T::CheckContinue, Task::kContinueWhilePlaying},
      {"continue: reserved", 0, 1, 1, 3, 1, 0, 0, 0, &T::CheckContinue, Task::kContinueReserved},
      {"continue by credit: none", 0, 1, 1, 0, 0, 0, 0, 0, &T::CheckContinue, Task::kNoCredit},
      {"continue by credit", 0, 1, 1, 0, 1, 0, 0, 0, &T::CheckContinue, 3},
      {"continue by coins: short", 0, 2, 3, 0, 1, 0, 0, 0, &T::CheckContinue, Task::kContinueNotPaid},
      {"continue by coins: change helps", 0, 2, 3, 0, 1, 0, 1, 0, &T::CheckContinue, 3},
      {"continue by coins: owed already", 0, 2, 1, 0, 1, 0, 0, 2, &T::CheckContinue, Task::kContinueNotPaid},
      {"continue: free play", 3, 2, 3, 0, 0, 0, 0, 0, &T::CheckContinue, 3},
      {"continue confirm: playing", 0, 1, 1, 2, 0, 0, 0, 0, &T::CheckContinueConfirm, Task::kAlreadyPlaying},
      {"continue confirm: none", 0, 1, 1, 1, 0, 0, 0, 0, &T::CheckContinueConfirm, Task::kNoContinueReserved},
      {"continue confirm: coins owed", 0, 2, 1, 3, 0, 0, 1, 1, &T::CheckContinueConfirm, Task::kContinueCoinsPending},
      {"continue confirm: credit not taken", 0, 1, 1, 3, 1, 1, 0, 0, &T::CheckContinueConfirm, Task::kCreditNotTaken},
      {"continue confirm", 0, 2, 1, 3, 0, 0, 1, 0, &T::CheckContinueConfirm, 2},
  };
  for (const Case& c : cases) {
    GAMEJVS_CCoinState::Get().Reset();
    work.Cabinet.Credit[0] = c.coinMode;
    work.Cabinet.Credit[1] = c.coinsPerCredit;
    work.Cabinet.Credit[3] = c.toContinue;
    GAMEJVS_CCoinState::Player& p = Coins()[0];
    // Neither player gets a coin slot on a node, so the rows depend on nothing but the values
    // written here.
    p.node = Coins()[1].node = -1;
    p.startState = c.startState;
    p.credits = c.credits;
    p.reserved = c.reserved;
    p.remainder = c.remainder;
    p.continueOwed = c.owed;
    // The whole coin state is copied, not just player 0, so a refused check that touched the other
    // player would show up as well.
    const GAMEJVS_CCoinState before = GAMEJVS_CCoinState::Get();
    EXPECT_EQ((Credit()->*c.check)(0), c.code) << c.what;
    if (c.code >= Task::kNoCredit) {
      EXPECT_EQ(std::memcmp(&before, &GAMEJVS_CCoinState::Get(), sizeof before), 0) << c.what << ": changed";
    }
  }
}

// The one credit belongs to player 1, so player 0's start is refused although the cabinet holds a
// credit.
TEST_F(CreditFlowTest, CoinModeOneKeepsEachPlayersCreditsApart) {
  work.Cabinet.Credit[0] = 1;
  Coins()[0].node = Coins()[1].node = 1;
  Coins()[1].slot = 1;
  Coins()[1].credits = 1;
  GAMEJVS_CCoinState::Get().synchronised = 1;
  EXPECT_EQ(Credit()->TryStart(0), 0);
  EXPECT_EQ(Credit()->TryStart(1), 1);
  // TryStart just reserves the credit; the frame that follows takes it, and after that the start
  // can be confirmed.
  EXPECT_EQ(Coins()[1].reserved, 1);
  Frames();
  EXPECT_EQ(Credit()->GetCredits(1), 0);
  EXPECT_EQ(Credit()->ConfirmStart(1), 2);
  EXPECT_EQ(Credit()->ConfirmStart(1), 3) << "already playing";
  Credit()->ClearSide(1);
  EXPECT_EQ(Coins()[1].startState, 0);
}

// StartPlayer is meant to be called again and again: it answers 0 while nothing has happened or
// the join is under way, and 1 on the call that completes it. First a player joins on a paid
// credit, then another breaks in on side 0 while side 1 is already playing.
TEST_F(CreditFlowTest, AJoiningPlayerPaysStartsAndBreaksIn) {
  work.GameMode = kModeArcade;
  work.Flags = Task::kCreditGame;
  work.CurrentSide = 0;
  Coins()[0].credits = 1;
  // Nothing is pressed; the current side's own pad does not count.
  EXPECT_EQ(Task::StartPlayer(1, 0), 0);
  // Pad 0 belongs to the current side, so this press must leave the flags as they were.
  PressStart(0);
  EXPECT_EQ(Task::StartPlayer(1, 0), 0);
  EXPECT_EQ(work.Flags, Task::kCreditGame);

  PressStart(2);
  EXPECT_EQ(Task::StartPlayer(1, 0), 0);
  EXPECT_EQ(work.Flags & Task::kJoining, Task::kJoining);
  // The joining side is given the pad whose start was pressed, here pad 2.
  EXPECT_EQ(work.PadOfSide[1], 2);
  Frames();  // the reserved credit is taken
  EXPECT_EQ(Credit()->GetCredits(0), 0);
  EXPECT_EQ(Task::StartPlayer(1, 0), 1);
  EXPECT_EQ(work.Flags, Task::kCreditGame);
  EXPECT_EQ(work.PlayerRecord[1].State, Task::kPlaying);
  EXPECT_EQ(work.PlayerRecord[1].RankingKind, kModeArcade);

  // Breaking in waits for the presentation's signal.
  work.PlayerRecord[0].Init();
  // Free play needs no frame to take a credit, so the calls below can follow each other directly.
  // Side 0 is already marked as playing while the break-in is shown, but the answer stays 0 until
  // the signal is set.
  work.Cabinet.Credit[0] = 2;
  work.CurrentSide = 1;
  PressStart(0);
  EXPECT_EQ(Task::StartPlayer(0, 1), 0);
  EXPECT_EQ(Task::StartPlayer(0, 1), 0);
  EXPECT_EQ(work.Flags & Task::kBreakingIn, Task::kBreakingIn);
  EXPECT_EQ(work.PlayerRecord[0].State, Task::kPlaying);
  EXPECT_EQ(Task::StartPlayer(0, 1), 0);
  GAME_CETCManager::GetInstance()->staticSet.breakState = ETCObjectStatic_CBase::kBreakSignalled;
  EXPECT_EQ(Task::StartPlayer(0, 1), 1);
  EXPECT_EQ(work.Flags, Task::kCreditGame);
}

// Free play and a start press on pad 1 remove every other obstacle, so each row is refused for its
// own reason: it departs from a joinable arcade game in one respect.
TEST_F(CreditFlowTest, NoJoinWhereTheRulesForbidIt) {
  work.Cabinet.Credit[0] = 2;
  work.Flags = Task::kCreditGame;
  PressStart(1);
  struct Case {
    const char* what;
    uint32_t mode, flags;
    bool keyConfig, network;
  };
  const Case cases[] = {
      {"story mode", kModeStory, Task::kCreditGame, false, false},
      {"no credit game", kModeArcade, 0, false, false},
      {"key configuration", kModeArcade, Task::kCreditGame, true, false},
      {"network battle", kModeArcade, Task::kCreditGame, false, true},
  };
  for (const Case& c : cases) {
    work.GameMode = c.mode;
    work.Flags = c.flags;
    // Closes the key configuration left open by an earlier row; otherwise the network row could
    // pass for the wrong reason.
    GetUIInputState()->ResetUIState();
    if (c.keyConfig) OpenKeyConfigMenu(0);
    GAME_GetNetworkModeWork()->battleFlags = c.network;
    EXPECT_EQ(Task::StartPlayer(1, 0), 0) << c.what;
    EXPECT_EQ(work.Flags, c.flags) << c.what;
  }
}

// The same StartPlayer call is driven by depth here. Depth 50 equals the first boss's recorded
// depth, so the next call begins the join and sets abyssLayerFlag, and the one after completes it.
TEST_F(CreditFlowTest, InAbyssModeABossIntrusionTakesThePlaceOfTheStartPress) {
  work.Cabinet.Credit[0] = 2;
  work.GameMode = kModeAbyss;
  work.Flags = Task::kCreditGame;
  work.PadOfSide[0] = 0;
  PressStart(3);
  EXPECT_EQ(Task::StartPlayer(1, 0), 0);
  EXPECT_EQ(work.Flags, Task::kCreditGame) << "a start press alone does not join";
  AbyssState* run = GetAbyssState();
  run->bossRecords[0].words[AbyssBossRecord::kFirstDepth] = 50;
  run->depth = 50;  // the first boss's stop depth: the boss breaks in
  EXPECT_EQ(Task::StartPlayer(1, 0), 0);
  EXPECT_EQ(run->abyssLayerFlag, 1u);
  // Pad 3 holds the press, yet side 1 gets pad 1: pad 0 is taken by side 0, and the press is not
  // what chooses the pad.
  EXPECT_EQ(work.PadOfSide[1], 1) << "the first pad checked";
  EXPECT_EQ(Task::StartPlayer(1, 0), 1);
  EXPECT_EQ(work.PlayerRecord[1].State, Task::kOut) << "abyss mode marks no second human";
  EXPECT_EQ(work.PlayerRecord[1].RankingKind, kModeAbyss);
}

// Continuing takes the same path as joining: the press reserves the credit and sets kJoining, a
// frame takes the credit, and the next call puts the player back in play and clears the flag.
// Without that frame the continue could not be confirmed.
TEST_F(CreditFlowTest, ALostPlayerContinuesByStart) {
  Coins()[0].credits = 1;
  work.PadOfSide[0] = 0;
  work.PlayerRecord[0].State = Task::kPlaying;
  Task::SetPlayerLost(0);
  EXPECT_EQ(work.PlayerRecord[0].State, Task::kLost);
  EXPECT_EQ(Task::ContinueByStart(0), 0);
  PressStart(0);
  EXPECT_EQ(Task::ContinueByStart(0), 0);
  EXPECT_EQ(work.Flags & Task::kJoining, Task::kJoining);
  Frames();  // the reserved credit is taken
  EXPECT_EQ(Task::ContinueByStart(0), 1);
  EXPECT_EQ(work.PlayerRecord[0].State, Task::kPlaying);
  EXPECT_EQ(work.PlayerRecord[0].Battles, 1u);
  EXPECT_EQ(work.Flags & Task::kJoining, 0u);
  EXPECT_EQ(Credit()->GetCredits(0), 0);
}

// The digit shown is the count divided by 120, rounded down. A count of 770 is digit 6, so a press
// drops it to 6 * 120 - 1 = 719, the top of digit 5; 241 is digit 2 and drops to 239. Without an
// accepted press a frame takes off 1, as from 770 to 769.
TEST_F(CreditFlowTest, TheCountdownSkipsOnLowDigitsAndEndsInNameEntryOrGameOver) {
  work.Flags = Task::kCreditGame;
  GAME_CPlayerRecord& record = work.PlayerRecord[0];
  record.State = Task::kCountdown;
  struct Case {
    int32_t count;
    bool press;
    int32_t after;
  };
  // Digit 9 and 7 ignore the buttons; from 6 down a press ends the digit.
  for (const Case& c : {Case{1199, true, 1198}, Case{961, true, 960}, Case{841, true, 840}, Case{770, true, 719},
                        Case{770, false, 769}, Case{241, true, 239}}) {
    record.ContinueCount = c.count;
    battle[0].pressedMask = c.press ? 0x1000 : 0;
    Frames();
    EXPECT_EQ(record.ContinueCount, c.after) << c.count;
    // Puts the state back so that the next row starts in the countdown whatever this frame did to
    // it.
    record.State = Task::kCountdown;
  }
  // The count holds while a join is in progress.
  record.ContinueCount = 500;
  work.Flags |= Task::kJoining;
  Frames(3);
  EXPECT_EQ(record.ContinueCount, 500);
  work.Flags = Task::kCreditGame;

  // Out of time with a result that does not rank: the game is over.
  battle[0].pressedMask = 0;
  // One frame brings a count of 1 to 0, the moment at which the result decides between name entry
  // and game over.
  record.ContinueCount = 1;
  Frames();
  EXPECT_EQ(record.State, Task::kGameOver);
  EXPECT_EQ(work.PlayRecord.GamesStarted, 1u);
}

// The score of 500,000 ranks, so BeginNameEntry opens name entry with three blanks. The first
// frame fills in the name and enters the result in the table. The state then holds through frame
// 180 and becomes game over on frame 181.
TEST_F(CreditFlowTest, ARankingResultGetsTheNameKSNAndTheGameEnds) {
  GAME_CPlayerRecord& record = work.PlayerRecord[1];
  record.Fighter = 3;
  record.Score.total = 500000;
  record.State = Task::kPlaying;
  Task::BeginNameEntry(1);
  ASSERT_EQ(record.State, Task::kNameEntry);
  // Comparing 4 bytes includes the terminator, so a name that is not closed after three letters
  // fails too.
  EXPECT_EQ(std::memcmp(record.Name, "   ", 4), 0);
  Frames();
  EXPECT_EQ(std::memcmp(record.Name, "KSN", 4), 0);
  EXPECT_EQ(Credit()->players[1].rankingPosition, 0x10000000u) << "top of table A";
  EXPECT_EQ(work.PlayRecord.TableA[0].score, 500000u);
  EXPECT_EQ(std::memcmp(work.PlayRecord.TableA[0].initials, "KSN", 4), 0);
  Frames(179);
  EXPECT_EQ(record.State, Task::kNameEntry);
  Frames();
  EXPECT_EQ(record.State, Task::kGameOver);

  struct Name {
    const char* in;
    int letters;
    const char* out;
  };
  // The filter replaces a name with no letters, three equal letters and some listed words. Two
  // equal letters are allowed, which is why XXY stays while XXX does not.
  for (const Name& n : {Name{"   ", 0, "KSN"}, Name{"ABC", 3, "ABC"}, Name{"AAA", 3, "KSN"}, Name{"SEX", 3, "KSN"},
                        Name{"KKK", 3, "KSN"}, Name{"XXX", 3, "KSN"}, Name{"XXY", 3, "XXY"}}) {
    char name[4];
    // The filter edits the name in place, so it needs a writable copy that includes the
    // terminator.
    std::memcpy(name, n.in, 4);
    Task::FilterRankingName(name, n.letters);
    EXPECT_STREQ(name, n.out) << n.in;
  }
}

// How long game over lasts depends on SceneId: scene 4 leaves it within one frame, scene 11 on
// frame 180, and scenes 14 and 15 are still in it after 300.
TEST_F(CreditFlowTest, GameOverWaitsByScene) {
  struct Case {
    uint32_t scene;
    int frames;
    uint32_t state;
  };
  for (const Case& c : {Case{4, 1, Task::kOut}, Case{14, 300, Task::kGameOver}, Case{15, 300, Task::kGameOver},
                        Case{11, 179, Task::kGameOver}, Case{11, 180, Task::kOut}}) {
    work.SceneId = c.scene;
    // Every row ends the player afresh, so the wait begins again; the row of 180 frames does not
    // build on the 179 before it.
    work.PlayerRecord[0].State = Task::kPlaying;
    Task::EndPlayer(0);
    Frames(c.frames);
    EXPECT_EQ(work.PlayerRecord[0].State, c.state) << c.scene << " " << c.frames;
  }
}

// ModeTimeMark is nonzero while the clock runs. With two humans, resetting the first must leave it
// running, and resetting the second must stop it.
TEST_F(CreditFlowTest, ResettingTheLastPlayerStopsThePlayClockAndAModeSwitchEndsCreditUse) {
  work.SetPlayerHuman(0);
  work.SetPlayerHuman(1);
  ASSERT_NE(work.ModeTimeMark, 0);
  Task::ResetPlayer(0);
  EXPECT_NE(work.ModeTimeMark, 0);
  Task::ResetPlayer(1);
  EXPECT_EQ(work.ModeTimeMark, 0);

  // Two different start states, 2 (playing) and 3 (continue reserved), show that both are cleared
  // and not just that of a player in the game.
  Coins()[0].startState = 2;
  Coins()[1].startState = 3;
  GAME_CConsumerControllerTaskFactory factory(&platform->application->TaskList());
  auto* controller = static_cast<GAME_CConsumerControllerTask*>(
      platform->application->TaskList().AddTask(&factory, GAME_CConsumerControllerTask::kPriority));
  controller->state = GAME_CConsumerControllerTask::kPausing;
  // Update is called directly, so the one thing that runs is this task's step from the pausing
  // state, and the cleared start states can be put down to it.
  controller->Update();
  EXPECT_EQ(Coins()[0].startState, 0);
  EXPECT_EQ(Coins()[1].startState, 0);
}

}  // namespace
