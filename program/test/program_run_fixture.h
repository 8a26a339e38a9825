// Runs of the real program, headless, on the kit's sample data set written into the test's
// own folder (the user's documents folder is "documents" inside it). Run answers the wait
// status; the error log and the files the run left are read back from the folder.
#pragma once
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/test/temp_folder.h"
#include "game/framework/test/menu_walk_script.h"
#include "game/framework/test/per_program_cache.h"
#include "game/framework/test/png_fixture.h"
#include "tools/kit/config_files.h"

extern char** environ;

// Runs end after their last picture; the limit only stops a run that never gets there. An
// unpaced run on a busy machine counts tens of thousands of frames while it loads.
constexpr uint32_t kFrameLimit = 200000;

inline uint32_t At(const PngPicture& p, int x, int y) { return p.argb[size_t(y) * p.width + size_t(x)]; }
// One 8-bit channel of a 0xAARRGGBB pixel, and whether a pixel's colour is within the
// tolerance of rgb in each channel.
inline int Channel(uint32_t p, int shift) { return int((p >> shift) & 0xFF); }
inline bool Near(uint32_t p, uint32_t rgb, int tolerance = 12) {
  for (int shift : {0, 8, 16})
    if (std::abs(Channel(p, shift) - Channel(rgb, shift)) > tolerance) return false;
  return true;
}

class ProgramRunTest : public TempFolderTest {
 protected:
  void SetUp() override {
    TempFolderTest::SetUp();
    ASSERT_TRUE(PutData());
  }
  // The data set the runs play on: the kit's sample data and save.
  virtual bool PutData() { return PutSampleData(root_); }

  // The program (this build's unless another is named) run for a number of frames with
  // extra "NAME=value" words in its environment; it is stopped after five minutes (status 124):
  // only a hung run meets that, while a busy machine can stretch a long run well past a minute.
  // Frames are drawn only when a picture is taken of them (KS_DRAW=pictures): every frame is
  // still built, and the software renderer's cost goes to the frames looked at.
  int Run(const std::string& environment, uint32_t frames = 600, const std::string& program = KS_PROGRAM) const {
    std::ostringstream command;
    command << "cd '" << root_ << "' && env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy KS_DRAW=pictures KS_FRAMES=" << frames
            << " XDG_DOCUMENTS_DIR='" << root_ << "/documents' " << environment << " timeout 300 '" << program
            << "' > /dev/null 2>&1";
    return std::system(command.str().c_str());
  }

  // Run's run, for a run that would not end by itself when it has done its part: once `done`
  // answers true (it is asked every 20 ms) and `grace` has passed, the program is asked to
  // end with SIGTERM, as a person may end it. Answers the wait status (a run that ends by
  // itself first is waited for); one still running after five minutes is killed.
  int RunUntil(const std::string& environment, uint32_t frames, const std::function<bool()>& done,
               std::chrono::milliseconds grace = std::chrono::milliseconds(0),
               const std::string& program = KS_PROGRAM) const {
    const std::string command = "cd '" + root_ + "' && exec env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy " +
                                "KS_DRAW=pictures KS_FRAMES=" + std::to_string(frames) + " XDG_DOCUMENTS_DIR='" + root_ +
                                "/documents' " + environment + " '" + program + "' > /dev/null 2>&1";
    const char* const arguments[] = {"/bin/sh", "-c", command.c_str(), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, "/bin/sh", nullptr, nullptr, const_cast<char* const*>(arguments), environ) != 0) return -1;
    using Clock = std::chrono::steady_clock;
    const Clock::time_point end = Clock::now() + std::chrono::minutes(5);
    Clock::time_point signalAt = Clock::time_point::max();
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
      const Clock::time_point now = Clock::now();
      if (signalAt == Clock::time_point::max() && done()) signalAt = now + grace;
      if (now >= signalAt || now >= end) {
        ::kill(pid, now >= end ? SIGKILL : SIGTERM);
        signalAt = end;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return status;
  }

  // A window of this size without anti-aliasing and light bloom, which cost llvmpipe much.
  void UseWindow(uint32_t width, uint32_t height) const {
    kit::DisplaySettings settings;
    settings.width = width;
    settings.height = height;
    settings.window = true;
    settings.antiAliasing = settings.lightBloom = false;
    ASSERT_TRUE(kit::WriteDisplaySettings(PathOf("documents"), settings));
  }
  // Runs that take pictures: a 1280 x 720 window.
  void UsePictureWindow() const { UseWindow(1280, 720); }

  // a every 40 frames from `from` up to `until` (through titles, notices and the battle's
  // end, until the script's next sync point cuts them).
  static std::string PressesEvery40(uint32_t from, uint32_t until) { return PressedEvery40("a", from, until); }

  // n presses of the button, four frames apart from frame `first`.
  static std::string Taps(const char* button, int n, uint32_t first = 1) {
    std::string out;
    for (int i = 0; i < n; ++i)
      out += std::to_string(first + 4 * i) + ' ' + button + '\n' + std::to_string(first + 4 * i + 2) + " -\n";
    return out;
  }

  std::string Read(const std::string& relative) const {
    std::ifstream in(PathOf(relative), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // A text file of the test's folder, a line each.
  std::vector<std::string> Lines(const std::string& relative) const {
    std::vector<std::string> lines;
    std::istringstream in(Read(relative));
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  std::string Log() const { return Read("assert.txt"); }
  // A picture a run wrote into the test's folder (empty, and a failure, when it is missing).
  PngPicture Picture(const std::string& file) const {
    PngPicture p;
    EXPECT_TRUE(ReadPng(PathOf(file), &p)) << file;
    return p;
  }

  // The most memory any run of this test program held at once, in megabytes.
  static long PeakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return usage.ru_maxrss / 1024;
  }
};
