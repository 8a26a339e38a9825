// The ending's states, written from the screen's rules by hand, with the run's record
// preset and no battle played: the graph by join mode and where each finish leads, the
// skip, the score line, the score upload against a scripted leaderboard, and the unlocks
// a finished ending records.
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <typeinfo>

#include "Scene/Consumer/cons_NoticeLine.h"
#include "engine/core/refusal_log.h"
#include "game/framework/achievement_queue.h"
#include "game/framework/fade_controller.h"
#include "game/framework/fade_task.h"
#include "game/framework/key_config.h"
#include "game/framework/match_setup.h"
#include "game/framework/save_block.h"
#include "game/framework/save_data_manager.h"
#include "game/modes/mode_scenes.h"
#include "game/modes/story/scene_adv.h"
#include "game/online/test/ranking_double.h"
#include "game/ui/ending_scene.h"
#include "game/ui/match_screens.h"
#include "game/ui/test/match_screen_fixture.h"

namespace {

using E = EndingState;

// The fixture loads a script whose entries do nothing but wait, so a test can tell which entry the
// ending chose by its name alone. A test presets the run with Run, lets Reset pick the opening
// state, then drives the ending with Step, RunState or Walk. The ending state sits in the manager
// singleton and the run in the global game work, so SetUp and TearDown both put them back.
class EndingStateTest : public MatchScreenTest {
 protected:
  void SetUp() override {
    MatchScreenTest::SetUp();
    GAME_CGameWork& work = GAME_GetGameWork();
    work.SceneId = SCENE_CEnding::kSceneNumber;
    work.CurrentSide = 0;
    work.ControllingPad = 0;
    std::vector<kit::UiEntry> entries;
    // The tests compare these names as strings, so an entry the ending can ask for has to be
    // listed here under the exact name. The long wait keeps the object alive until RunState
    // deletes it or the part ends.
    for (const char* name : {"Ending_DV", "Ending_KD", "Ending_VS", "Ending_OD", "Ending_00", "Ending_175Add_A",
                             "Ending_175Add_B", "Ending_175Add_C", "StaffRollVR2ForCons", "StaffRollCons",
                             "StaffRollConsCt"})
      entries.push_back({name, {Ui("Wait", {1000})}});
    Load({entries, {}});
    // Starts from a fresh state, since the singleton would otherwise carry over the state and
    // object handle of the test before.
    State() = E();
    Run(kModeArcade, 0, 10);
    CSaveDataManager::GetInstance()->ResetAndDefaults();
    GetAchievementManager()->Clear();
  }
  void TearDown() override {
    State() = E();
    // The game mode is global and the tests change it, so it goes back to the value SetUp gives.
    GAME_GetGameWork().GameMode = kModeArcade;
    MatchScreenTest::TearDown();
  }
  static E& State() { return GAME_CETCManager::GetInstance()->endingState; }
  static GAME_CPlayerRecord& Record() { return GAME_GetGameWork().PlayerRecord[0]; }
  // The run as it stands at the ending: mode (also the join mode), fighter, stage.
  static void Run(uint32_t mode, int32_t fighter, int32_t stage) {
    GAME_GetGameWork().GameMode = mode;
    // The mode is written twice because the ending can read it from the game work or from the
    // run's record. Score, Variant, RunFlag and RunCounter are left as they were, so a test that
    // needs them sets them after this call.
    Record().RankingKind = mode;
    Record().Fighter = fighter;
    Record().Stage = stage;
  }
  // The state steps before the frame, so an object it has just created gets its first frame within
  // the same call.
  void Step() {
    State().Step();
    Frame();
  }
  std::string MainName() {
    // A negative handle means no main object. It is tested before the cast, which would turn -1
    // into a large unsigned handle. An object that is gone or already marked deleted also gives
    // the empty name.
    if (State().mainObject < 0) return "";
    GAME_CETCObjParam* main = manager->FindObjectByHandle(uint32_t(State().mainObject), 0);
    if (!main || main->deleted) return "";
    return EntryName(*manager->GetScriptFile(0), main->entryIndex);
  }
  // Steps until the state changes (at most 2,000 frames); answers the entry that showed.
  std::string RunState() {
    // Read before the first step, as that step may already change the state; the loop below then
    // runs no further steps.
    const int32_t before = State().state;
    Step();
    const std::string shown = MainName();
    // Deleting the main object ends the part at once instead of after its 1000-unit wait. The
    // loop's limit keeps a state that does not move on from hanging the test.
    if (State().mainObject >= 0) manager->DeleteObjectByHandle(uint32_t(State().mainObject));
    for (int i = 0; i < 2000 && State().state == before; ++i) Step();
    return shown;
  }
  // The entries shown and the states passed until the ending finishes.
  std::vector<std::string> Walk() {
    // Each element is the entry shown, ">" and the state arrived at: "Ending_DV>1" means Ending_DV
    // showed and state 1 followed. A state without a main object gives the bare number, as the
    // upload's "7" does. The limit of 8 stops a graph that goes round in a circle.
    std::vector<std::string> path;
    for (int i = 0; i < 8 && !State().IsFinished(); ++i) {
      const std::string shown = RunState();
      path.push_back(shown.empty() ? std::to_string(State().state) : shown + ">" + std::to_string(State().state));
    }
    return path;
  }
  // A fighter whose run can earn the extra battle.
  static int32_t FighterWithRival() {
    // Tries fighters 0 to 18 and takes the first whose rival entry does not have all the kNoRival
    // bits set. It answers -1 if there is none, which the caller must check before using it as a
    // fighter.
    for (int32_t f = 0; f < 19; ++f)
      if ((GAME_GetArcadeRival(f, 4) & kNoRival) != kNoRival) return f;
    return -1;
  }
};

TEST_F(EndingStateTest, TheGraphRunsByJoinModeFromThePresetRecord) {
  using Path = std::vector<std::string>;
  // Arcade: the fighter's text, its group's additional scene, the staff roll.
  Run(kModeArcade, 0, 10);
  // Reset reads the record to choose where to begin, so Run has to come first: stage 10 begins
  // with the fighter's text, stage 11 with the staff roll.
  State().Reset();
  EXPECT_EQ(Walk(), (Path{"Ending_DV>1", "Ending_175Add_A>2", "StaffRollVR2ForCons>7"}));
  Run(kModeArcade, 2, 10);
  State().Reset();
  EXPECT_EQ(Walk(), (Path{"Ending_VS>1", "Ending_175Add_C>2", "StaffRollVR2ForCons>7"}));
  // After the extra battle (stage 11) the staff roll comes at once.
  Run(kModeArcade, 1, 11);
  State().Reset();
  EXPECT_EQ(Walk(), (Path{"StaffRollVR2ForCons>7"}));
  // Score mode: the score line's entry, the staff roll, the upload (offline: it fails).
  Run(kModeScoreAttack, 1, 10);
  State().Reset();
  // State 1, the additional scene, is passed over here: 0 leads to 2, and the roll leads to 5, the
  // upload, instead of 7.
  EXPECT_EQ(Walk(), (Path{"Ending_00>2", "StaffRollVR2ForCons>5", "7"}));
  // The story chooses its roll; the state it sets stays.
  for (const auto& [state, roll] : {std::pair<int32_t, const char*>{E::kStoryStaffRoll, "StaffRollCons>7"},
                                    std::pair<int32_t, const char*>{E::kPreviousTitleStaffRoll, "StaffRollConsCt>7"}}) {
    Run(kModeStory, 11, 0);
    State().state = state;
    State().Reset();
    EXPECT_EQ(Walk(), (Path{roll}));
  }
  Run(kModeGallery, 0, 0);
  State().state = E::kStaffRoll;
  State().Reset();
  EXPECT_EQ(Walk(), (Path{"StaffRollVR2ForCons>7"}));
}

// With RunFlag 1 and RunCounter 5 at stage 10, the additional scene leads to state 6 instead of
// the staff roll. IsFinished accepts that state too, so the walk stops after two parts. Making the
// next scene then raises the stage from 10 to 11 and sets the state back to 0.
TEST_F(EndingStateTest, AnEarnedExtraBattleEndsTheAdditionalSceneIntoTheVSScreen) {
  const int32_t fighter = FighterWithRival();
  ASSERT_GE(fighter, 0);
  Run(kModeArcade, fighter, 10);
  Record().RunFlag = 1;
  Record().RunCounter = 5;
  State().Reset();
  const std::vector<std::string> path = Walk();
  ASSERT_EQ(path.size(), 2u);
  // The entry's name depends on which fighter was found, so only the state at the end of the text
  // is compared.
  EXPECT_EQ(path[1].substr(path[1].size() - 2), ">6");
  EXPECT_TRUE(State().IsFinished());
  VX_TaskNode* next = NextSceneOf<SCENE_CEndingFactory>();
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(typeid(*next), typeid(SCENE_CVSInfo));
  EXPECT_EQ(Record().Stage, 11);
  EXPECT_EQ(State().state, 0) << "every ending leaves state 0 behind";
  // Four wins short of the counter: no extra battle.
  Run(kModeArcade, fighter, 10);
  // Run writes neither RunFlag nor RunCounter, so the counter is set here, to 4 where the case
  // above had 5.
  Record().RunCounter = 4;
  State().Reset();
  EXPECT_EQ(Walk().size(), 3u) << "the staff roll follows the additional scene";
  EXPECT_EQ(State().state, E::kFinished);
}

// The state is put straight to finished without walking the graph, so the next scene depends on
// the game mode alone. Both arcade and score mode go to the winner scene, which has to be told
// that the game is over.
TEST_F(EndingStateTest, EachFinishLeadsToItsScene) {
  struct Case {
    uint32_t mode;
    int32_t state;
    const std::type_info* next;
  } cases[] = {
      {kModeArcade, E::kFinished, &typeid(SCENE_CWinner)},
      {kModeScoreAttack, E::kFinished, &typeid(SCENE_CWinner)},
      {kModeStory, E::kFinished, &typeid(SCENE_CAdv)},
      {kModeGallery, E::kFinished, &typeid(SCENE_CGallery)},
  };
  for (const Case& c : cases) {
    Run(c.mode, 0, 10);
    State().state = c.state;
    // Cleared for each case, so a game-over result left by the previous one cannot satisfy the
    // check below.
    manager->winnerState = WinnerState{};
    VX_TaskNode* next = NextSceneOf<SCENE_CEndingFactory>();
    ASSERT_NE(next, nullptr) << c.mode;
    EXPECT_EQ(typeid(*next), *c.next) << c.mode;
    EXPECT_EQ(State().state, 0) << c.mode;
    if (c.next == &typeid(SCENE_CWinner)) {
      EXPECT_EQ(manager->winnerState.result, WinnerState::kGameOver);
      // Reset turns the result the ending left into the winner scene's opening state, so this
      // checks the hand-over from one scene to the next.
      manager->winnerState.Reset();
      EXPECT_EQ(manager->winnerState.state, WinnerState::kGameOverMain) << "it opens on GameOverMain";
    }
    // Empties the task list so the next case starts without this one's scenes.
    app_.TaskList().DeleteAll();
  }
}

// Each part is revealed over 30 frames from a screen covered at once; start covers it again
// over 30 frames, and the part ends on the frame the cover is whole. The fade controller
// runs before the scene in a frame, as its task's priority puts it.
TEST_F(EndingStateTest, StartSkipsEachPartWithAThirtyFrameFade) {
  // SetUp installs no fade layers, so this test makes its own: layer 1 white, the others black.
  // The skip fades through layer 0, which is the one watched below.
  for (uint32_t n = 0; n < GAME_CFadeState::kLayers; ++n) {
    GAMEDX_CFadeTaskFactory factory(n, n == 1 ? 0xFFFFFF : 0x000000);
    ASSERT_EQ(GAME_CFadeController::SetLayer(&factory, n), 1);
  }
  GAME_CFadeTask* cover = GAME_CFadeController::GetLayer(0);
  // The controller counts first and the state then sees this frame's counter. With the two
  // swapped, every count below would be off by one frame.
  auto frame = [&] {
    GAME_CFadeController::UpdateLayers();
    Step();
  };
  Run(kModeArcade, 0, 10);
  State().Reset();
  for (int32_t next : {E::kAdditionalScene, E::kStaffRoll, E::kFinished}) {
    const int32_t part = State().state;
    // Only the parts after the first begin covered, because the skip of the part before left the
    // cover whole. The ending text has no such cover, so its reveal is not checked.
    const bool coveredAtOnce = part != E::kEndingText;
    if (coveredAtOnce) {
      EXPECT_EQ(cover->active, 1u);
      EXPECT_EQ(cover->counter, cover->duration) << "part " << part << " begins on a covered screen";
    }
    frame();
    // The state asks for the uncover after the controller has run, so the counter is still 30
    // after this first frame. The loop therefore finds 29 at f = 1 and 0 at f = 30.
    if (coveredAtOnce) {
      EXPECT_EQ(cover->direction, GAME_CFadeTask::kUncover);
      EXPECT_EQ(cover->duration, 30);
      // The reveal: the cover shrinks a thirtieth a frame and is gone after 30 frames.
      for (int32_t f = 1; f <= 30; ++f) {
        frame();
        EXPECT_EQ(cover->counter, 30 - f) << "part " << part << ", frame " << f;
      }
      EXPECT_EQ(cover->active, 0u);
    }
    // CurrentSide is 0, so start on pad 1 must leave the part running.
    Press(1, kStartKey);
    frame();
    EXPECT_EQ(State().fading, 0u) << "the other side's start";
    Press(0, kStartKey);
    frame();
    // Let go before the fade is counted, so the next part does not begin with start held down.
    Release();
    EXPECT_EQ(State().fading, 1u);
    EXPECT_EQ(cover->direction, GAME_CFadeTask::kCover);
    EXPECT_EQ(cover->duration, 30);
    // The fade was asked for after the controller's update, so its counter stood at 0 on that
    // frame. It reads 1 to 29 over these frames, and the part must not end before the cover is
    // whole.
    for (int32_t f = 1; f < 30; ++f) {
      frame();
      EXPECT_EQ(cover->counter, f) << "part " << part << ", frame " << f;
      ASSERT_EQ(State().state, part) << "the part ended " << 30 - f << " frames early";
    }
    // The thirtieth count: the controller brings the counter to 30, and the state, stepping later
    // in the same frame, sees the whole cover and moves on.
    frame();
    EXPECT_EQ(State().state, next) << "the part did not end on the 30th frame";
    EXPECT_EQ(State().fading, 0u);
  }
  // The controller is global and other tests rely on there being no layers, so the ones made here
  // are dropped. The cover pointer must not be used after this.
  for (auto& layer : GAME_GetFadeController()->layers) layer.reset();
}

// Runs without fade layers, so a skip takes one step to set the fading flag and one more to change
// the state.
TEST_F(EndingStateTest, OnlyTheCurrentSidesStartSkipsAndTheGalleryAlsoTakesButtonTwo) {
  Run(kModeArcade, 0, 10);
  State().Reset();
  Step();
  Press(1, kStartKey);
  Step();
  EXPECT_EQ(State().fading, 0u) << "the other side's start";
  Press(0, kStartKey);
  Step();
  EXPECT_EQ(State().fading, 1u);
  Release();
  // Without fade layers the fade counts as over.
  Step();
  EXPECT_EQ(State().state, E::kAdditionalScene);
  Run(kModeGallery, 0, 0);
  State().state = E::kStaffRoll;
  State().Reset();
  Step();
  Press(0, GAME_GetButtonMask(2, 0));
  Step();
  EXPECT_EQ(State().fading, 1u);
  Release();
  Step();
  EXPECT_EQ(State().state, E::kFinished);
  // Outside the gallery button 2 skips nothing.
  Run(kModeArcade, 0, 11);
  // Stage 11 makes Reset begin at the staff roll, the same part as in the gallery case above, so
  // the mode is the only thing that differs.
  State().Reset();
  Step();
  Press(0, GAME_GetButtonMask(2, 0));
  Step();
  EXPECT_EQ(State().fading, 0u);
}

// The first pack the ending asks for: fighter 18's own common images, everyone else's
// shared ones. In an empty folder each ask is refused by its path, which names it.
TEST_F(EndingStateTest, Fighter18LoadsItsOwnCommonImagePack) {
  // The working folder belongs to the whole process, so it is kept here and restored at the end,
  // before the temporary folder is removed.
  char here[4096];
  ASSERT_NE(::getcwd(here, sizeof(here)), nullptr);
  std::string folder = (std::filesystem::temp_directory_path() / "ks_ending_XXXXXX").string();
  // mkdtemp replaces the six X characters in place, so it needs the string's own writable buffer,
  // and the folder string holds the real name afterwards.
  ASSERT_NE(::mkdtemp(folder.data()), nullptr);
  ASSERT_EQ(::chdir(folder.c_str()), 0);
  for (const auto& [fighter, own] : {std::pair<int32_t, bool>{18, true}, {0, false}, {17, false}, {2, false}}) {
    // Refusals add up across cases. Without this, fighter 0 would still see the refusal of
    // edimg_02 that fighter 18 caused.
    VX_ForgetRefusals();
    Run(kModeArcade, fighter, 10);
    SCENE_CEndingFactory factory;
    // RequestLoads is called directly on the new task, so no frame needs to run and only the
    // asking is tested.
    static_cast<SCENE_CEnding*>(app_.TaskList().AddTask(&factory, SCENE_CBase::kPriority))->RequestLoads();
    EXPECT_EQ(VX_RefusalCount("data/etc/edimg_02.pac"), own ? 1u : 0u) << "fighter " << fighter;
    EXPECT_EQ(VX_RefusalCount("data/etc/edimg_00.pac"), own ? 0u : 1u) << "fighter " << fighter;
    app_.TaskList().DeleteAll();
  }
  VX_ForgetRefusals();
  ASSERT_EQ(::chdir(here), 0);
  std::filesystem::remove_all(folder);
}

// The line is 18 characters wide: 14 digits and four commas. 1,234,567 would be 00,000,001,234,567
// in full; the nine characters before the first digit that is not zero become blanks, which keeps
// the number aligned right. A total of 0 leaves 18 blanks, not a "0".
TEST_F(EndingStateTest, TheScoreLineBlanksLeadingZerosAndCommas) {
  const struct {
    uint64_t total;
    const char* line;
  } cases[] = {
      {0, "                  "},
      {1234567, "         1,234,567"},
      {1000, "             1,000"},
      {99999999999999ull, "99,999,999,999,999"},
      {10000000000000ull, "10,000,000,000,000"},
      {100000, "           100,000"},
  };
  for (const auto& c : cases) {
    // One more than the line's length, for the terminating zero that the string comparison needs.
    char line[E::kScoreLineLength + 1];
    E::FormatScoreLine(c.total, line);
    EXPECT_STREQ(line, c.line) << c.total;
  }
  Run(kModeScoreAttack, 0, 10);
  Record().Score = CScoreBonus();
  Record().Score.total = 0;
  State().Reset();
  Step();
  // The first step of the score mode's ending puts the line into the notice. For a total of 0 that
  // is 18 blanks, which differs from an empty notice.
  EXPECT_STREQ(GetNoticeLine()->text.c_str(), "                  ");
}

// Adds a scripted leaderboard to the ending fixture, so uploads have a service to answer them;
// tests on the base fixture run offline. The run is score mode with fighter 3 and variant 0, whose
// numbers show up in the requests.
class EndingUploadTest : public EndingStateTest {
 protected:
  void SetUp() override {
    EndingStateTest::SetUp();
    Run(kModeScoreAttack, 3, 10);
    Record().Variant = 0;
    SetNoticeText("");
  }
  void SetTotal(uint64_t total) {
    Record().Score = CScoreBonus();
    Record().Score.total = total;
  }
  // Steps the upload until done; answers the steps taken.
  int Upload() {
    // Only the upload's own state is rewound, and StepScoreUpload is called directly, so neither
    // the ending's graph nor any object moves. The count starts at 1 to include the call that
    // answers done: two calls that answer false and one that answers true make 3.
    State().uploadState = E::kReadMain;
    int steps = 1;
    while (!State().StepScoreUpload() && steps < 1000) ++steps;
    return steps;
  }
  ScriptedLeaderboard board_;
};

// The two entries decide different things. The category entry on board 27 decides whether to
// upload, and only a strictly higher score does; the main entry on board 23 decides uploadBetter.
// With 123 against 500 and 122 the score is uploaded but is not better. No entry counts as beaten.
TEST_F(EndingUploadTest, TheScoreIsComparedWithTheMainAndCategoryEntries) {
  constexpr int64_t kValue = 123;  // 12,345,678 / 100,000
  const struct {
    const char* what;
    std::map<int32_t, int64_t> stored;
    size_t uploads;
    uint32_t better;
  } cases[] = {
      {"no entries", {}, 1, 1},
      {"an equal category entry", {{23, 100}, {27, kValue}}, 0, 1},
      {"below the main entry, above the category entry", {{23, 500}, {27, kValue - 1}}, 1, 0},
      {"above both", {{23, kValue - 1}, {27, kValue - 1}}, 1, 1},
      {"a better category entry", {{27, kValue + 1}}, 0, 1},
  };
  for (const auto& c : cases) {
    // The board keeps its requests between uploads, so the stored scores are replaced and both
    // logs emptied for each case.
    board_.scores = c.stored;
    board_.uploads.clear();
    board_.reads.clear();
    SetTotal(12345678);
    Upload();
    ASSERT_EQ(board_.reads.size(), 2u) << c.what;
    EXPECT_EQ(board_.reads[0].board, 23) << c.what;
    EXPECT_EQ(board_.reads[1].board, 27) << c.what;
    EXPECT_EQ(board_.reads[0].details.flags, RankingReadDetails::kOwnEntry);
    EXPECT_EQ(board_.uploads.size(), c.uploads) << c.what;
    EXPECT_EQ(State().uploadBetter, c.better) << c.what;
    if (c.uploads) {
      const RankingUploadRequest& up = board_.uploads[0];
      // One request carries both boards, even when the score beats only the category entry.
      EXPECT_EQ(up.boardCount, 2u);
      EXPECT_EQ(up.boards[0].number, 23);
      EXPECT_EQ(up.boards[1].number, 27);
      EXPECT_EQ(up.blocks[0].score, kValue);
      // 3 is the fighter that SetUp gave the run.
      EXPECT_EQ(up.blocks[1].details[0], 3);
    }
  }
}

// Variant 1 reads and writes boards 64 and 68 in place of 23 and 27. Nothing is stored, so the
// score goes up, as 500,000 / 100,000 = 5.
TEST_F(EndingUploadTest, TheVariantUsesItsOwnBoards) {
  Record().Variant = 1;
  SetTotal(500000);
  Upload();
  ASSERT_EQ(board_.reads.size(), 2u);
  EXPECT_EQ(board_.reads[0].board, 64);
  EXPECT_EQ(board_.reads[1].board, 68);
  ASSERT_EQ(board_.uploads.size(), 1u);
  EXPECT_EQ(board_.uploads[0].boards[0].number, 64);
  EXPECT_EQ(board_.uploads[0].boards[1].number, 68);
  EXPECT_EQ(board_.uploads[0].blocks[0].score, 5);
}

TEST_F(EndingUploadTest, ASuccessShowsTheNoticeFor240FramesAndFailuresEndSilently) {
  SetTotal(100000000);
  // The count comes to 6 + 240 + 1 + 1 = 248 steps, since the upload is not done until its notice
  // has run out.
  const int steps = Upload();
  EXPECT_STREQ(GetNoticeLine()->text.c_str(), "RANKING_UPLOAD_DONE");
  // Two reads with their polls, the upload and its poll, 241 frames of notice, the answer.
  EXPECT_EQ(steps, 6 + E::kNoticeFrames + 1 + 1);
  const struct {
    const char* what;
    // A pointer to member names the reply queue that the case fills with a single failure, so one
    // loop can fail each stage of the upload in turn.
    std::deque<int32_t> ScriptedLeaderboard::*script;
    size_t uploads;
  } failures[] = {
      {"the main board refused", &ScriptedLeaderboard::readStarts, 0},
      {"the main read failed", &ScriptedLeaderboard::readPolls, 0},
      {"the upload refused", &ScriptedLeaderboard::writePolls, 1},
  };
  for (const auto& f : failures) {
    SetNoticeText("");
    board_.uploads.clear();
    board_.*f.script = {ranking::kFailed};
    // Far fewer steps than the notice lasts, so a failure ends the upload without the wait as well
    // as without the text.
    EXPECT_LE(Upload(), 8) << f.what;
    EXPECT_STREQ(GetNoticeLine()->text.c_str(), "") << f.what;
    EXPECT_EQ(board_.uploads.size(), f.uploads) << f.what;
  }
  // A busy service is asked again the next frame.
  board_.reads.clear();
  // The main read is asked for three times, as the first two starts are busy, and the category
  // read once: 3 + 1 = 4. The busy poll only repeats the poll and adds no read.
  board_.readStarts = {ranking::kBusy, ranking::kBusy, 0};
  board_.readPolls = {ranking::kBusy, 0};
  Upload();
  EXPECT_EQ(board_.reads.size(), 4u) << "two refused starts, then the main and category reads";
}

TEST_F(EndingStateTest, OfflineTheUploadFailsWithoutANotice) {
  Run(kModeScoreAttack, 0, 10);
  SetNoticeText("");
  // The ending is put straight into its upload state, without Reset, which would choose the
  // opening state from the record.
  State().state = E::kScoreUpload;
  State().uploadState = E::kReadMain;
  for (int i = 0; i < 10 && State().state == E::kScoreUpload; ++i) State().Step();
  EXPECT_EQ(State().state, E::kFinished);
  EXPECT_STREQ(GetNoticeLine()->text.c_str(), "");
}

// The play counters by kind: the arcade ending counts the kind of the save's play setting
// (0 to 5; another setting counts none), the score mode kind 8, its variant kind 9.
TEST_F(EndingStateTest, RecordUnlocksMarksItemsCountsPlaysAndQueuesAchievementsByModeAndFighter) {
  const struct {
    uint32_t mode;
    int32_t fighter;
    int32_t state;
    uint32_t variant;
    int32_t playSetting;
    // The seen and unseen lists name only the items worth checking, while counted and achievements
    // must match exactly.
    std::vector<int> seen;
    std::vector<int> unseen;
    std::vector<uint32_t> counted;
    std::vector<uint32_t> achievements;
  } cases[] = {
      {kModeArcade, 0, 0, 0, 0, {0, 1, 2, 3, 4, 42, 5, 6, 46, 382}, {7, 383}, {0}, {2}},
      {kModeArcade, 18, 0, 0, 5, {0, 4, 43, 44, 45, 64, 382}, {42, 5}, {5}, {2}},
      {kModeArcade, 13, 0, 0, 3, {33, 59}, {42}, {3}, {2}},
      {kModeArcade, 7, 0, 0, 6, {21, 22, 53, 42}, {23}, {}, {2}},
      {kModeArcade, 7, 0, 0, -1, {21}, {}, {}, {2}},
      {kModeScoreAttack, 4, 0, 0, 2, {382}, {0, 15}, {8}, {4}},
      {kModeScoreAttack, 4, 0, 1, 2, {382}, {0}, {9}, {}},
      {kModeStory, 11, E::kStoryStaffRoll, 0, 0, {383}, {384, 382}, {}, {}},
      {kModeStory, 11, E::kPreviousTitleStaffRoll, 0, 0, {384}, {383}, {}, {}},
      {kModeGallery, 0, E::kStaffRoll, 0, 0, {}, {0, 382, 383}, {}, {}},
  };
  for (const auto& c : cases) {
    CSaveDataManager* save = CSaveDataManager::GetInstance();
    // Items and play counts add up in the save, so each case starts from the defaults. The play
    // setting is written after the reset, which would otherwise overwrite it; -1 becomes a large
    // unsigned value and so falls outside 0 to 5, like 6.
    save->ResetAndDefaults();
    save->Live().SetU32(kSaveFirstOption, uint32_t(c.playSetting));
    GetAchievementManager()->Clear();
    Run(c.mode, c.fighter, 10);
    Record().Variant = c.variant;
    // The story's two rolls are told apart by the state alone: one marks item 383, the other 384.
    State().state = c.state;
    State().RecordUnlocks(int32_t(c.mode), c.fighter);
    const std::string what = std::to_string(c.mode) + "/" + std::to_string(c.fighter) + "/" +
                             std::to_string(c.playSetting);
    for (int item : c.seen) EXPECT_EQ(save->IsSeen(item), 1) << what << " item " << item;
    for (int item : c.unseen) EXPECT_EQ(save->IsSeen(item), 0) << what << " item " << item;
    std::vector<uint32_t> counted;
    for (uint32_t kind = 0; kind < kSavePlayKinds; ++kind) {
      uint32_t count = 0;
      save->GetPlayReward(kind, &count, nullptr, nullptr);
      if (count) counted.push_back(kind);
      EXPECT_LE(count, 1u) << what << " kind " << kind;
    }
    EXPECT_EQ(counted, c.counted) << what;
    uint32_t* numbers = nullptr;
    uint32_t count = 0;
    GetAchievementManager()->GetPending(&numbers, &count);
    // With nothing pending the range is empty, and so equals an empty expected list.
    EXPECT_EQ(std::vector<uint32_t>(numbers, numbers + count), c.achievements) << what;
  }
  // Off the main pad neither an achievement is pushed nor a play counted; the items are.
  CSaveDataManager* save = CSaveDataManager::GetInstance();
  save->ResetAndDefaults();
  GetAchievementManager()->Clear();
  // The controlling pad is now 1, no longer the 0 that SetUp gives.
  GAME_GetGameWork().ControllingPad = 1;
  for (uint32_t mode : {kModeArcade, kModeScoreAttack}) {
    Run(mode, 0, 10);
    State().RecordUnlocks(int32_t(mode), 0);
  }
  uint32_t count = 0;
  GetAchievementManager()->GetPending(nullptr, &count);
  EXPECT_EQ(count, 0u);
  for (uint32_t kind = 0; kind < kSavePlayKinds; ++kind) {
    uint32_t plays = 0;
    save->GetPlayReward(kind, &plays, nullptr, nullptr);
    EXPECT_EQ(plays, 0u) << "kind " << kind;
  }
  // Item 382 is marked in both modes, which shows that RecordUnlocks did run and held back only
  // the achievements and the counts.
  EXPECT_EQ(save->IsSeen(382), 1);
}

}  // namespace
