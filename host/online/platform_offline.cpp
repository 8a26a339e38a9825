/*
 * Answers as a platform that never starts and delivers no events.
 */
#include "host/online/platform.h"

namespace host::online {

int StartPlatform() { return 0; }
void ShutdownPlatform() {}
void RunCallbacks() {}

}  // namespace host::online
