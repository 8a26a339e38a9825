/*
 * Opens arbitrary bytes as a text table and reads every character through a volatile sink, so the
 * reads cannot be optimised away.
 */
#include <cstddef>
#include <cstdint>

#include "engine/core/text_table.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  VX_CText_ATF table;
  table.Open(data, size);
  for (uint32_t i = 0; i < table.GetCount(); ++i) {
    uint32_t length = 0;
    const char16_t* text = table.GetTextByIndex(i, &length);
    volatile char16_t sink = 0;
    for (uint32_t c = 0; c < length; ++c) sink = sink + text[c];
  }
  table.FindLabel("A");
  return 0;
}
