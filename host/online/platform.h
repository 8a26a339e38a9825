// The online platform's process-level services: start-up, shut-down and the per-pass
// delivery of its callbacks on the main thread. This build has the offline variant:
// the platform is never running, start-up answers 0 and callbacks never arrive.
#pragma once

namespace host::online {

// Answers 1 when the platform client started, 0 when it is not running.
int StartPlatform();
void ShutdownPlatform();
// Delivers pending platform callbacks; called once per idle pass of the main loop.
void RunCallbacks();

}  // namespace host::online
