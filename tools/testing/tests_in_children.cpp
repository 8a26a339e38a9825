#include "tools/testing/tests_in_children.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace ks_testing {

namespace {

// The child's exit code for a test that skipped itself.
constexpr int kSkipped = kAllSkipped;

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
// and the sanitizers' checks at exit).
[[noreturn]] void RunInChild(const std::string& test) {
  GTEST_FLAG_SET(filter, test);
  const int failed = RUN_ALL_TESTS();
  const ::testing::UnitTest& unit = *::testing::UnitTest::GetInstance();
  std::exit(failed ? 1 : unit.skipped_test_count() > 0 ? kSkipped : 0);
}

}  // namespace

int RunSuiteInChildren(const std::string& suite) {
  const std::vector<std::string> tests = TestsOf(suite);
  if (tests.empty()) {
    std::fprintf(stderr, "no test suite named \"%s\"\n", suite.c_str());
    return 1;
  }
  std::vector<std::string> failed;
  size_t skipped = 0;
  for (const std::string& test : tests) {
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child < 0) {
      std::perror("fork");
      return 1;
    }
    if (child == 0) RunInChild(test);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) continue;
    if (WIFEXITED(status) && WEXITSTATUS(status) == kSkipped) {
      ++skipped;
      continue;
    }
    if (WIFSIGNALED(status))
      failed.push_back(test + " (signal " + std::to_string(WTERMSIG(status)) + ": " + strsignal(WTERMSIG(status)) + ")");
    else
      failed.push_back(test + " (exit code " + std::to_string(WEXITSTATUS(status)) + ")");
  }
  std::printf("\n[ suite    ] %s: %zu tests, each in its own process: %zu passed, %zu skipped, %zu failed\n",
              suite.c_str(), tests.size(), tests.size() - skipped - failed.size(), skipped, failed.size());
  for (const std::string& test : failed) std::printf("[  FAILED  ] %s\n", test.c_str());
  std::fflush(stdout);
  if (!failed.empty()) return 1;
  return skipped == tests.size() ? kAllSkipped : 0;
}

}  // namespace ks_testing
