#include "engine/core/refusal_log.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "engine/core/fatal_error.h"
#include "engine/core/file_slot_table.h"
#include "engine/core/name_buffer.h"

namespace {

// Distinct refusals a run keeps apart; further ones are logged each time (a run that
// refuses this many files has more to say than its counts).
constexpr uint32_t kKept = 128;

struct Refusal {
  VX_String256 path;
  uint32_t count;
};

struct Refusals {
  std::mutex mutex;
  Refusal kept[kKept] = {};
  uint32_t used = 0;
};

Refusals& RefusalTable() {
  static Refusals table;
  return table;
}

// The path with '\' turned into '/'.
VX_String256 Shown(const char* path) {
  VX_String256 shown;
  shown.Assign(path);
  for (char& c : shown.text)
    if (c == '\\') c = '/';
  return shown;
}

// Counts the refusal; answers 1 when it is the path's first.
int Count(const VX_String256& path) {
  Refusals& table = RefusalTable();
  std::lock_guard<std::mutex> lock(table.mutex);
  for (uint32_t i = 0; i < table.used; ++i)
    if (table.kept[i].path == path) {
      ++table.kept[i].count;
      return 0;
    }
  if (table.used < kKept) table.kept[table.used++] = {path, 1};
  return 1;
}

// Logs "<path>: <reason>", or the reason alone without a path (kept apart by its text).
int Log(const char* path, const char* format, va_list args) {
  char reason[768];
  std::vsnprintf(reason, sizeof(reason), format, args);
  const VX_String256 shown = Shown(path);
  if (!shown.text[0]) {
    VX_String256 key;
    key.Assign(reason);
    return Count(key) ? VX_LogError("%s", reason) : 0;
  }
  return Count(shown) ? VX_LogError("%s: %s", shown.c_str(), reason) : 0;
}

}  // namespace

int VX_LogRefusal(const char* path, const char* format, ...) {
  va_list args;
  va_start(args, format);
  const int logged = Log(path ? path : "", format, args);
  va_end(args);
  return logged;
}

int VX_LogDataRefusal(const void* data, const char* format, ...) {
  const char* path = VX_IsMainThread() ? GAME_GetFileSlotTable()->NameOf(data) : "";
  va_list args;
  va_start(args, format);
  const int logged = Log(path, format, args);
  va_end(args);
  return logged;
}

uint32_t VX_RefusalCount(const char* path) {
  const VX_String256 shown = Shown(path ? path : "");
  Refusals& table = RefusalTable();
  std::lock_guard<std::mutex> lock(table.mutex);
  for (uint32_t i = 0; i < table.used; ++i)
    if (table.kept[i].path == shown) return table.kept[i].count;
  return 0;
}

void VX_ForgetRefusals() {
  Refusals& table = RefusalTable();
  std::lock_guard<std::mutex> lock(table.mutex);
  table.used = 0;
}
