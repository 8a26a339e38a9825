// The main of every test program. Before the first test it makes a fresh folder under the
// system's temporary folder, changes into it and puts the user's documents folder inside
// it, so the logs, saves and configuration files its tests write are this program's own
// and no test meets a file another test program wrote (GoogleTest's TempDir() included).
// The folder goes after the last test. With "--ks_suite=<suite>" the program runs that
// suite's tests each in a child process of its own (tests_in_children.h), each child in a
// folder of its own.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "tools/testing/tests_in_children.h"

namespace {

class OwnFolder : public ::testing::Environment {
 public:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "ks_program_XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    char here[4096];
    ASSERT_NE(::getcwd(here, sizeof(here)), nullptr);
    previous_ = here;
    ASSERT_EQ(::chdir(folder_.c_str()), 0);
    ::setenv("XDG_DOCUMENTS_DIR", (folder_ + "/Documents").c_str(), 1);
    // GoogleTest's temporary folder too: two test programs (or two trees) running at once
    // never write the same file.
    ::setenv("TEST_TMPDIR", (folder_ + "/").c_str(), 1);
  }
  void TearDown() override {
    if (!previous_.empty()) (void)::chdir(previous_.c_str());
    std::error_code ignored;
    if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
  }

 private:
  std::string folder_;
  std::string previous_;
};

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::AddGlobalTestEnvironment(new OwnFolder);
  constexpr char kSuite[] = "--ks_suite=";
  for (int i = 1; i < argc; ++i)
    if (std::strncmp(argv[i], kSuite, sizeof kSuite - 1) == 0)
      return ks_testing::RunSuiteInChildren(argv[i] + sizeof kSuite - 1);
  return RUN_ALL_TESTS();
}
