// The one reporting path for problems: fatal errors end the program in order (log,
// message box "Error", quit posted), warnings log and show "Continue" and go on, log
// lines are only written. The first report of a run truncates "assert.txt" in the
// working directory; later reports append, each as a line of its own. Reports raised off
// the main thread are logged at once and shown (and the quit posted) by the main thread's
// next idle pass.
#pragma once

#include <cstdint>

int VX_FatalError(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Fatal reports made so far in this process, so a caller can tell whether one happened
// since a point it remembers.
uint32_t VX_FatalReportCount();
int VX_Warning(const char* format, ...) __attribute__((format(printf, 1, 2)));
int VX_LogError(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Marks the calling thread as the main thread (the application does this at start).
void VX_SetMainThread();
int VX_IsMainThread();
// Shows the reports that worker threads handed over; run by the main loop each pass.
void VX_DeliverDeferredReports();
// Starts a new run for tests: the next report truncates the log again, and refusals
// (refusal_log.h) are logged afresh.
void VX_ResetErrorLog();
// 1 once a fatal error was reported in this run: the process then exits with failure.
int VX_FatalErrorReported();
// Fuzz targets turn the log file off (0): a reader refusing bad data reports it for every
// input, and the file would cost more than the reading. Reports go on as before otherwise.
void VX_SetErrorLogWriting(int write);
