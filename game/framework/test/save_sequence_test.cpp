#include <cstring>

#include "Scene/Consumer/cons_Base.h"
#include "game/framework/test/save_files_fixture.h"
#include "game/online/replay_data.h"
#include "tools/kit/save_files.h"

class SaveSequenceTest : public SaveFilesTest {
 protected:
  // Runs frames until window 0 asks the question of `state`, then answers it.
  void Answer(const char* state, uint32_t answer) {
    GAME_CMessageWindow* window = GetMessageWindow(0);
    for (int i = 0; i < 20000 && !(window->open && std::strcmp(window->request.key[1], state) == 0); ++i) Step();
    ASSERT_TRUE(window->open) << "no window for " << state << ", in state " << sequence->state;
    ASSERT_STREQ(window->request.key[1], state);
    window->result = answer;
  }
  void Step() {
    sequence->Update();
    Frame();
  }
  void RunToIdle() {
    for (int i = 0; i < 20000 && sequence->IsBusy(); ++i) Step();
    ASSERT_FALSE(sequence->IsBusy()) << "stuck in state " << sequence->state;
    EXPECT_EQ(GetUIFocusStack().count, 0);
  }
  void PutSave(const kit::Bytes& file) { Put("Save/kssave.dat", file); }

  CSaveSequence* sequence = CSaveSequence::GetInstance();
};

TEST_F(SaveSequenceTest, StartUpWithoutAFileCanGiveUpAndPlaysOnDefaults) {
  sequence->RequestStartupLoad();
  EXPECT_STREQ(GetUIExclusiveName().c_str(), "SaveSequence");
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

TEST_F(SaveSequenceTest, BadFilesTakeTheRetryPathAndStayOnDisk) {
  kit::Bytes wrongChecksum = kit::WriteDefaultSave(5);
  wrongChecksum[kSaveMoney] = 77;
  kit::Bytes wrongVersion = kit::WriteDefaultSave(5);
  wrongVersion[kSaveVersionField + 1] = 0;
  SaveDataChecksum(wrongVersion.data(), kSaveBlockSize, 5);
  kit::Bytes shortFile = kit::WriteDefaultSave(5);
  shortFile.resize(1000);
  for (const kit::Bytes& bad : {wrongChecksum, wrongVersion, shortFile}) {
    ResetGameState();
    PutSave(bad);
    sequence->RequestStartupLoad();
    Answer("SVSQ_AskRetryOnLoadError", 1);
    Answer("SVSQ_AskRetryOnLoadError", 2);
    Answer("SVSQ_AskCancel", 1);
    RunToIdle();
    EXPECT_EQ(save->GetMoney(), 0u);
    EXPECT_EQ(save->Live().GetU32(kSaveVersionField), 7000u);
    EXPECT_EQ(Get("Save/kssave.dat"), bad);
  }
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

TEST_F(SaveSequenceTest, AutoSaveWithTheOptionOffStaysIdle) {
  save->Live().SetU32(kSaveAutoSave, 0);
  sequence->RequestAutoSaveCheck();
  EXPECT_FALSE(sequence->IsBusy());
  EXPECT_EQ(GetUIFocusStack().count, 0);
}

TEST_F(SaveSequenceTest, ReplaySaveListAndLoad) {
  GAME_CReplayData* replay = GetReplayData();
  replay->Reset();
  for (uint32_t i = 600; i < GAME_CReplayData::kFileSize; ++i) replay->image[i] = static_cast<uint8_t>(i);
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
  EXPECT_EQ(replay->image[1000], static_cast<uint8_t>(1000));
  EXPECT_EQ(std::memcmp(replay->listHeader, save->GetReplayHeader(0), GAME_CReplayData::kHeaderSize), 0);

  sequence->RequestReplayExit();
  EXPECT_FALSE(sequence->IsBusy());  // a list opened for loading only marks the outcome

  sequence->RequestReplayDelete(0);
  Answer("SVSQ_ReplayAskDelete", 1);
  Answer("SVSQ_ReplayDeleteDone", 1);
  RunToIdle();
  EXPECT_EQ(sequence->GetReplayOutcome(), 2u);
  EXPECT_EQ(save->CountReplays(), 0);
}

TEST_F(SaveSequenceTest, ReplayLoadOfAnUnknownIndexReportsAnError) {
  sequence->RequestReplayLoad(70);
  Answer("SVSQ_ReplayLoadError", 1);
  RunToIdle();
  EXPECT_EQ(sequence->GetReplayOutcome(), 0u);
}

TEST_F(SaveSequenceTest, AModeResetMidDialogGivesTheFocusBack) {
  sequence->RequestStartupLoad();
  Answer("SVSQ_AskNewDataCreate", 0);
  work.ResetModeState();
  EXPECT_FALSE(sequence->IsBusy());
  EXPECT_EQ(GetUIFocusStack().count, 0);
  EXPECT_EQ(GetMessageWindow(0)->open, 0);
}
