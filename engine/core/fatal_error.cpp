#include "engine/core/fatal_error.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/refusal_log.h"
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

// The message buffer of a report: 1024 bytes, on the reporting thread's stack.
using Message = char[1024];

// Formats into the buffer and appends it to the log, as a line of its own: a message
// without a line end of its own gets one in the log (the message box shows the text as it
// is). A report makes no heap copy unless it waits for the main thread (a pool refusing
// objects can report many times a frame).
void FormatAndLog(Message& buffer, const char* format, va_list args) {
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
  Message text;
  FormatAndLog(text, format, args);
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
  Message text;
  FormatAndLog(text, format, args);
  va_end(args);
  Report(text, false);
  return 1;
}

int VX_LogError(const char* format, ...) {
  va_list args;
  va_start(args, format);
  Message text;
  FormatAndLog(text, format, args);
  va_end(args);
  return 1;
}

void VX_SetMainThread() {
  std::lock_guard<std::mutex> lock(Log().mutex);
  Log().mainThread = std::this_thread::get_id();
}

int VX_IsMainThread() {
  std::lock_guard<std::mutex> lock(Log().mutex);
  return std::this_thread::get_id() == Log().mainThread ? 1 : 0;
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
  {
    std::lock_guard<std::mutex> lock(Log().mutex);
    Log().opened = false;
    Log().fatal = false;
  }
  VX_ForgetRefusals();
}

void VX_SetErrorLogWriting(int write) {
  std::lock_guard<std::mutex> lock(Log().mutex);
  Log().writing = write != 0;
}

int VX_FatalErrorReported() {
  std::lock_guard<std::mutex> lock(Log().mutex);
  return Log().fatal ? 1 : 0;
}
