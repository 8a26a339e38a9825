// The leaderboards against a hub on 127.0.0.1 whose clock is set to a chosen time: the
// board data file's periods, the uploads' scores and ranks, reads, and failures.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <thread>
#include <vector>

#include "game/online/ranking.h"
#include "game/online/ranking_board_file.h"
#include "game/online/ranking_boards.h"
#include "game/online/ranking_calendar.h"
#include "game/online/ranking_platform.h"
#include "game/online/ranking_thread_manager.h"
#include "game/online/replay_transfer.h"
#include "host/online/hub/hub.h"
#include "host/online/platform.h"
#include "host/online/client.h"

namespace {

namespace online = host::online;
namespace cal = ranking_calendar;

// Runs the real reader, writer and worker threads against a hub inside the test process. Each test
// calls StartAt itself instead of a SetUp, because the hub's time and its boards differ from test
// to test. Requests are started on the reader or writer and then polled through Frames, which
// plays the part of the game loop.
class RankingHubTest : public ::testing::Test {
 protected:
  // Signs in as "alba" at a hub whose clock reads `now`; `missing` is left off the hub's boards.
  void StartAt(int64_t now, const char* missing = nullptr) {
    // The board names are needed further down, where the fighters' boards are registered by their
    // names in this table.
    GAME_CRankingBoard::SetDefinitions();
    // A hub of its own: tests run side by side in one folder.
    const std::string dir = std::string("ranking-hub-") + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // A database left by an earlier run would bring its old scores and ranks into this one.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    online::hub::HubOptions o;
    // Port 0 lets the system pick a free port, so tests running side by side do not collide. The
    // real port is known after Start, which is why the address is built later.
    o.port = 0;
    o.database = dir + "/hub.db";
    o.keyFile = dir + "/hub.key";
    // The hub's clock is shifted, not stopped: it reads `now` at the start and moves on with real
    // time. Stamps taken from it are therefore compared with a tolerance.
    o.timeOffset = now - int64_t(std::time(nullptr));
    for (const char* name : {"WINALL", "MONTH0ALL", "MONTH1ALL", "WEEK0ALL", "WEEK1ALL", "SCOREALL", "POINT",
                             "PSRALL"})
      if (!missing || std::string(name) != missing) o.definitions.boards.push_back(name);
    // Win boards of fighters 0 and 1, the score board of fighter 0, and the rating boards of
    // fighters 0 to 2. An upload to a board left out of this list would fail.
    for (int32_t n : {2, 3, 24, 45, 46, 47}) o.definitions.boards.push_back(GAME_CRankingBoard::Get(n)->name);
    std::string error;
    ASSERT_TRUE(hub_.Start(o, &error)) << error;
    const std::string address = "127.0.0.1:" + std::to_string(hub_.Port());
    // The environment must be complete before StartPlatform, as it names the hub and the user to
    // sign in with.
    setenv("XDG_DATA_HOME", "xdg", 1);
    setenv("KS_ONLINE", "lan", 1);
    setenv("KS_HUB", address.c_str(), 1);
    setenv("KS_ONLINE_USER", "alba", 1);
    ASSERT_EQ(online::StartPlatform(), 1);
    ASSERT_EQ(VXSTEAM_CRankingThreadManager::Get()->Start(), 1);
    reader_ = std::make_unique<VXSTEAM_CRankingReader>();
    writer_ = std::make_unique<VXSTEAM_CRankingWriter>();
  }
  void TearDown() override {
    // Goes down in the reverse order of the start: the threads stop before the reader and writer
    // are destroyed, and the platform shuts down while the hub is still there.
    VXSTEAM_CRankingThreadManager::Get()->Stop();
    reader_.reset();
    writer_.reset();
    online::ShutdownPlatform();
    hub_.Stop();
  }

  // Frames of the callback pump and the receive step until the poll stops answering −100.
  template <typename Poll>
  int Frames(Poll poll) {
    // With a sleep of 1 ms per pass this waits at least 20 seconds before giving up, and a timeout
    // comes back as -100, which no caller here accepts.
    for (int i = 0; i < 20000; ++i) {
      // The callbacks run before the steps, so what arrived in this pass can be taken up by the
      // reader and writer and seen by the poll at once.
      online::RunCallbacks();
      reader_->Step();
      writer_->Step();
      const int r = poll();
      if (r != -100) return r;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return -100;
  }
  // Gives the start's result if the request is refused at once, otherwise the final one, so a
  // caller cannot tell from the value at which stage an upload failed.
  int Upload(const RankingUploadRequest& request) {
    const int started = writer_->Write(request);
    if (started != 0) return started;
    // The second Write is made while the first is still in flight and must be turned away without
    // disturbing it. The poll below still has to deliver the first upload's result.
    EXPECT_EQ(writer_->Write(request), ranking::kBusy);
    return Frames([&] { return writer_->GetResult(); });
  }
  // The player's own entry of board `number` (rank 0 when there is none).
  RankingEntry Own(int32_t number, RankingReadHead* head = nullptr) {
    // Leaves the range at its defaults and offers room for a single entry, so the reader has to
    // pick out the player's own one.
    RankingReadRequest request;
    request.board = number;
    request.details.flags = RankingReadDetails::kOwnEntry;
    EXPECT_EQ(reader_->Read(request), 0);
    RankingEntry entry{};
    RankingReadHead h{};
    EXPECT_EQ(Frames([&] { return reader_->GetResult(&entry, 1, &h); }), 0);
    if (head) *head = h;
    return entry;
  }
  // Goes through the platform's storage, so StartAt has to come first.
  void PutFile(const RankingBoardFile& file) {
    std::vector<uint8_t> bytes(RankingBoardFile::kSize);
    file.Serialize(bytes.data());
    ASSERT_TRUE(online::FileWrite(RankingBoardFile::kName, bytes.data(), uint32_t(bytes.size())));
  }
  RankingBoardFile GetFile() {
    std::vector<uint8_t> bytes(RankingBoardFile::kSize);
    RankingBoardFile file;
    EXPECT_EQ(online::FileRead(RankingBoardFile::kName, bytes.data(), uint32_t(bytes.size())),
              int32_t(RankingBoardFile::kSize));
    EXPECT_EQ(RankingBoardFile::Parse(bytes.data(), bytes.size(), &file), nullptr);
    return file;
  }

  online::hub::Hub hub_;
  std::unique_ptr<VXSTEAM_CRankingReader> reader_;
  std::unique_ptr<VXSTEAM_CRankingWriter> writer_;
  GAMESTEAM_CRanking ranking_;
  // Storage handed to the Build calls for the request they make. The tests finish with one request
  // before building the next here.
  alignas(8) uint8_t buffer_[ranking::kUploadBufferSize];
};

// 2026-02-10, a Tuesday of an odd month (parity 2: "MONTH1ALL"); week 829 (odd: "WEEK0ALL").
const int64_t kFebruary = cal::UtcSeconds(2026, 1, 10) + 3600;

// One upload meets both cases at once: the monthly total is out of date and is dropped (6 becomes
// 0 + 1), while the weekly total is still current and grows (2 + 1 = 3).
TEST_F(RankingHubTest, AWonMatchAddsToTheTotalsAndClearsANewMonthFirst) {
  StartAt(kFebruary);
  RankingBoardFile before;
  before.monthlyStamp = uint32_t(cal::UtcSeconds(2026, 0, 28));  // January
  // Monday 9 February. The week began on Sunday the 8th, so this stamp still counts as the same
  // week.
  before.weeklyStamp = uint32_t(kFebruary - 86400);               // this week
  before.records[21].score = 6;
  before.records[22].score = 2;
  before.records[22].details[0] = 1;
  before.records[1].score = 30;
  PutFile(before);
  // Fighter 1 won, so the win board is 2 + 1 = 3. The point total is past the signed 32-bit range
  // and reaches the hub as 2147483647.
  const RankingUploadRequest* request = ranking_.BuildMatchRequest(buffer_, true, 1, true, 7812997300ull, 1612, 640, 512);
  ASSERT_EQ(Upload(*request), 0);
  struct Case {
    int32_t number;
    const char* name;
    int64_t score;
  } cases[] = {{21, "MONTH1ALL", 1}, {22, "WEEK0ALL", 3}, {1, "WINALL", 31}, {3, nullptr, 1}, {43, "POINT", 2147483647}};
  for (const Case& c : cases) {
    // The upload leaves the rank it got in the board table, where it can be read without asking
    // the hub again.
    EXPECT_EQ(GAME_CRankingBoard::Get(c.number)->lastRank, 1) << c.number;
    RankingReadHead head{};
    const RankingEntry own = Own(c.number, &head);
    EXPECT_EQ(own.globalRank, 1) << c.number;
    EXPECT_EQ(head.firstRank, 1) << c.number;
    EXPECT_EQ(head.count, 1u) << c.number;
    EXPECT_EQ(own.Score(), c.score) << c.number;
    EXPECT_EQ(own.name[0], u'a');
  }
  // Column 0 is the score and column n + 1 is detail n. Detail 0 counts losses, so the 1 from the
  // file gets 0 added.
  EXPECT_EQ(Own(22).columns[1].value, 1) << "a win adds no loss";
  const RankingBoardFile after = GetFile();
  EXPECT_NEAR(after.monthlyStamp, kFebruary, 60) << "the hub's clock runs on";
  // A stamp moves when its period turns over, not at every upload.
  EXPECT_EQ(after.weeklyStamp, before.weeklyStamp);
  EXPECT_EQ(after.records[21].score, 1u);
  EXPECT_EQ(after.records[1].score, 31u);
  EXPECT_EQ(after.records[43].score, 0u) << "absolute boards keep no total";
  // The monthly board of February's parity is where a replay is attached.
  EXPECT_EQ(online::GetLeaderboardName(writer_->MonthlyBoard()), "MONTH1ALL");
}

TEST_F(RankingHubTest, ANewWeekClearsTheWeeklyTotalsAndALossCounts) {
  StartAt(kFebruary);
  RankingBoardFile before;
  // 3 February lies in the same month but in the week before, so a single stamp value keeps the
  // monthly totals and clears the weekly ones.
  before.monthlyStamp = before.weeklyStamp = uint32_t(kFebruary - 7 * 86400);
  before.records[21].score = 6;
  before.records[22].score = 2;
  PutFile(before);
  ASSERT_EQ(Upload(*ranking_.BuildMatchRequest(buffer_, true, 0, false, 10, 1, 2, 3)), 0);
  // A loss sends score 0 and detail 0 = 1, both to be added: 6 + 0 = 6 wins and 0 + 1 = 1 loss.
  EXPECT_EQ(Own(21).Score(), 6) << "same month";
  EXPECT_EQ(Own(21).columns[1].value, 1) << "a loss";
  EXPECT_EQ(Own(22).Score(), 0) << "the week's wins start again";
  EXPECT_NEAR(GetFile().weeklyStamp, kFebruary, 60) << "the hub's clock runs on";
}

TEST_F(RankingHubTest, AbsoluteScoresSkipTheBoardFile) {
  StartAt(kFebruary);
  // 12,345,678 points in the score mode: 123 on the main and the fighter's board.
  ASSERT_EQ(Upload(*ranking_.BuildScoreRequest(buffer_, 0, 12345678, 0, 0, 2, 0)), 0);
  // 12345678 / 100000 is 123.45, cut to 123. Board 23 is the main one and board 24 is 24 + fighter
  // 0.
  EXPECT_EQ(Own(23).Score(), 123);
  EXPECT_EQ(Own(24).Score(), 123);
  EXPECT_EQ(Own(24).columns[2].value, 2) << "detail 1: the settings index";
  // Neither board keeps a running total, so the upload has no reason to create the data file.
  EXPECT_FALSE(online::FileExists(RankingBoardFile::kName));
}

TEST_F(RankingHubTest, FailuresAnswer100AndLeaveTheFileAsItWas) {
  // February's parity picks MONTH1ALL for board 21, so leaving that name out makes the current
  // month's board unknown to the hub.
  StartAt(kFebruary, "MONTH1ALL");
  // A file of the wrong size is refused before anything is written or uploaded.
  std::vector<uint8_t> broken(100, 0xEE);
  ASSERT_TRUE(online::FileWrite(RankingBoardFile::kName, broken.data(), uint32_t(broken.size())));
  const RankingUploadRequest* match = ranking_.BuildMatchRequest(buffer_, true, 0, true, 10, 1, 2, 3);
  EXPECT_EQ(Upload(*match), ranking::kFailed);
  // The buffer is larger than the file, so a file that had grown would show in the byte count.
  std::vector<uint8_t> back(200);
  EXPECT_EQ(online::FileRead(RankingBoardFile::kName, back.data(), 200), 100);
  back.resize(100);
  EXPECT_EQ(back, broken);
  // WINALL does exist on this hub, so a rank of 0 means the upload stopped at the bad file before
  // reaching any board.
  EXPECT_EQ(Own(1).globalRank, 0) << "nothing uploaded";
  // A file that is there but reads back empty is not taken for a missing one.
  ASSERT_TRUE(online::FileWrite(RankingBoardFile::kName, broken.data(), 0));
  ASSERT_TRUE(online::FileExists(RankingBoardFile::kName));
  // Taking the empty file for a missing one would start from zero totals and overwrite the
  // player's record.
  EXPECT_EQ(Upload(*match), ranking::kFailed);
  EXPECT_TRUE(online::FileExists(RankingBoardFile::kName));
  EXPECT_EQ(online::FileRead(RankingBoardFile::kName, back.data(), uint32_t(back.size())), 0)
      << "not written over with zeros";
  // A board the hub does not know fails the upload and the read.
  ASSERT_TRUE(online::FileDelete(RankingBoardFile::kName));
  // The file was deleted first so that it cannot be the cause: the unknown board alone makes this
  // upload fail.
  EXPECT_EQ(Upload(*ranking_.BuildMonthlyDetailRequest(buffer_, true, 0, 1)), ranking::kFailed);
  EXPECT_EQ(GAME_CRankingBoard::Get(21)->lastRank, 0);
  RankingReadRequest read;
  read.board = 21;
  // The read starts normally because 21 is a valid number; that the hub lacks the board comes out
  // later, in the poll.
  ASSERT_EQ(reader_->Read(read), 0);
  RankingEntry entry{};
  RankingReadHead head{};
  EXPECT_EQ(Frames([&] { return reader_->GetResult(&entry, 1, &head); }), ranking::kFailed);
  // Board numbers outside the table are refused at once.
  read.board = 84;
  EXPECT_EQ(reader_->Read(read), ranking::kFailed);
  RankingUploadRequest bad{};
  bad.boardCount = 1;
  bad.boards[0].number = 90;
  EXPECT_EQ(writer_->Write(bad), ranking::kFailed);
  bad.boardCount = 17;
  EXPECT_EQ(writer_->Write(bad), ranking::kFailed);
}

TEST_F(RankingHubTest, BeforeTheWeeksBeganNothingIsReadOrUploaded) {
  // An hour before the first week the week parity is 0, and a weekly board has no name then. Reads
  // are refused at the start even for board 1, whose name does not depend on the period.
  StartAt(cal::WeekEpoch() - 3600);
  RankingReadRequest read;
  read.board = 1;
  EXPECT_EQ(reader_->Read(read), ranking::kFailed);
  EXPECT_EQ(Upload(*ranking_.BuildPointRequest(buffer_, 5)), ranking::kFailed);
  EXPECT_EQ(GAME_CRankingBoard::Get(43)->lastRank, 0);
}

TEST_F(RankingHubTest, AGlobalRangeAndTheLastRankOnly) {
  StartAt(kFebruary);
  ASSERT_EQ(Upload(*ranking_.BuildPointRequest(buffer_, 500)), 0);
  RankingReadRequest read;
  read.board = 43;
  read.details.rangeStart = 1;
  read.details.rangeCount = 30;
  ASSERT_EQ(reader_->Read(read), 0);
  // The entries start zeroed, so a rank of 0 marks the end of the list in the caller's array.
  std::vector<RankingEntry> entries(101);
  RankingReadHead head{};
  ASSERT_EQ(Frames([&] { return reader_->GetResult(entries.data(), 101, &head); }), 0);
  EXPECT_EQ(head.count, 1u) << "the board's total";
  EXPECT_EQ(entries[0].globalRank, 1);
  EXPECT_EQ(entries[0].Score(), 500);
  EXPECT_EQ(entries[1].globalRank, 0) << "the list ends";
  read.details.flags = RankingReadDetails::kLastRankOnly;
  ASSERT_EQ(reader_->Read(read), 0);
  // Called without Frames in between and with no room for entries: the rank comes from the upload
  // before, not from a new download.
  EXPECT_EQ(reader_->GetResult(nullptr, 0, &head), 0);
  EXPECT_EQ(head.lastRank, 1);
}

TEST_F(RankingHubTest, TheUploadedReplayStandsWithTheMonthlyEntry) {
  StartAt(kFebruary);
  GAME_InitRanking();  // the program's own reader and writer, stepped by the receive step
  VX_CRankingWriter* writer = VX_CRankingWriter::Get();
  // The interface and the program's getter must give the same writer, as the replay has to find
  // the monthly board of the writer that did the upload.
  ASSERT_EQ(writer, GAME_GetRankingWriter());
  ASSERT_EQ(writer->Write(*ranking_.BuildMatchRequest(buffer_, true, 0, true, 10, 1, 2, 3)), 0);
  EXPECT_EQ(Frames([&] {
              // Frames steps the fixture's own reader and writer, not the program's, so the poll
              // has to step this one itself or it would stay busy.
              writer->Step();
              return writer->GetResult();
            }),
            0);
  const std::vector<uint8_t> replay(361960, 0x5A);
  uint32_t request[3] = {};
  VXSTEAM_CReplayUploader* uploader = VXSTEAM_CReplayUploader::Get();
  uploader->CreateTask();
  // The match upload has to come first: it puts the player's entry on the monthly board, and the
  // replay's handle is attached to that entry.
  ASSERT_EQ(uploader->Upload(request, replay.data(), uint32_t(replay.size())), 0);
  EXPECT_EQ(Frames([&] { return uploader->Poll(nullptr); }), 0);
  ASSERT_NE(uploader->SharedHandle(), online::kInvalidShareHandle);
  EXPECT_EQ(Own(21).fileHandle, uploader->SharedHandle()) << "attached to this month's board";
}

// The read around the player answers the player's own entry, wherever it stands: the
// download starts 50 places above, so its first entry is another player's.
TEST_F(RankingHubTest, TheReadAroundThePlayerAnswersTheOwnEntryBelowOthers) {
  // The others score 900 and 700 and alba 500, so alba stands third and an answer taken from the
  // top of the download would be bram's.
  StartAt(kFebruary);
  for (const char* user : {"bram", "cato"}) {
    online::Client other;
    online::ClientOptions options;
    options.hub = "127.0.0.1:" + std::to_string(hub_.Port());
    options.user = user;
    // Each user has a key folder apart from the others, so the two sign in as different players.
    options.dataDir = std::string(user) + "-keys";
    options.peerHost = "127.0.0.1";
    std::string error;
    ASSERT_TRUE(other.Connect(options, &error)) << error;
    // These uploads go straight to the client by board name, past the game's writer, so they touch
    // neither alba's data file nor the board table's last rank.
    const online::CallId call = other.UploadScore("POINT", online::kForceUpdate, user[0] == 'b' ? 900 : 700, nullptr, 0);
    bool uploaded = false;
    for (int i = 0; i < 20000 && !uploaded; ++i) {
      // The events are matched by call id, so the answer to some other call cannot end the wait.
      for (const online::ClientEvent& e : other.TakeEvents())
        uploaded |= e.call == call && e.kind == online::ClientEvent::ScoreUploaded && e.result == 1;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(uploaded) << user;
  }
  ASSERT_EQ(Upload(*ranking_.BuildPointRequest(buffer_, 500)), 0);
  EXPECT_EQ(GAME_CRankingBoard::Get(43)->lastRank, 3);
  RankingReadHead head{};
  const RankingEntry own = Own(43, &head);
  EXPECT_EQ(own.globalRank, 3);
  EXPECT_EQ(own.Score(), 500);
  EXPECT_EQ(own.name[0], u'a') << "alba's entry, not the first one downloaded";
  EXPECT_EQ(head.firstRank, 3);
  // The count covers the whole board, although there was room for one entry.
  EXPECT_EQ(head.count, 3u) << "the board's total";
}

}  // namespace
