#include "host/app/dialog.h"

#include <SDL2/SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "host/app/window.h"

namespace host {
namespace {

MessageBoxHook& Hook() {
  static MessageBoxHook hook;
  return hook;
}

// A box can only be shown on a real display; offscreen and dummy drivers have none.
int HasDisplay() {
  if (CurrentBackend() == Backend::Null) return 0;
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  if (driver && (!std::strcmp(driver, "offscreen") || !std::strcmp(driver, "dummy"))) return 0;
  return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
}

}  // namespace

void ShowMessageBox(const char* text, const char* caption) {
  if (Hook()) {
    Hook()(text, caption);
    return;
  }
  if (HasDisplay() &&
      SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption, text, static_cast<SDL_Window*>(NativeWindow())) == 0)
    return;
  std::fprintf(stderr, "[%s] %s\n", caption, text);
}

void SetMessageBoxHook(MessageBoxHook hook) { Hook() = std::move(hook); }

}  // namespace host
