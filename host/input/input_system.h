// The input service: keyboard, joysticks and game-controller pads over SDL, or a scripted
// stand-in for tests and headless runs. Select the back end before InitInput; call
// UpdateInput once per frame on the main thread before reading any device (it takes the
// new device states and notices pads being plugged in and pulled out).
#pragma once

namespace host {

enum class InputBackend { Sdl, Scripted };

void SelectInputBackend(InputBackend backend);
InputBackend CurrentInputBackend();

// Starts the joystick and game-controller services; answers 1, or 0 when SDL refuses.
int InitInput();
// Closes every device and stops the services.
void ShutdownInput();
int InputReady();

// Main thread, once per frame: refreshes device states and the list of attached pads.
void UpdateInput();

}  // namespace host
