// Four netpeer processes form a room over a hub on 127.0.0.1: a host, two members and a
// watcher who arrives once the match is locked. They join through the seat handshake and
// hold the same room, go from ready through the choices and the battle-start handshake to
// the report back after the result, and end back in the room, every member idle. Each
// peer's transcript names every action it finished and the room it held.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "host/online/test/hub_test_util.h"

namespace {

// The room's four scripts, which the README runs by hand too.
const std::string kScripts = KS_TEST_SOURCE_DIR "/../../../tools/netpeer/room/";

struct Peer {
  const char* user;
  pid_t pid = -1;
};

pid_t StartPeer(const Peer& peer, uint16_t port) {
  const std::string program = std::string(std::getenv("KS_BUILD_DIR")) + "/netpeer";
  const std::string user = peer.user, script = kScripts + user + ".script", transcript = user + ".transcript";
  const std::string hub = "127.0.0.1:" + std::to_string(port), data = "data-" + user;
  const pid_t pid = fork();
  if (pid == 0) {
    execl(program.c_str(), "netpeer", "--hub", hub.c_str(), "--user", user.c_str(), "--script", script.c_str(),
          "--transcript", transcript.c_str(), "--data", data.c_str(), "--signals", "signals", "--rate", "240",
          (char*)nullptr);
    _exit(127);
  }
  return pid;
}

// The transcript's lines after the frame number.
std::vector<std::string> Transcript(const std::string& user) {
  std::ifstream file(user + ".transcript");
  std::vector<std::string> lines;
  for (std::string line; std::getline(file, line);) lines.push_back(line.substr(line.find(' ') + 1));
  return lines;
}

std::vector<std::string> Snapshots(const std::vector<std::string>& lines) {
  std::vector<std::string> snapshots;
  for (const std::string& line : lines)
    if (line.rfind("snapshot ", 0) == 0 && line != "snapshot done") snapshots.push_back(line.substr(9));
  return snapshots;
}

// The match line: choices and settings with the battle's seeds, as the peer held them.
std::string MatchLine(const std::vector<std::string>& lines) {
  for (const std::string& line : lines)
    if (line.rfind("match ", 0) == 0 && line != "match done") return line.substr(6);
  return "";
}

bool Finished(const std::vector<std::string>& lines, const std::string& action) {
  for (const std::string& line : lines)
    if (line == action + " done") return true;
  return false;
}

TEST(NetpeerRoom, AHostTwoMembersAndAWatcherFormARoomPlayAMatchAndComeBackIdle) {
  std::filesystem::create_directories("signals");
  host::online::hub::Hub hub;
  std::string error;
  ASSERT_TRUE(hub.Start(hubtest::TestHubOptions("hub"), &error)) << error;
  std::vector<Peer> peers = {
{"alba"}, {"bram"}, {"cato"}, {"dana"}};
  for (Peer& peer : peers) ASSERT_GT(peer.pid = StartPeer(peer, hub.Port()), 0);
  for (const Peer& peer : peers) {
    int status = -1;
    ASSERT_EQ(waitpid(peer.pid, &status, 0), peer.pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << peer.user << " stopped early, see its transcript";
  }

  std::map<std::string, std::vector<std::string>> lines;
  for (const Peer& peer : peers) lines[peer.user] = Transcript(peer.user);
  for (const char* action : {"battle", "result", "back", "wait-idle"})
    for (const Peer& peer : peers) EXPECT_TRUE(Finished(lines[peer.user], action)) << peer.user << ": " << action;
  EXPECT_TRUE(Finished(lines["alba"], "close"));
  EXPECT_TRUE(Finished(lines["dana"], "wait-closed"));

  // The fighters' choices and the seeds the host drew reach every player.
  const std::string match = MatchLine(lines["alba"]);
  ASSERT_FALSE(match.empty());
  EXPECT_EQ(MatchLine(lines["bram"]), match);
  EXPECT_EQ(MatchLine(lines["cato"]), match);

  // Once everyone joined, the three first hold the same room.
  const std::vector<std::string> host = Snapshots(lines["alba"]);
  ASSERT_EQ(host.size(), 2u);
  for (const char* member : {"bram", "cato"}) {
    const std::vector<std::string> own = Snapshots(lines[member]);
    ASSERT_EQ(own.size(), 2u) << member;
    EXPECT_EQ(own[0], host[0]) << member << " after the joins";
    EXPECT_EQ(own[1], host[1]) << member << " back in the room";
  }
  const std::vector<std::string> watcher = Snapshots(lines["dana"]);
  ASSERT_EQ(watcher.size(), 1u);
  EXPECT_EQ(watcher[0], host[1]) << "the watcher back in the room";
}

}  // namespace
