#include "host/app/window.h"

#include <SDL2/SDL.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <deque>

#include "host/app/clock.h"

namespace host {
namespace {

struct WindowState {
  Backend backend = Backend::Sdl;
  SDL_Window* window = nullptr;
  int nullWindow = 0;
  int width = 0;
  int height = 0;
  WindowProc proc = nullptr;
  void* user = nullptr;
  std::deque<Msg> queue;
  uint32_t hoverMillis = 0;
  int hoverArmed = 0;
  uint64_t lastMotionMicros = 0;
  int sdlVideo = 0;
  uint32_t quitAfter = 0;
  uint32_t idlePasses = 0;
  // What the frame limit does: 0 posts the quit, else the signal it raises, or kEndByClose.
  int endBy = 0;
  struct sigaction previousInt = {}, previousTerm = {};
};

// The frame limit ends the run with a close of the window instead of the quit.
constexpr int kEndByClose = -1;

volatile sig_atomic_t g_closeRequested = 0;

void OnQuitSignal(int) { g_closeRequested = 1; }

WindowState& State() {
  static WindowState state;
  return state;
}

// SIGINT and SIGTERM ask to close the window, as the close box does. Calls the signal
// interrupts go on.
void CatchQuitSignals(struct sigaction* previousInt, struct sigaction* previousTerm) {
  struct sigaction action = {};
  action.sa_handler = OnQuitSignal;
  action.sa_flags = SA_RESTART;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, previousInt);
  sigaction(SIGTERM, &action, previousTerm);
}

void CatchQuitSignals() {
  WindowState& s = State();
  CatchQuitSignals(&s.previousInt, &s.previousTerm);
}

void ReleaseQuitSignals() {
  WindowState& s = State();
  sigaction(SIGINT, &s.previousInt, nullptr);
  sigaction(SIGTERM, &s.previousTerm, nullptr);
  // A signal taken before the window existed closes it; one that came after it is forgotten.
  g_closeRequested = 0;
}

// KS_FRAMES_END: "close", "SIGINT" or "SIGTERM" make the frame limit end the run that way.
int EndByFromEnvironment() {
  const char* end = std::getenv("KS_FRAMES_END");
  if (!end) return 0;
  if (std::strcmp(end, "close") == 0) return kEndByClose;
  if (std::strcmp(end, "SIGINT") == 0) return SIGINT;
  if (std::strcmp(end, "SIGTERM") == 0) return SIGTERM;
  return 0;
}

void EndFrameLimitedRun() {
  WindowState& s = State();
  if (s.endBy == 0) {
    PostQuit(0);
  } else if (s.endBy == kEndByClose && s.window) {
    SDL_Event close = {};
    close.type = SDL_WINDOWEVENT;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    close.window.windowID = SDL_GetWindowID(s.window);
    SDL_PushEvent(&close);
  } else if (s.endBy == kEndByClose) {
    PostMsg({MsgKind::Close, 0});
  } else {
    ::kill(::getpid(), s.endBy);
  }
}

int EnsureSdlVideo() {
  WindowState& s = State();
  if (!s.sdlVideo) {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return 0;
    s.sdlVideo = 1;
  }
  return 1;
}

// SDL falls back to a driver without a screen when no display answers; a window there is
// seen by nobody, so it is made only when such a driver was asked for.
int DisplayFound() {
  if (std::getenv("SDL_VIDEODRIVER")) return 1;
  const char* driver = SDL_GetCurrentVideoDriver();
  return !driver || (std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0);
}

const char* g_windowError = "";

void TranslateKey(const SDL_KeyboardEvent& key, int down) {
  Msg msg;
  SDL_Keycode sym = key.keysym.sym;
  if (sym == SDLK_LALT || sym == SDLK_RALT || sym == SDLK_F10) {
    msg.kind = down ? MsgKind::SysKeyDown : MsgKind::SysKeyUp;
    msg.param = sym == SDLK_F10 ? kVkF10 : kVkMenu;
  } else {
    msg.kind = down ? MsgKind::KeyDown : MsgKind::KeyUp;
    msg.param = static_cast<uint32_t>(key.keysym.scancode);
  }
  State().queue.push_back(msg);
}

void DrainSdlEvents() {
  WindowState& s = State();
  if (!s.sdlVideo) return;
  SDL_Event ev;
  while (SDL_PollEvent(&ev)) {
    switch (ev.type) {
      case SDL_QUIT:
        s.queue.push_back({MsgKind::Close, 0});
        break;
      case SDL_WINDOWEVENT:
        if (ev.window.event == SDL_WINDOWEVENT_CLOSE) s.queue.push_back({MsgKind::Close, 0});
        break;
      case SDL_KEYDOWN:
        TranslateKey(ev.key, 1);
        break;
      case SDL_KEYUP:
        TranslateKey(ev.key, 0);
        break;
      case SDL_TEXTINPUT:
        for (const char* p = ev.text.text; *p; ++p) {
          unsigned char c = static_cast<unsigned char>(*p);
          if (c < 128) s.queue.push_back({MsgKind::Char, c});
        }
        break;
      case SDL_MOUSEMOTION:
        s.lastMotionMicros = MonotonicMicros();
        s.queue.push_back({MsgKind::MouseMove, 0});
        break;
      default:
        break;
    }
  }
}

}  // namespace

void SelectBackend(Backend backend) { State().backend = backend; }
Backend CurrentBackend() { return State().backend; }

int CreateAppWindow(const char* title, int width, int height) {
  WindowState& s = State();
  if (s.window || s.nullWindow) return 0;
  // Nothing of a window before this one is left for this one's loop: the quit its
  // destruction asked for ended that loop already.
  s.queue.clear();
  if (const char* frames = std::getenv("KS_FRAMES")) QuitAfterIdlePasses(static_cast<uint32_t>(std::strtoul(frames, nullptr, 10)));
  s.endBy = EndByFromEnvironment();
  g_windowError = "";
  if (s.backend == Backend::Null) {
    s.nullWindow = 1;
  } else {
    if (!EnsureSdlVideo()) return 0;
    if (!DisplayFound()) {
      g_windowError = kNoDisplay;
      SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
      s.sdlVideo = 0;
      return 0;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    s.window = SDL_CreateWindow(title, 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
    if (!s.window) return 0;
    SDL_StopTextInput();
  }
  s.width = width;
  s.height = height;
  CatchQuitSignals();
  return 1;
}

void DestroyAppWindow() {
  WindowState& s = State();
  if (!s.window && !s.nullWindow) return;
  ReleaseQuitSignals();
  if (s.window) SDL_DestroyWindow(s.window);
  s.window = nullptr;
  s.nullWindow = 0;
  DispatchMsg({MsgKind::Destroy, 0});
}

int HasWindow() { return State().window || State().nullWindow; }

void CatchQuitSignalsForLife() { CatchQuitSignals(nullptr, nullptr); }

const char* WindowError() { return g_windowError; }

void SetWindowProc(WindowProc proc, void* user) {
  State().proc = proc;
  State().user = user;
}

int PeekMsg(Msg& out) {
  WindowState& s = State();
  DrainSdlEvents();
  if (g_closeRequested) {
    g_closeRequested = 0;
    s.queue.push_back({MsgKind::Close, 0});
  }
  if (s.hoverArmed && MonotonicMicros() - s.lastMotionMicros >= uint64_t(s.hoverMillis) * 1000) {
    s.hoverArmed = 0;
    s.queue.push_back({MsgKind::MouseHover, 0});
  }
  if (s.queue.empty()) {
    if (s.quitAfter && ++s.idlePasses == s.quitAfter) EndFrameLimitedRun();
    return 0;
  }
  out = s.queue.front();
  s.queue.pop_front();
  return 1;
}

void DispatchMsg(const Msg& msg) {
  WindowState& s = State();
  if (s.proc) s.proc(s.user, msg);
}

// A quit already waiting ends the loop before another would be read: a pool refusing
// objects reports, and so quits, many times a frame.
void PostQuit(int code) {
  std::deque<Msg>& queue = State().queue;
  for (const Msg& waiting : queue)
    if (waiting.kind == MsgKind::Quit) return;
  queue.push_back({MsgKind::Quit, static_cast<uint32_t>(code)});
}
void PostMsg(const Msg& msg) { State().queue.push_back(msg); }

void QuitAfterIdlePasses(uint32_t passes) {
  State().quitAfter = passes;
  State().idlePasses = 0;
}

void ShowMouseCursor(int show) {
  if (State().window) SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
}

void TrackMouseHover(uint32_t milliseconds) {
  WindowState& s = State();
  s.hoverMillis = milliseconds;
  s.hoverArmed = 1;
  if (s.lastMotionMicros == 0) s.lastMotionMicros = MonotonicMicros();
}

void EnableTextInput(int enable) {
  if (!State().sdlVideo) return;
  if (enable)
    SDL_StartTextInput();
  else
    SDL_StopTextInput();
}

void* NativeWindow() { return State().window; }

void SetWindowClientSize(int width, int height, int fullscreen) {
  WindowState& s = State();
  s.width = width;
  s.height = height;
  if (!s.window) return;
  SDL_SetWindowFullscreen(s.window, fullscreen ? SDL_WINDOW_FULLSCREEN : 0);
  SDL_SetWindowSize(s.window, width, height);
  SDL_SetWindowPosition(s.window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
}

void GetWindowClientSize(int& width, int& height) {
  width = State().width;
  height = State().height;
}

}  // namespace host
