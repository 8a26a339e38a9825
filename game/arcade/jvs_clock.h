// How the cabinet code lets time pass. Every wait happens on the library's own lock and
// condition, so a status change or Close wakes it early. A sleep lets time pass whatever
// happens; a wait ends as soon as what it waits for holds. The real clock uses real time;
// tests pass a clock on which sleeps pass at once.
#pragma once
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>

class JvsClock {
 public:
  virtual ~JvsClock() = default;
  // Lets `ms` milliseconds pass, cut short when `stop()` turns true.
  virtual void Sleep(std::unique_lock<std::mutex>& lock, std::condition_variable& cv, uint32_t ms,
                     const std::function<bool()>& stop) = 0;
  // Waits until `done()` holds or `ms` milliseconds have passed; answers done().
  virtual bool WaitFor(std::unique_lock<std::mutex>& lock, std::condition_variable& cv, uint32_t ms,
                       const std::function<bool()>& done) = 0;
};

class JvsRealClock : public JvsClock {
 public:
  void Sleep(std::unique_lock<std::mutex>& lock, std::condition_variable& cv, uint32_t ms,
             const std::function<bool()>& stop) override {
    cv.wait_for(lock, std::chrono::milliseconds(ms), stop);
  }
  bool WaitFor(std::unique_lock<std::mutex>& lock, std::condition_variable& cv, uint32_t ms,
               const std::function<bool()>& done) override {
    return cv.wait_for(lock, std::chrono::milliseconds(ms), done);
  }
};
