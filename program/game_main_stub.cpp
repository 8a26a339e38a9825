/*
 * Opens the application window, adds a task that can end the run after a set number of frames, and
 * hands control to the main loop, whose result is returned.
 */
#include "program/game_main_stub.h"

#include <cstdlib>

#include "engine/core/application.h"
#include "engine/core/fatal_error.h"
#include "host/app/window.h"

namespace {

// Quits after a fixed number of frames when asked to (headless runs and tests).
class FrameLimitTask : public VX_TaskNode {
 public:
  explicit FrameLimitTask(long limit) : limit_(limit) {}
  uint32_t Update() override {
    // With a limit of 3 the third Update asks to quit; zero or less sets no limit.
    if (limit_ > 0 && ++frames_ >= limit_) host::PostQuit(0);
    return 0;
  }

 private:
  long limit_;
  long frames_ = 0;
};

class FrameLimitFactory : public VX_TaskNodeFactory {
 public:
  explicit FrameLimitFactory(long limit) : limit_(limit) {}
  VX_TaskNode* Create() override { return new FrameLimitTask(limit_); }

 private:
  long limit_;
};

}  // namespace

int KS_RunProgram(int windowed) {
  VXWin_CApplication app;
  VX_AppWindowParams params;
  params.name.Assign("KESTRION");
  params.width = windowed ? 640 : 1280;
  params.height = windowed ? 480 : 768;
  if (!app.CreateAppWindow(params)) {
    VX_FatalError("InitApplication");
    return 1;
  }
  const char* frames = std::getenv("KS_FRAMES");
  // An unset or non-numeric value gives 0. The factory lives here until MainLoop returns.
  FrameLimitFactory factory(frames ? std::atol(frames) : 0);
  app.TaskList().AddTask(&factory, 0x1000000);
  return app.MainLoop();
}
