/*
 * Checks what the hub stores for its users: files under a quota, shared files, statistics,
 * achievements and score boards. Files and statistics belong to one user, while a share handle or
 * a board lets another user see what was stored. FileWrite answers directly, whereas sharing,
 * downloads, statistics and scores answer through events. The last test runs the hub as a separate
 * process, kills it in the middle of writing and checks that the acknowledged files are there
 * after a restart.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>

#include "host/online/test/hub_test_util.h"

namespace {

using namespace hubtest;

std::vector<uint8_t> Pattern(size_t n, uint8_t seed) {
  std::vector<uint8_t> v(n);
  // The last term keeps the bytes from repeating every 256, so a block that is lost or swapped
  // shows up. With seed 7, v[0] is 7 and v[1] is 138, and v[256] is 8 where it would otherwise be
  // 7 again. The seed tells one file's content from another's.
  for (size_t i = 0; i < n; ++i) v[i] = uint8_t(i * 131 + seed + (i >> 8));
  return v;
}

class HubStorageTest : public ::testing::Test {
 protected:
  // The quota has to be in the options before the hub starts, so a test calls this first with its
  // own value; SetUp could not know it.
  void StartHub(uint64_t quota) {
    hub::HubOptions o = TestHubOptions("hub");
    o.quotaBytes = quota;
    std::string error;
    ASSERT_TRUE(hub_.Start(o, &error)) << error;
    ASSERT_TRUE(a_.Connect(TestClientOptions(hub_.Port(), "alba"), &error)) << error;
    ASSERT_TRUE(b_.Connect(TestClientOptions(hub_.Port(), "bram"), &error)) << error;
  }
  hub::Hub hub_;
  Client a_, b_;
};

TEST_F(HubStorageTest, AReplaySharedByOneUserIsReadByAnother) {
  StartHub(8u << 20);
  const std::vector<uint8_t> replay = Pattern(361960, 7);
  ASSERT_EQ(a_.FileWrite("ks.rep", replay.data(), uint32_t(replay.size())), 1);
  EventWaiter wa(&a_), wb(&b_);
  ClientEvent e;
  ASSERT_TRUE(wa.Wait(ClientEvent::FileShared, &e, a_.FileShare("ks.rep")));
  ASSERT_EQ(e.result, 1u);
  const ShareHandle handle = e.handle;
  EXPECT_EQ(handle >> 56, 0u);
  // The handle stays with the file when it is written again.
  ASSERT_EQ(a_.FileWrite("ks.rep", replay.data(), uint32_t(replay.size())), 1);
  ASSERT_TRUE(wa.Wait(ClientEvent::FileShared, &e, a_.FileShare("ks.rep")));
  EXPECT_EQ(e.handle, handle);
  ASSERT_TRUE(wb.Wait(ClientEvent::UgcDownloaded, &e, b_.UgcDownload(handle)));
  EXPECT_EQ(e.result, 1u);
  EXPECT_EQ(e.member, a_.Id());
  std::vector<uint8_t> got;
  // The event reports that the download is done and who owns the file; the bytes are then fetched
  // from the client by handle.
  ASSERT_TRUE(b_.DownloadedFile(handle, &got));
  EXPECT_EQ(got, replay);
  // An unknown handle and the invalid one fail.
  for (ShareHandle h : {handle ^ 1, kInvalidShareHandle}) {
    ASSERT_TRUE(wb.Wait(ClientEvent::UgcDownloaded, &e, b_.UgcDownload(h)));
    EXPECT_NE(e.result, 1u);
  }
  // B's own storage does not see A's file.
  EXPECT_FALSE(b_.FileRead("ks.rep", &got));
}

TEST_F(HubStorageTest, QuotaNamesAndDeletion) {
  StartHub(400000);
  const std::vector<uint8_t> replay = Pattern(361960, 1);
  const std::vector<uint8_t> card = Pattern(50000, 2);
  EXPECT_EQ(a_.FileWrite("ks.rep", replay.data(), uint32_t(replay.size())), 1);
  // 361960 and 50000 make 411960, above the 400000 allowed. The rewrite below fits because the new
  // content replaces the old in the count; added to it, the sum would be 723920.
  EXPECT_EQ(a_.FileWrite("DCARD.UMS", card.data(), uint32_t(card.size())), 2);  // over the quota
  EXPECT_EQ(a_.FileWrite("ks.rep", replay.data(), uint32_t(replay.size())), 1);  // a rewrite fits
  uint64_t total = 0, available = 0;
  ASSERT_TRUE(a_.Quota(&total, &available));
  EXPECT_EQ(total, 400000u);
  EXPECT_EQ(available, 400000u - 361960u);
  // Names that climb out of a folder, start at the root, hold a slash or a space, begin with a dot
  // or are empty give 0, which differs from the 2 for a full quota. Ten bytes would fit in the
  // 38040 left, so the name must be the reason.
  for (const char* bad : {"../hub.db", "/etc/passwd", ".hidden", "", "a b", "name/with/slash"})
    EXPECT_EQ(a_.FileWrite(bad, card.data(), 10), 0) << bad;
  bool exists = true;
  uint32_t size = 0;
  // The return value says that the question was answered, and exists carries the answer. It starts
  // as true, so the false has to come from the call.
  ASSERT_TRUE(a_.FileInfo("DCARD.UMS", &exists, &size));
  EXPECT_FALSE(exists);
  ASSERT_TRUE(a_.FileInfo("ks.rep", &exists, &size));
  EXPECT_TRUE(exists);
  EXPECT_EQ(size, 361960u);
  EXPECT_TRUE(a_.FileDelete("ks.rep"));
  EXPECT_FALSE(a_.FileDelete("ks.rep"));
  std::vector<uint8_t> got;
  EXPECT_FALSE(a_.FileRead("ks.rep", &got));
}

TEST_F(HubStorageTest, StatisticsAndAchievementsAreStoredPerUser) {
  StartHub(8u << 20);
  EventWaiter wa(&a_);
  ClientEvent e;
  ASSERT_TRUE(wa.Wait(ClientEvent::StatsReceived, &e, a_.RequestStats()));
  // LastStats holds what the latest StatsReceived brought, so the values are requested again below
  // before the stored ones are checked.
  StatSet s = a_.LastStats();
  ASSERT_EQ(s.stats.size(), 6u);
  ASSERT_EQ(s.achievements.size(), 50u);
  EXPECT_EQ(s.achievements[0].first, "ACHIEVE_ID_01");
  for (const auto& [name, v] : s.stats) EXPECT_EQ(v, 0) << name;
  ASSERT_TRUE(wa.Wait(ClientEvent::StatsStored, &e, a_.StoreStats({{{"stat_05", 7}}, {{"ACHIEVE_ID_03", 1}}})));
  EXPECT_EQ(e.result, 1u);
  // The test definitions do not list stat_99. The read that follows must still find the 7 stored
  // before it.
  ASSERT_TRUE(wa.Wait(ClientEvent::StatsStored, &e, a_.StoreStats({{{"stat_99", 1}}, {}})));
  EXPECT_EQ(e.result, 8u);  // not a statistic of the game: refused, the stored values stand
  ASSERT_TRUE(wa.Wait(ClientEvent::StatsReceived, &e, a_.RequestStats()));
  s = a_.LastStats();
  EXPECT_EQ(s.stats[0], (std::pair<std::string, int32_t>("stat_05", 7)));
  EXPECT_EQ(s.achievements[2].second, 1);
  EventWaiter wb(&b_);
  ASSERT_TRUE(wb.Wait(ClientEvent::StatsReceived, &e, b_.RequestStats()));
  EXPECT_EQ(b_.LastStats().stats[0].second, 0);
}

TEST_F(HubStorageTest, BoardsRankScoresAndCarryAttachedFiles) {
  StartHub(8u << 20);
  EventWaiter wa(&a_), wb(&b_);
  ClientEvent e;
  ASSERT_TRUE(wa.Wait(ClientEvent::BoardFound, &e, a_.FindBoard("NO_SUCH_BOARD")));
  EXPECT_EQ(e.result, 0u);
  const int32_t details[3] = {4, 5, 6};
  ASSERT_TRUE(wa.Wait(ClientEvent::ScoreUploaded, &e, a_.UploadScore("MONTH1ALL", kForceUpdate, 30, details, 3)));
  EXPECT_EQ(e.result, 1u) << "a linked name is a board too";
  ASSERT_TRUE(wa.Wait(ClientEvent::ScoreUploaded, &e, a_.UploadScore("POINT", kForceUpdate, 300, details, 3)));
  EXPECT_EQ(e.rank, 1);
  // 500 beats the 300 of the other user and takes rank 1. The 100 that follows is worse than the
  // user's own 500, so kKeepBest leaves the entry as it is.
  ASSERT_TRUE(wb.Wait(ClientEvent::ScoreUploaded, &e, b_.UploadScore("POINT", kKeepBest, 500, details, 1)));
  EXPECT_EQ(e.rank, 1);
  ASSERT_TRUE(wb.Wait(ClientEvent::ScoreUploaded, &e, b_.UploadScore("POINT", kKeepBest, 100, details, 1)));
  EXPECT_EQ(e.changed, 0) << "a worse score is not kept";
  // kForceUpdate replaces the entry even with a lower score, so 300 becomes 200 and the user
  // stands second behind 500.
  ASSERT_TRUE(wa.Wait(ClientEvent::ScoreUploaded, &e, a_.UploadScore("POINT", kForceUpdate, 200, details, 3)));
  EXPECT_EQ(e.changed, 1);
  EXPECT_EQ(e.rank, 2);
  ASSERT_TRUE(wa.Wait(ClientEvent::BoardFound, &e, a_.FindBoard("POINT")));
  EXPECT_EQ(e.result, 1u);
  EXPECT_EQ(e.size, 2u);
  // A file of the user's own is attached to its entry; another's is refused.
  const std::vector<uint8_t> replay = Pattern(1000, 5);
  ASSERT_EQ(a_.FileWrite("ks.rep", replay.data(), 1000), 1);
  ASSERT_TRUE(wa.Wait(ClientEvent::FileShared, &e, a_.FileShare("ks.rep")));
  const ShareHandle file = e.handle;
  // This user has an entry on the board as well, so the refusal comes from the file belonging to
  // someone else.
  ASSERT_TRUE(wb.Wait(ClientEvent::FileAttached, &e, b_.AttachFile("POINT", file)));
  EXPECT_EQ(e.result, 0u);
  ASSERT_TRUE(wa.Wait(ClientEvent::FileAttached, &e, a_.AttachFile("POINT", file)));
  EXPECT_EQ(e.result, 1u);
  struct Case {
    const char* what;
    uint8_t range;
    // For the global range these are ranks counted from 1, so 2 to 2 gives the second entry alone.
    // Around the user they are offsets from the user's own place, hence the negative start.
    int32_t first, last;
    std::vector<int32_t> scores;
  } cases[] = {
      {"global", kRangeGlobal, 1, 10, {500, 200}},
      {"from rank 2", kRangeGlobal, 2, 2, {200}},
      {"around the user", kRangeAroundUser, -50, 50, {500, 200}},
      {"friends: the own entry", kRangeFriends, -50, 50, {200}},
  };
  for (const Case& c : cases) {
    const CallId call = a_.DownloadScores("POINT", c.range, c.first, c.last);
    ASSERT_TRUE(wa.Wait(ClientEvent::ScoresDownloaded, &e, call)) << c.what;
    // The size is that of the whole board, 2 even where the range returns a single entry.
    EXPECT_EQ(e.size, 2u) << c.what;
    std::vector<BoardEntry> entries;
    ASSERT_TRUE(a_.DownloadedEntries(call, &entries));
    std::vector<int32_t> scores;
    for (const BoardEntry& entry : entries) scores.push_back(entry.score);
    EXPECT_EQ(scores, c.scores) << c.what;
    for (const BoardEntry& entry : entries)
      if (entry.user == a_.Id()) {
        EXPECT_EQ(entry.name, "alba");
        // The rank is the place on the whole board, so it stays 2 in the friends list, where this
        // entry stands alone.
        EXPECT_EQ(entry.globalRank, 2);
        EXPECT_EQ(entry.file, file);
        EXPECT_EQ(entry.detailCount, 3u);
        EXPECT_EQ(entry.details[2], 6);
      }
  }
}

// The hub program as its own process, so it can be killed.
class HubProcess {
 public:
  // Starts the program on a free port and learns which one from the first thing it prints, read
  // through a pipe. KS_BUILD_DIR must be set. The same database and key files are used on each
  // start, so a second start finds what the first one stored.
  bool Start() {
    int out[2];
    if (pipe(out) != 0) return false;
    const std::string program = std::string(std::getenv("KS_BUILD_DIR")) + "/kshub";
    pid_ = fork();
    if (pid_ == 0) {
      dup2(out[1], 1);
      close(out[0]);
      std::FILE* log = std::freopen("hub.log", "a", stderr);
      (void)log;
      execl(program.c_str(), "kshub", "--listen", "127.0.0.1:0", "--database", "proc/hub.db", "--key",
            "proc/hub.key", "--definitions", "proc/defs.txt", (char*)nullptr);
      // Reached when execl fails. _exit ends the child at once, without running the exit handlers
      // of the test program it was copied from.
      _exit(127);
    }
    // The parent must give up its own writing end; otherwise the read below would wait forever if
    // the child died before printing a port.
    close(out[1]);
    char buf[16] = {};
    const ssize_t n = read(out[0], buf, sizeof buf - 1);
    close(out[0]);
    port_ = n > 0 ? uint16_t(std::atoi(buf)) : 0;
    return port_ != 0;
  }
  // SIGKILL cannot be caught, so the hub gets no chance to flush or close anything. waitpid makes
  // sure that the process is gone before a new one opens its database. With pid_ back at -1, a
  // further call, such as the one from the destructor, does nothing.
  void Kill() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    pid_ = -1;
  }
  ~HubProcess() { Kill(); }
  uint16_t Port() const { return port_; }

 private:
  pid_t pid_ = -1;
  uint16_t port_ = 0;
};

TEST(HubCrashTest, EveryAcknowledgedWriteSurvivesAKill) {
  std::filesystem::create_directories("proc");
  {
    std::FILE* f = std::fopen("proc/defs.txt", "w");
    ASSERT_NE(f, nullptr);
    std::fputs("stat stat_05\nachievement ACHIEVE_ID_01\n", f);
    std::fclose(f);
  }
  HubProcess hub;
  ASSERT_TRUE(hub.Start());
  Client c;
  std::string error;
  ASSERT_TRUE(c.Connect(TestClientOptions(hub.Port(), "alba"), &error)) << error;
  std::atomic<int> acknowledged{0};
  std::thread writer([&] {
    const std::vector<uint8_t> data = Pattern(4000, 3);
    for (int i = 0; i < 1000; ++i) {
      const std::string name = "f" + std::to_string(i);
      if (c.FileWrite(name, data.data(), uint32_t(data.size())) != 1) break;
      // Raised after the hub has answered 1 for the file, so it counts confirmed writes and not
      // attempts.
      acknowledged = i + 1;
    }
  });
  while (acknowledged < 20) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  hub.Kill();
  // The kill makes the pending or next write fail, which ends the writer's loop. The count is
  // final after the join. A file that was under way at the kill may or may not have been stored,
  // and the test does not ask for it.
  writer.join();
  const int acked = acknowledged;
  c.Disconnect();
  ASSERT_TRUE(hub.Start());
  // The restarted hub may have been given another port, so it is asked for again.
  ASSERT_TRUE(c.Connect(TestClientOptions(hub.Port(), "alba"), &error)) << error;
  for (int i = 0; i < acked; ++i) {
    std::vector<uint8_t> got;
    ASSERT_TRUE(c.FileRead("f" + std::to_string(i), &got)) << i << " of " << acked;
    EXPECT_EQ(got, Pattern(4000, 3)) << i;
  }
}

}  // namespace
