// The pad script parser over arbitrary text: it answers steps or a message, never more.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "host/input/pad_script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<host::script::PadStep> steps;
  std::string error;
  const int ok = host::script::ParsePadScript(std::string_view(reinterpret_cast<const char*>(data), size), &steps, &error);
  if (ok != (error.empty() ? 1 : 0)) __builtin_trap();
  // Frames rise within the timed steps between sync lines; computer and end lines take no frame of their own.
  const host::script::PadStep* last = nullptr;
  for (size_t i = 0; ok && i < steps.size(); ++i) {
    if (steps[i].sync) last = nullptr;
    if (steps[i].sync || steps[i].computer || steps[i].end) continue;
    if (last && steps[i].frame <= last->frame) __builtin_trap();
    last = &steps[i];
  }
  return 0;
}
