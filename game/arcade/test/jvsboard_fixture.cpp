/*
 * Runs the board program as a child with a pipe to its input and one from its output. The
 * constructor reads the first output line as the port setting and puts it into the environment, so
 * a board must be started before the library opens its port. Commands and answers then alternate,
 * one line each. The virtual clock's two waits drive each other through the caller's lock and
 * condition variable.
 */
#include "game/arcade/test/jvsboard_fixture.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

constexpr int kAnswerWaitMs = 20000;
constexpr char kSettingPrefix[] = "KS_JVS_PORT=";

std::string BoardProgram() {
  const char* build = std::getenv("KS_BUILD_DIR");
  return std::string(build ? build : ".") + "/jvsboard";
}

}  // namespace

JvsBoardProcess::JvsBoardProcess(const std::vector<std::string>& arguments) {
  int in[2], out[2];
  // Close-on-exec keeps the child from inheriting the write end of its own input. Otherwise
  // closing toBoard_ would not end that input, and the destructor could wait forever.
  if (::pipe2(in, O_CLOEXEC) != 0) return;
  if (::pipe2(out, O_CLOEXEC) != 0) {
    ::close(in[0]);
    ::close(in[1]);
    return;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in[0], 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  const std::string program = BoardProgram();
  std::vector<char*> argv = {const_cast<char*>(program.c_str())};
  for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const int spawned = posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(in[0]);
  ::close(out[1]);
  toBoard_ = in[1];
  fromBoard_ = out[0];
  if (spawned != 0) {
    pid_ = -1;
    return;
  }
  // An empty command sends nothing and just reads the next line.
  const std::string first = Command("");
  if (first.rfind(kSettingPrefix, 0) == 0) setting_ = first.substr(sizeof kSettingPrefix - 1);
  if (Started()) ::setenv("KS_JVS_PORT", setting_.c_str(), 1);
}

JvsBoardProcess::~JvsBoardProcess() {
  ::unsetenv("KS_JVS_PORT");
  // Closing the input comes before waitpid, because the end of input is what tells the board to
  // finish.
  if (toBoard_ >= 0) ::close(toBoard_);
  if (pid_ > 0) {
    int status = 0;
    ::waitpid(pid_, &status, 0);
  }
  if (fromBoard_ >= 0) ::close(fromBoard_);
}

std::string JvsBoardProcess::Command(const std::string& line) {
  if (!line.empty()) {
    const std::string text = line + "\n";
    if (::write(toBoard_, text.data(), text.size()) != ssize_t(text.size())) return "error write";
  }
  for (;;) {
    const size_t end = buffered_.find('\n');
    if (end != std::string::npos) {
      const std::string answer = buffered_.substr(0, end);
      buffered_.erase(0, end + 1);
      return answer;
    }
    pollfd p{fromBoard_, POLLIN, 0};
    if (::poll(&p, 1, kAnswerWaitMs) != 1) return "error no answer";
    char chunk[256];
    const ssize_t n = ::read(fromBoard_, chunk, sizeof chunk);
    if (n <= 0) return "error board ended";
    buffered_.append(chunk, size_t(n));
  }
}

void JvsVirtualClock::Sleep(std::unique_lock<std::mutex>& lock, std::condition_variable& cv, uint32_t ms,
                            const std::function<bool()>& stop) {
  cv.wait(lock, [&] { return waiters_ > 0 || stop(); });
  now_ += ms;
  cv.notify_all();
}

bool JvsVirtualClock::WaitFor(std::unique_lock<std::mutex>& lock, std::condition_variable& cv, uint32_t ms,
                              const std::function<bool()>& done) {
  ++waiters_;
  cv.notify_all();
  // The lock is held from the count above to the wait below, so a sleeper cannot advance the time
  // before the end is set.
  const uint64_t end = now_ + ms;
  cv.wait(lock, [&] { return done() || now_ >= end; });
  --waiters_;
  return done();
}
