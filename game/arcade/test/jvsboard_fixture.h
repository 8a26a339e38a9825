// The simulated board program (tools/jvsboard) run as a child process for a test: it is
// started with its device arguments, its port setting is read from its first line and
// given to the game as KS_JVS_PORT, and commands go to its input one line at a time, each
// waiting for the board's answer. Also a clock on which the library's sleeps pass at once
// while its waits wait for what they wait for.
#pragma once
#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

#include "game/arcade/jvs_clock.h"

class JvsBoardProcess {
 public:
  explicit JvsBoardProcess(const std::vector<std::string>& arguments);
  ~JvsBoardProcess();
  JvsBoardProcess(const JvsBoardProcess&) = delete;
  JvsBoardProcess& operator=(const JvsBoardProcess&) = delete;

  bool Started() const { return !setting_.empty(); }
  const std::string& Setting() const { return setting_; }
  // Sends one command line; answers the board's line.
  std::string Command(const std::string& line);

 private:
  pid_t pid_ = -1;
  int toBoard_ = -1;
  int fromBoard_ = -1;
  std::string setting_;
  std::string buffered_;
};

// Time passes only while somebody waits for it: a sleep waits for a waiter and then lets
// its time pass at once; a wait ends when what it waits for holds, or when sleeps have let
// its time pass. So a library stays in its first sleep until the test waits on it.
class JvsVirtualClock : public JvsClock {
 public:
  void Sleep(std::unique_lock<std::mutex>& lock, std::condition_variable& cv, uint32_t ms,
             const std::function<bool()>& stop) override;
  bool WaitFor(std::unique_lock<std::mutex>& lock, std::condition_variable& cv, uint32_t ms,
               const std::function<bool()>& done) override;
  // Milliseconds slept so far; read under the library's lock or with its thread stopped.
  uint64_t Slept() const { return now_; }

 private:
  uint64_t now_ = 0;
  int waiters_ = 0;
};

// A clock whose sleeps last until they are cut short: what Close must do.
class JvsEndlessClock : public JvsClock {
 public:
  void Sleep(std::unique_lock<std::mutex>& lock, std::condition_variable& cv, uint32_t,
             const std::function<bool()>& stop) override {
    cv.wait(lock, stop);
  }
  bool WaitFor(std::unique_lock<std::mutex>& lock, std::condition_variable& cv, uint32_t,
               const std::function<bool()>& done) override {
    cv.wait(lock, done);
    return true;
  }
};
