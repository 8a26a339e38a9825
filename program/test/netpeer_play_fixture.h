// Runs of netpeer --play (KS_NETPEER) beside runs of the real program, on the sample data set
// in the test's own folder.
#pragma once
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "program/test/program_run_fixture.h"

// netpeer --play in the run's folder on the sample data: unpaced, headless unless another
// renderer setting is given, its battle's hash log kept; answers the exit status, with what
// it wrote on stderr in `errors`. It is stopped after fifteen minutes: only a hung run meets
// that, while a window on the software renderer takes minutes.
class NetpeerPlayRunTest : public ProgramRunTest {
 protected:
  int Play(const std::string& file, const std::string& log, std::string* errors = nullptr,
           const char* renderer = "KS_RENDERER=null") const {
    std::ostringstream command;
    command << "cd '" << root_ << "' && env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy " << renderer << " "
            << "KS_UNPACED=1 KS_FRAMES=" << kFrameLimit << " XDG_DOCUMENTS_DIR='" << root_
            << "/documents' KS_HASH_LOG=" << log << " timeout 900 '" << KS_NETPEER << "' --play " << file
            << " > /dev/null 2> netpeer.err";
    const int status = std::system(command.str().c_str());
    if (errors) *errors = Read("netpeer.err");
    return status;
  }

  // The program's own replay theater playing the replay in Save/Replay (the only one listed):
  // up five entries from Tutorial to Replay Theater, confirm on the first row.
  void PlayInTheTheater(const std::string& log) const {
    constexpr uint32_t kFrames = 12000;
    std::ofstream(PathOf("walk.txt")) << PressesEvery40(40, kFrames) << "sync menu\n"
                                      << Taps("up", 5, 1) << "30 a\n32 -\n"
                                      << "sync menu\n"
                                      << "30 a\n32 -\n"
                                      << "sync\n1 -\n";
    ASSERT_EQ(Run("KS_RENDERER=null KS_UNPACED=1 KS_PAD_SCRIPT=walk.txt KS_HASH_LOG=" + log, kFrames), 0);
    ASSERT_EQ(Log(), "");
  }

  // The hash log's lines.
  std::vector<std::string> Lines(const std::string& log) const {
    std::vector<std::string> lines;
    std::istringstream in(Read(log));
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
};

