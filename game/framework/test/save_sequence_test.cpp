// The save sequence asks its questions in the front end's message window 0, answered
// with the keys of the current side's pad as a person would press them.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "Scene/Consumer/cons_MsgWindow.h"
#include "Scene/Consumer/cons_ResidentPack.h"
#include "engine/core/fatal_error.h"
#include "engine/core/refusal_log.h"
#include "engine/core/save_util.h"
#include "game/framework/display_settings_file.h"
#include "game/framework/fade_controller.h"
#include "game/framework/test/save_files_fixture.h"
#include "game/framework/test/scripted_menu_keys.h"
#include "game/online/replay_data.h"
#include "host/fs/file.h"
#include "tools/kit/save_files.h"

class SaveSequenceTest : public SaveFilesTest {
 protected:
  void SetUp() override {
    SaveFilesTest::SetUp();
    GetResidentGroup_Johchu()->ready = 1;
  }
  void TearDown() override {
    GetResidentGroup_Johchu()->ready = 0;
    SaveFilesTest::TearDown();
  }
  // Runs frames until window 0 asks the question of `state`, then answers it with the
  // keys: the cursor moved to the button giving `answer`, then decide (0: no answer).
  void Answer(const char* state, int32_t answer) {
    MsgWindow* window = GetMessageWindow(0);
    auto asking = [&] { return window->open && std::strcmp(window->request.text2.text, state) == 0; };
    for (int i = 0; i < 20000 && !asking(); ++i) Step();
    ASSERT_TRUE(asking()) << "no window for " << state << ", in state " << sequence->state;
    if (answer == 0) return;
    int32_t button = -1;
    for (int32_t k = 0; k < window->request.buttonCount; ++k)
      if (window->request.buttonResult[k] == answer) button = k;
    ASSERT_GE(button, 0) << state << " has no button answering " << answer;
    while (window->frameCounter < MsgWindow::kFirstInputFrame) Step();
    while (window->buttonCursor != button)
      Press(window->buttonCursor < button ? ScriptedMenuKeys::kDown : ScriptedMenuKeys::kUp);
    Press(ScriptedMenuKeys::kDecide);
  }
  // A press on one frame; the key is up again from the next.
  void Press(uint32_t mask) {
    keys.Hold(mask);
    Step();
    keys.Hold(0);
  }
  // One frame of the front end (its message windows, then the save sequence) and the save task.
  void Step() {
    GetUIInputState()->UpdateFrontEnd();
    NoteRequest();
    if (!walks.empty() && walks.back().back() != '0') ++taskUpdates.back();
    Frame();
    NoteRequest();
  }
  // Each request's walk of request states as the sequence and the task leave them.
  void NoteRequest() {
    const char now = static_cast<char>('0' + save->request.state);
    if (!walks.empty() && walks.back().back() != '0') {
      if (walks.back().back() != now) walks.back() += now;
    } else if (now != '0') {
      walks.emplace_back(1, now);
      taskUpdates.push_back(0);
    }
  }
  void RunToIdle() {
    for (int i = 0; i < 20000 && sequence->IsBusy(); ++i) Step();
    ASSERT_FALSE(sequence->IsBusy()) << "stuck in state " << sequence->state;
    EXPECT_EQ(GetUIExclusiveNameStack()->depth, 0);
  }
  void PutSave(const kit::Bytes& file) { Put("Save/kssave.dat", file); }
  static std::string Log() {
    std::ifstream in("assert.txt");
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  CSaveSequence* sequence = CSaveSequence::GetInstance();
  ScriptedMenuKeys keys;
  std::vector<std::string> walks;  // per request, e.g. "1230"
  std::vector<int> taskUpdates;    // per request, the save task's updates while it ran
};

TEST_F(SaveSequenceTest, StartUpWithoutAFileCanGiveUpAndPlaysOnDefaults) {
  sequence->RequestStartupLoad();
  EXPECT_STREQ(GetUIExclusiveName()->c_str(), "SaveSequence");
  Answer("SVSQ_AskNewDataCreate", 2);
  Answer("SVSQ_AskCancel", 1);
  RunToIdle();
  EXPECT_EQ(save->Live().GetU32(kSaveAutoSave), 0u);
  EXPECT_EQ(save->Live().GetU32(kSaveVersionField), 7000u);
  EXPECT_TRUE(Get("Save/kssave.dat").empty());
}

TEST_F(SaveSequenceTest, StartUpWithoutAFileCreatesOne) {
  sequence->RequestStartupLoad();
  Answer("SVSQ_AskNewDataCreate", 1);
  uint32_t frames = 0;
  while (sequence->state == SVSQ_Saving || sequence->state == SVSQ_AskNewDataCreate) {
    if (sequence->state == SVSQ_Saving) ++frames;
    Step();
  }
  EXPECT_GE(frames, CSaveSequence::kMinSavingFrames);
  RunToIdle();
  EXPECT_EQ(Get("Save/kssave.dat").size(), kSaveBlockSize);
}

TEST_F(SaveSequenceTest, StartUpLoadsAGoodFile) {
  kit::Bytes file = kit::WriteDefaultSave(5);
  file[kSaveMoney] = 77;
  SaveDataChecksum(file.data(), kSaveBlockSize, 5);
  PutSave(file);
  sequence->RequestStartupLoad();
  RunToIdle();
  EXPECT_EQ(save->GetMoney(), 77u);
  EXPECT_EQ(GetMessageWindow(0)->open, 0);
}

// A save as a writer that never stamps the checksum leaves it, written byte by byte from
// the block's layout: checksum word 0, tag, size, version, and the currency word.
kit::Bytes UnstampedSave(uint32_t version) {
  kit::Bytes file(kSaveBlockSize, 0);
  auto put32 = [&file](uint32_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) file[at + i] = static_cast<uint8_t>(v >> (8 * i));
  };
  file[8] = 'S', file[9] = 'a', file[10] = 'v', file[11] = 'e';
  put32(12, 953128);
  put32(16, version);
  put32(76, 60), put32(80, 61), put32(84, 62);  // the three volumes
  put32(930144, 4321);                          // currency
  return file;
}

TEST_F(SaveSequenceTest, AnUnstampedSaveLoadsUnchecked) {
  for (uint32_t version : {7000u, 7999u}) {
    ResetGameState();
    PutSave(UnstampedSave(version));
    sequence->RequestStartupLoad();
    RunToIdle();
    EXPECT_EQ(save->GetMoney(), 4321u) << version;
    EXPECT_EQ(save->Live().GetU32(kSaveVersionField), version);
    EXPECT_EQ(save->Live().GetU32(kSaveMusicVolume), 60u);
    EXPECT_EQ(save->keepRefusedSave, 0u);
  }
}

// Start-up as the program runs it: the save is read ahead, beside the common packs, before
// the start-up load asks. The flows stay those of a start-up without it: no file asks to
// create one (2 asks whether to give up, whose 1 plays on defaults with automatic saving
// off; 1 writes a new save), a file loads, a read that fails asks to retry and the retry
// reads the disk again. Every request walks the request states 1, 2, then 3 for a
// non-zero result, then 0, over three task updates at least; an exists check never ends
// with 0. The save is written byte by byte from the block's layout.
TEST_F(SaveSequenceTest, StartUpOnTheSaveReadAheadKeepsEveryFlowAndRequestWalk) {
  struct Case {
    const char* what;
    bool file;
    bool readFailsAhead;  // the read ahead meets no file where the check found one
    std::vector<std::pair<const char*, int32_t>> answers;
    std::vector<std::string> walks;
    uint32_t money, autoSave;
    size_t written;
  };
  const Case cases[] = {
      {"no file, give up", false, false, {{"SVSQ_AskNewDataCreate", 2}, {"SVSQ_AskCancel", 1}}, {"1230"}, 0, 0, 0},
      {"no file, create", false, false, {{"SVSQ_AskNewDataCreate", 1}}, {"1230", "120"}, 0, 1, kSaveBlockSize},
      // The written save leaves automatic saving off (its word 0).
      {"a save", true, false, {}, {"1230", "120"}, 4321, 0, kSaveBlockSize},
      {"a read that fails", true, true, {{"SVSQ_AskRetryOnLoadError", 1}}, {"1230", "1230", "120"}, 4321, 0,
       kSaveBlockSize},
  };
  const std::vector<host::fs::MemoryFile> nothing;
  for (const Case& c : cases) {
    ResetGameState();
    std::remove("Save/kssave.dat");
    if (c.file) PutSave(UnstampedSave(7000));
    if (c.readFailsAhead) host::fs::SetMemoryFiles(&nothing);
    SaveUtil::Get()->ReadSystemSaveAhead(kSaveBlockSize);
    SaveUtil::Get()->WaitIdle();
    host::fs::SetMemoryFiles(nullptr);
    walks.clear();
    taskUpdates.clear();
    sequence->RequestStartupLoad();
    NoteRequest();
    for (const auto& [state, answer] : c.answers) Answer(state, answer);
    RunToIdle();
    EXPECT_EQ(walks, c.walks) << c.what;
    for (int updates : taskUpdates) EXPECT_GE(updates, 3) << c.what;
    EXPECT_EQ(save->GetMoney(), c.money) << c.what;
    EXPECT_EQ(save->Live().GetU32(kSaveAutoSave), c.autoSave) << c.what;
    EXPECT_EQ(save->Live().GetU32(kSaveVersionField), 7000u) << c.what;
    EXPECT_EQ(Get("Save/kssave.dat").size(), c.written) << c.what;
  }
}

// Files that are no save read the same however often they are read: the start-up asks
// for a new save, which keeps the refused file aside; the log says so once, naming it.
TEST_F(SaveSequenceTest, ADamagedSaveAsksForANewOneThatKeepsItAside) {
  struct Case {
    const char* what;
    kit::Bytes file;
  };
  kit::Bytes wrongChecksum = kit::WriteDefaultSave(5);
  wrongChecksum[kSaveMoney] = 77;
  kit::Bytes wrongVersion = kit::WriteDefaultSave(5);
  wrongVersion[kSaveVersionField + 1] = 0;
  SaveDataChecksum(wrongVersion.data(), kSaveBlockSize, 5);
  kit::Bytes half = kit::WriteDefaultSave(5);
  half.resize(half.size() / 2);
  kit::Bytes garbage(kSaveBlockSize);
  for (size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<uint8_t>(i * 2654435761u >> 24);
  kit::Bytes wrongTag = UnstampedSave(7000);
  wrongTag[8] = 's';
  kit::Bytes wrongSize = UnstampedSave(7000);
  wrongSize[12] = 0;
  const Case cases[] = {
      {"checksum", wrongChecksum},          {"version", wrongVersion},
      {"half", half},                       {"zeroed", kit::Bytes(kSaveBlockSize, 0)},
      {"garbage", garbage},                 {"unstamped, tag", wrongTag},
      {"unstamped, size", wrongSize},       {"unstamped, version", UnstampedSave(6999)},
  };
  for (const Case& c : cases) {
    ResetGameState();
    std::remove("Save/kssave.dat.bad");
    PutSave(c.file);
    VX_ResetErrorLog();
    std::remove("assert.txt");
    sequence->RequestStartupLoad();
    Answer("SVSQ_AskNewDataCreate", 1);
    RunToIdle();
    EXPECT_EQ(save->GetMoney(), 0u) << c.what;
    EXPECT_EQ(save->Live().GetU32(kSaveVersionField), 7000u) << c.what;
    EXPECT_EQ(Get("Save/kssave.dat.bad"), c.file) << c.what;
    EXPECT_EQ(Get("Save/kssave.dat").size(), kSaveBlockSize) << c.what;
    EXPECT_EQ(save->keepRefusedSave, 0u) << c.what;
    const std::string log = Log();
    EXPECT_EQ(log.rfind("Save/kssave.dat: ", 0), 0u) << c.what << ": " << log;
    EXPECT_NE(log.find("the next save keeps it as Save/kssave.dat.bad\n"), std::string::npos) << c.what << ": " << log;
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << c.what << ": " << log;
  }
}

// Declined, the new save is not made: the game plays on defaults, and the file stays until
// a later save keeps it aside (replacing an older kept one); a good file is then replaced
// as usual.
TEST_F(SaveSequenceTest, ADeclinedNewSaveLeavesTheDamagedOneUntilTheNextSave) {
  kit::Bytes bad = kit::WriteDefaultSave(5);
  bad[kSaveMoney] = 77;
  PutSave(bad);
  sequence->RequestStartupLoad();
  Answer("SVSQ_AskNewDataCreate", 2);
  Answer("SVSQ_AskCancel", 1);
  RunToIdle();
  EXPECT_EQ(save->Live().GetU32(kSaveAutoSave), 0u);
  EXPECT_EQ(Get("Save/kssave.dat"), bad);
  Put("Save/kssave.dat.bad", {1, 2, 3});
  sequence->RequestSave();
  RunToIdle();
  EXPECT_EQ(Get("Save/kssave.dat.bad"), bad);
  EXPECT_EQ(Get("Save/kssave.dat").size(), kSaveBlockSize);
  EXPECT_EQ(save->keepRefusedSave, 0u);
  sequence->RequestSave();
  RunToIdle();
  EXPECT_EQ(Get("Save/kssave.dat.bad"), bad);
}

// A read that fails for a moment (here the file is not there when it is read) asks to
// retry, and the retry loads it.
TEST_F(SaveSequenceTest, AReadThatFailsForAMomentAsksToRetry) {
  kit::Bytes file = kit::WriteDefaultSave(5);
  file[kSaveMoney] = 77;
  SaveDataChecksum(file.data(), kSaveBlockSize, 5);
  PutSave(file);
  const std::vector<host::fs::MemoryFile> nothing;
  host::fs::SetMemoryFiles(&nothing);
  sequence->RequestStartupLoad();
  Answer("SVSQ_AskRetryOnLoadError", 1);
  host::fs::SetMemoryFiles(nullptr);
  RunToIdle();
  EXPECT_EQ(save->GetMoney(), 77u);
  EXPECT_EQ(save->keepRefusedSave, 0u) << "the file loaded: the next save replaces it";
}

// A Save folder that cannot take files (here a file holds its name): the start-up says so
// once and asks only whether to play on without saving; later saves ask the same, with no
// new line.
TEST_F(SaveSequenceTest, AnUnwritableSaveFolderTurnsSavingOffWithOneLine) {
  Put("Save", {1});
  VX_ResetErrorLog();
  std::remove("assert.txt");
  sequence->RequestStartupLoad();
  Answer("SVSQ_AskCancel", 1);
  RunToIdle();
  EXPECT_EQ(save->Live().GetU32(kSaveAutoSave), 0u);
  EXPECT_EQ(save->savingBlocked, 1u);
  sequence->RequestSave();
  Answer("SVSQ_AskCancel", 1);
  RunToIdle();
  const std::string log = Log();
  EXPECT_EQ(log.rfind("Save/: cannot be made (", 0), 0u) << log;
  EXPECT_NE(log.find("; the game goes on without saving\n"), std::string::npos) << log;
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
  EXPECT_EQ(VX_RefusalCount("Save/"), 2u);
}

// A documents folder that cannot be made (a file has its name): the settings file and the
// save, which both need it, are refused with one line naming it, and the game plays on.
TEST_F(SaveSequenceTest, ADocumentsFolderThatCannotBeMadeIsLoggedOnceForSettingsAndSaves) {
  Put("Documents", {1});
  VX_ResetErrorLog();
  std::remove("assert.txt");
  int32_t words[kDisplaySettingCount] = {};
  GAME_WriteDisplaySettings(words);
  sequence->RequestStartupLoad();
  Answer("SVSQ_AskCancel", 1);
  RunToIdle();
  const std::string documents = PathOf("Documents");
  EXPECT_EQ(Log(), documents + ": cannot be made (File exists); nothing is kept there\n");
  // The settings, again as the save's check begins (every system-save job writes them), and
  // the save's folders.
  EXPECT_EQ(VX_RefusalCount(documents.c_str()), 3u);
  EXPECT_EQ(save->savingBlocked, 1u);
}

TEST_F(SaveSequenceTest, FailedWriteAsksToRetryAndCancelGoesBack) {
  // A folder where the file should be: no save is found and none can be written.
  Put("Save/kssave.dat/blocker", {1});
  sequence->RequestSave();
  Answer("SVSQ_AskNewDataCreate", 1);
  Answer("SVSQ_AskRetry", 2);
  Answer("SVSQ_AskCancel", 2);
  Answer("SVSQ_AskRetry", 2);
  Answer("SVSQ_AskCancel", 1);
  RunToIdle();
  EXPECT_EQ(save->Live().GetU32(kSaveAutoSave), 0u);
}

// The screen that waited for the save asks its own question in window 0 as soon as the
// sequence is idle; the sequence's next frames leave it open.
TEST_F(SaveSequenceTest, AQuestionAskedOnceTheSaveIsDoneStaysOpen) {
  sequence->RequestStartupLoad();
  Answer("SVSQ_AskNewDataCreate", 1);
  for (int i = 0; i < 20000 && sequence->IsBusy(); ++i) Step();
  ASSERT_FALSE(sequence->IsBusy());
  GAME_CMessageBoxParam request;
  request.Init();
  request.text.Assign("RSLTPOP_ASK_REPLAY_SAVE");
  MsgWindow_SetYesNo(&request);
  MsgWindow_Open(GetMessageWindow(0), request);
  for (int i = 0; i < 3; ++i) Step();
  EXPECT_TRUE(MsgWindow_IsOpen(GetMessageWindow(0)));
  EXPECT_STREQ(GetUIExclusiveName()->c_str(), "MsgWindow");
}

TEST_F(SaveSequenceTest, AutoSaveWithTheOptionOffStaysIdle) {
  save->Live().SetU32(kSaveAutoSave, 0);
  sequence->RequestAutoSaveCheck();
  EXPECT_FALSE(sequence->IsBusy());
  EXPECT_EQ(GetUIExclusiveNameStack()->depth, 0);
}

TEST_F(SaveSequenceTest, ReplaySaveListAndLoad) {
  ReplayData* replay = GetReplayData();
  const kit::Bytes match = kit::WriteReplayFile(kit::SampleReplayMatch(4), 9);
  std::memcpy(replay->image, match.data(), ReplayData::kFileSize);
  std::filesystem::create_directories(PathOf("Save"));  // the system save's folder exists by now
  sequence->RequestReplaySave(-1);
  Answer("SVSQ_ReplaySaveDone", 1);
  RunToIdle();
  EXPECT_EQ(sequence->GetReplayOutcome(), 1u);

  sequence->ClearReplayOutcome();
  sequence->RequestReplayList(1);
  EXPECT_TRUE(sequence->IsReplayChecking());
  RunToIdle();
  ASSERT_EQ(save->CountReplays(), 1);

  replay->Reset();
  sequence->RequestReplayLoad(0);
  RunToIdle();
  EXPECT_EQ(sequence->GetReplayOutcome(), 1u);
  EXPECT_EQ(std::memcmp(replay->image + 600, match.data() + 600, ReplayData::kFileSize - 600), 0);
  EXPECT_EQ(std::memcmp(replay->listHeader, save->GetReplayHeader(0), ReplayData::kHeaderSize), 0);

  sequence->RequestReplayExit();
  EXPECT_FALSE(sequence->IsBusy());  // a list opened for loading only marks the outcome

  sequence->RequestReplayDelete(0);
  Answer("SVSQ_ReplayAskDelete", 1);
  Answer("SVSQ_ReplayDeleteDone", 1);
  RunToIdle();
  EXPECT_EQ(sequence->GetReplayOutcome(), 2u);
  EXPECT_EQ(save->CountReplays(), 0);
}

// A file is listed on its header's sum; its record is checked when it is loaded: a body
// that does not sum, or a stage outside the table under a sum that holds, is refused, and
// named once by its file however often it is chosen.
TEST_F(SaveSequenceTest, ALoadedReplayWhoseRecordIsBrokenIsRefused) {
  VX_ResetErrorLog();
  std::remove("assert.txt");
  std::filesystem::create_directories(PathOf("Save/Replay"));
  kit::Bytes file = kit::WriteReplayFile(kit::SampleReplayMatch(5), 9);
  file[40000] ^= 1;
  const auto write = [&](const kit::Bytes& bytes) {
    std::FILE* f = std::fopen(PathOf("Save/Replay/replay0.dat").c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  };
  kit::ReplayMatch far = kit::SampleReplayMatch(5);
  far.stage = 41;
  const kit::Bytes outside = kit::WriteReplayFile(far, 9);
  const kit::Bytes* broken[] = {&file, &outside};
  for (const kit::Bytes* bytes : broken) {
    write(*bytes);
    sequence->RequestReplayList(1);
    RunToIdle();
    ASSERT_EQ(save->CountReplays(), 1);
    for (int tries = 0; tries < 3; ++tries) {
      sequence->ClearReplayOutcome();
      sequence->RequestReplayLoad(0);
      Answer("SVSQ_ReplayLoadError", 1);
      RunToIdle();
      EXPECT_EQ(sequence->GetReplayOutcome(), 0u);
    }
    sequence->RequestReplayExit();
    EXPECT_EQ(Log(), "Save/Replay/replay0.dat: the replay is refused as broken: " +
                         std::string(bytes == &file ? "its checksum does not hold" : "its stage is not in the stage table") +
                         "\n");
    VX_ResetErrorLog();
    std::remove("assert.txt");
  }
}

TEST_F(SaveSequenceTest, ReplayLoadOfAnUnknownIndexReportsAnError) {
  sequence->RequestReplayLoad(70);
  Answer("SVSQ_ReplayLoadError", 1);
  RunToIdle();
  EXPECT_EQ(sequence->GetReplayOutcome(), 0u);
}

TEST_F(SaveSequenceTest, AResetLeavesTheFocusStackToTheFrontEnd) {
  sequence->RequestStartupLoad();
  sequence->Reset();
  EXPECT_FALSE(sequence->IsBusy());
  ASSERT_EQ(GetUIExclusiveNameStack()->depth, 1);
  EXPECT_STREQ(GetUIExclusiveName()->c_str(), "SaveSequence");
}

TEST_F(SaveSequenceTest, AnExistenceCheckWithAnUnknownAnswerLeavesTheSaveAlone) {
  kit::Bytes file = kit::WriteDefaultSave(5);
  PutSave(file);
  sequence->RequestSave();
  sequence->Update();  // posts the check
  ASSERT_TRUE(save->IsRequestBusy());
  save->request.state = kRequestIdle;  // it ended with neither "absent" nor "present"
  save->request.result = kSaveResultReadFailed;
  for (int i = 0; i < 200 && sequence->IsBusy(); ++i) {
    Step();
    EXPECT_NE(sequence->state, SVSQ_AskNewDataCreate);
    EXPECT_NE(sequence->state, SVSQ_Saving);
  }
  RunToIdle();
  EXPECT_EQ(Get("Save/kssave.dat"), file);
}

TEST_F(SaveSequenceTest, AReplayScanThatFailsListsNothing) {
  sequence->RequestReplayList(1);
  sequence->Update();  // posts the scan
  ASSERT_TRUE(save->IsRequestBusy());
  // The scan listed one replay, then ended with an error.
  const uint32_t present = 1;
  std::memcpy(save->GetReplayHeader(0) + 8, &present, 4);
  save->request.state = kRequestIdle;
  save->request.result = kSaveResultReadFailed;
  RunToIdle();
  EXPECT_EQ(save->CountReplays(), 0);
}

TEST_F(SaveSequenceTest, StorageControlDimsTheScreenEveryFrame) {
  std::filesystem::create_directories(PathOf("Save"));
  sequence->RequestReplayStorageControl();
  int frames = 0, dimmed = 0;
  while (sequence->state == SVSQ_ReplayHDDControl && frames < 1000) {
    GAME_GetFadeController()->dimOnce = 0;
    Step();
    ++frames;
    dimmed += static_cast<int>(GAME_GetFadeController()->dimOnce);
  }
  EXPECT_GT(frames, 1);
  EXPECT_EQ(dimmed, frames);
  GAME_GetFadeController()->dimOnce = 0;
  Step();
  EXPECT_EQ(GAME_GetFadeController()->dimOnce, 0u);  // the scan after it does not dim
  RunToIdle();
}

TEST_F(SaveSequenceTest, AModeResetMidDialogGivesTheFocusBack) {
  sequence->RequestStartupLoad();
  Answer("SVSQ_AskNewDataCreate", 0);
  work.ResetModeState();
  EXPECT_FALSE(sequence->IsBusy());
  EXPECT_EQ(GetUIExclusiveNameStack()->depth, 0);
  EXPECT_EQ(GetMessageWindow(0)->open, 0);
}
