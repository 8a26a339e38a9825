// The title loop's state table run headless frame by frame: a kit-made title script, the
// fade layers, two scripted pads, the front-end frame (message windows, save sequence) and
// a stand-in movie whose end the test decides.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "Scene/Battle/battle_camera.h"
#include "Scene/Consumer/cons_MainMenu.h"
#include "Scene/Consumer/cons_MenuTextRecord.h"
#include "Scene/Consumer/cons_MsgWindow.h"
#include "Scene/Consumer/cons_ResidentPack.h"
#include "Scene/Consumer/cons_UIFocusStack.h"
#include "engine/core/class_generator.h"
#include "engine/core/fatal_error.h"
#include "engine/platform/movie_texture.h"
#include "engine/render/renderer_setup.h"
#include "game/framework/class_generator_steam.h"
#include "game/framework/fade_controller.h"
#include "game/framework/key_config.h"
#include "game/framework/save_block.h"
#include "game/framework/save_data_manager.h"
#include "game/framework/save_sequence.h"
#include "game/framework/test/scripted_menu_keys.h"
#include "game/online/networker_steam.h"
#include "game/ui/test/etc_fixture.h"
#include "game/ui/title_loop.h"
#include "host/app/window.h"

namespace {

constexpr uint32_t kStart = ScriptedMenuKeys::kDecide;  // logical buttons 1 and 3
constexpr uint32_t kQuit = ScriptedMenuKeys::kBack;     // logical button 6
constexpr uint32_t kBackKey = ScriptedMenuKeys::kCancel;
// Length of the scripted logo. The start-up test allows 5 frames more than this before it gives up
// on the change of state.
constexpr int kLogoFrames = 60;

// A movie that ends when the test says so.
class StandInMovie : public VX_CMovieTexture {
 public:
  int Open(const char*, float, float, VX_String256*) override { return 1; }
  // Returns the running count of plays, which is non-zero from the first call on, so a test can
  // check that the movie was started exactly once.
  int Play() override { return playing = 1, ++plays; }
  int Stop() override { return playing = 0, 1; }
  int Pause() override { return 1; }
  int SetPosition(float) override { return 1; }
  // Reports the end once. Both flags drop with the report, so the next poll gives 0, and a second
  // run needs a new Play as well as a new `ended`. An `ended` set before Play stays pending until
  // the movie plays.
  int PollEnd() override {
    if (!playing || !ended) return 0;
    ended = playing = 0;
    return 1;
  }
  void Close() override {}
  host::gfx::Texture* GetDisplayTexture() override { return nullptr; }
  void ResetFields() override {}
  int playing = 0, ended = 0, plays = 0;
};

// Fixture that drives the manager's title state one frame at a time. The fade layers, message
// windows, save sequence and game work it touches are shared with other tests, so SetUp puts them
// in a known state and TearDown undoes what would leak.
class TitleLoopStateTest : public EtcTest {
 protected:
  void SetUp() override {
    EtcTest::SetUp();
    GAME_InitFade();  // the layers are made; the persistent UI layer is not needed here
    GAME_FadeReset(-1);
    // Clears keys and front-end state left by an earlier test, which could otherwise count as a
    // press in the first frame.
    GetUIInputState()->ResetUIState();
    // The question window shows once the resident images are ready; none are drawn here.
    wasReady = GetResidentGroup_Johchu()->ready;
    GetResidentGroup_Johchu()->ready = 1;
    CMenuTextRecord::Init(GetControlTipsLine());
    for (int32_t i = 0; i < 2; ++i) GetMessageWindow(i)->Init(i);
    CSaveSequence::GetInstance()->Reset();
    VXSTEAM_CNetworker::Get()->ClearInvite();
    GAME_CGameWork& work = GAME_GetGameWork();
    work.Flags = 0;
    // With 2 here the idle time-out may run. The time-out test writes 3 to show that it then stays
    // off.
    work.Cabinet.Credit[0] = 2;
    pads[0] = std::make_unique<ScriptedMenuKeys>(0);
    pads[1] = std::make_unique<ScriptedMenuKeys>(1);
    // One entry for each screen the state can show. Only the logo is short enough to end by its
    // own script; the 100000-frame waits outlast every test, so those screens change through keys,
    // time-outs, the movie's end or a field set by hand.
    Load({{{"CorpLogo", {kit::Ui("Wait", {kLogoFrames})}},
           {"KSTitleCons", {kit::Ui("Wait", {100000})}},
           {"KSOpening", {kit::Ui("Wait", {100000})}},
           {"RankingBaseA", {kit::Ui("Wait", {100000})}},
           {"RankingBaseB", {kit::Ui("Wait", {100000})}}},
          {}});
    uint32_t index = 0;
    // The movie goes into the texture-list table first, because the index handed back here is what
    // the registration below ties to the movie's name.
    ASSERT_EQ(VX_TextureListTable::Get()->AddObject(movie, &index), 1);
    const int32_t noPalette = -1;
    manager->RegisterTexture(kTitleMovieName, &index, 0, &noPalette, 0);
    // The state lives in the manager rather than in the fixture, so it is assigned afresh before
    // each test.
    title = TitleLoopState();
  }
  void TearDown() override {
    pads[0].reset();
    pads[1].reset();
    CSaveSequence::GetInstance()->Reset();
    GetUIInputState()->ResetUIState();
    // QuitPosted stops at the first quit message and may leave others queued. Emptying the queue
    // keeps them from answering for the next test.
    host::Msg msg;
    while (host::PeekMsg(msg)) {
    }
    GetResidentGroup_Johchu()->ready = wasReady;
    // The other screens' tests run without fade layers.
    for (auto& layer : GAME_GetFadeController()->layers) layer.reset();
    EtcTest::TearDown();
  }

  // One frame: the keys held (pad 0 and pad 1), the front end, the state, the objects and
  // the fades.
  void Frame(uint32_t pad0 = 0, uint32_t pad1 = 0) {
    // Keys are set before the front end and the state run, so a press counts in the same frame:
    // one Frame(kQuit) is enough to bring up the question. The fades advance last, after the step
    // that may have started one.
    pads[0]->Hold(pad0);
    pads[1]->Hold(pad1);
    GetUIInputState()->UpdateFrontEnd();
    // Kept so that a test can read what the step returned in the frame that ended a RunTo.
    last = title.Step();
    manager->Update(0);
    GAME_CFadeController::UpdateLayers();
  }
  // Frames until the state is `state`; false when it is not reached in `limit` frames.
  bool RunTo(int32_t state, int limit = 4000) {
    // The state is compared before each frame, so nothing runs if it is already reached, and no
    // frame runs after the change. The new state's first frame, which makes its object, is left to
    // the caller. Both pads are released meanwhile.
    for (int i = 0; i < limit && title.state != state; ++i) Frame();
    return title.state == state;
  }
  // Name of the script entry behind the state's current object. It is empty when the handle finds
  // no object or one already marked deleted, so a comparison with a real name fails instead of
  // reading a dead object.
  std::string EntryOfObject() const {
    GAME_CETCObjParam* object = manager->FindObjectByHandle(title.objectHandle, 0);
    return object && !object->deleted ? std::string(manager->GetScriptFile(0)->GetEntry(object->entryIndex).name) : "";
  }
  // Takes messages off the queue up to and including the first quit message and throws the others
  // away, so a second call doesn't see the same quit again. A quit with a parameter other than 0
  // counts as false.
  bool QuitPosted() {
    host::Msg msg;
    while (host::PeekMsg(msg))
      if (msg.kind == host::MsgKind::Quit) return msg.param == 0;
    return false;
  }

  // A reference into the manager, bound when the fixture is constructed, so the manager must exist
  // before SetUp runs. Assigning to it overwrites the live state.
  TitleLoopState& title = manager->titleLoopState;
  StandInMovie* movie = new StandInMovie;  // owned by the texture-list table
  std::unique_ptr<ScriptedMenuKeys> pads[2];
  int32_t last = 0;
  int32_t wasReady = 0;
};

TEST_F(TitleLoopStateTest, StartUpShowsTheLogoThenTheMovieThenTheMenu) {
  // State numbers used in these tests: 1 is the logo, 3 the menu, 4 the movie, 5 the ranking
  // pages, 6 the ranking opened from the main menu, 7 its way out and 9 the end of an accepted
  // start.
  title.state = 1;
  Frame();
  EXPECT_EQ(EntryOfObject(), "CorpLogo");
  EXPECT_EQ(GAME_GetGameWork().SceneId, 2u);
  ASSERT_TRUE(RunTo(4, kLogoFrames + 5)) << "the logo ends with its script";
  // RunTo stopped on the change to state 4; this frame is the first of that state and makes the
  // object and starts the movie.
  Frame();
  EXPECT_EQ(EntryOfObject(), "KSOpening");
  EXPECT_EQ(movie->plays, 1);
  // The next poll reports the end. The limit of 40 frames leaves ample room for the 10-frame
  // cover.
  movie->ended = 1;
  ASSERT_TRUE(RunTo(3, 40)) << "the movie's end covers over 10 frames";
  EXPECT_EQ(movie->playing, 0);
  Frame();
  EXPECT_EQ(EntryOfObject(), "KSTitleCons");
  EXPECT_EQ(GAME_GetGameWork().SceneId, 4u);
}

TEST_F(TitleLoopStateTest, AnIdleMenuTimesOutIntoTheMovieAndComesBack) {
  // A freshly assigned state begins in the menu, so no state number is set. This frame is the
  // first of the 1800, which is why the count below starts at 1.
  Frame();
  int frames = 1;
  while (title.state == 3 && !title.fadingOut) Frame(), ++frames;
  EXPECT_EQ(frames, 1800) << "the idle count reaches 1800";
  // Counts from the frame after the cover began to the one that changes the state.
  int cover = 0;
  while (title.state == 3) Frame(), ++cover;
  EXPECT_EQ(cover, 20);
  EXPECT_EQ(title.state, 4);
  // The movie has to be playing before its end can be reported, so one frame runs before `ended`
  // is set.
  Frame();
  movie->ended = 1;
  EXPECT_TRUE(RunTo(3, 40));
}

TEST_F(TitleLoopStateTest, ASkipInTheLogoOrTheMovieDoesNotAlsoStart) {
  // Each state with the length of the cover its skip starts: 30 frames for the logo, 10 for the
  // movie.
  struct Case {
    int32_t state;
    int coverFrames;
  } cases[] = {{1, 30}, {4, 10}};
  for (const Case& c : cases) {
    title = TitleLoopState();
    title.state = c.state;
    // 40 frames stay below the logo's 60, so the state must still be the same when the key comes.
    for (int i = 0; i < 40; ++i) Frame();  // the state's reveal is over
    ASSERT_EQ(title.state, c.state);
    // The same button starts the game in the menu. The press must be used up by the skip, so
    // neither a pending start nor state 9 may follow.
    Frame(kStart);
    int frames = 0;
    while (title.state == c.state && frames < 100) Frame(), ++frames;
    // One frame of tolerance on each side: 29 to 31 for the logo, 9 to 11 for the movie. The limit
    // of 100 in the loop turns a cover that hangs into a failure.
    EXPECT_GE(frames, c.coverFrames - 1) << "state " << c.state;
    EXPECT_LE(frames, c.coverFrames + 1) << "state " << c.state;
    EXPECT_NE(title.state, 9);
    EXPECT_EQ(title.startPending, 0);
  }
}

TEST_F(TitleLoopStateTest, TheQuitQuestionEndsWithZeroOrReturnsIdle) {
  Frame();
  Frame(kQuit);
  EXPECT_EQ(title.quitStage, 2);
  EXPECT_TRUE(MsgWindow_IsOpen(GetMessageWindow(0)));
  for (int i = 0; i < 10; ++i) Frame();
  // The back key answers No. The frame after it, with the key released, is the one in which the
  // state is back at the menu.
  Frame(kBackKey);
  Frame();
  EXPECT_EQ(title.quitStage, 0) << "No returns to the idle menu";
  EXPECT_EQ(title.stateFrames, 2) << "with the idle count restarted (1, then this frame's step)";
  EXPECT_FALSE(QuitPosted());
  for (int i = 0; i < 20; ++i) Frame();
  Frame(kQuit);
  EXPECT_EQ(title.quitStage, 2);
  for (int i = 0; i < 10; ++i) Frame();
  // Up moves the choice from No to Yes. Without it the decide press below would answer No and post
  // nothing.
  Frame(ScriptedMenuKeys::kUp);  // the question opens on No
  Frame();
  Frame(kStart);
  EXPECT_TRUE(QuitPosted()) << "Yes posts the quit message with 0";
}

TEST_F(TitleLoopStateTest, BothPlayersOnOneFrameStartPlayerZeroAndReachTheMainMenu) {
  Frame();
  Frame(kStart, kStart);
  EXPECT_EQ(title.startPending, 1);
  // Pad 0 is the one handed to the save sequence when both press in the same frame.
  EXPECT_EQ(CSaveSequence::GetInstance()->padWord, 0u);
  EXPECT_EQ(title.stateFrames, 1) << "the busy save sequence holds the idle count";
  Frame();
  EXPECT_EQ(title.startAccepted, 1);
  // RunTo ends on the very frame that reached state 9, so `last` holds that step's result: 1 tells
  // the caller that the title is over.
  ASSERT_TRUE(RunTo(9, 30));
  EXPECT_EQ(last, 1);
}

// The player who started works the menus: their pad becomes the controlling pad.
TEST_F(TitleLoopStateTest, PlayerTwosStartGivesThemTheMenus) {
  // Starts from the other value, so that the 1 expected below can only come from player two's
  // press.
  GAME_GetGameWork().ControllingPad = 0;
  Frame();
  Frame(0, kStart);
  EXPECT_EQ(CSaveSequence::GetInstance()->padWord, 1u);
  EXPECT_EQ(GAME_GetGameWork().ControllingPad, 1);
  Frame();
  ASSERT_TRUE(RunTo(9, 30));
  // The game work outlives the test, so the first pad is given control again.
  GAME_GetGameWork().ControllingPad = 0;
}

// An accepted start clears the main menu's entry flag; then, while bit 0 of the save
// manager's flag bits is clear and the voice-language word (byte 92) is not 1, the word
// becomes 1 and the entry flag is set. A save read from disk has the bit set.
TEST_F(TitleLoopStateTest, AnAcceptedStartSetsTheVoiceLanguageOnlyWhileTheSaveFlagIsClear) {
  CSaveDataManager* data = CSaveDataManager::GetInstance();
  // The save manager is shared by the whole run; the word and the flag bits are kept here and put
  // back after the last case.
  const uint32_t kept = data->Live().GetU32(kSaveVoiceLanguage);
  const uint32_t keptBits = data->flagBits;
  const struct {
    bool fromDisk;
    uint32_t word, wordAfter;
    int32_t entryFlag;
  } cases[] = {{true, 0, 0, 0}, {false, 0, 1, 1}, {false, 1, 1, 0}};
  for (const auto& c : cases) {
    data->flagBits = c.fromDisk ? 1u << CSaveDataManager::kFirstStartDone : 0;
    data->Live().SetU32(kSaveVoiceLanguage, c.word);
    // Set beforehand, so that a 0 afterwards shows that the accepted start cleared it. In the
    // second case it is cleared and then set again, which ends as 1.
    MainMenu_SetVisited(1);
    title = TitleLoopState();
    Frame();
    Frame(kStart);
    Frame();
    ASSERT_EQ(title.startAccepted, 1);
    EXPECT_EQ(data->Live().GetU32(kSaveVoiceLanguage), c.wordAfter) << "from disk " << c.fromDisk << ", word " << c.word;
    EXPECT_EQ(MainMenu_IsVisited(), c.entryFlag) << "from disk " << c.fromDisk << ", word " << c.word;
    // Lets the accepted start run out before the next case assigns a new state; the result isn't
    // checked here.
    RunTo(9, 30);
  }
  data->flagBits = keptBits;
  data->Live().SetU32(kSaveVoiceLanguage, kept);
}

// A new save's first start takes voice language 1; a person who then chooses voice
// language 0 keeps it through the next start of the same run (written at every start
// whose flag stayed clear, the choice would be lost).
TEST_F(TitleLoopStateTest, AVoiceLanguageChosenAfterTheFirstStartSurvivesTheNextStart) {
  CSaveDataManager* data = CSaveDataManager::GetInstance();
  const uint32_t kept = data->Live().GetU32(kSaveVoiceLanguage);
  const uint32_t keptBits = data->flagBits;
  data->flagBits = 0;
  data->Live().SetU32(kSaveVoiceLanguage, 0);
  // Round one finds the bit clear and the word 0 and writes 1. The word is then set to 0 by hand,
  // and round two must leave it so. The flag bits are cleared once, before the loop, so round two
  // works with what the first start left in them.
  for (uint32_t expected : {1u, 0u}) {
    title = TitleLoopState();
    Frame();
    Frame(kStart);
    Frame();
    ASSERT_EQ(title.startAccepted, 1);
    EXPECT_EQ(data->Live().GetU32(kSaveVoiceLanguage), expected);
    data->Live().SetU32(kSaveVoiceLanguage, 0);  // the person's choice in the sound options
    RunTo(9, 30);
  }
  data->flagBits = keptBits;
  data->Live().SetU32(kSaveVoiceLanguage, kept);
}

TEST_F(TitleLoopStateTest, ABusySaveSequenceHoldsTheIdleCount) {
  Frame();
  Frame(kStart);
  // Held in the saving state by hand. The loop calls Step directly instead of Frame, so the front
  // end doesn't run and can't move the sequence on. 3000 steps are well past the 1800 that would
  // time out an idle menu.
  CSaveSequence::GetInstance()->SetState(SVSQ_Saving);
  for (int i = 0; i < 3000; ++i) {
    pads[0]->Hold(0);
    title.Step();
    ASSERT_EQ(title.stateFrames, 1);
  }
  EXPECT_EQ(title.state, 3);
}

TEST_F(TitleLoopStateTest, OperationWordThreeOrAPendingJoinStopTheTimeOut) {
  for (int variant = 0; variant < 2; ++variant) {
    title = TitleLoopState();
    GAME_CGameWork& work = GAME_GetGameWork();
    // Variant 0 tests the operation word alone, variant 1 the pending-join flag alone, so that
    // neither can hide a failure of the other.
    work.Cabinet.Credit[0] = variant == 0 ? 3 : 2;
    work.Flags = variant == 1 ? 0x10000 : 0;
    // A running time-out would leave the menu after 1800 idle frames and a 20-frame cover, 1820 in
    // all, so 2000 are enough to notice it.
    for (int i = 0; i < 2000; ++i) Frame();
    EXPECT_EQ(title.state, 3) << "variant " << variant;
    EXPECT_EQ(title.idleTimeoutOn, 0);
  }
  title.state = 4;
  // A count of 0 makes the next frame the first of the state set by hand.
  title.stateFrames = 0;
  GAME_GetGameWork().Cabinet.Credit[0] = 3;
  Frame();
  EXPECT_EQ(title.state, 3) << "operation word 3 ends the movie at once";
  title.state = 5;
  Frame();
  EXPECT_EQ(title.state, 3) << "and the ranking pages";
  GAME_GetGameWork().Cabinet.Credit[0] = 2;
  GAME_GetGameWork().Flags = 0;
}

TEST_F(TitleLoopStateTest, RankingRunsUseEntryAThenB) {
  title.state = 5;
  Frame();
  EXPECT_EQ(EntryOfObject(), "RankingBaseA");
  // Set by hand, since the entry's own wait of 100000 frames would not end here.
  title.pagesFinished = 1;
  ASSERT_TRUE(RunTo(1, 40)) << "pages that ran to their end go on to the logo";
  // The state is not assigned afresh this time: the second run has to follow the first one for the
  // other entry to come up.
  title.state = 5;
  title.stateFrames = 0;
  Frame();
  EXPECT_EQ(EntryOfObject(), "RankingBaseB");
}

TEST_F(TitleLoopStateTest, RankingFromTheMainMenuFreezesRunsSixStepsOrLeaves) {
  SCENE_CTitleLoop scene;
  title.state = 6;
  // Steps through the scene's Frame instead of the state's Step, because the number of steps per
  // frame and the move to the next phase are checked at the scene.
  auto sceneFrame = [&](uint32_t keys) {
    pads[0]->Hold(keys);
    pads[1]->Hold(0);
    GetUIInputState()->UpdateFrontEnd();
    scene.Frame();
    GAME_CFadeController::UpdateLayers();
  };
  sceneFrame(0);
  ASSERT_EQ(EntryOfObject(), "RankingBaseA");
  ASSERT_EQ(title.stateFrames, 1);
  // Five frames of each hold add 5 steps for the first row, 0 for button 1, which freezes the
  // pages, and 30 for button 11. Comparing differences lets the rows run one after the other.
  const struct {
    uint32_t button;
    int32_t stepsPerFrame;
  } holds[] = {{0, 1}, {1, 0}, {11, 6}};
  for (const auto& hold : holds) {
    const int32_t before = title.stateFrames;
    for (int i = 0; i < 5; ++i) sceneFrame(GAME_GetButtonMask(hold.button, 0));
    EXPECT_EQ(title.stateFrames - before, 5 * hold.stepsPerFrame) << "logical button " << hold.button;
  }
  const uint32_t phase = scene.phase;
  sceneFrame(GAME_GetButtonMask(2, 0));
  EXPECT_EQ(title.fadingOut, 1) << "logical button 2 covers the pages";
  int frames = 0;
  while (title.state == 6 && frames < 100) sceneFrame(0), ++frames;
  EXPECT_GE(frames, 19);
  EXPECT_LE(frames, 21) << "after a 20-frame cover";
  EXPECT_EQ(title.state, 7) << "the pages leave to the main menu";
  EXPECT_EQ(scene.phase, phase + 1) << "and the scene goes on to its next-scene step";
}

TEST_F(TitleLoopStateTest, AMovieThatCannotOpenIsLoggedLeftUnregisteredAndSkipped) {
  GAMESTEAM_CClassGenerator generator;
  // The generator above lives on this test's stack, so the previous one must be back in place
  // before the test returns.
  GAME_CClassGenerator* kept = GAME_GetClassGenerator();
  GAME_SetClassGenerator(&generator);
  // One case without a file and one with a file that is no movie; both have to end in the same
  // way.
  const struct {
    const char* name;
    bool writeFile;
  } cases[] = {{"missing", false}, {"undecodable", true}};
  for (const auto& c : cases) {
    manager->ClearSceneLayer();  // drops the fixture's stand-in movie
    std::filesystem::remove_all("data");
    if (c.writeFile) {
      std::filesystem::create_directories("data/movie");
      // The temporary stream is closed at the end of this statement, so the text is on disk before
      // the build opens the file.
      std::ofstream("data/movie/didirazizavez.wmv") << "not a movie at all";
    }
    // Empties the log, so that the lines found below belong to this case.
    VX_ResetErrorLog();
    const uint32_t fatals = VX_FatalReportCount();
    SCENE_CTitleLoop scene;
    scene.loadsMovie = 1;
    scene.Build();
    EXPECT_EQ(VX_FatalReportCount(), fatals) << c.name << ": the program goes on";
    EXPECT_EQ(manager->GetScriptFile(0)->GetEntryCount(), 0u) << "no title.pac leaves no earlier script behind";
    std::ifstream log("assert.txt");
    const std::string logged((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    EXPECT_NE(logged.find("data/movie/didirazizavez.wmv: "), std::string::npos) << c.name << ": the file is named: " << logged;
    EXPECT_NE(logged.find("the title skips its opening movie"), std::string::npos) << c.name << ": " << logged;
    uint32_t list = 0;
    // The name must stay unregistered after the failure. With no movie to find, state 4 returns to
    // the menu in its first frame and makes no object.
    EXPECT_EQ(manager->GetTextureInfo(kTitleMovieName, &list, nullptr, nullptr, nullptr), 0) << c.name;
    EXPECT_EQ(TitleLoop_GetMovie(), nullptr);
    title = TitleLoopState();
    title.state = 4;
    Frame();
    EXPECT_EQ(title.state, 3) << c.name << ": the movie state ends at once";
    EXPECT_EQ(title.objectHandle, 0u);
  }
  std::filesystem::remove_all("data");
  GAME_GetGameWork().Flags = 0;
  GAME_SetClassGenerator(kept);
}

TEST_F(TitleLoopStateTest, TheBattlesTitleWordsEnterMenuAndRanking) {
  struct Case {
    uint32_t mode, subMode;
    const char* entry;
  } cases[] = {{3, 1, "KSTitleCons"}, {5, 2, "RankingBaseA"}};
  for (const Case& c : cases) {
    title = TitleLoopState();
    title.state = int32_t(c.mode);
    // The sub-mode lands in the handle field, where 1 or 2 is no handle of a live object. The
    // first frame has to replace it with the handle of the object it makes, or the lookup below
    // would not find the expected entry.
    title.objectHandle = c.subMode;
    title.stateFrames = 0;
    Frame();
    EXPECT_EQ(EntryOfObject(), c.entry);
  }
}

// A title reached after a battle builds on the screen's own camera: the renderer's main
// view at (0, 0), 1,280 wide, not the battle's moved and narrowed view.
TEST_F(TitleLoopStateTest, TheBuildSetsTheCameraUpForItsScreen) {
  BATTLE_CCamera* camera = BATTLE_CCamera::GetInstance();
  const BATTLE_CCamera kept = *camera;
  // Each value differs from the one expected after the build, so a field that the build left alone
  // would show.
  camera->Reset(420, -90, 900);
  camera->cameraHandle = VX_RendererSetup::CameraIndex() + 5;
  {
    // The inner scope destroys the scene before the camera's saved copy is written back.
    SCENE_CTitleLoop scene;
    scene.Build();
    EXPECT_EQ(camera->cameraHandle, VX_RendererSetup::CameraIndex());
    EXPECT_EQ(camera->x, 0);
    EXPECT_EQ(camera->y, 0);
    EXPECT_EQ(camera->width, BATTLE_CCamera::kScreenWidth);
    EXPECT_EQ(camera->outX, 0);
    EXPECT_EQ(camera->outWidth, BATTLE_CCamera::kScreenWidth);
  }
  *camera = kept;
  GAME_GetGameWork().Flags = 0;
}

TEST_F(TitleLoopStateTest, PrepareRankingOrdersUseCountsLargestFirst) {
  GAME_CPlayRecord& record = GAME_GetGameWork().PlayRecord;
  record.Reset();
  record.ResultsByFighter[0] = 1;
  record.ResultsByFighter[1] = 1;
  record.ResultsByFighter[2] = 2;
  ASSERT_EQ(title.PrepareRanking(), 1);
  EXPECT_EQ(title.fighterCount, kRosterSize) << "every fighter of the roster is selectable and unlocked";
  EXPECT_EQ(title.usageTotal, 4u);
  // Ties are fixed too. Fighter 2 leads with two uses; 0 and 1 have one each, and 1 comes first,
  // the order that swapping 0 and 2 in 0, 1, 2 gives. The unused fighters from 3 on stay in roster
  // order.
  EXPECT_EQ(title.usageOrder[0], 2);
  EXPECT_EQ(title.usageOrder[1], 1);
  EXPECT_EQ(title.usageOrder[2], 0);
  for (int k = 3; k < title.fighterCount; ++k) EXPECT_EQ(title.usageOrder[k], k);
  record.Reset();
}

}  // namespace
