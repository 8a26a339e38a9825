// Linked into every fuzz target: the set-up each needs once, before the first input.
// Reports go neither to the log file nor to a message box: a reader refusing bad data, or
// a pool refusing an object, reports for every input, and showing it would cost more than
// the work (the report itself still runs).
#include "engine/core/fatal_error.h"
#include "host/app/dialog.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  VX_SetErrorLogWriting(0);
  host::SetMessageBoxHook([](const char*, const char*) {});
  return 0;
}
