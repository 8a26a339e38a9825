/*
 * Feeds fuzzer bytes to the client's hub message parser, ignoring its verdict.
 */
#include <cstddef>
#include <cstdint>

#include "host/online/client.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  host::online::ParseHubMessage(data, size);
  return 0;
}
