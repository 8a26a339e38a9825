// Copies of the game fight a real battle of the sample fighters over a hub on 127.0.0.1,
// each copy a process of its own that forms the room, goes through the battle scene's own
// synchronisation and plays the match in lock-step through lost, doubled and reordered
// datagrams; a watcher joins during round 2. Every copy writes its battle's hash log
// (KS_HASH_LOG), and the logs agree frame for frame. The host's finalised record, saved
// as a replay file, is played back by the guest's process to the same hashes.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Scene/Battle/battle_ObjectMngr.h"
#include "Scene/Battle/battle_hash_log.h"
#include "Scene/Battle/test/resim_fixture.h"
#include "engine/core/net_packet_queue.h"
#include "game/framework/game_work.h"
#include "game/online/net_sequence.h"
#include "game/online/network_session.h"
#include "game/online/replay_data.h"
#include "game/online/room_membership.h"
#include "game/online/test/room_copies_fixture.h"
#include "host/online/test/hub_test_util.h"

namespace {

using roomcopies::Copy;

constexpr uint64_t kHostPoints = 5000, kGuestPoints = 777, kWatcherPoints = 42;
// Wall frames of round 2 the host has played when the watcher is told to ask.
constexpr int kWatcherLead = 300;
constexpr const char* kReplayFile = "replay0.dat";

// The match every copy plays: two rounds to win, sample fighters, the pads' words drawn
// from one seed (each fighter plays only its own side's).
MatchDescription OnlineMatch() {
  MatchDescription desc;
  desc.mode = kModeNetwork;
  desc.roundsToWin = 2;
  desc.sampleFighters = true;
  return desc;
}
const MatchInputs& OnlineInputs() {
  static const MatchInputs inputs = RandomInputs(21, 9000);
  return inputs;
}

// The log a copy's battle wrote: one hash per battle frame.
std::vector<std::string> ReadLog(const std::string& path) {
  std::ifstream file(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(file, line);) lines.push_back(line);
  return lines;
}

// Each copy's battle writes its hashes to "<user>.hashes".
std::string LogOf(const char* user) { return std::string(user) + ".hashes"; }
void LogAs(const char* user) { setenv(BATTLE_CHashLog::kEnvironment, LogOf(user).c_str(), 1); }

// The first line at which two logs differ from lines a and b on, -1 when they agree to the
// end of both.
int FirstDifferentLine(const std::vector<std::string>& a, size_t fromA, const std::vector<std::string>& b,
                       size_t fromB) {
  for (size_t k = 0;; ++k) {
    const bool moreA = fromA + k < a.size(), moreB = fromB + k < b.size();
    if (!moreA && !moreB) return -1;
    if (!moreA || !moreB || a[fromA + k] != b[fromB + k]) return static_cast<int>(k);
  }
}

// Runs frames until `fd` holds the byte `signal`; false when it does not come in time.
bool UntilSignal(Copy& copy, int fd, char signal) {
  for (int n = 0; n < 4 * roomcopies::kFrameLimit; ++n) {
    copy.Frame();
    pollfd p{fd, POLLIN, 0};
    char got = 0;
    if (poll(&p, 1, 0) == 1 && read(fd, &got, 1) == 1) return got == signal;
  }
  return false;
}

// The random draw pattern of a copy.
RunOptions DrawnAs(uint32_t seed) {
  RunOptions options;
  options.draw = DrawPattern::kRandom;
  options.drawSeed = seed;
  return options;
}

// A fighter through ready, its choice and the stage to the battle wait; the battle scene
// does the rest. 0, or the step it failed at.
int ToTheBattleWait(Copy& copy, uint8_t slot) {
  GAME_CNetworkSession* session = GAME_GetNetworkSession();
  if (!copy.UntilTrue([&] { return roomcopies::PresentCount() >= 2 && session->Self() && session->Self()->IsFighter(); }))
    return 21;
  if (!GAME_SendReadyRequest(0)) return 22;
  if (!copy.UntilTrue([&] { return session->SetOwnState(kMemberCharacterSelect); })) return 23;
  if (!GAME_SendSelection(slot, 0, 0, 0, 0, 0, 0)) return 24;
  if (!copy.UntilTrue([&] { return session->SetOwnState(kMemberStageSelect); })) return 25;
  if (slot == 1 && !GAME_SendStageChoice(0, 0)) return 26;
  if (!copy.UntilTrue([&] { return session->SetOwnState(kMemberBattleWait); })) return 27;
  return 0;
}

// The guest: joins as the side-1 fighter, fights the match, then, told to ("p"), plays
// the host's replay file in game mode 8. Its exit code is the step it failed at.
int OnlineGuest(int portFd, int reportFd, int goFd) {
  uint16_t port = 0;
  if (read(portFd, &port, sizeof port) != sizeof port) return 1;
  Copy copy;
  if (!copy.Start(port, "bram", "xdg-bram")) return 2;
  if (!copy.SignIn(kGuestPoints)) return 3;
  if (const int failed = roomcopies::FindAndJoin(copy)) return failed;
  if (const int failed = ToTheBattleWait(copy, 1)) return failed;
  roomcopies::SendWithFaults(77);
  LogAs("bram");
  const RunResult fought = Resimulation::RunOnline(OnlineMatch(), OnlineInputs(), DrawnAs(2), [&] { copy.Frame(); });
  if (!fought.finished) return 30;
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
  const RunResult played = Resimulation::RunPlayback(OnlineMatch(), record, DrawnAs(3));
  if (!played.finished) return 35;
  if (write(reportFd, "p", 1) != 1) return 36;
  if (!UntilSignal(copy, goFd, 'g')) return 37;
  copy.Stop();
  return 0;
}

// The watcher: takes a spectator seat once told ("j") and asks for the running round only
// once told ("r") round 2 is well under way; the battle scene starts it from the host's
// 0x27 and it plays round 2 to the match's end. Its exit code is the step it failed at.
int OnlineWatcher(int portFd, int reportFd, int goFd) {
  uint16_t port = 0;
  if (read(portFd, &port, sizeof port) != sizeof port) return 1;
  Copy copy;
  if (!copy.Start(port, "cato", "xdg-cato")) return 2;
  if (!copy.SignIn(kWatcherPoints)) return 3;
  if (!UntilSignal(copy, goFd, 'j')) return 40;
  if (const int failed = roomcopies::FindAndJoin(copy, true)) return failed;
  if (!GAME_GetNetworkSession()->IsWatcher()) return 41;
  if (!UntilSignal(copy, goFd, 'r')) return 42;
  roomcopies::SendWithFaults(79);
  LogAs("cato");
  const RunResult watched = Resimulation::RunOnline(OnlineMatch(), OnlineInputs(), DrawnAs(4), [&] { copy.Frame(); });
  if (!watched.finished) return 43;
  if (write(reportFd, "w", 1) != 1) return 44;
  if (!UntilSignal(copy, goFd, 'g')) return 45;
  copy.Stop();
  return 0;
}

// A forked copy with its pipes: the hub's port in, its reports out, go signals in.
struct Forked {
  int port[2] = {}, report[2] = {}, go[2] = {};
  pid_t pid = -1;
  bool Fork(int (*main)(int, int, int)) {
    if (pipe(port) != 0 || pipe(report) != 0 || pipe(go) != 0) return false;
    pid = fork();
    if (pid == 0) _exit(main(port[0], report[1], go[0]));
    return pid > 0;
  }
  bool Tell(char c) { return write(go[1], &c, 1) == 1; }
  // Runs the copy's frames until this one reports `c`.
  bool AwaitReport(Copy& copy, char c) { return UntilSignal(copy, report[0], c); }
  int Exit() {
    int status = -1;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
  }
};

TEST(OnlineCopies, TwoFightersAndALateWatcherSeeTheSameBattleAndItsReplayPlaysBackAlike) {
  Forked guest, watcher;
  // The copies are forked before this process starts any thread.
  ASSERT_TRUE(guest.Fork(OnlineGuest));
  ASSERT_TRUE(watcher.Fork(OnlineWatcher));
  hubtest::hub::Hub hub;
  std::string error;
  ASSERT_TRUE(hub.Start(hubtest::TestHubOptions("hub"), &error)) << error;
  const uint16_t port = hub.Port();
  for (Forked* f : {&guest, &watcher}) ASSERT_EQ(write(f->port[1], &port, sizeof port), ssize_t(sizeof port));
  Copy copy;
  ASSERT_TRUE(copy.Start(port, "alba", "xdg-alba"));
  ASSERT_TRUE(copy.SignIn(kHostPoints));

  ASSERT_EQ(roomcopies::StartHostRoom(), 0);
  ASSERT_TRUE(copy.Until(kNetCreateDone));
  ASSERT_TRUE(copy.Until(kNetMemberJoined));
  ASSERT_EQ(ToTheBattleWait(copy, 0), 0);
  roomcopies::SendWithFaults(78);
  LogAs("alba");
  // The watcher joins once the fight is on and asks for round 2 a while into it.
  BATTLE_CObjectManager* manager = BATTLE_CObjectManager::GetInstance();
  bool joinSent = false, roundSent = false;
  int roundTwoFrames = 0;
  const RunResult own = Resimulation::RunOnline(OnlineMatch(), OnlineInputs(), DrawnAs(1), [&] {
    copy.Frame();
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

  const std::vector<std::string> alba = ReadLog(LogOf("alba")), bram = ReadLog(LogOf("bram")),
                                  cato = ReadLog(LogOf("cato"));
  ASSERT_EQ(alba.size(), own.hashes.size());
  EXPECT_EQ(FirstDifferentLine(alba, 0, bram, 0), -1) << "the first battle frame whose hash differs";
  // The watcher's battle frame 0 is its own start; from the next, it is the host's round 2.
  const uint32_t second = own.roundStarts[1];
  EXPECT_EQ(FirstDifferentLine(alba, second + 1, cato, 1), -1) << "the first frame of round 2 whose hash differs";

  // The record the host finalised, saved as a file and played back by the guest's process.
  ReplayData* replay = GetReplayData();
  replay->Finalize();
  EXPECT_TRUE(replay->Verify()) << replay->Refusal();
  std::ofstream(kReplayFile, std::ios::binary).write(reinterpret_cast<const char*>(replay->image), ReplayData::kFileSize);
  ASSERT_TRUE(guest.Tell('p'));
  ASSERT_TRUE(guest.AwaitReport(copy, 'p')) << "the guest's playback";
  const std::vector<std::string> played = ReadLog(LogOf("bram-playback"));
  EXPECT_EQ(FirstDifferentLine(alba, 1, played, 1), -1) << "the first frame of the playback whose hash differs";

  ASSERT_TRUE(guest.Tell('g'));
  ASSERT_TRUE(watcher.Tell('g'));
  const int guestFailed = guest.Exit(), watcherFailed = watcher.Exit();
  EXPECT_EQ(guestFailed, 0) << "the guest failed at its step " << guestFailed;
  EXPECT_EQ(watcherFailed, 0) << "the watcher failed at its step " << watcherFailed;
  VX_NetPacketQueue::Free();
  copy.Stop();
}

}  // namespace
