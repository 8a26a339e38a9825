/*
 * Runs the reader thread, the request queue and the archive decoder together on real files in a
 * temporary folder. A test queues requests and then calls the serving function again and again, as
 * the file controller does each frame, until the records report an end. Serving moves handles
 * between a free and a busy list, which bounds how many reads are in flight. Scrambled archives
 * take a further step through the decoder before they count as loaded. Pausing, idle waits,
 * failures and file searches are tested on the same fixture.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/file_handle.h"
#include "engine/core/file_reader_thread.h"
#include "engine/core/file_request.h"
#include "engine/core/pac_decode_queue.h"
#include "engine/core/pac_scramble.h"
#include "engine/core/test/temp_folder.h"
#include "host/fs/file.h"
#include "tools/kit/pac.h"

namespace {

using Bytes = std::vector<uint8_t>;

class FileReaderTest : public TempFolderTest {
 protected:
  void SetUp() override {
    // The base class goes first, as it prepares the folder that the tests put their files in.
    TempFolderTest::SetUp();
    queue_.Create(VX_FileRequestQueue::kRecordCount);
    reader_.Start(VX_FileRequestQueue::kRecordCount);
    // The list links the nodes themselves, so handles_ must stay in place for as long as either
    // list is used.
    for (VX_CFileHandleNode& handle : handles_) free_.PushBack(&handle);
  }

  // One frame of the file controller.
  void Frame() {
    VX_ServeFileRequests(&queue_, &reader_, &busy_, &free_);
    // Gives the reader a chance to run, as the loops that call this would otherwise spin without
    // pause.
    std::this_thread::yield();
  }
  // There is no time limit, so a request that never ends hangs the test. Serving has to go on
  // inside the loop, because that is where waiting requests are handed over.
  void RunUntilDone(uint32_t index) {
    while (!VX_FileRequest::IsDone(&queue_, index)) Frame();
  }
  // Zero defaults mean reading from the start to the end of the file in a single read. The buffer
  // is only borrowed and must outlive the request.
  uint32_t Request(void* buffer, const std::string& name, uint32_t offset = 0, uint32_t size = 0, uint32_t chunk = 0) {
    // 99 lies outside the forty records, so an index that was never filled in cannot pass for a
    // real one.
    uint32_t index = 99;
    EXPECT_EQ(VX_FileRequest::Request(&queue_, buffer, name.c_str(), offset, size, chunk, &index), 1);
    return index;
  }

  VX_FileRequestQueue queue_;
  VX_PacDecodeQueue decoder_;
  // Holds pointers to queue_ and decoder_, so it is declared after them: members are destroyed in
  // reverse, and the reader goes before what it uses.
  VXWin_CFileReader_Thread reader_{&queue_, &decoder_};
  VX_CFileHandleNode handles_[VX_FileRequestQueue::kRecordCount];
  VX_LooseList busy_, free_;
};

TEST_F(FileReaderTest, FortyRequestsAreTakenAndTheFortyFirstWaitsForARelease) {
  std::vector<Bytes> buffers(41, Bytes(100));
  std::vector<uint32_t> indices;
  // Each file gets its own pattern, so data that lands in another request's buffer shows up as a
  // mismatch.
  for (int i = 0; i < 40; ++i)
    indices.push_back(Request(buffers[i].data(), Put("f" + std::to_string(i), Pattern(100, i))));
  uint32_t index;
  EXPECT_EQ(VX_FileRequest::Request(&queue_, buffers[40].data(), "x", 0, 0, 0, &index), 0);
  EXPECT_EQ(VX_FileRequest::Release(&queue_, indices[3]), 0);  // not read yet
  for (int i = 0; i < 40; ++i) {
    RunUntilDone(indices[i]);
    ASSERT_EQ(VX_FileRequest::IsLoaded(&queue_, indices[i]), 1);
    EXPECT_EQ(buffers[i], Pattern(100, i));
  }
  // Still refused although the reads have ended: a record stays occupied until it is released, not
  // until it is done.
  EXPECT_EQ(VX_FileRequest::Request(&queue_, buffers[40].data(), "x", 0, 0, 0, &index), 0);
  EXPECT_EQ(VX_FileRequest::Release(&queue_, indices[3]), 1);
  EXPECT_EQ(VX_FileRequest::Request(&queue_, buffers[40].data(), "x", 0, 0, 0, &index), 1);
  // Record 3 is the only one free, so the new request has to receive that index.
  EXPECT_EQ(index, indices[3]);
}

TEST_F(FileReaderTest, RequestsWaitForAFreeHandle) {
  // Two handles for five requests, in lists of the test's own rather than the fixture's.
  VX_CFileHandleNode handles[2];
  VX_LooseList busy, free;
  for (VX_CFileHandleNode& h : handles) free.PushBack(&h);
  std::vector<Bytes> buffers(5, Bytes(10));
  std::vector<uint32_t> indices;
  for (int i = 0; i < 5; ++i)
    indices.push_back(Request(buffers[i].data(), Put("h" + std::to_string(i), Pattern(10, i))));
  VX_ServeFileRequests(&queue_, &reader_, &busy, &free);
  // The first serving uses up both handles, which leaves 5 - 2 = 3 requests waiting. Those get
  // their turn as finished handles return to the free list.
  EXPECT_EQ(queue_.PendingCount(), 3u);
  for (int i = 0; i < 5; ++i) {
    while (!VX_FileRequest::IsDone(&queue_, indices[i])) VX_ServeFileRequests(&queue_, &reader_, &busy, &free);
    EXPECT_EQ(buffers[i], Pattern(10, i));
  }
}

TEST_F(FileReaderTest, ReadsWholeFilesRangesAndChunksOfAnySize) {
  const Bytes file = Pattern(200000, 5);
  Put("Data/Big.BIN", file);
  Put("empty.bin", {});
  // The names differ from the stored one in case and slash, and must still find it. Size 0 means
  // up to the end of the file: from offset 199000 that is 1000 bytes. Chunks need not divide the
  // size: 5000 in chunks of 777 is six full reads and one of 338.
  struct Case {
    const char* name;
    uint32_t offset, size, chunk;
    uint32_t expectSize;
  } cases[] = {
      {"data/big.bin", 0, 0, 0, 200000},           {"DATA\\BIG.bin", 0, 0, 65536, 200000},
      {"data/big.bin", 1000, 5000, 777, 5000},     {"data/big.bin", 199000, 0, 300, 1000},
      {"data/big.bin", 0, 200000, 199999, 200000}, {"empty.bin", 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    // One byte longer than the file and filled with a marker, so that the byte just after the
    // expected data shows a read that ran too far.
    Bytes buffer(200001, 0xEE);
    uint32_t index = Request(buffer.data(), PathOf(c.name), c.offset, c.size, c.chunk);
    RunUntilDone(index);
    ASSERT_EQ(VX_FileRequest::IsLoaded(&queue_, index), 1) << c.name << " " << c.offset;
    const VX_FileRequest* r = queue_.GetRecord(index);
    EXPECT_EQ(r->size, c.expectSize);
    EXPECT_EQ(r->done, c.expectSize);
    EXPECT_EQ(std::memcmp(buffer.data(), file.data() + c.offset, c.expectSize), 0) << c.offset << " " << c.chunk;
    EXPECT_EQ(buffer[c.expectSize], 0xEE);
    VX_FileRequest::Release(&queue_, index);
  }
}

// Global, so that the observer, a lambda without captures, can reach it.
std::vector<size_t> g_reads;

TEST_F(FileReaderTest, AChunkLimitsEverySingleRead) {
  const Bytes file = Pattern(200000, 3);
  Put("chunked.bin", file);
  // The last read takes what is left: 200000 - 3 * 65536 = 3392, and from offset 190000 the 10000
  // bytes split into 4000, 4000 and 2000. Chunk 0 sets no limit, and a size below the chunk is
  // read exactly.
  struct Case {
    uint32_t offset, size, chunk;
    std::vector<size_t> reads;
  } cases[] = {
      {0, 0, 65536, {65536, 65536, 65536, 3392}},
      {0, 0, 0, {200000}},
      {190000, 0, 4000, {4000, 4000, 2000}},
      {0, 10, 65536, {10}},
  };
  for (const Case& c : cases) {
    Bytes buffer(200000, 0);
    g_reads.clear();
    host::fs::SetReadObserver([](size_t n) { g_reads.push_back(n); });
    const uint32_t index = Request(buffer.data(), PathOf("chunked.bin"), c.offset, c.size, c.chunk);
    RunUntilDone(index);
    // Taken out before the sizes are compared, so later reads cannot add to the list.
    host::fs::SetReadObserver(nullptr);
    EXPECT_EQ(g_reads, c.reads) << c.offset << " " << c.chunk;
    EXPECT_EQ(std::memcmp(buffer.data(), file.data() + c.offset, queue_.GetRecord(index)->done), 0);
    VX_FileRequest::Release(&queue_, index);
  }
}

TEST_F(FileReaderTest, MissingAndShortFilesFailWithTheirErrorAndAZeroedTail) {
  Put("short.bin", Pattern(60));
  // The short file holds 60 of the 100 bytes asked for, so it fails as a read error with 60 done.
  // A missing buffer counts as an open error even though the file exists.
  struct Case {
    const char* name;
    bool withBuffer;
    uint32_t error;
    uint32_t done;
  } cases[] = {{"missing.bin", true, VX_FileRequest::kOpenError, 0},
               {"short.bin", true, VX_FileRequest::kReadError, 60},
               {"short.bin", false, VX_FileRequest::kOpenError, 0}};
  for (const Case& c : cases) {
    Bytes buffer(100, 0xAB);
    // The queue's own code is cleared for each case; otherwise the second open error could pass on
    // a value left from before.
    queue_.ErrorCode = 0;
    uint32_t index = Request(c.withBuffer ? buffer.data() : nullptr, PathOf(c.name), 0, 100);
    RunUntilDone(index);
    EXPECT_EQ(VX_FileRequest::IsLoaded(&queue_, index), 0) << c.name;
    EXPECT_EQ(VX_FileRequest::IsFailed(&queue_, index), 1) << c.name;
    EXPECT_EQ(VX_FileRequest::GetError(&queue_, index), c.error) << c.name;
    EXPECT_EQ(queue_.ErrorCode, c.error) << c.name;
    EXPECT_EQ(queue_.GetRecord(index)->done, c.done);
    if (c.withBuffer) {
      // A failed request leaves no old bytes behind: what was read stays, and the rest of the
      // buffer becomes 0 instead of 0xAB. For the missing file that is the whole buffer.
      Bytes expected(100, 0);
      if (c.done) std::memcpy(expected.data(), Pattern(60).data(), 60);
      EXPECT_EQ(buffer, expected) << c.name;
    }
    // A failed request still holds its record and has to be released like a loaded one.
    EXPECT_EQ(VX_FileRequest::Release(&queue_, index), 1);
  }
}

TEST_F(FileReaderTest, APauseNeverPassesOffAnUnreadBufferAsLoaded) {
  constexpr int kFiles = 30;
  std::vector<Bytes> buffers(kFiles, Bytes(65536));
  std::vector<uint32_t> indices;
  for (int i = 0; i < kFiles; ++i)
    indices.push_back(Request(buffers[i].data(), Put("p" + std::to_string(i), Pattern(65536, i))));
  // Safe to run at any moment: it looks only at requests that claim to be loaded and compares
  // their bytes. The fatal assertion leaves just this lambda, not the test.
  auto checkLoaded = [&] {
    for (int i = 0; i < kFiles; ++i)
      if (VX_FileRequest::IsLoaded(&queue_, indices[i])) {
        ASSERT_EQ(buffers[i], Pattern(65536, i)) << i;
      }
  };
  Frame();
  reader_.Pause();
  // Pausing is only a request. Frames go on until the reader confirms it, and the buffers are
  // checked on each of them, since this is when a dropped read could be mistaken for a finished
  // one.
  while (!reader_.IsPaused()) {
    Frame();
    checkLoaded();
  }
  // Serving goes on while paused and must not hand anything over to the reader.
  for (int n = 0; n < 5; ++n) Frame();
  checkLoaded();
  int waiting = 0;
  // Once paused there are two outcomes: loaded, or back in the requested state. None may be failed
  // or stuck as taken.
  for (uint32_t index : indices) {
    EXPECT_EQ(VX_FileRequest::IsFailed(&queue_, index), 0);
    EXPECT_NE(queue_.GetRecord(index)->state, VX_FileRequest::kTaken);
    if (!VX_FileRequest::IsLoaded(&queue_, index)) {
      EXPECT_EQ(queue_.GetRecord(index)->state, VX_FileRequest::kRequested);
      ++waiting;
    }
  }
  // Matches the queue's own count against the records, so a returned request was neither lost nor
  // queued twice.
  EXPECT_EQ(queue_.PendingCount(), static_cast<uint32_t>(waiting));

  reader_.Resume();
  for (int i = 0; i < kFiles; ++i) {
    RunUntilDone(indices[i]);
    ASSERT_EQ(VX_FileRequest::IsLoaded(&queue_, indices[i]), 1);
  }
  checkLoaded();

  // The mode switch: pause, reset the queue, resume, and new requests run as before.
  reader_.Pause();
  while (!reader_.IsPaused()) Frame();
  // Done only after the pause is confirmed, when no read is under way that could still refer to
  // the records being cleared.
  queue_.Reset();
  reader_.Resume();
  Bytes buffer(10);
  uint32_t index = Request(buffer.data(), Put("after", Pattern(10, 9)));
  RunUntilDone(index);
  EXPECT_EQ(buffer, Pattern(10, 9));
}

TEST_F(FileReaderTest, AScrambledArchiveIsFinishedOnlyOnceUnscrambled) {
  const Bytes archive = kit::WritePac({{"entry", Pattern(999, 3)}});
  // The scramble is keyed to the lower-case bare name, while the file is stored in a folder under
  // capitals. The reader has to reduce the path to the same form to get the data back.
  const std::string path = Put("chr/AB_COL.pac", kit::ScramblePac(archive, "ab_col.pac"));
  const std::string plainPath = Put("chr/plain.pac", archive);
  // Holds the decoder, so that the archive stays queued long enough to be observed.
  decoder_.Stop();
  Bytes buffer(archive.size());
  uint32_t index = Request(buffer.data(), path);
  while (!decoder_.Contains(buffer.data())) Frame();
  // The bytes have been read by now, so these frames would finish the request if serving did not
  // wait for the decoder.
  for (int n = 0; n < 3; ++n) Frame();
  EXPECT_EQ(VX_FileRequest::IsDone(&queue_, index), 0);
  decoder_.Start();
  RunUntilDone(index);
  EXPECT_EQ(buffer, archive);

  // The same content stored unscrambled must arrive unchanged; decoding it by mistake would spoil
  // it.
  Bytes plain(archive.size());
  index = Request(plain.data(), plainPath);
  RunUntilDone(index);
  EXPECT_EQ(plain, archive);
}

TEST_F(FileReaderTest, WaitIdleReturnsOnceEveryHandedFileIsReadAndDecoded) {
  EXPECT_EQ(reader_.WaitIdle(0), 1);  // nothing handed over
  const Bytes archive = kit::WritePac({{"entry", Pattern(999, 3)}});
  std::vector<Bytes> buffers(8, Bytes(archive.size()));
  std::vector<uint32_t> indices;
  for (int i = 0; i < 7; ++i) indices.push_back(Request(buffers[i].data(), Put("w" + std::to_string(i), archive)));
  decoder_.Stop();
  indices.push_back(Request(buffers[7].data(), Put("chr/AB_COL.pac", kit::ScramblePac(archive, "ab_col.pac"))));
  // Forty handles are free, so one serving hands over all eight files.
  VX_ServeFileRequests(&queue_, &reader_, &busy_, &free_);
  EXPECT_EQ(reader_.WaitIdle(20), 0);  // the scrambled archive waits for the decode thread
  decoder_.Start();
  ASSERT_EQ(reader_.WaitIdle(60000), 1);
  // The idle wait says that the work is over; serving once more brings the records up to date
  // before they are checked.
  VX_ServeFileRequests(&queue_, &reader_, &busy_, &free_);
  for (size_t i = 0; i < indices.size(); ++i) {
    EXPECT_EQ(VX_FileRequest::IsLoaded(&queue_, indices[i]), 1) << i;
    EXPECT_EQ(buffers[i], archive) << i;
  }
}

TEST(PacDecodeQueue, QueuesOnlyScrambledDataUnderScrambledNames) {
  // Not started until the submissions are checked, so an accepted buffer is sure to be still
  // queued when Contains is asked.
  VX_PacDecodeQueue decoder;
  Bytes archive = kit::WritePac({{"e", Pattern(40)}});
  Bytes packed = kit::WriteCompressedPac(archive);
  Bytes other = Pattern(40, 1);
  // The refusals in turn: a plain archive, a compressed one, data of only 3 bytes, a name without
  // an extension and a different extension. The capitals in the accepted name make no difference.
  EXPECT_EQ(decoder.Submit(archive.data(), archive.size(), "data\\x.pac"), 0);
  EXPECT_EQ(decoder.Submit(packed.data(), packed.size(), "x.pac"), 0);
  EXPECT_EQ(decoder.Submit(other.data(), 3, "x.pac"), 0);
  EXPECT_EQ(decoder.Submit(other.data(), other.size(), "pac"), 0);
  EXPECT_EQ(decoder.Submit(other.data(), other.size(), "x.bin"), 0);
  EXPECT_EQ(decoder.IsEmpty(), 1);
  EXPECT_EQ(decoder.Submit(other.data(), other.size(), "X.PAC"), 1);
  EXPECT_EQ(decoder.Contains(other.data()), 1);
  decoder.Start();
  EXPECT_EQ(decoder.WaitDrained(60000), 1);
  EXPECT_EQ(decoder.Contains(other.data()), 0);
  Bytes expected = Pattern(40, 1);
  // Bytes that were never scrambled serve as well here, as both sides apply the same
  // transformation. The seed comes from the lower-case name though the buffer was submitted as
  // X.PAC, so case must not affect it.
  VX_PacUnscrambleInPlace(expected.data(), 40, VX_PacNameSeed("x.pac"));
  EXPECT_EQ(other, expected);
}

TEST_F(FileReaderTest, FinderCountsListsAndWalksMatches) {
  Put("pacs/a.pac", Pattern(3));
  Put("pacs/B.PAC", Pattern(5));
  Put("pacs/c.txt", Pattern(1));
  // Capitals and a backslash in the pattern still match the stored folder, and *.pac also finds
  // B.PAC.
  const std::string pattern = PathOf("PACS\\*.pac");
  EXPECT_EQ(reader_.CountFiles(pattern.c_str()), 2);
  EXPECT_EQ(reader_.CountFiles(PathOf("pacs/*.none").c_str()), 0);

  char list[32];
  // The marker bytes show where writing stopped. Two names of five characters, each with a line
  // end, take 12 bytes, and no terminator follows them.
  std::memset(list, '#', sizeof(list));
  EXPECT_EQ(reader_.ListFiles(list, sizeof(list), 9, pattern.c_str()), 2);
  EXPECT_EQ(std::string(list, 12), "a.pac\nB.PAC\n");
  EXPECT_EQ(list[12], '#');
  // The third argument limits the number of names, here to one, although the buffer has room for
  // both.
  EXPECT_EQ(reader_.ListFiles(list, sizeof(list), 1, pattern.c_str()), 1);
  // With 8 bytes the first name takes 6, and the second would need 12 in all, so it is left out
  // whole rather than cut.
  EXPECT_EQ(reader_.ListFiles(list, 8, 9, pattern.c_str()), 1);  // the second name does not fit
  EXPECT_EQ(reader_.ListFiles(nullptr, 8, 9, pattern.c_str()), 0);

  VX_FindRecord record;
  reader_.BeginFind();
  ASSERT_EQ(reader_.FindNext(&record, pattern.c_str()), 1);
  EXPECT_STREQ(record.name, "a.pac");
  EXPECT_EQ(record.sizeLow, 3u);
  ASSERT_EQ(reader_.FindNext(&record, pattern.c_str()), 1);
  EXPECT_STREQ(record.name, "B.PAC");
  EXPECT_EQ(reader_.FindNext(&record, pattern.c_str()), 0);
  // Asking again after the end keeps answering 0 and does not start the search over.
  EXPECT_EQ(reader_.FindNext(&record, pattern.c_str()), 0);
  reader_.EndFind();

  EXPECT_EQ(reader_.GetFileSize(PathOf("PACS/b.pac").c_str(), 0), 5u);
  // A missing file answers the largest 32-bit value, which keeps it apart from an empty file of
  // size 0.
  EXPECT_EQ(reader_.GetFileSize(PathOf("pacs/none").c_str(), 0), 0xFFFFFFFFu);
}

}  // namespace
