#include "engine/core/fatal_error.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "host/app/dialog.h"
#include "host/app/window.h"

namespace {

struct Deferred {
  std::string text;
  bool fatal;
};

struct ErrorLog {
  std::mutex mutex;
  bool opened = false;
  bool fatal = false;
  bool writing = true;
  std::thread::id mainThread = std::this_thread::get_id();
  std::vector<Deferred> deferred;
};

ErrorLog& Log() {
  static ErrorLog log;
  return log;
}

// Formats into this thread's buffer and appends it to the log, as a line of its own: a
// message without a line end of its own gets one in the log (the message box shows the
// text as it is). Answers the text, valid until this thread's next report; a report makes
// no heap copy unless it waits for the main thread (a pool refusing objects can report
// many times a frame).
const char* FormatAndLog(const char* format, va_list args) {
  thread_local char buffer[1024];
  int length = std::vsnprintf(buffer, sizeof(buffer), format, args);
  if (length > int(sizeof(buffer)) - 1) length = int(sizeof(buffer)) - 1;
  ErrorLog& log = Log();
  std::lock_guard<std::mutex> lock(log.mutex);
  if (FILE* f = log.writing ? std::fopen("assert.txt", log.opened ? "a" : "w") : nullptr) {
    log.opened = true;
    std::fputs(buffer, f);
    if (length > 0 && buffer[length - 1] != '\n') std::fputc('\n', f);
    std::fclose(f);
  }
  return buffer;
}

void Show(const char* text, bool fatal) {
  host::ShowMessageBox(text, fatal ? "Error" : "Continue");
  if (fatal) host::PostQuit(0);
}

void Report(const char* text, bool fatal) {
  ErrorLog& log = Log();
  if (std::this_thread::get_id() == log.mainThread) {
    Show(text, fatal);
    return;
  }
  std::lock_guard<std::mutex> lock(log.mutex);
  log.deferred.push_back({std::string(text), fatal});
}

}  // namespace

namespace {

std::atomic<uint32_t> g_fatalReports{0};

}  // namespace

uint32_t VX_FatalReportCount() { return g_fatalReports.load(); }

int VX_FatalError(const char* format, ...) {
  g_fatalReports.fetch_add(1);
  va_list args;
  va_start(args, format);
  const char* text = FormatAndLog(format, args);
  va_end(args);
  {
    std::lock_guard<std::mutex> lock(Log().mutex);
    Log().fatal = true;
  }
  Report(text, true);
  return 0;
}

int VX_Warning(const char* format, ...) {
  va_list args;
  va_start(args, format);
  const char* text = FormatAndLog(format, args);
  va_end(args);
  Report(text, false);
  return 1;
}

int VX_LogError(const char* format, ...) {
  va_list args;
  va_start(args, format);
  FormatAndLog(format, args);
  va_end(args);
  return 1;
}

void VX_SetMainThread() {
  std::lock_guard<std::mutex> lock(Log().mutex);
  Log().mainThread = std::this_thread::get_id();
}

void VX_DeliverDeferredReports() {
  std::vector<Deferred> pending;
  {
    std::lock_guard<std::mutex> lock(Log().mutex);
    pending.swap(Log().deferred);
  }
  for (const Deferred& d : pending) Show(d.text.c_str(), d.fatal);
}

void VX_ResetErrorLog() {
  std::lock_guard<std::mutex> lock(Log().mutex);
  Log().opened = false;
  Log().fatal = false;
}

void VX_SetErrorLogWriting(int write) {
  std::lock_guard<std::mutex> lock(Log().mutex);
  Log().writing = write != 0;
}

int VX_FatalErrorReported() {
  std::lock_guard<std::mutex> lock(Log().mutex);
  return Log().fatal ? 1 : 0;
}
