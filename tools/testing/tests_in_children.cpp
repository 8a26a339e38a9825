#include "tools/testing/tests_in_children.h"

#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace ks_testing {

namespace {

std::vector<std::string> TestsOf(const std::string& suite) {
  std::vector<std::string> names;
  const ::testing::UnitTest& unit = *::testing::UnitTest::GetInstance();
  for (int i = 0; i < unit.total_test_suite_count(); ++i) {
    const ::testing::TestSuite& each = *unit.GetTestSuite(i);
    if (suite != each.name()) continue;
    for (int j = 0; j < each.total_test_count(); ++j) names.push_back(suite + "." + each.GetTestInfo(j)->name());
  }
  return names;
}

// In the child: the one test, then the ordinary end of the program (its static destructors
// and the sanitizers' checks at exit). The child is the leader of a process group of its own,
// so whatever it leaves running is ended with it, and it dies with the parent.
[[noreturn]] void RunInChild(const std::string& test, pid_t parent) {
  ::setpgid(0, 0);
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (::getppid() != parent) std::_Exit(1);
  GTEST_FLAG_SET(filter, test);
  const int failed = RUN_ALL_TESTS();
  const ::testing::UnitTest& unit = *::testing::UnitTest::GetInstance();
  if (unit.test_to_run_count() != 1) {
    std::fprintf(stderr, "%s: the filter ran %d tests\n", test.c_str(), unit.test_to_run_count());
    std::exit(1);
  }
  std::exit(failed ? 1 : unit.skipped_test_count() > 0 ? kAllSkipped : 0);
}

// How the child ended, or "" when it passed; sets *skipped for a test that skipped itself.
std::string Outcome(pid_t child, bool* skipped) {
  int status = 0;
  pid_t waited;
  while ((waited = ::waitpid(child, &status, 0)) < 0 && errno == EINTR) {
  }
  // Whatever the test started and left running goes with it.
  ::kill(-child, SIGKILL);
  if (waited < 0) return std::string("not waited for: ") + std::strerror(errno);
  if (WIFSIGNALED(status)) return "signal " + std::to_string(WTERMSIG(status)) + ": " + strsignal(WTERMSIG(status));
  if (WEXITSTATUS(status) == kAllSkipped) *skipped = true;
  if (WEXITSTATUS(status) == 0 || *skipped) return "";
  return "exit code " + std::to_string(WEXITSTATUS(status));
}

}  // namespace

int RunSuiteInChildren(const std::string& suite) {
  const std::vector<std::string> tests = TestsOf(suite);
  if (tests.empty()) {
    std::fprintf(stderr, "no test suite named \"%s\"\n", suite.c_str());
    return 1;
  }
  // A harness may start us with children ignored, which would leave nothing to wait for.
  std::signal(SIGCHLD, SIG_DFL);
  const pid_t self = ::getpid();
  std::vector<std::string> failed;
  size_t skipped = 0;
  for (const std::string& test : tests) {
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child < 0) {
      std::perror("fork");
      return 1;
    }
    if (child == 0) RunInChild(test, self);
    bool skippedItself = false;
    const std::string outcome = Outcome(child, &skippedItself);
    if (!outcome.empty()) failed.push_back(test + " (" + outcome + ")");
    skipped += skippedItself;
  }
  std::printf("\n[ suite    ] %s: %zu tests, each in its own process: %zu passed, %zu skipped, %zu failed\n",
              suite.c_str(), tests.size(), tests.size() - skipped - failed.size(), skipped, failed.size());
  for (const std::string& test : failed) std::printf("[  FAILED  ] %s\n", test.c_str());
  std::fflush(stdout);
  if (!failed.empty()) return 1;
  return skipped == tests.size() ? kAllSkipped : 0;
}

}  // namespace ks_testing
