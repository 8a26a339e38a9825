// Runs the tests of one GoogleTest suite, each in a child process forked from this one before
// any test ran: a suite costs one start of the program (its loading, static set-up and
// sanitizer start), while every test still meets a process of its own, as if started alone.
// The test main calls it for "--ks_suite=<suite>"; ctest runs one such command per suite.
#pragma once
#include <string>

namespace ks_testing {

// The exit code when every test of the suite skipped itself (ctest's SKIP_RETURN_CODE).
constexpr int kAllSkipped = 77;

// Runs each test of `suite` in its own child; answers 0 when all passed, kAllSkipped when all
// skipped, 1 when any failed, ended on a signal or the suite has no test.
int RunSuiteInChildren(const std::string& suite);

}  // namespace ks_testing
