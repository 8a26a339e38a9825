// Test helpers for rooms between netpeer processes: a hub on 127.0.0.1 in the test's
// folder, peers started with a script and a transcript each, and reading the transcripts
// back (lines without their frame numbers).
#pragma once
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "host/online/test/hub_test_util.h"

namespace netpeertest {

// Empties the signal folder the peers order themselves by (a repeated test runs in the
// same folder).
inline void ClearSignals() {
  std::filesystem::remove_all("signals");
  std::filesystem::create_directories("signals");
}

// A netpeer process playing `user` with its script, its transcript at "<user>.transcript".
class Netpeer {
 public:
  // `faults` goes to the peer's KS_NET_FAULTS when given. A peer runs headless unless
  // `picture` is given or `window` set: it then opens its window (and writes its last
  // picture there).
  bool Start(const std::string& user, const std::string& script, uint16_t hubPort, const char* faults = nullptr,
             const char* picture = nullptr) {
    user_ = user;
    const std::string program = std::string(std::getenv("KS_BUILD_DIR")) + "/netpeer";
    const std::string hub = "127.0.0.1:" + std::to_string(hubPort), data = "data-" + user;
    const std::string transcript = user + ".transcript";
    const std::string frames = std::to_string(rate), limit = std::to_string(seconds), newest = std::to_string(catalog);
    pid_ = fork();
    if (pid_ == 0) {
      if (faults) setenv("KS_NET_FAULTS", faults, 1);
      if (picture) setenv("KS_NETPEER_SHOT", picture, 1);
      else if (!window) setenv("KS_RENDERER", "null", 1);
      for (const auto& [name, value] : environment) setenv(name.c_str(), value.c_str(), 1);
      execl(program.c_str(), "netpeer", "--hub", hub.c_str(), "--user", user.c_str(), "--script", script.c_str(),
            "--transcript", transcript.c_str(), "--data", data.c_str(), "--signals", "signals", "--rate", frames.c_str(),
            "--seconds", limit.c_str(), "--catalog", newest.c_str(), (char*)nullptr);
      _exit(127);
    }
    return pid_ > 0;
  }
  // Set before Start: frames a second (a copy of the real program beside the peer runs 60),
  // the seconds an action may take, and the newest settings record of the data the peer
  // stands for (a room's host refuses an older one).
  int rate = 240, seconds = 30, catalog = 0;
  bool window = false;
  // Further variables of the peer's environment, set before Start.
  std::vector<std::pair<std::string, std::string>> environment;
  // The exit code, -1 when it did not exit by itself.
  int Wait() {
    int status = -1;
    if (pid_ <= 0 || waitpid(pid_, &status, 0) != pid_) return -1;
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  // Halts the process without closing anything (it keeps its hub connection), or lets it
  // run on.
  void Pause(bool paused) {
    if (pid_ > 0) kill(pid_, paused ? SIGSTOP : SIGCONT);
  }
  void Kill() {
    if (pid_ > 0) kill(pid_, SIGKILL);
    Wait();
  }
  ~Netpeer() { Kill(); }
  // The transcript's lines after the frame number.
  std::vector<std::string> Transcript() const {
    std::ifstream file(user_ + ".transcript");
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) lines.push_back(line.substr(line.find(' ') + 1));
    return lines;
  }

 private:
  std::string user_;
  pid_t pid_ = -1;
};

inline bool Has(const std::vector<std::string>& lines, const std::string& line) {
  for (const std::string& l : lines)
    if (l == line) return true;
  return false;
}

// An action's last word in the transcript: "done" when it finished.
inline bool Finished(const std::vector<std::string>& lines, const std::string& action) {
  return Has(lines, action + " done");
}

// The last n lines, one a line, for a failure message.
inline std::string Tail(const std::vector<std::string>& lines, size_t n) {
  std::string text;
  for (size_t i = lines.size() > n ? lines.size() - n : 0; i < lines.size(); ++i) text += lines[i] + "\n";
  return text;
}

// The lines of one kind ("snapshot", "match") holding data, without the kind.
inline std::vector<std::string> Data(const std::vector<std::string>& lines, const std::string& kind) {
  std::vector<std::string> data;
  for (const std::string& line : lines)
    if (line.rfind(kind + " ", 0) == 0 && line != kind + " done") data.push_back(line.substr(kind.size() + 1));
  return data;
}

// Whether lines starting with each of `prefixes` come in this order (others in between).
inline bool InOrder(const std::vector<std::string>& lines, std::initializer_list<const char*> prefixes) {
  auto next = prefixes.begin();
  for (const std::string& line : lines)
    if (next != prefixes.end() && line.rfind(*next, 0) == 0) ++next;
  return next == prefixes.end();
}

// A script written into the test's folder; its path.
inline std::string WriteScript(const std::string& name, const std::string& text) {
  const std::string path = name + ".script";
  std::ofstream(path) << text;
  return path;
}

// Waits until a peer raised the signal.
inline bool WaitForSignal(const std::string& name) {
  return hubtest::WaitUntil([&] { return std::filesystem::exists("signals/" + name); });
}

}  // namespace netpeertest
