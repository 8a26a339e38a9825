#include "engine/core/trace_log.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr const char* kEnvironment = "KS_TRACE";

// The file, opened (emptied) by the first line of a run; null without the switch.
std::FILE* TraceFile() {
  static std::FILE* file = [] {
    const char* path = std::getenv(kEnvironment);
    return path && *path ? std::fopen(path, "w") : nullptr;
  }();
  return file;
}

}  // namespace

void VX_TraceLine(const char* format, ...) {
  std::FILE* file = TraceFile();
  if (!file) return;
  va_list args;
  va_start(args, format);
  std::vfprintf(file, format, args);
  va_end(args);
  std::fputc('\n', file);
  std::fflush(file);
}
