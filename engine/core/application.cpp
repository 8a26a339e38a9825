/*
 * Opens the window, pumps its messages and runs one frame whenever none is waiting.
 * CreateAppWindow belongs before MainLoop, as it routes window messages to HandleMessage and marks
 * the main thread. HandleMessage answers both Destroy and Close by posting quit, and MainLoop
 * returns only when that message arrives.
 */
#include "engine/core/application.h"

#include "engine/core/fatal_error.h"
#include "engine/core/profiler.h"
#include "engine/core/text_ring.h"
#include "host/app/dialog.h"
#include "host/app/window.h"
#include "host/online/platform.h"

namespace {

constexpr uint32_t kHoverMillis = 500;

void WindowProc(void* user, const host::Msg& msg) { static_cast<VXWin_CApplication*>(user)->HandleMessage(msg); }

}  // namespace

VXWin_CApplication::~VXWin_CApplication() {
  taskList_.DeleteAll();
  // The window procedure holds a bare pointer to this object, so it must not stay installed.
  host::SetWindowProc(nullptr, nullptr);
}

int VXWin_CApplication::CreateAppWindow(const VX_AppWindowParams& params) {
  if (!host::CreateAppWindow(params.name.c_str(), params.width, params.height)) {
    if (const char* why = host::WindowError(); *why) {
      VX_LogError("%s", why);
      host::ShowMessageBox(why, "Error");
    }
    return 0;
  }
  name_ = params.name;
  width_ = params.width;
  height_ = params.height;
  host::SetWindowProc(WindowProc, this);
  host::EnableTextInput(0);
  VX_SetMainThread();
  return 1;
}

int VXWin_CApplication::DestroyAppWindow() {
  host::DestroyAppWindow();
  return 1;
}

void VXWin_CApplication::HandleMessage(const host::Msg& msg) {
  switch (msg.kind) {
    case host::MsgKind::Destroy:
      host::PostQuit(0);
      break;
    case host::MsgKind::Close:
      // The window stays until the owner has taken the renderer down, as on any quit.
      host::PostQuit(0);
      break;
    case host::MsgKind::Char:
      // Codes from 128 up are dropped, so the ring receives ASCII only.
      if (msg.param < 128) VX_TextRing::Get().Push(static_cast<int>(msg.param));
      break;
    case host::MsgKind::MouseMove:
      if (!cursorShown_) {
        host::ShowMouseCursor(1);
        cursorShown_ = 1;
      }
      // Asked for again on each move, so the cursor hides after the mouse rests and returns when
      // it moves.
      host::TrackMouseHover(kHoverMillis);
      break;
    case host::MsgKind::MouseHover:
      if (cursorShown_) {
        host::ShowMouseCursor(0);
        cursorShown_ = 0;
      }
      break;
    default:
      break;
  }
}

void VXWin_CApplication::IdlePass() {
  VX_Profiler& meter = VX_Profiler::Get();
  meter.BeginFrame();
  meter.BeginSlot(0);
  // Destroying the window does not cut the pass short: the profiler slot and frame are still
  // closed and the callbacks run.
  if (taskList_.Run() < 1) DestroyAppWindow();
  meter.EndSlot(0);
  meter.EndFrame();
  ++frame_;
  host::online::RunCallbacks();
  VX_DeliverDeferredReports();
}

int VXWin_CApplication::MainLoop() {
  for (;;) {
    host::Msg msg;
    if (!host::PeekMsg(msg)) {
      IdlePass();
      continue;
    }
    if (msg.kind == host::MsgKind::Quit) return 0;
    if (msg.kind == host::MsgKind::SysKeyDown || msg.kind == host::MsgKind::SysKeyUp) {
      // On Windows these keys would activate the window's menu, so they are never dispatched;
      // other system keys still go through.
      if (msg.param == host::kVkMenu || msg.param == host::kVkF10) continue;
    }
    host::DispatchMsg(msg);
  }
}
