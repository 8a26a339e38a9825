// The winner screen's states, written from the screen's rules by hand: the presentation
// and who may end it, the continue count (its digits, skips, a coin, a continue and a
// challenger), time up, game over with its keys and name entry, and the screen each exit
// leads to.
#include <typeinfo>

#include "game/framework/fade_controller.h"
#include "game/modes/mode_scenes.h"
#include "game/online/network_mode.h"
#include "game/ui/char_select_scene.h"
#include "game/ui/match_screens.h"
#include "game/ui/test/match_screen_fixture.h"
#include "Scene/Consumer/cons_MainMenu.h"

namespace {

using W = WinnerState;

// Drives the screen's state machine without the scene around it: a test picks a result, steps the
// state and looks at the state's fields and the live objects by entry name. The state belongs to
// the GAME_CETCManager singleton, so it is set back by hand wherever a test needs a fresh start.
class WinnerStateTest : public MatchScreenTest {
 protected:
  void SetUp() override {
    MatchScreenTest::SetUp();
    GAME_GetGameWork().SceneId = SCENE_CWinner::kSceneNumber;
    std::vector<kit::UiEntry> entries;
    // Every named entry lives 1,000 frames unless the test ends it.
    for (const char* name : {"WinnerMain", "ContinueMain", "DoContinue", "TimeUpMain", "GameOverMain"})
      entries.push_back({name, {Ui("Wait", {1000})}});
    // The digit and effect names share one index range, so an entry exists for both at the same
    // index.
    for (int i = 0; i < W::kDigits; ++i) {
      entries.push_back({W::kDigitObjects[i], {Ui("Wait", {1000})}});
      entries.push_back({W::kEffectObjects[i], {Ui("Wait", {1000})}});
    }
    Load({entries, {}});
    // The singleton's state outlives a test; a fresh value drops the handles and the exit left by
    // the previous one.
    State() = W();
    // The fade layers run, so a state that leaves before its fade-out has ended shows.
    GAME_InitFade();
    GAME_FadeReset(-1);
  }
  void TearDown() override {
    // The other screens' tests run without layers.
    for (auto& layer : GAME_GetFadeController()->layers) layer.reset();
    MatchScreenTest::TearDown();
  }
  static W& State() { return GAME_CETCManager::GetInstance()->winnerState; }
  // A fresh showing of the result; the first frame runs.
  void Show(int32_t result) {
    // The result goes in before Reset, and the step that follows picks the opening state from it:
    // kGameOver is already in kGameOverMain when Show returns.
    State().result = result;
    State().Reset();
    Step();
  }
  uint32_t Step() {
    // The state runs first, then the objects, then the fade layers. The answer is the state's own:
    // 1 tells that the screen is over.
    const uint32_t done = State().Step();
    Frame();
    GAME_CFadeController::UpdateLayers();
    return done;
  }
  // Steps until the state changes (at most `limit`); answers the steps taken.
  int StepsWhileIn(int32_t state, int limit = 100) {
    // The step that changes the state is counted too. A return equal to the limit can mean that
    // the state never changed, so callers check the state afterwards.
    int n = 0;
    while (State().state == state && n < limit) {
      Step();
      ++n;
    }
    return n;
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) Step();
  }
  bool Shows(const std::string& name) {
    for (const std::string& n : Objects())
      if (n == name) return true;
    return false;
  }
  // The main object runs out.
  void EndMain() {
    // Deletes the object and runs a frame without stepping the state, so the state meets the
    // missing object only in the caller's next Step.
    manager->DeleteObjectByHandle(uint32_t(State().mainObject));
    Frame();
  }
  // The name of the main object on show.
  std::string MainName() {
    GAME_CETCObjParam* main = manager->FindObjectByHandle(uint32_t(State().mainObject), 0);
    // A deleted object may still be found by its handle, so it counts as nothing on show; callers
    // must expect an empty name between two objects.
    if (!main || main->deleted) return "";
    return EntryName(*manager->GetScriptFile(0), main->entryIndex);
  }
  // From a lost battle into the count, past its 92-frame introduction.
  void IntoTheCount() {
    Show(W::kLost);
    EndMain();
    Step();
    // A failed ASSERT here leaves only this helper; the calling test goes on with the wrong state.
    ASSERT_EQ(State().state, W::kContinueMain);
    // 92 frames of introduction and the first frame of the count itself.
    Steps(93);
  }
};

TEST_F(WinnerStateTest, ALostPlayerMeetsTheCountUnlessContinuesAreOff) {
  Show(W::kLost);
  EXPECT_TRUE(Shows("WinnerMain"));
  EndMain();
  Step();
  EXPECT_EQ(State().state, W::kContinueMain);
  // The step that enters the count is not the one checked for its objects; they are looked for
  // after one more.
  Step();
  EXPECT_TRUE(Shows("ContinueMain"));
  EXPECT_EQ(MainName(), "ContinueCount10Base");
  EXPECT_EQ(State().countFrames, W::kCountFrames);
  EXPECT_EQ(GAME_GetGameWork().SceneId, 13u);

  GAME_GetGameWork().Cabinet.NoContinue = 1;
  Show(W::kLost);
  EndMain();
  Step();
  EXPECT_EQ(State().state, W::kGameOverMain);
  EXPECT_EQ(State().exit, W::kExitGameOver);
}

TEST_F(WinnerStateTest, OnlyTheCurrentSidesKeyEndsAWonPresentationAndResultTwoOpensOnGameOver) {
  Show(W::kWon);
  Press(1, kStartKey);
  Step();
  EXPECT_EQ(State().fading, 0u) << "the other side's key";
  Press(0, kStartKey);
  Step();
  EXPECT_EQ(State().fading, 1u);
  // The fade already runs, so the screen has to leave without the key being held.
  Release();
  // The screen waits for its 30-frame fade-out, then leaves.
  EXPECT_EQ(StepsWhileIn(W::kWinnerMain), 30);
  EXPECT_TRUE(GAME_IsFadeDone(0));
  EXPECT_EQ(State().state, W::kFinished);
  EXPECT_EQ(State().exit, W::kExitWon);
  // A single-player match: either side's key.
  Show(W::kSinglePlayerMatch);
  Press(1, kStartKey);
  Step();
  EXPECT_EQ(State().fading, 1u);
  Release();
  // This result passes over the winner presentation: one step is enough for the game-over state
  // and its object.
  Show(W::kGameOver);
  EXPECT_EQ(State().state, W::kGameOverMain);
  EXPECT_TRUE(Shows("GameOverMain"));
}

TEST_F(WinnerStateTest, TheCountRunsFromTenToZeroOver1260Frames) {
  IntoTheCount();
  std::vector<std::string> shown;
  // IntoTheCount has already used 93 frames, so the total below includes the introduction.
  int frames = 93;
  while (State().state == W::kContinueMain && frames < 2000) {
    const std::string name = MainName();
    // A name is recorded only when it differs from the last one, so a digit that stays for many
    // frames appears once; empty names between digits are passed over.
    if (!name.empty() && (shown.empty() || shown.back() != name)) shown.push_back(name);
    Step();
    ++frames;
  }
  const std::vector<std::string> expected = {"ContinueCount10Base", "Count_09", "Count_08", "Count_07", "Count_06",
                                             "Count_05", "Count_04", "Count_03", "Count_02", "Count_01", "TimeUpCount00"};
  EXPECT_EQ(shown, expected);
  EXPECT_EQ(frames, 92 + 1260) << "92 frames of introduction, then the count";
  EXPECT_EQ(State().state, W::kTimeUpMain);
  // Time up for 100 frames, then game over.
  Steps(101);
  // The entry lives 1,000 frames and nothing has ended it, so it is still found although the state
  // has moved on to game over.
  EXPECT_TRUE(Shows("TimeUpMain"));
  EXPECT_EQ(State().state, W::kGameOverMain);
}

TEST_F(WinnerStateTest, ASkipShowsTheNextDigitOnlyFromSevenDown) {
  // The digit on show is the index less one: index 8 shows seven, so a skip leads to Count_06, and
  // index 2 shows one, so it leads to TimeUpCount00. Indices 9 and 11 show eight and ten, which
  // cannot be skipped, and index 1 shows zero, with nothing after it.
  struct Case {
    int32_t index;  // count index on show (digit index - 1)
    const char* next;
  } cases[] = {{8, "Count_06"}, {5, "Count_03"}, {2, "TimeUpCount00"}, {9, nullptr}, {11, nullptr}, {1, nullptr}};
  for (const Case& c : cases) {
    IntoTheCount();
    while (State().countIndex != c.index && State().state == W::kContinueMain) Step();
    Press(0, kConfirmKey);
    Step();
    Release();
    // The new digit is looked for after a second step, taken with the key released.
    Step();
    if (c.next) {
      EXPECT_EQ(MainName(), c.next) << c.index;
    } else {
      EXPECT_EQ(State().countIndex, c.index) << "a skip on " << c.index << " does nothing";
    }
    // Every case begins with a new showing, so both the state and the objects of the last one are
    // removed.
    State() = W();
    manager->ClearSceneLayer();
  }
}

TEST_F(WinnerStateTest, ACoinRestartsTheCountAtTen) {
  UseCredits();
  IntoTheCount();
  while (State().countIndex != 4) Step();
  // The coin is present for exactly one step, so the count restarts once.
  credits_.coin = 1;
  Step();
  credits_.coin = 0;
  // Ten is on show at index 11; the restart sets one more, and the next step brings up Count_10.
  EXPECT_EQ(State().countIndex, 12);
  EXPECT_EQ(State().countFrames, W::kCoinCountFrames);
  Step();
  EXPECT_EQ(MainName(), "Count_10");
}

TEST_F(WinnerStateTest, AContinueOnFiveShowsItsEffectAndLeadsToTheCharacterSelect) {
  UseCredits();
  GAME_GetGameWork().PlayerRecord[0].State = GAME_CCreditTask::kLost;
  IntoTheCount();
  while (State().countIndex != 6) Step();
  Press(0, kStartKey);
  for (int i = 0; i < 4 && State().state == W::kContinueMain; ++i) Step();
  Release();
  EXPECT_TRUE(Shows("CountEff_05"));
  EXPECT_EQ(State().state, W::kDoContinue);
  EXPECT_EQ(State().exit, W::kExitContinue);
  Steps(122);
  EXPECT_EQ(State().state, W::kFinished);
  // A value other than 0, so that the check at the end proves that choosing the next scene clears
  // it.
  GAME_GetGameWork().PlayerRecord[0].BattleResult = 3;
  VX_TaskNode* next = NextSceneOf<SCENE_CWinnerFactory>();
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(typeid(*next), typeid(SCENE_CCharSelect));
  EXPECT_EQ(GAME_GetGameWork().PlayerRecord[0].BattleResult, 0u);
}

TEST_F(WinnerStateTest, AChallengerDuringTheCountTakesOverAndSendsTheLoserToNameEntry) {
  UseCredits();
  GAME_CGameWork& work = GAME_GetGameWork();
  work.Flags = GAME_CCreditTask::kCreditGame;
  IntoTheCount();
  // Set again after the introduction, so the challenger's key meets the flag whatever the steps
  // before did to it.
  work.Flags |= GAME_CCreditTask::kCreditGame;
  Press(1, kStartKey);
  int steps = 0;
  for (; steps < 60 && State().state == W::kContinueMain; ++steps) {
    Step();
    // The test itself turns a started break into a signalled one, so that a state waiting for the
    // signal can go on.
    if (manager->staticSet.breakState == ETCObjectStatic_CBase::kBreakStarted)
      manager->staticSet.breakState = ETCObjectStatic_CBase::kBreakSignalled;
  }
  Release();
  EXPECT_GT(steps, 30) << "the count leaves after the challenger's fade-out";
  EXPECT_EQ(State().challenger, 1u);
  EXPECT_EQ(State().state, W::kFinished);
  EXPECT_EQ(State().exit, W::kExitChallenger);
  // Set just before the next scene is chosen, so a different value afterwards can only come from
  // that choice.
  work.PlayerRecord[0].State = GAME_CCreditTask::kLost;
  VX_TaskNode* next = NextSceneOf<SCENE_CWinnerFactory>();
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(typeid(*next), typeid(SCENE_CCharSelect));
  EXPECT_EQ(work.CurrentSide, 1);
  EXPECT_NE(work.PlayerRecord[0].State, uint32_t(GAME_CCreditTask::kLost)) << "the loser went to name entry";
  // The game work is global, and other tests press side 0 as the current side.
  work.CurrentSide = 0;
}

TEST_F(WinnerStateTest, GameOverIgnoresKeysUntilFrame241AndWhileANameIsEntered) {
  Show(W::kGameOver);
  Press(0, kStartKey);
  // With the step inside Show this makes 240 frames, the last on which the held key is ignored.
  Steps(239);
  EXPECT_EQ(State().fading, 0u);
  GAME_GetGameWork().PlayerRecord[1].State = GAME_CCreditTask::kNameEntry;
  // Frames 241 to 243 are past the key limit, so only side 1's name entry holds the fade back. The
  // key stays down throughout, and the first step after that entry ends starts the fade.
  Steps(3);
  EXPECT_EQ(State().fading, 0u) << "someone enters a name";
  GAME_GetGameWork().PlayerRecord[1].State = GAME_CCreditTask::kOut;
  Step();
  EXPECT_EQ(State().fading, 1u);
  Release();
  EXPECT_EQ(StepsWhileIn(W::kGameOverMain), 30) << "game over waits for its fade-out";
  EXPECT_EQ(State().state, W::kNameEntryWait);
  // After the fade the screen stays in its waiting state while a record is in name entry; the step
  // after the record leaves it finishes the screen and answers 1.
  GAME_GetGameWork().PlayerRecord[0].State = GAME_CCreditTask::kNameEntry;
  Steps(3);
  EXPECT_EQ(State().state, W::kNameEntryWait);
  GAME_GetGameWork().PlayerRecord[0].State = GAME_CCreditTask::kGameOver;
  EXPECT_EQ(Step(), 1u);
  EXPECT_EQ(State().exit, W::kExitGameOver);
}

TEST_F(WinnerStateTest, WithoutACabinetGameOverEntersTheScoreAndEndsThePlayer) {
  GAME_CGameWork& work = GAME_GetGameWork();
  work.GameMode = kModeArcade;
  work.PlayerRecord[0].State = GAME_CCreditTask::kPlaying;
  Show(W::kGameOver);
  EXPECT_NE(work.PlayerRecord[0].State, uint32_t(GAME_CCreditTask::kNameEntry)) << "nothing would step a name entry";
  EndMain();
  // When the main object runs out, two steps finish the screen with no key pressed, where the exit
  // by key takes a 30-frame fade.
  Steps(2);
  EXPECT_EQ(State().state, W::kFinished);
}

TEST_F(WinnerStateTest, ACutInDuringAWonPresentationLeadsToTheCharacterSelect) {
  UseCredits();
  GAME_GetGameWork().GameMode = kModeArcade;
  Show(W::kWon);
  EXPECT_EQ(GAME_GetGameWork().Flags & GAME_CCreditTask::kCreditGame, GAME_CCreditTask::kCreditGame);
  Press(1, kStartKey);
  // Six steps are enough here, while a challenger during the count needs more than 30 because of
  // the fade-out.
  for (int i = 0; i < 6 && State().state == W::kWinnerMain; ++i) {
    Step();
    if (manager->staticSet.breakState == ETCObjectStatic_CBase::kBreakStarted)
      manager->staticSet.breakState = ETCObjectStatic_CBase::kBreakSignalled;
  }
  EXPECT_EQ(State().exit, W::kExitCutIn);
  EXPECT_EQ(State().state, W::kFinished);
}

TEST_F(WinnerStateTest, EachExitLeadsToItsScreen) {
  GAME_CGameWork& work = GAME_GetGameWork();
  // Only the exit and the records choose the screen; the state is not stepped. After an arcade win
  // an unshown profile comes first, then stage 10 leads to the stage info and stage 11 to the
  // versus info. Score attack goes to the stage info even with the profile unshown. A chosen
  // opponent leads to the versus info, or with a run mark of -1 to the character select.
  struct Case {
    int32_t exit;
    uint32_t mode;
    uint32_t profileShown;
    int32_t stage, runMark;
    const std::type_info* next;
  } cases[] = {
      {W::kExitWon, kModeArcade, 0, 3, 0, &typeid(SCENE_CProfile)},
      {W::kExitWon, kModeArcade, 1, 10, 0, &typeid(SCENE_CStageInfo)},
      {W::kExitWon, kModeArcade, 1, 11, 0, &typeid(SCENE_CVSInfo)},
      {W::kExitWon, kModeScoreAttack, 0, 3, 0, &typeid(SCENE_CStageInfo)},
      {W::kExitCutIn, kModeArcade, 0, 3, 0, &typeid(SCENE_CCharSelect)},
      {W::kExitChosenOpponent, kModeSingleBattle, 0, 1, 0, &typeid(SCENE_CVSInfo)},
      {W::kExitChosenOpponent, kModeSingleBattle, 0, 1, -1, &typeid(SCENE_CCharSelect)},
      {W::kExitGameOver, kModeArcade, 0, 1, 0, &typeid(SCENE_CMainMenu)},
      {W::kExitGameOver, kModeAbyss, 0, 1, 0, &typeid(SCENE_CAbyssUI)},
      {W::kExitGameOver, kModeStory, 0, 1, 0, &typeid(SCENE_CStoryUI)},
  };
  for (const Case& c : cases) {
    work.GameMode = c.mode;
    work.PlayerRecord[0].ProfileShown = c.profileShown;
    work.PlayerRecord[0].Stage = c.stage;
    work.PlayerRecord[0].RunMark = c.runMark;
    State().exit = c.exit;
    VX_TaskNode* next = NextSceneOf<SCENE_CWinnerFactory>();
    ASSERT_NE(next, nullptr) << c.exit;
    EXPECT_EQ(typeid(*next), *c.next) << "exit " << c.exit << " mode " << c.mode;
    // Removes the scene just made, so the next case starts without it.
    app_.TaskList().DeleteAll();
  }
}

// Game over while a network mode runs (its mode word is not 0) tells the network steps
// (67) and opens no screen under them; without one the main menu follows. The ranked
// waiting battle against the computer is one such run; the match kind alone decides nothing.
TEST_F(WinnerStateTest, GameOverWhileANetworkModeRunsTellsItsStepsInsteadOfOpeningTheMainMenu) {
  using NW = GAME_CNetworkModeWork;
  GAME_GetGameWork().GameMode = kModeArcade;
  NW& network = *GAME_GetNetworkModeWork();
  const struct {
    uint32_t step, matchKind;
    bool toldTheSteps;
  } cases[] = {{NW::kRankBattleWait, NW::kRankWaitVersus, true},
               {NW::kPlayerTrainingWait, NW::kNoMatch, true},
               {NW::kNone, NW::kRankWaitVersus, false},
               {NW::kNone, NW::kNoMatch, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "step " << c.step << ", match kind " << c.matchKind);
    // Events left by an earlier case would otherwise be popped as this one's.
    network.ClearEvents();
    network.stepId = c.step;
    network.matchKind = c.matchKind;
    State().exit = W::kExitGameOver;
    VX_TaskNode* next = NextSceneOf<SCENE_CWinnerFactory>();
    GAME_CNetworkUIEvent event;
    if (c.toldTheSteps) {
      EXPECT_EQ(next, nullptr);
      ASSERT_TRUE(network.PopEvent(&event));
      EXPECT_EQ(event.code, 67u);
      EXPECT_EQ(event.arg1, -1);
      EXPECT_EQ(event.arg2, -1);
    } else {
      ASSERT_NE(next, nullptr);
      EXPECT_EQ(typeid(*next), typeid(SCENE_CMainMenu));
    }
    // With a network mode running, one event and no second; without one, none at all.
    EXPECT_FALSE(network.PopEvent(&event));
    app_.TaskList().DeleteAll();
  }
  // The network work is shared, and a step left set would keep later tests from reaching the main
  // menu.
  network.stepId = NW::kNone;
  network.matchKind = NW::kNoMatch;
}

}  // namespace
