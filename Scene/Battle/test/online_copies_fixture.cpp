/*
 * Puts copies of the game into processes of their own and lets a test steer and compare them. The
 * parent forks a copy with three pipes: the hub's port goes in once, then one-byte reports come
 * out and one-byte go signals go in. Inside a copy, the room steps lead to the battle wait and the
 * online run plays the match, pumping the copy's network frames from its callback. Waiting for a
 * signal also keeps frames running, while reading the port and collecting the exit code block.
 */
#include "Scene/Battle/test/online_copies_fixture.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "Scene/Battle/battle_hash_log.h"
#include "game/framework/game_work.h"
#include "game/online/net_sequence.h"
#include "game/online/room_membership.h"

namespace onlinecopies {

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

bool Forked::Fork(const Main& main) {
  if (pipe(port) != 0 || pipe(report) != 0 || pipe(go) != 0) return false;
  pid = fork();
  // _exit ends the child here, so it never returns into the parent's test runner or flushes output
  // buffers inherited from it.
  if (pid == 0) _exit(main(port[0], report[1], go[0]));
  return pid > 0;
}

bool Forked::SendPort(uint16_t hubPort) { return write(port[1], &hubPort, sizeof hubPort) == sizeof hubPort; }

bool Forked::Tell(char c) { return write(go[1], &c, 1) == 1; }

bool Forked::AwaitReport(roomcopies::Copy& copy, char c) { return UntilSignal(copy, report[0], c); }

int Forked::Exit() {
  int status = -1;
  // A child killed by a signal gives -1, so a crash can't pass for the 0 of a finished copy.
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

uint16_t ReadPort(int portFd) {
  uint16_t port = 0;
  return read(portFd, &port, sizeof port) == sizeof port ? port : 0;
}

bool UntilSignal(roomcopies::Copy& copy, int fd, char signal) {
  for (int n = 0; n < 4 * roomcopies::kFrameLimit; ++n) {
    copy.Frame();
    pollfd p{fd, POLLIN, 0};
    char got = 0;
    // The zero timeout keeps frames running between looks. The byte is consumed even when it is
    // the wrong one, and that ends the wait with false at once.
    if (poll(&p, 1, 0) == 1 && read(fd, &got, 1) == 1) return got == signal;
  }
  return false;
}

int ToTheBattleWait(roomcopies::Copy& copy, uint8_t slot) {
  GAME_CNetworkSession* session = GAME_GetNetworkSession();
  if (!copy.UntilTrue([&] { return roomcopies::PresentCount() >= 2 && session->Self() && session->Self()->IsFighter(); }))
    return 21;
  if (!GAME_SendReadyRequest(0)) return 22;
  if (!copy.UntilTrue([&] { return session->SetOwnState(kMemberCharacterSelect); })) return 23;
  if (!GAME_SendSelection(slot, slot, 0, 0, 0, 0, 0)) return 24;
  if (!copy.UntilTrue([&] { return session->SetOwnState(kMemberStageSelect); })) return 25;
  if (slot == 1 && !GAME_SendStageChoice(0, 0)) return 26;
  if (!copy.UntilTrue([&] { return session->SetOwnState(kMemberBattleWait); })) return 27;
  return 0;
}

RunResult FightOnline(roomcopies::Copy& copy, const char* user, uint32_t drawSeed,
                      const std::function<void()>& alsoEachFrame) {
  LogAs(user);
  RunOptions options;
  options.draw = DrawPattern::kRandom;
  options.drawSeed = drawSeed;
  const GAME_CNetExchange& e = GAME_GetNetSequence()->Exchange();
  std::ofstream delays(DelaysOf(user));
  // No real round is expected to be 255, so the first frame only stores its values. A delay going
  // from 2 to 3 at frame 400 of round 1 then writes "1 400 3".
  uint8_t round = 255, delay = 0;
  const RunResult result = Resimulation::RunOnline(OnlineMatch(), OnlineInputs(), options, [&] {
    copy.Frame();
    if (alsoEachFrame) alsoEachFrame();
    // A raise within a round, by the frame it takes effect at.
    if (e.roundId[e.slot] == round && e.inputDelay != delay)
      delays << int(round) << ' ' << e.currentFrame << ' ' << int(e.inputDelay) << '\n' << std::flush;
    // Stored on each frame, so a new round's starting delay becomes the baseline and is not
    // written as a raise.
    round = e.roundId[e.slot], delay = e.inputDelay;
  });
  // The temporary stream closes at the end of this statement, so the record is on disk before a
  // copy reports that it finished.
  std::ofstream(RecordOf(user), std::ios::binary)
      .write(reinterpret_cast<const char*>(result.record.data()), std::streamsize(result.record.size()));
  return result;
}

std::vector<std::string> ReadLines(const std::string& path) {
  std::ifstream file(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(file, line);) lines.push_back(line);
  return lines;
}

std::string HashLogOf(const char* user) { return std::string(user) + ".hashes"; }
std::string DelaysOf(const char* user) { return std::string(user) + ".delays"; }
std::string RecordOf(const char* user) { return std::string(user) + ".record"; }

std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Overwriting lets one process log a second battle, such as a playback, to another file.
void LogAs(const char* user) { setenv(BATTLE_CHashLog::kEnvironment, HashLogOf(user).c_str(), 1); }

// The result counts from the two starting lines. With {x, y, z} from 1 and {w, y} from 1, y
// matches at 0 and z has no partner, so it is 1.
int FirstDifferentLine(const std::vector<std::string>& a, size_t fromA, const std::vector<std::string>& b,
                       size_t fromB) {
  for (size_t k = 0;; ++k) {
    const bool moreA = fromA + k < a.size(), moreB = fromB + k < b.size();
    if (!moreA && !moreB) return -1;
    if (!moreA || !moreB || a[fromA + k] != b[fromB + k]) return static_cast<int>(k);
  }
}

}  // namespace onlinecopies
