// Stand-in until the main menu keeps its work record and the option hub exists: a restart
// request is only counted, for the option menus' tests to read.
#include "Scene/Consumer/cons_OptionMenuRows.h"

namespace {
int32_t g_restartRequests = 0;
}

void RequestMainMenuRestart() { ++g_restartRequests; }
int32_t TakeMainMenuRestartRequests() {
  const int32_t n = g_restartRequests;
  g_restartRequests = 0;
  return n;
}
