// Linked into every fuzz target: the set-up each needs once, before the first input.
#include "engine/core/fatal_error.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  VX_SetErrorLogWriting(0);
  return 0;
}
