/*
 * Drives the save manager's requests directly, without the save sequence and its questions. Each
 * test posts a request, runs frames until it is idle, then checks the result code, the states
 * passed through or the replay list. Results are read only after the run, because the save task
 * does the work frame by frame.
 */
#include <cstring>

#include "game/framework/test/save_files_fixture.h"
#include "tools/kit/save_files.h"

TEST_F(SaveFilesTest, WrittenSaveReadsBackByteForByte) {
  save->AddMoney(1234);
  work.PlayRecord.GamesStarted = 17;
  ASSERT_EQ(save->RequestWrite(0, -1), 1);
  EXPECT_EQ(save->RequestWrite(0, -1), 0);  // one request at a time
  RunRequest();
  EXPECT_EQ(save->GetRequestResult(), 0u);
  std::vector<uint8_t> file = Get("Save/kssave.dat");
  ASSERT_EQ(file.size(), kSaveBlockSize);
  EXPECT_EQ(std::memcmp(file.data(), save->IoBlock().bytes, kSaveBlockSize), 0);
  EXPECT_EQ(SaveDataChecksumOK(file.data(), kSaveBlockSize), 1);

  // The state is reset so that the 1234 and 17 checked below must come from the file, not from
  // memory.
  ResetGameState();
  ASSERT_EQ(save->RequestRead(0, -1), 1);
  RunRequest();
  EXPECT_EQ(save->GetRequestResult(), 0u);
  ASSERT_EQ(save->ApplyLoadedSave(), 1);
  EXPECT_EQ(save->GetMoney(), 1234u);
  EXPECT_EQ(work.PlayRecord.GamesStarted, 17u);
  EXPECT_EQ(std::memcmp(file.data(), save->Live().bytes, kSaveBlockSize), 0);
}

TEST_F(SaveFilesTest, MissingFileAndExistsCheck) {
  ASSERT_EQ(save->RequestRead(0, -1), 1);
  std::string states = RunRequest();
  EXPECT_EQ(save->GetRequestResult(), kSaveResultReadFailed);
  // A last state of 0 shows that the request ended, rather than the loop running out of frames.
  EXPECT_EQ(states.back(), '0');
  EXPECT_NE(states.find('3'), std::string::npos);
  save->RequestExistsCheck();
  RunRequest();
  EXPECT_EQ(save->GetRequestResult(), kSaveResultAbsent);
  save->RequestWrite(0, -1);
  RunRequest();
  save->RequestExistsCheck();
  RunRequest();
  EXPECT_EQ(save->GetRequestResult(), kSaveResultPresent);
}

TEST_F(SaveFilesTest, RequestsWithoutFileWorkEndAtOnce) {
  int (CSaveDataManager::*requests[])() = {&CSaveDataManager::RequestStorageControl, &CSaveDataManager::RequestSignIn,
                                           &CSaveDataManager::RequestPrevDataCheck, &CSaveDataManager::RequestPrevDataLoad};
  for (auto request : requests) {
    ASSERT_EQ((save->*request)(), 1);
    // States are noted after each update, so the starting state 1 is not seen: 2 after the first
    // frame, 0 after the second, and no 3 because the result is zero.
    EXPECT_EQ(RunRequest(), "20");
    EXPECT_EQ(save->GetRequestResult(), 0u);
  }
  save->RequestDeviceSelect(1);
  EXPECT_EQ(RunRequest(), "20");
  save->RequestSizeCheck(0);
  EXPECT_EQ(RunRequest(), "20");
}

TEST_F(SaveFilesTest, ReplayScanListsOnlyIntactReplays) {
  // With no replay written yet, the scan still succeeds and lists nothing.
  save->RequestReplayScan(1, -1);
  RunRequest();
  EXPECT_EQ(save->GetRequestResult(), 0u);
  EXPECT_EQ(save->CountReplays(), 0);
  Put("Save/Replay/replay5.dat", kit::WriteReplayFile(kit::SampleReplayMatch(1), 5));
  kit::Bytes broken = kit::WriteReplayFile(kit::SampleReplayMatch(2), 6);
  // The flipped bit lies inside the header, which starts at byte 8, so its checksum no longer
  // holds.
  broken[8 + 100] ^= 1;
  Put("Save/Replay/replay6.dat", broken);
  // The extra byte leaves the header intact, so only the file's length can rule it out.
  kit::Bytes longer = kit::WriteReplayFile(kit::SampleReplayMatch(3), 7);
  longer.push_back(0);
  Put("Save/Replay/replay7.dat", longer);
  save->RequestReplayScan(1, -1);
  RunRequest();
  EXPECT_EQ(save->CountReplays(), 1);
}

TEST_F(SaveFilesTest, AReplayWrittenByHandIsListed) {
  // 361,960 zero bytes with the 528-byte header at offset 8: its presence word (the third)
  // is 1, so the words sum to 1 and the checksum word is its complement, 0xFFFE.
  kit::Bytes replay(361960, 0);
  // The checksum is stored low byte first: FE, then FF.
  replay[8 + 0] = 0xFE, replay[8 + 1] = 0xFF;
  replay[8 + 8] = 1;
  Put("Save/Replay/replay77.dat", replay);
  kit::Bytes shorter(replay.begin(), replay.end() - 1);
  Put("Save/Replay/replay78.dat", shorter);
  save->RequestReplayScan(1, -1);
  RunRequest();
  ASSERT_EQ(save->CountReplays(), 1);
  EXPECT_STREQ(save->GetReplayName(0), "replay77.dat");
  // Entries fill from 0 whatever the number in the file name, so the short file would have
  // appeared here.
  EXPECT_EQ(save->IsReplayPresent(1), 0);
}
