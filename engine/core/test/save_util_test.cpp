#include "engine/core/save_util.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/test/temp_folder.h"
#include "engine/core/test/fixed_clock.h"
#include "engine/core/timer.h"
#include "host/fs/safe_write.h"

namespace {

using Bytes = std::vector<uint8_t>;

uint32_t Sum(const uint8_t* data, uint32_t size) {
  uint32_t sum = 0;
  for (uint32_t i = 0; i + 1 < size; i += 2) {
    sum += data[i] | (data[i + 1] << 8);
    sum = (sum & 0xFFFF) + (sum >> 16);
  }
  return sum;
}
void Stamp(void* data, uint32_t size, int64_t now) {
  auto* bytes = static_cast<uint8_t*>(data);
  std::memset(bytes, 0, 4);
  uint32_t time = static_cast<uint32_t>(now);
  std::memcpy(bytes + 4, &time, 4);
  uint16_t check = static_cast<uint16_t>(~Sum(bytes, size));
  std::memcpy(bytes, &check, 2);
}
int Verify(const void* data, uint32_t size) {
  return size >= 2 && Sum(static_cast<const uint8_t*>(data), size) == 0xFFFF;
}

int systemSaveHookCalls = 0;

class SaveUtilTest : public WorkingFolderTest {
 protected:
  void SetUp() override {
    WorkingFolderTest::SetUp();
    worker_.SetTimer(&clock_);
    systemSaveHookCalls = 0;
  }

  SaveUtilRequest System(uint32_t code, Bytes* block) {
    SaveUtilRequest r;
    r.code = code;
    r.kind = 0;
    r.ioBlock = block->data();
    r.ioSize = static_cast<uint32_t>(block->size());
    r.result = &result_;
    r.beforeSystemSave = [] { ++systemSaveHookCalls; };
    return r;
  }
  SaveUtilRequest Replay(uint32_t code, int32_t index) {
    SaveUtilRequest r;
    r.code = code;
    r.kind = 1;
    r.replayIndex = index;
    r.replayRecord = record_.data();
    r.replayHeaders = headers_.data();
    r.replayNames = names_;
    r.result = &result_;
    r.checksum = Stamp;
    r.checksumOK = Verify;
    return r;
  }
  // Runs the request the way the save task does: once per frame until collected.
  uint32_t Run(const SaveUtilRequest& request) {
    result_ = 0xDEAD;
    EXPECT_EQ(worker_.StartWorker(request), 1);
    while (worker_.StartWorker(request)) std::this_thread::yield();
    return result_;
  }
  uint32_t Presence(int n) const {
    uint32_t word;
    std::memcpy(&word, headers_.data() + n * SaveUtil::kReplayHeaderSize + SaveUtil::kPresenceWord, 4);
    return word;
  }

  FixedClock clock_{1700000000};
  SaveUtil worker_;
  uint32_t result_ = 0;
  Bytes record_ = Pattern(SaveUtil::kReplaySize, 1);
  Bytes headers_ = Bytes(SaveUtil::kReplayListSize * SaveUtil::kReplayHeaderSize, 0xFF);
  VX_String64 names_[SaveUtil::kReplayListSize];
};

TEST_F(SaveUtilTest, SystemSaveIsWrittenTestedReadAndDeleted) {
  Bytes block = Pattern(1000, 7);
  EXPECT_EQ(Run(System(6, &block)), SaveUtil::kResultAbsent);
  EXPECT_EQ(Run(System(1, &block)), SaveUtil::kResultReadFailed);
  EXPECT_EQ(Run(System(0, &block)), SaveUtil::kResultOk);
  EXPECT_EQ(Get("Save/kssave.dat"), block);
  EXPECT_TRUE(std::filesystem::is_directory(PathOf("Documents/TORVANE/KSVRX/0000000000000000")));
  EXPECT_EQ(Run(System(6, &block)), SaveUtil::kResultPresent);

  Bytes loaded(1000);
  EXPECT_EQ(Run(System(1, &loaded)), SaveUtil::kResultOk);
  EXPECT_EQ(loaded, block);
  Bytes larger(1001);
  EXPECT_EQ(Run(System(1, &larger)), SaveUtil::kResultReadFailed);

  EXPECT_EQ(Run(System(2, &block)), SaveUtil::kResultOk);
  EXPECT_EQ(Run(System(6, &block)), SaveUtil::kResultAbsent);
  EXPECT_EQ(Run(System(2, &block)), SaveUtil::kResultDeleteFailed);
  EXPECT_EQ(systemSaveHookCalls, 9);
  // Requests with no file work here end at once.
  EXPECT_EQ(Run(System(4, &block)), SaveUtil::kResultOk);
}

// What start-up read ahead answers the first exists job and the read after it without
// the disk, each a job like any other: started by one call (the display settings written
// first), handed back by a later one.
TEST_F(SaveUtilTest, ASaveReadAheadAnswersTheFirstCheckAndReadAsJobs) {
  Bytes block = Pattern(1000, 7);
  ASSERT_EQ(Run(System(0, &block)), SaveUtil::kResultOk);
  worker_.ReadSystemSaveAhead(1000);
  worker_.WaitIdle();
  const Bytes later = Pattern(1000, 9);
  Put("Save/kssave.dat", later);

  Bytes loaded(1000);
  systemSaveHookCalls = 0;
  result_ = 0xDEAD;
  EXPECT_EQ(worker_.StartWorker(System(6, &loaded)), 1) << "a job starts";
  EXPECT_EQ(systemSaveHookCalls, 1);
  EXPECT_EQ(result_, 0xDEADu);
  EXPECT_EQ(worker_.StartWorker(System(6, &loaded)), 0) << "and is collected later";
  EXPECT_EQ(result_, SaveUtil::kResultPresent);
  EXPECT_EQ(Run(System(1, &loaded)), SaveUtil::kResultOk);
  EXPECT_EQ(loaded, block);
  EXPECT_EQ(systemSaveHookCalls, 2);
  // Taken once: the next read goes to the disk.
  EXPECT_EQ(Run(System(1, &loaded)), SaveUtil::kResultOk);
  EXPECT_EQ(loaded, later);
}

// A read ahead serves only a start-up's check and read: no save found, a write, a replay
// job in between or a read of another size each leave it aside or drop it.
TEST_F(SaveUtilTest, AnyOtherJobLeavesTheSaveReadAheadAside) {
  Bytes block = Pattern(1000, 7), loaded(1000);
  worker_.ReadSystemSaveAhead(1000);
  EXPECT_EQ(worker_.StartWorker(System(1, &loaded)), 1) << "a read before the check goes to the disk";
  while (worker_.StartWorker(System(1, &loaded))) std::this_thread::yield();
  EXPECT_EQ(Run(System(6, &block)), SaveUtil::kResultAbsent);

  worker_.ReadSystemSaveAhead(1000);
  worker_.WaitIdle();
  EXPECT_EQ(Run(System(6, &block)), SaveUtil::kResultAbsent);
  EXPECT_EQ(Run(System(0, &block)), SaveUtil::kResultOk) << "the write after a check that found none";
  EXPECT_EQ(Run(System(6, &block)), SaveUtil::kResultPresent);

  worker_.ReadSystemSaveAhead(1000);
  worker_.WaitIdle();
  ASSERT_TRUE(std::filesystem::create_directories(PathOf("Save/Replay")));
  EXPECT_EQ(Run(Replay(3, -1)), SaveUtil::kResultOk) << "a replay job leaves the system save's alone";
  EXPECT_EQ(Run(System(6, &block)), SaveUtil::kResultPresent);
  Bytes larger(1001);
  EXPECT_EQ(Run(System(1, &larger)), SaveUtil::kResultReadFailed) << "another size reads the disk";
}

TEST_F(SaveUtilTest, AShortReplayFileFailsAndLeavesTheRecordAsItWas) {
  ASSERT_TRUE(std::filesystem::create_directories(PathOf("Save/Replay")));
  Put("Save/Replay/replay1.dat", Pattern(SaveUtil::kReplaySize / 2, 9));
  names_[0].Assign("replay1.dat");
  const Bytes before = record_;
  EXPECT_EQ(Run(Replay(1, 0)), SaveUtil::kResultReadFailed);
  EXPECT_EQ(record_, before);
}

TEST_F(SaveUtilTest, ASecondRequestWaitsUntilTheFirstIsCollected) {
  Bytes block = Pattern(1000, 3);
  Bytes other(1000);
  ASSERT_EQ(worker_.StartWorker(System(0, &block)), 1);
  result_ = 0xDEAD;
  while (worker_.StartWorker(System(1, &other))) std::this_thread::yield();
  EXPECT_EQ(result_, SaveUtil::kResultOk);
  EXPECT_EQ(other, Bytes(1000, 0));  // the read was not started
  EXPECT_EQ(Run(System(1, &other)), SaveUtil::kResultOk);
  EXPECT_EQ(other, block);
}

TEST_F(SaveUtilTest, ReplaysSavedInTheSameSecondKeepTheirOwnFiles) {
  ASSERT_TRUE(std::filesystem::create_directories(PathOf("Save/Replay")));
  const Bytes first = record_;
  EXPECT_EQ(Run(Replay(0, -1)), SaveUtil::kResultOk);
  Bytes stampedFirst = record_;
  record_ = Pattern(SaveUtil::kReplaySize, 2);
  EXPECT_EQ(Run(Replay(0, -1)), SaveUtil::kResultOk);

  const std::string t = std::to_string(clock_.now);
  const std::string t1 = std::to_string(clock_.now + 1);
  EXPECT_EQ(Get("Save/Replay/replay" + t + ".dat"), stampedFirst);
  EXPECT_EQ(Get("Save/Replay/replay" + t1 + ".dat"), record_);
  const uint8_t* header = stampedFirst.data() + SaveUtil::kReplayHeaderOffset;
  EXPECT_TRUE(Verify(header, SaveUtil::kReplayHeaderSize));
  int64_t saveTime;
  std::memcpy(&saveTime, header + SaveUtil::kSaveTimeRecord, 8);
  EXPECT_EQ(saveTime, clock_.now);
  EXPECT_EQ(header[SaveUtil::kPresenceWord], 1);
  EXPECT_EQ(std::memcmp(stampedFirst.data() + 600, first.data() + 600, 1000), 0);  // the body is untouched
}

TEST_F(SaveUtilTest, ScanKeepsVerifiedReplaysAndMarksTheOthersAbsent) {
  EXPECT_EQ(Run(Replay(3, -1)), SaveUtil::kResultOk);  // no "Save" folder: nothing to list
  EXPECT_EQ(Presence(0), 0xFFFFFFFFu);

  ASSERT_TRUE(std::filesystem::create_directories(PathOf("Save/Replay")));
  EXPECT_EQ(Run(Replay(0, -1)), SaveUtil::kResultOk);
  Bytes good = record_;
  Bytes longer = good;
  longer.push_back(0);
  Bytes broken = good;
  broken[SaveUtil::kReplayHeaderOffset + 300] ^= 1;
  Put("Save/Replay/replay1.dat", longer);
  Put("Save/Replay/replay2.dat", broken);
  Put("Save/Replay/replay3.txt", good);
  Put("Save/Replay/other.dat", good);

  std::memset(headers_.data(), 0xFF, headers_.size());
  EXPECT_EQ(Run(Replay(3, -1)), SaveUtil::kResultOk);
  // In name order: replay1 (too long), replay1700000000 (good), replay2 (bad checksum).
  EXPECT_EQ(Presence(0), 0u);
  EXPECT_EQ(Presence(1), 1u);
  EXPECT_STREQ(names_[1].c_str(), ("replay" + std::to_string(clock_.now) + ".dat").c_str());
  EXPECT_EQ(Presence(2), 0u);
  EXPECT_EQ(Presence(3), 0xFFFFFFFFu);

  EXPECT_EQ(Run(Replay(1, 1)), SaveUtil::kResultOk);
  EXPECT_EQ(record_, good);
  EXPECT_EQ(Run(Replay(2, 1)), SaveUtil::kResultOk);
  EXPECT_EQ(Run(Replay(2, 1)), SaveUtil::kResultDeleteFailed);
}

// A replay file written byte by byte: 361,960 zero bytes but for the header's first word
// (file offset 8), 0xFFFF, which makes the header's ones'-complement sum check out.
TEST_F(SaveUtilTest, HandWrittenReplayFileIsReadByItsHeaderAtOffsetEight) {
  Bytes file(361960, 0);
  file[8] = 0xFF, file[9] = 0xFF;
  Put("hand.dat", file);
  Bytes header(528, 0xAA);
  ASSERT_EQ(SaveUtil::ReadReplayHeader(PathOf("hand.dat").c_str(), header.data(), Verify), 1);
  Bytes expected(528, 0);
  expected[0] = expected[1] = 0xFF;
  EXPECT_EQ(header, expected);

  file[8 + 100] = 1;  // the sum no longer checks out
  Put("broken.dat", file);
  file[8 + 100] = 0;
  file.push_back(0);  // one byte too long
  Put("long.dat", file);
  for (const char* name : {"broken.dat", "long.dat", "missing.dat"}) {
    Bytes untouched(528, 0xAA);
    EXPECT_EQ(SaveUtil::ReadReplayHeader(PathOf(name).c_str(), untouched.data(), Verify), 0) << name;
    EXPECT_EQ(untouched, Bytes(528, 0xAA)) << name;
  }
}

// A replay save cut off between writing and renaming its file (the process killed there)
// leaves a temporary file that no scan lists, and the next save in the folder removes it.
TEST_F(SaveUtilTest, AnInterruptedSaveLeavesNothingAScanListsAndTheNextSaveClearsIt) {
  ASSERT_TRUE(std::filesystem::create_directories(PathOf("Save/Replay")));
  EXPECT_EQ(Run(Replay(0, -1)), SaveUtil::kResultOk);
  const std::string saved = "replay" + std::to_string(clock_.now) + ".dat";
  // What a write of an older version left behind: a whole copy under a longer name.
  Put("Save/Replay/" + saved + ".a1B2c3", Get("Save/Replay/" + saved));
  host::fs::SetInterruptBeforeRename(true);
  clock_.now += 100;
  EXPECT_EQ(Run(Replay(0, -1)), SaveUtil::kResultWriteFailed);
  host::fs::SetInterruptBeforeRename(false);
  auto leftovers = [this] {
    int n = 0;
    for (const auto& e : std::filesystem::directory_iterator(PathOf("Save/Replay")))
      n += e.path().filename().string().ends_with(".tmp");
    return n;
  };
  ASSERT_EQ(leftovers(), 1);

  std::memset(headers_.data(), 0xFF, headers_.size());
  EXPECT_EQ(Run(Replay(3, -1)), SaveUtil::kResultOk);
  EXPECT_EQ(Presence(0), 1u);
  EXPECT_STREQ(names_[0].c_str(), saved.c_str());
  EXPECT_EQ(Presence(1), 0xFFFFFFFFu) << "nothing else is listed";

  EXPECT_EQ(Run(Replay(0, -1)), SaveUtil::kResultOk);
  EXPECT_EQ(leftovers(), 0);
}

}  // namespace
