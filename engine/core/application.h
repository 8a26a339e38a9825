// The application object: it owns the root task list, makes the window and runs the
// message pump. Each idle pass (no message waiting) runs the task list once; a pass that
// updates no task destroys the window, and the loop ends on the quit message, which a
// close of the window (or SIGINT, SIGTERM) posts, leaving the window to the shut-down.
// Main thread only.
#pragma once
#include <cstdint>

#include "engine/core/name_buffer.h"
#include "engine/core/task_list.h"

namespace host {
struct Msg;
}

struct VX_AppWindowParams {
  VX_String256 name;
  int32_t reserved = -1;
  int32_t width = 0;
  int32_t height = 0;
};

class VX_CApplication {
 public:
  virtual ~VX_CApplication() = default;
  virtual int CreateAppWindow(const VX_AppWindowParams& params) = 0;
  virtual int MainLoop() = 0;
  virtual int DestroyAppWindow() = 0;

  VX_TaskList& TaskList() { return taskList_; }
  uint32_t Frame() const { return frame_; }

 protected:
  VX_TaskList taskList_;
  uint32_t frame_ = 0;
};

class VXWin_CApplication : public VX_CApplication {
 public:
  VXWin_CApplication() = default;
  ~VXWin_CApplication() override;

  int CreateAppWindow(const VX_AppWindowParams& params) override;
  // Answers 0 when the quit message arrives.
  int MainLoop() override;
  int DestroyAppWindow() override;

  const VX_String256& Name() const { return name_; }
  int32_t Width() const { return width_; }
  int32_t Height() const { return height_; }
  int CursorShown() const { return cursorShown_; }

  // The window procedure: what each message does to the application.
  void HandleMessage(const host::Msg& msg);

 private:
  // One frame: the task list, the frame counter and the platform's callbacks.
  void IdlePass();

  VX_String256 name_;
  int32_t width_ = 0;
  int32_t height_ = 0;
  int cursorShown_ = 1;
};
