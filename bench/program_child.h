// Helpers of the benchmarks that run the whole game in a child process (a forked copy of
// the benchmark that has not touched SDL, GL, the game or the kit yet): the child's work
// answers a small plain record through a pipe (or runs here with KS_BENCH_IN_PROCESS=1, for
// a heap profiler); the sample data and a display-settings file sit in a temporary working folder
// shared by every child; the empty SDL2 + GL program is the yardstick of start-up time and
// peak memory.
#pragma once
#include <SDL2/SDL.h>
#include <epoxy/gl.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "game/framework/config_file.h"
#include "game/framework/display_settings_file.h"
#include "tools/kit/sample_data.h"

namespace bench {

inline double Now(clockid_t clock) {
  timespec t;
  clock_gettime(clock, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}
inline double Millis() { return Now(CLOCK_MONOTONIC); }

// Peak resident size of this process so far, in MB.
inline double PeakMegabytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  return 0;
}

// Runs the work in a forked child and answers its record (a default one when the child
// failed to answer). Report is a plain record with a bool `ok`.
// KS_BENCH_IN_PROCESS=1: the children's work runs in this process (under a heap profiler,
// one case chosen, and no start-up beside the case's own).
inline bool InProcess() {
  const char* inProcess = getenv("KS_BENCH_IN_PROCESS");
  return inProcess && *inProcess == '1';
}

template <typename Report, typename Work>
Report InChild(Work work) {
  if (InProcess()) return work();
  int pipeEnds[2];
  Report report{};
  if (pipe(pipeEnds) != 0) return report;
  pid_t pid = fork();
  if (pid == 0) {
    close(pipeEnds[0]);
    Report r = work();
    ssize_t written = write(pipeEnds[1], &r, sizeof(r));
    std::fflush(stdout);
    _exit(written == ssize_t(sizeof(r)) ? 0 : 1);
  }
  close(pipeEnds[1]);
  if (read(pipeEnds[0], &report, sizeof(report)) != ssize_t(sizeof(report))) report = Report{};
  close(pipeEnds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  return report;
}

struct EmptyReport {
  double ms = 0, peakMb = 0;
  bool ok = false;
};

// An empty SDL2 + GL program: opens a 1280 x 768 window and presents one frame.
inline EmptyReport EmptyGlProgram() {
  EmptyReport r;
  const double start = Millis();
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return r;
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_Window* window = SDL_CreateWindow("empty", 0, 0, 1280, 768, SDL_WINDOW_OPENGL);
  SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
  if (!context) return r;
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  SDL_GL_SwapWindow(window);
  glFinish();
  r.ms = Millis() - start;
  r.peakMb = PeakMegabytes();
  r.ok = true;
  return r;
}

// The kit's sample data in a temporary working folder (the children's and this process's
// working folder while it lives), the offscreen video and dummy audio drivers, and the
// user's documents folder beside the data.
class SampleTree {
 public:
  SampleTree() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    root_ = (std::filesystem::temp_directory_path() / "ks_bench_XXXXXX").string();
    if (!mkdtemp(root_.data()) || chdir(root_.c_str()) != 0 || !WriteInAChild(root_)) return;
    setenv("XDG_DOCUMENTS_DIR", (root_ + "/documents").c_str(), 1);
    ok_ = true;
  }
  ~SampleTree() { std::filesystem::remove_all(root_); }
  bool Ok() const { return ok_; }
  const std::string& Root() const { return root_; }
  // Writes the display settings the next children start with.
  static void WriteDisplay(const int32_t (&words)[kDisplaySettingCount]) { GAME_WriteDisplaySettings(words); }
  // No display settings: the next child starts as on a first run.
  static void RemoveDisplay() { std::filesystem::remove(GAME_ConfigPath(kDisplaySettingsFileName)); }

 private:
  // The kit writes the data in a process of its own: a forked child keeps the pages its
  // parent's heap holds (the kit's freed buffers among them) and counts them in its peak,
  // and would place its own allocations in them, so its peak would not be a fresh program's.
  static bool WriteInAChild(const std::string& root) {
    pid_t pid = fork();
    if (pid < 0) return false;
    if (pid == 0) _exit(kit::WriteSampleData(root) ? 0 : 1);
    int status = 0;
    return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }

  std::string root_;
  bool ok_ = false;
};

}  // namespace bench
