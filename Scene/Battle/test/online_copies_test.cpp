// Copies of the game fight a real battle of the sample fighters over a hub on 127.0.0.1,
// each copy a process of its own that forms the room, goes through the battle scene's own
// synchronisation and plays the match in lock-step through lost, doubled and reordered
// datagrams; a watcher joins during round 2. Every copy writes its battle's hash log
// (KS_HASH_LOG), and the logs agree frame for frame. The host's finalised record, saved
// as a replay file, is played back by the guest's process to the same hashes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Scene/Battle/battle_ObjectMngr.h"
#include "Scene/Battle/battle_hash_log.h"
#include "Scene/Battle/test/online_copies_fixture.h"
#include "engine/core/net_packet_queue.h"
#include "game/online/net_sequence.h"
#include "game/online/replay_data.h"
#include "host/online/test/hub_test_util.h"

namespace {

using namespace onlinecopies;
using roomcopies::Copy;

constexpr uint64_t kHostPoints = 5000, kGuestPoints = 777, kWatcherPoints = 42;
// Wall frames of round 2 the host has played when the watcher is told to ask.
constexpr int kWatcherLead = 300;
constexpr const char* kReplayFile = "replay0.dat";

// The first byte in [from, to) at which two records differ, -1 when none does.
int64_t FirstDifferentByte(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, uint32_t from, uint32_t to) {
  for (uint32_t at = from; at < to; ++at)
    if (a[at] != b[at]) return at;
  return -1;
}

// The guest: joins as the side-1 fighter, fights the match, then, told to ("p"), plays
// the host's replay file in game mode 8. Its exit code is the step it failed at.
int OnlineGuest(int portFd, int reportFd, int goFd) {
  Copy copy;
  if (!copy.Start(ReadPort(portFd), "bram", "xdg-bram")) return 2;
  if (!copy.SignIn(kGuestPoints)) return 3;
  if (const int failed = roomcopies::FindAndJoin(copy)) return failed;
  if (const int failed = ToTheBattleWait(copy, 1)) return failed;
  roomcopies::SendWithFaults(77);
  if (!FightOnline(copy, "bram", 2).finished) return 30;
  if (write(reportFd, "f", 1) != 1) return 31;
  // Answers what the others still miss until the host's replay is saved.
  if (!UntilSignal(copy, goFd, 'p')) return 32;
  roomcopies::SendWithoutFaults();
  std::ifstream file(kReplayFile, std::ios::binary);
  const std::vector<uint8_t> record{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  if (record.size() != ReplayData::kFileSize) return 33;
  std::memcpy(GetReplayData()->image, record.data(), record.size());
  if (!GetReplayData()->Verify()) return 34;
  LogAs("bram-playback");
  RunOptions drawn;
  drawn.draw = DrawPattern::kRandom;
  drawn.drawSeed = 3;
  if (!Resimulation::RunPlayback(OnlineMatch(), record, drawn).finished) return 35;
  if (write(reportFd, "p", 1) != 1) return 36;
  if (!UntilSignal(copy, goFd, 'g')) return 37;
  copy.Stop();
  return 0;
}

// The watcher: takes a spectator seat once told ("j") and asks for the running round only
// once told ("r") round 2 is well under way; the battle scene starts it from the host's
// 0x27 and it plays round 2 to the match's end. Its exit code is the step it failed at.
int OnlineWatcher(int portFd, int reportFd, int goFd) {
  Copy copy;
  if (!copy.Start(ReadPort(portFd), "cato", "xdg-cato")) return 2;
  if (!copy.SignIn(kWatcherPoints)) return 3;
  if (!UntilSignal(copy, goFd, 'j')) return 40;
  if (const int failed = roomcopies::FindAndJoin(copy, true)) return failed;
  if (!GAME_GetNetworkSession()->IsWatcher()) return 41;
  if (!UntilSignal(copy, goFd, 'r')) return 42;
  roomcopies::SendWithFaults(79);
  if (!FightOnline(copy, "cato", 4).finished) return 43;
  if (write(reportFd, "w", 1) != 1) return 44;
  if (!UntilSignal(copy, goFd, 'g')) return 45;
  copy.Stop();
  return 0;
}

TEST(OnlineCopies, TwoFightersAndALateWatcherSeeTheSameBattleAndItsReplayPlaysBackAlike) {
#ifdef __SANITIZE_THREAD__
  // Three copies fighting at the battle's real pace: an instrumented build on a small
  // machine falls so far behind that the waits end first. The exchange's threads are
  // checked by the room and hub tests.
  GTEST_SKIP() << "too slow under ThreadSanitizer";
#endif
  Forked guest, watcher;
  // The copies are forked before this process starts any thread.
  ASSERT_TRUE(guest.Fork(OnlineGuest));
  ASSERT_TRUE(watcher.Fork(OnlineWatcher));
  hubtest::hub::Hub hub;
  std::string error;
  ASSERT_TRUE(hub.Start(hubtest::TestHubOptions("hub"), &error)) << error;
  const uint16_t port = hub.Port();
  for (Forked* f : {&guest, &watcher}) ASSERT_TRUE(f->SendPort(port));
  Copy copy;
  ASSERT_TRUE(copy.Start(port, "alba", "xdg-alba"));
  ASSERT_TRUE(copy.SignIn(kHostPoints));

  ASSERT_EQ(roomcopies::StartHostRoom(), 0);
  ASSERT_TRUE(copy.Until(kNetCreateDone));
  ASSERT_TRUE(copy.Until(kNetMemberJoined));
  ASSERT_EQ(ToTheBattleWait(copy, 0), 0);
  roomcopies::SendWithFaults(78);
  // The watcher joins once the fight is on and asks for round 2 a while into it.
  BATTLE_CObjectManager* manager = BATTLE_CObjectManager::GetInstance();
  bool joinSent = false, roundSent = false;
  int roundTwoFrames = 0;
  const RunResult own = FightOnline(copy, "alba", 1, [&] {
    if (!joinSent && BATTLE_CHashLog::GetInstance()->Frame() > 0) joinSent = watcher.Tell('j');
    if (manager->sequence.roundNumber >= 2 && !roundSent && ++roundTwoFrames == kWatcherLead)
      roundSent = watcher.Tell('r');
  });
  ASSERT_TRUE(own.finished) << own.hashes.size() << " battle frames";
  ASSERT_TRUE(roundSent) << "the match had a second round";
  ASSERT_GE(own.roundStarts.size(), 2u);
  EXPECT_EQ(own.roundDelays.size(), 2u) << "each round started its own exchange";
  // The others may still be playing: this copy answers what they miss.
  ASSERT_TRUE(guest.AwaitReport(copy, 'f')) << "the guest's match";
  ASSERT_TRUE(watcher.AwaitReport(copy, 'w')) << "the watcher's match";
  roomcopies::SendWithoutFaults();

  const std::vector<std::string> alba = ReadLines(HashLogOf("alba")), bram = ReadLines(HashLogOf("bram")),
                                  cato = ReadLines(HashLogOf("cato"));
  ASSERT_EQ(alba.size(), own.hashes.size());
  EXPECT_EQ(FirstDifferentLine(alba, 0, bram, 0), -1) << "the first battle frame whose hash differs";
  EXPECT_EQ(ReadLines(DelaysOf("alba")), ReadLines(DelaysOf("bram"))) << "the delay rose on both at the same frames";
  // The watcher's battle frame 0 is its own start; from the next, it is the host's round 2.
  const uint32_t second = own.roundStarts[1];
  EXPECT_EQ(FirstDifferentLine(alba, second + 1, cato, 1), -1) << "the first frame of round 2 whose hash differs";

  // The records of the match: the fighters' alike from the settings on; the watcher's from
  // the round it joined in on (it never saw round 1's words).
  const std::vector<uint8_t> albaRecord = ReadBytes(RecordOf("alba")), bramRecord = ReadBytes(RecordOf("bram")),
                             catoRecord = ReadBytes(RecordOf("cato"));
  ASSERT_EQ(albaRecord.size(), ReplayData::kFileSize);
  ASSERT_EQ(bramRecord.size(), ReplayData::kFileSize);
  ASSERT_EQ(catoRecord.size(), ReplayData::kFileSize);
  constexpr uint32_t kSettings = ReplayData::kRoundsToWinOffset, kRounds = ReplayData::kRoundBlocksOffset;
  EXPECT_EQ(FirstDifferentByte(albaRecord, bramRecord, kSettings, ReplayData::kFileSize), -1);
  EXPECT_EQ(FirstDifferentByte(albaRecord, catoRecord, kSettings, kRounds), -1) << "the settings";
  EXPECT_EQ(FirstDifferentByte(albaRecord, catoRecord, kRounds + ReplayData::kRoundBlockSize, ReplayData::kLastRoundOffset),
            -1)
      << "rounds 2 to 10";

  // The record the host finalised, saved as a file and played back by the guest's process.
  ReplayData* replay = GetReplayData();
  replay->Finalize();
  EXPECT_TRUE(replay->Verify()) << replay->Refusal();
  std::ofstream(kReplayFile, std::ios::binary).write(reinterpret_cast<const char*>(replay->image), ReplayData::kFileSize);
  ASSERT_TRUE(guest.Tell('p'));
  ASSERT_TRUE(guest.AwaitReport(copy, 'p')) << "the guest's playback";
  const std::vector<std::string> played = ReadLines(HashLogOf("bram-playback"));
  EXPECT_EQ(FirstDifferentLine(alba, 0, played, 0), -1) << "the first frame of the playback whose hash differs";

  ASSERT_TRUE(guest.Tell('g'));
  ASSERT_TRUE(watcher.Tell('g'));
  const int guestFailed = guest.Exit(), watcherFailed = watcher.Exit();
  EXPECT_EQ(guestFailed, 0) << "the guest failed at its step " << guestFailed;
  EXPECT_EQ(watcherFailed, 0) << "the watcher failed at its step " << watcherFailed;
  VX_NetPacketQueue::Free();
  copy.Stop();
}

}  // namespace
