// Blocking message boxes. Without a display the message goes to standard error.
// Tests install a hook that records boxes instead of showing them.
#pragma once
#include <functional>

namespace host {

// Shows a box with the given text and caption and waits until it is closed.
void ShowMessageBox(const char* text, const char* caption);

using MessageBoxHook = std::function<void(const char* text, const char* caption)>;
// Replaces the display of every later box; an empty hook restores the default.
void SetMessageBoxHook(MessageBoxHook hook);

}  // namespace host
