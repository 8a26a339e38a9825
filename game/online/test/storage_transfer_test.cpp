/*
 * Runs the game's storage, replay, achievement and invitation code against a live hub inside the
 * test process. The fixture starts the hub, points the platform at it through environment
 * variables, then starts the ranking task threads. A typical test starts a job, gets 0 for
 * "accepted", and hands the job's poll to Frames(), which pumps callbacks until the answer is no
 * longer −100; in the storage polls 0 then means success and 100 failure. The managers are
 * process-wide singletons, and the environment and files on disk outlast a test, so several tests
 * reset what they touch before relying on it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "game/framework/achievement_queue.h"
#include "game/framework/game_env.h"
#include "game/framework/save_data_manager.h"
#include "game/online/achievement_unlocker.h"
#include "game/online/call_result_board.h"
#include "game/online/entry_replay_download.h"
#include "game/online/net_sequence.h"
#include "game/online/network_server.h"
#include "game/online/network_server_ops.h"
#include "game/online/networker_steam.h"
#include "game/online/online_storage_transfer.h"
#include "game/online/ranking_thread_manager.h"
#include "game/online/replay_data.h"
#include "game/online/replay_transfer.h"
#include "game/online/user_managed_storage.h"
#include "host/online/hub/hub.h"
#include "host/online/platform.h"
#include "host/online/test/hub_test_util.h"

namespace {

namespace online = host::online;

// The pattern i * 7 alone repeats after 256 bytes; adding i >> 9 shifts it by one every 512 bytes,
// so a block delivered to the wrong offset shows up in a comparison. With seed 3, byte 0 is 3,
// byte 1 is 10 and byte 512 is 4.
std::vector<uint8_t> Bytes(size_t n, uint8_t seed) {
  std::vector<uint8_t> v(n);
  for (size_t i = 0; i < n; ++i) v[i] = uint8_t(i * 7 + seed + (i >> 9));
  return v;
}

// The game signed in to a hub on 127.0.0.1 as "alba", with its task threads running.
class OnlineStorageTest : public ::testing::Test {
 protected:
  // The order matters: the hub has to be listening before its port is known, the environment has
  // to name that port before the platform starts, and the task threads come last because their
  // jobs use the platform.
  void SetUp() override {
    std::filesystem::create_directories("hub");
    online::hub::HubOptions o;
    // Port 0 lets the system choose a free port, which is read back through Port() once the hub
    // has started.
    o.port = 0;
    o.database = "hub/hub.db";
    o.keyFile = "hub/hub.key";
    // Large enough for one replay of 361960 bytes, too small for the 350000 + 100000 bytes that
    // the replay test later tries to hold for one user.
    o.quotaBytes = 400000;
    // The names come from the unlocker's own formatter, so the hub defines exactly the strings the
    // game will ask for. Numbers start at 1, which puts achievement n at index n − 1 of the hub's
    // list.
    for (int n = 1; n <= 50; ++n) {
      char name[16];
      AchievementUnlocker::AchievementName(uint32_t(n), name);
      o.definitions.achievements.push_back(name);
    }
    for (uint32_t n : AchievementUnlocker::kStats) {
      char name[16];
      AchievementUnlocker::StatName(n, name);
      o.definitions.stats.push_back(name);
    }
    std::string error;
    ASSERT_TRUE(hub_.Start(o, &error)) << error;
    hubAddress_ = "127.0.0.1:" + std::to_string(hub_.Port());
    setenv("XDG_DATA_HOME", "xdg", 1);
    setenv("KS_ONLINE", "lan", 1);
    setenv("KS_HUB", hubAddress_.c_str(), 1);
    setenv("KS_ONLINE_USER", "alba", 1);
    ASSERT_EQ(online::StartPlatform(), 1);
    ASSERT_EQ(VXSTEAM_CRankingThreadManager::Get()->Start(), 1);
  }
  // Reverse of SetUp(): the task threads stop first so that no job is still calling into the
  // platform when it shuts down. The hub is a member and goes only after this has returned.
  void TearDown() override {
    VXSTEAM_CRankingThreadManager::Get()->Stop();
    online::ShutdownPlatform();
  }

  // Runs frames (the callback pump, then the poll) until the poll stops answering −100.
  template <typename Poll>
  int Frames(Poll poll, int* frames = nullptr) {
    // Bounds the wait at 20000 polls, at least 20 seconds with the 1 ms sleeps. A job that never
    // ends then makes the caller's expectation fail with −100 instead of hanging the run.
    for (int i = 0; i < 20000; ++i) {
      // Pumped before the poll, so a result that has already arrived can be seen in the same
      // frame.
      online::RunCallbacks();
      const int r = poll();
      if (r != -100) {
        // The count includes the poll that gave the final answer, so a job that is done at the
        // first poll reports 1.
        if (frames) *frames = i + 1;
        return r;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return -100;
  }

  // Another user at the same hub, outside the game.
  void ConnectOther(online::Client* c) {
    online::ClientOptions o;
    o.hub = hubAddress_;
    o.user = "bram";
    // A key directory of its own keeps this user's identity apart from that of "alba", who runs in
    // the same process.
    o.dataDir = "bram-keys";
    o.peerHost = "127.0.0.1";
    std::string error;
    ASSERT_TRUE(c->Connect(o, &error)) << error;
  }

  online::hub::Hub hub_;
  std::string hubAddress_;
};

TEST_F(OnlineStorageTest, UserFilesAreWrittenReadAndDeletedOnTheTaskThread) {
  GAME_COnlineStorageTransfer* t = GetOnlineStorageTransfer();
  VX_CUserManagedStorage* storage = t->GetUserStorage();
  EXPECT_EQ(storage->Poll(nullptr), -1) << "no transfer yet";
  const std::vector<uint8_t> card = Bytes(1024, 3);
  ASSERT_EQ(t->WriteUserFile(GAME_COnlineStorageTransfer::kFileCard, card.data(), 1024), 0);
  // The second start is turned away with the same −100 that a poll uses for "still running"; it
  // does not replace the write in progress.
  EXPECT_EQ(t->WriteUserFile(GAME_COnlineStorageTransfer::kFileCard, card.data(), 1024), -100) << "busy";
  // The buffer's address tells the poll which transfer is meant, so it has to be the pointer given
  // to the start call.
  EXPECT_EQ(Frames([&] { return t->PollUserStorage(card.data()); }), 0);
  // An all-ones handle would leave 0xFF after this shift.
  EXPECT_EQ(VXSTEAM_CUserManagedStorage::Get()->shareHandle >> 56, 0u);
  std::vector<uint8_t> back(1024);
  uint32_t size = 0;
  ASSERT_EQ(t->ReadUserFile(GAME_COnlineStorageTransfer::kFileCard, back.data(), 1024, &size), 0);
  // Polling with a pointer that is not the running transfer's answers 0 at once. A 0 therefore
  // proves completion only when the buffer matches, as in the next poll.
  EXPECT_EQ(t->PollUserStorage(card.data()), 0) << "another buffer is awaited";
  EXPECT_EQ(Frames([&] { return t->PollUserStorage(back.data()); }), 0);
  EXPECT_EQ(size, 1024u);
  EXPECT_EQ(back, card);
  // Size 0 deletes the file; reading it then fails.
  ASSERT_EQ(t->WriteUserFile(GAME_COnlineStorageTransfer::kFileCard, nullptr, 0), 0);
  EXPECT_EQ(Frames([&] { return t->PollUserStorage(nullptr); }), 0);
  EXPECT_FALSE(online::FileExists("DCARD.UMS"));
  // A missing file is not noticed at the start, which still answers 0; the failure comes out of
  // the poll as 100.
  ASSERT_EQ(t->ReadUserFile(GAME_COnlineStorageTransfer::kFileCard, back.data(), 1024, &size), 0);
  EXPECT_EQ(Frames([&] { return t->PollUserStorage(back.data()); }), 100);
}

// A read goes on until the size asked for is in: an own file or another player's that
// comes back short is a failed read once five reads in a row brought nothing.
TEST_F(OnlineStorageTest, AFileShorterThanAskedForIsAFailedRead) {
  GAME_COnlineStorageTransfer* t = GetOnlineStorageTransfer();
  const std::vector<uint8_t> card = Bytes(1000, 4);
  // The file is 24 bytes shorter than the 1024 asked for below, so the first read gets 1000 bytes
  // and later ones get nothing.
  ASSERT_EQ(t->WriteUserFile(GAME_COnlineStorageTransfer::kFileCard, card.data(), 1000), 0);
  EXPECT_EQ(Frames([&] { return t->PollUserStorage(card.data()); }), 0);
  std::vector<uint8_t> back(1024);
  uint32_t size = 0;
  ASSERT_EQ(t->ReadUserFile(GAME_COnlineStorageTransfer::kFileCard, back.data(), 1024, &size), 0);
  const auto started = std::chrono::steady_clock::now();
  EXPECT_EQ(Frames([&] { return t->PollUserStorage(back.data()); }), 100);
  // Five empty reads have four pauses of 50 ms between them, so the failure cannot come sooner
  // than 200 ms.
  EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(4 * 50)) << "four pauses";
  EXPECT_TRUE(std::equal(card.begin(), card.end(), back.begin())) << "what was read stays read";
  ASSERT_EQ(t->ReadUserFile(GAME_COnlineStorageTransfer::kFileCard, back.data(), 1000, &size), 0);
  EXPECT_EQ(Frames([&] { return t->PollUserStorage(back.data()); }), 0) << "the whole file";
  EXPECT_EQ(size, 1000u);
}

TEST_F(OnlineStorageTest, TheDisconnectCounterCountsToFiveAndIsDeleted) {
  GAME_COnlineStorageTransfer* t = GetOnlineStorageTransfer();
  const uint32_t expected[] = {0, 1, 2, 3, 4, 5, 5};  // a missing file starts the count
  for (uint32_t want : expected) {
    // The argument picks the file: 0 is DISCONNECT.UMS, 1 is DISCONNECTP.UMS. The first round
    // finds no file and gives 0, the sixth reaches 5, and the seventh stays there.
    t->StartCounterUp(0);
    EXPECT_EQ(Frames([&] { return t->PollCounterUp(); }), 0);
    EXPECT_EQ(t->counter, want);
    EXPECT_EQ(t->jobState[GAME_COnlineStorageTransfer::kJobCount], GAME_COnlineStorageTransfer::kJobDone);
  }
  EXPECT_FALSE(online::FileExists("DISCONNECTP.UMS")) << "the other counter file is untouched";
  t->StartCounterDelete(0);
  EXPECT_EQ(Frames([&] { return t->PollCounterDelete(); }), 0);
  EXPECT_FALSE(online::FileExists("DISCONNECT.UMS"));
  // The other file begins at 0 although the first had reached 5, so the two counts do not share
  // state.
  t->StartCounterUp(1);
  EXPECT_EQ(Frames([&] { return t->PollCounterUp(); }), 0);
  EXPECT_EQ(t->counter, 0u);
  EXPECT_TRUE(online::FileExists("DISCONNECTP.UMS"));
  // A word above five (another copy's, or damage) is counted no further and written back as
  // it is: the result screen adds no count of six or more to the profile. A counter file
  // shorter than its four bytes is a failed read: the count starts again.
  const uint32_t seven = 7;
  ASSERT_TRUE(online::FileWrite("DISCONNECT.UMS", &seven, 4));
  t->StartCounterUp(0);
  EXPECT_EQ(Frames([&] { return t->PollCounterUp(); }), 0);
  EXPECT_EQ(t->counter, 7u);
  // Only two of the four bytes are written, which makes the read come back short.
  ASSERT_TRUE(online::FileWrite("DISCONNECT.UMS", &seven, 2));
  t->StartCounterUp(0);
  EXPECT_EQ(Frames([&] { return t->PollCounterUp(); }), 0);
  EXPECT_EQ(t->counter, 0u);
}

// Before a fight the server marks the battle started (a ranked room first runs the
// no-operation); then a fighter counts this room kind's disconnect up and deletes the
// other kind's, while a watcher is done at the mark.
TEST_F(OnlineStorageTest, TheBattleStartCountsAFightersDisconnectAfterTheServersMark) {
  GAME_COnlineStorageTransfer* t = GetOnlineStorageTransfer();
  GAME_CNetworkSession* session = GAME_GetNetworkSession();
  GAME_CNetSequence* net = GAME_GetNetSequence();
  auto step = [&] {
    // Waiting messages are handled before the step, so the exchange can act on them in the same
    // frame. The step's true or false is turned into the 0 or −100 that Frames() expects.
    net->DispatchMessages();
    return net->StepStorageExchange() ? 0 : -100;
  };
  auto store = [&](uint32_t file, uint32_t value) {
    // The parameter's own address is both the source of the write and the key for the poll. It
    // stays valid because the lambda does not return until the poll has finished.
    ASSERT_EQ(t->WriteUserFile(file, &value, 4), 0);
    ASSERT_EQ(Frames([&] { return t->PollUserStorage(&value); }), 0);
  };
  // The two cases swap the files: the room kind decides which counter goes up, and the opposite
  // one is deleted.
  struct Case {
    uint16_t roomFlags;
    uint32_t counted, deleted;
  };
  for (const Case c : {Case{GAME_CNetworkSession::kPlayerMatchRoom, GAME_COnlineStorageTransfer::kFileDisconnectP,
                            GAME_COnlineStorageTransfer::kFileDisconnect},
                       Case{GAME_CNetworkServer::kRanked, GAME_COnlineStorageTransfer::kFileDisconnect,
                            GAME_COnlineStorageTransfer::kFileDisconnectP}}) {
    // Session, sequence and server are shared by both cases, so they are put back to their
    // starting state before the room is filled in.
    session->Reinitialise();
    net->Reset();
    GAME_GetNetworkServer()->Initialise();
    session->room.settings.roomFlags = c.roomFlags;
    GAME_CMemberRecord& self = session->room.members[0];
    self.presence = GAME_CMemberRecord::kPresent;
    // The only member is host and fighter at once, and index 0 is both self and host, so this
    // machine plays the server's part and no second one is needed for the mark.
    self.st.flags = GAME_CMemberState::kHost | GAME_CMemberState::kFighter;
    session->room.self = session->room.host = 0;
    // The starting counts differ so that the result tells the files apart: 2 counted up gives the
    // 3 expected below, while a mix-up would start from 4.
    store(c.counted, 2);
    store(c.deleted, 4);
    int frames = 0;
    EXPECT_EQ(Frames(step, &frames), 0) << c.roomFlags;
    EXPECT_GE(frames, 4) << "the mark, the count and the deletion take a frame each at least";
    EXPECT_EQ(t->counter, 3u) << "the battle word";
    EXPECT_TRUE(online::FileExists(GAME_COnlineStorageTransfer::FileName(c.counted)));
    EXPECT_FALSE(online::FileExists(GAME_COnlineStorageTransfer::FileName(c.deleted)));
  }
  // A watcher in a player-match room: the mark runs again after the result's no-op mark
  // reset it; nothing counts.
  GAME_StartNoOpMark();
  session->room.settings.roomFlags = GAME_CNetworkSession::kPlayerMatchRoom;
  // The assignment replaces the earlier flags, so the fighter bit that would lead to counting is
  // gone.
  session->room.members[0].st.flags = GAME_CMemberState::kMember | GAME_CMemberState::kWatcher;
  // This is the file a fighter in a player-match room would delete, so finding it afterwards shows
  // that the deletion was skipped.
  store(GAME_COnlineStorageTransfer::kFileDisconnect, 1);
  int frames = 0;
  EXPECT_EQ(Frames(step, &frames), 0);
  EXPECT_EQ(frames, 2) << "started, then marked";
  EXPECT_TRUE(online::FileExists("DISCONNECT.UMS"));
  // Leaves no room or half-run sequence in the singletons for the next test.
  session->Reinitialise();
  net->Reset();
}

TEST_F(OnlineStorageTest, ReplaysGoUpAndComeDownAndFailuresAnswerOneHundred) {
  GAME_COnlineStorageTransfer* t = GetOnlineStorageTransfer();
  const std::vector<uint8_t> replay = Bytes(361960, 9);
  uint32_t request[GAME_COnlineStorageTransfer::kRequestWords] = {};
  t->BuildUploadRequest(request, 0);
  EXPECT_EQ(std::memcmp(request, "URVX", 4), 0);
  ASSERT_EQ(t->GetUploader()->Upload(request, replay.data(), uint32_t(replay.size())), 0);
  float progress = 0;
  EXPECT_EQ(Frames([&] { return t->GetUploader()->Poll(&progress); }), 0);
  EXPECT_EQ(progress, 1.0f);
  const online::ShareHandle mine = VXSTEAM_CReplayUploader::Get()->SharedHandle();
  EXPECT_NE(mine, online::kInvalidShareHandle);

  // Another player's replay, read by its handle.
  online::Client bram;
  ConnectOther(&bram);
  // A different seed from the game's own replay, so a download that returned the wrong player's
  // file would fail the comparison.
  const std::vector<uint8_t> theirs = Bytes(361960, 4);
  ASSERT_EQ(bram.FileWrite("ks.rep", theirs.data(), uint32_t(theirs.size())), 1);
  const online::CallId call = bram.FileShare("ks.rep");
  online::ClientEvent shared;
  // Sharing is asynchronous: the handle comes in a later event, matched to this request by its
  // call number.
  hubtest::WaitUntil([&] {
    for (const online::ClientEvent& e : bram.TakeEvents())
      if (e.call == call) shared = e;
    return shared.call == call;
  });
  ASSERT_EQ(shared.result, 1u);
  t->BuildDownloadRequest(request, bram.Id(), shared.handle, 361960, 0);
  EXPECT_EQ(std::memcmp(request, "DRVX", 4), 0);
  ASSERT_EQ(t->GetDownloader()->Download(request), 0);
  // One download at a time: a second request is refused as busy while the first runs.
  EXPECT_EQ(t->GetDownloader()->Download(request), -100);
  EXPECT_EQ(Frames([&] { return t->GetDownloader()->Poll(&progress); }), 0);
  EXPECT_EQ(progress, 1.0f);
  std::vector<uint8_t> got(400000);
  // The size goes both ways: the buffer's capacity of 400000 on the way in, the 361960 bytes
  // copied on the way out. Success here is 1, not 0.
  uint32_t size = uint32_t(got.size());
  ASSERT_EQ(t->GetDownloader()->CopyData(got.data(), &size), 1);
  ASSERT_EQ(size, 361960u);
  got.resize(size);
  EXPECT_EQ(got, theirs);

  // An all-ones handle fails at once; an upload over the quota answers 100, not 0.
  t->BuildUserRequest(request, GAME_COnlineStorageTransfer::kFileCard, false, bram.Id(), ~0ull, 0);
  EXPECT_EQ(VXSTEAM_CUserManagedStorage::RequestFileName(request), "DCARD.UMS");
  ASSERT_EQ(t->GetUserStorage()->Read(request, got.data(), 1024, &size), 0);
  EXPECT_EQ(Frames([&] { return t->GetUserStorage()->Poll(got.data()); }), 100);
  const std::vector<uint8_t> big = Bytes(100000, 1);
  // The replay has to go first, since 361960 + 350000 would already pass the quota of 400000. With
  // the card file at 350000, the upload of 100000 would make 450000 and is refused.
  ASSERT_TRUE(online::FileDelete("ks.rep"));
  ASSERT_TRUE(online::FileWrite("DCARD.UMS", replay.data(), 350000));
  ASSERT_EQ(t->GetUploader()->Upload(request, big.data(), uint32_t(big.size())), 0);
  EXPECT_EQ(Frames([&] { return t->GetUploader()->Poll(&progress); }), 100);
}

TEST_F(OnlineStorageTest, ALeaderboardEntrysReplayBecomesTheRecordOnlyWhenItIsOneWholeGoodRecord) {
  online::Client bram;
  ConnectOther(&bram);
  // Bram shares a file; the game fetches it by the handle as the leaderboards menu does.
  auto fetch = [&](const std::vector<uint8_t>& file) {
    // Each fetch overwrites the same file name and shares it again, then downloads by the new
    // handle.
    EXPECT_EQ(bram.FileWrite("ks.rep", file.data(), uint32_t(file.size())), 1);
    const online::CallId call = bram.FileShare("ks.rep");
    online::ClientEvent shared;
    hubtest::WaitUntil([&] {
      for (const online::ClientEvent& e : bram.TakeEvents())
        if (e.call == call) shared = e;
      return shared.call == call;
    });
    EXPECT_EQ(GAME_StartEntryReplayDownload(shared.handle), 0);
    // This poll uses 0 for "still running", which Frames() would take as an end, so it is mapped
    // to −100. The final answer is read by a second call and so relies on a finished download
    // repeating it: 1 accepted, 2 refused, 3 failed.
    return Frames([&] { return GAME_PollEntryReplayDownload() == 0 ? -100 : GAME_PollEntryReplayDownload(); });
  };
  ReplayData* replay = GetReplayData();
  // An empty record that has been finalized passes Verify(), which gives a good file without
  // playing a fight.
  replay->Reset();
  replay->Finalize();
  ASSERT_TRUE(replay->Verify()) << replay->Refusal();
  const std::vector<uint8_t> good(replay->image, replay->image + ReplayData::kFileSize);
  // Cleared after the copy, so that the match after the fetch can come only from the downloaded
  // bytes.
  replay->Reset();
  EXPECT_EQ(fetch(good), 1);
  EXPECT_EQ(GAME_GetEntryReplayProgress(), 1.0f);
  EXPECT_TRUE(std::equal(good.begin(), good.end(), replay->image));

  // Garbage of the right size arrives but is refused; a short file fails its read (five
  // empty reads) and never reaches the record.
  EXPECT_EQ(fetch(Bytes(ReplayData::kFileSize, 3)), 2);
  // Starts from a fresh record, so the check of image[1] is not answered by what the earlier
  // fetches left there.
  replay->Reset();
  EXPECT_EQ(fetch(std::vector<uint8_t>(good.begin(), good.begin() + 1000)), 3);
  EXPECT_EQ(replay->image[1], 0);
  // A handle that names nothing fails.
  ASSERT_EQ(GAME_StartEntryReplayDownload(~0ull), 0);
  EXPECT_EQ(Frames([&] { return GAME_PollEntryReplayDownload() == 0 ? -100 : GAME_PollEntryReplayDownload(); }), 3);
}

TEST_F(OnlineStorageTest, TitleStorageDeliversNothingAfter180PollsAndResetsTheBlock) {
  GAME_COnlineStorageTransfer* t = GetOnlineStorageTransfer();
  t->StartTitleRead();
  int frames = 0;
  EXPECT_EQ(Frames([&] { return t->PollTitleRead(); }, &frames), 100);
  // The limit is a number of polls, not a time: the answer is −100 for 179 polls and 100 on the
  // 180th.
  EXPECT_EQ(frames, 180);
  EXPECT_EQ(GAME_GetTextTable()->IsLoaded(), 0);
}

TEST_F(OnlineStorageTest, AResultThatNeverComesEndsTheWait) {
  online::ClientEvent e;
  const auto start = std::chrono::steady_clock::now();
  // No request was made under this number, so the wait has to run its full 200 ms before it gives
  // up. Call number 0 also fails, with no demand on how long that takes.
  EXPECT_FALSE(CallResultBoard::Get()->Wait(987654, &e, 200));
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(200));
  EXPECT_FALSE(CallResultBoard::Get()->Wait(0, &e, 200));
}

TEST_F(OnlineStorageTest, AchievementsAndStatisticsReachTheHub) {
  ASSERT_EQ(AchievementUnlocker::Create(), 1);
  AchievementUnlocker* u = AchievementUnlocker::Get();
  u->Reset();
  GetAchievementManager()->Clear();
  // Achievement 5 is already unlocked on the platform.
  {
    // Stored straight through the client, behind the unlocker's back, so the unlocker can learn of
    // it only from the values it requests.
    online::StatSet s;
    s.achievements = {{"ACHIEVE_ID_05", 1}};
    ASSERT_NE(online::LanClient()->StoreStats(s), 0u);
  }
  AchievementManager::PushFromSave(3);  // queued before the values arrive: it waits
  // Deliver() runs once per frame here because the values it waits for arrive through the
  // callbacks that Frames() pumps.
  EXPECT_EQ(Frames([&] {
              u->Deliver();
              return u->statsReady ? 0 : -100;
            }),
            0);
  EXPECT_EQ(u->unlocked[5], 1);
  u->Deliver();
  EXPECT_EQ(u->unlocked[3], 1);
  // Only number 3 was set by the unlocker; number 5 came in already unlocked and does not count.
  EXPECT_EQ(u->setCount, 1u);
  AchievementManager::PushFromSave(5);
  // Cleared by hand so that a store flag left over from achievement 3 is not mistaken for one
  // caused by achievement 5.
  u->storeStats = 0;
  u->Deliver();
  EXPECT_EQ(u->setCount, 1u) << "an unlocked achievement is not set again";
  EXPECT_EQ(u->storeStats, 0) << "and causes no store";
  CSaveDataManager* save = CSaveDataManager::GetInstance();
  save->SetAchievementStat(18, 0);
  save->AddAchievementProgress(18, 10, 100000);
  EXPECT_EQ(u->values[18], 10u);
  // The save's counter drops from 10 to 4, and the sync has to keep the higher value.
  save->SetAchievementStat(18, 4);
  u->SyncCounters();
  EXPECT_EQ(u->values[18], 10u) << "a counter that decreases does not lower the statistic";
  AchievementManager::PushFromSave(3);
  u->Deliver();  // stores the values and achievement 3
  online::Client check;
  online::ClientOptions o;
  o.hub = hubAddress_;
  o.user = "alba";
  // The key directory the game itself uses under XDG_DATA_HOME, so that the hub sees the same user
  // and not a new one with the same name.
  o.dataDir = "xdg/kestrion/online";
  o.peerHost = "127.0.0.1";
  // The same user elsewhere: the platform's connection is replaced, so read last.
  ASSERT_TRUE(hubtest::WaitUntil([&] {
    online::RunCallbacks();
    int32_t v = 0;
    bool a3 = false;
    return online::GetStat("stat_18", &v) && v == 10 && online::GetAchievement("ACHIEVE_ID_03", &a3) && a3 &&
           u->storeStats == 0;
  }));
  std::string error;
  ASSERT_TRUE(check.Connect(o, &error)) << error;
  const online::CallId call = check.RequestStats();
  online::StatSet s;
  hubtest::WaitUntil([&] {
    for (const online::ClientEvent& e : check.TakeEvents())
      if (e.call == call) s = check.LastStats();
    return !s.stats.empty();
  });
  ASSERT_EQ(s.stats.size(), 6u);
  // Positions follow the order in which SetUp() defined the names: stat_18 is second, and
  // achievements 3 and 5 sit at indexes 2 and 4.
  EXPECT_EQ(s.stats[1], (std::pair<std::string, int32_t>("stat_18", 10)));
  EXPECT_EQ(s.achievements[2].second, 1);
  EXPECT_EQ(s.achievements[4].second, 1);
}

TEST_F(OnlineStorageTest, AnInvitationArrivesAsAJoinRequest) {
  VXSTEAM_CNetworker* networker = VXSTEAM_CNetworker::Get();
  networker->Start(0);
  EXPECT_EQ(networker->SignOnTest(), 0);
  EXPECT_EQ(networker->GetPlayerName(), "alba");
  online::Client bram;
  ConnectOther(&bram);
  const online::CallId call = bram.CreateLobby(2, 6);
  online::LobbyId lobby = 0;
  // The lobby's id arrives in the event for this call; until then it stays 0, which serves as "not
  // there yet".
  hubtest::WaitUntil([&] {
    for (const online::ClientEvent& e : bram.TakeEvents())
      if (e.call == call) lobby = e.lobby;
    return lobby != 0;
  });
  ASSERT_NE(lobby, 0u);
  bram.Invite("alba", lobby);
  EXPECT_EQ(Frames([&] { return networker->GetInviteState() == VXSTEAM_CNetworker::kInviteReceived ? 0 : -100; }), 0);
  EXPECT_EQ(networker->lobbyId, lobby);
  EXPECT_TRUE(VXSTEAM_IsValidSteamID(lobby));
  EXPECT_TRUE(VXSTEAM_IsValidSteamID(online::GetUserId()));
  // The networker outlives the test, so it is stopped and the invitation cleared to keep later
  // tests from finding one waiting.
  networker->Stop();
  networker->ClearInvite();
}

TEST(OfflineAchievementTest, WithoutASignedInUserNothingIsRequestedOrUnlocked) {
  // Tests of the fixture set this variable for the whole process, so it has to be removed for the
  // platform to start without a user.
  unsetenv("KS_ONLINE");
  EXPECT_EQ(online::StartPlatform(), 0);
  ASSERT_EQ(AchievementUnlocker::Create(), 1);
  AchievementUnlocker* u = AchievementUnlocker::Get();
  u->Reset();
  GetAchievementManager()->Clear();
  AchievementManager::PushFromSave(7);
  // Repeated deliveries must neither request values nor drop the queued number, which is still
  // counted as pending below.
  for (int i = 0; i < 3; ++i) u->Deliver();
  EXPECT_EQ(u->statsRequested, 0);
  EXPECT_EQ(u->setCount, 0u);
  uint32_t count = 0;
  GetAchievementManager()->GetPending(nullptr, &count);
  EXPECT_EQ(count, 1u) << "the number waits";
}

}  // namespace
