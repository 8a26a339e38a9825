/*
 * Feeds fuzzer bytes to the hub's request parser.
 */
#include <cstddef>
#include <cstdint>

#include "host/online/hub/hub_request.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  host::online::hub::HubRequest q;
  if (host::online::hub::ReadHubRequest(data, size, &q)) {
    // The volatile sum keeps the reads from being optimised away, so a bad size or pointer can
    // show.
    volatile size_t sink = q.name.size() + q.key.size() + q.value.size() + q.filters.size() + q.size;
    for (uint32_t i = 0; i < q.size; ++i) sink = sink + q.data[i];
  }
  return 0;
}
