// The program's one window and its message queue, in the shape of a Win32 message pump.
// Messages are taken one at a time with PeekMsg and handed to the registered window
// procedure with DispatchMsg; destroying the window calls the procedure synchronously.
// While the window exists, SIGINT and SIGTERM arrive as Close, like the close box.
// Main thread only. Two back ends: SDL (a real or offscreen window) and null (no SDL).
#pragma once
#include <cstdint>

namespace host {

enum class MsgKind : uint32_t {
  None,
  Quit,        // PostQuit was called; param is the exit code
  Close,       // the user asked to close the window
  Destroy,     // the window is being destroyed (sent by DestroyAppWindow)
  Char,        // a typed character; param is its code
  KeyDown,     // param is the virtual key
  KeyUp,
  SysKeyDown,  // Alt and F10: the keys Windows treats as system keys
  SysKeyUp,
  MouseMove,
  MouseHover,  // the mouse rested for the tracked hover time
};

// Virtual keys that system-key messages carry.
constexpr uint32_t kVkMenu = 0x12;
constexpr uint32_t kVkF10 = 0x79;

struct Msg {
  MsgKind kind = MsgKind::None;
  uint32_t param = 0;
};

using WindowProc = void (*)(void* user, const Msg& msg);

enum class Backend { Sdl, Null };

// Chooses the back end before the window is made (default Sdl).
void SelectBackend(Backend backend);
Backend CurrentBackend();

// Creates the window with the given title and client size; answers 1 or 0. Without a
// display (SDL found only a driver without a screen, which SDL_VIDEODRIVER did not ask
// for) it answers 0 and WindowError tells why.
int CreateAppWindow(const char* title, int width, int height);
// Why the last CreateAppWindow failed, when it knows; else "".
const char* WindowError();
constexpr const char* kNoDisplay =
    "No display was found (no X or Wayland server answered). To run without one, set SDL_VIDEODRIVER=offscreen "
    "(and SDL_AUDIODRIVER=dummy).";
// Destroys the window: the procedure receives Destroy before this returns.
void DestroyAppWindow();
int HasWindow();
// For a program's whole life: SIGINT and SIGTERM never end it abruptly. While a window
// lives they close it as above; one arriving before the window is taken once it exists,
// and one arriving after (while the program ends) changes nothing, so the exit status is
// the program's own.
void CatchQuitSignalsForLife();
void SetWindowProc(WindowProc proc, void* user);

// Takes the next message, answering 1, or answers 0 when none is waiting.
int PeekMsg(Msg& out);
void DispatchMsg(const Msg& msg);
// Queues the quit message; it is taken after the messages already waiting. While one
// waits, another is not queued.
void PostQuit(int code);
// Puts a message on the queue as if the system had sent it (tests, the null back end).
void PostMsg(const Msg& msg);

// Posts the quit message after this many idle passes (PeekMsg answering 0); 0 never.
// Headless runs set it through the environment variable KS_FRAMES; KS_FRAMES_END set to
// "close", "SIGINT" or "SIGTERM" ends such a run by closing the window or by that signal.
void QuitAfterIdlePasses(uint32_t passes);

void ShowMouseCursor(int show);
// Asks for one MouseHover message once the mouse has rested for the given time.
void TrackMouseHover(uint32_t milliseconds);
// Turns delivery of typed text on or off (the input method is off otherwise).
void EnableTextInput(int enable);

// The SDL window for the graphics device; null with the null back end or no window.
void* NativeWindow();
// Resizes the client area and moves the window; used by the graphics device's mode changes.
void SetWindowClientSize(int width, int height, int fullscreen);
void GetWindowClientSize(int& width, int& height);

}  // namespace host
