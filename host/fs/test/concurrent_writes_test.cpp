// Several processes writing whole files into one folder at the same time, as the netpeers of
// a network test write their logs side by side: each write's clean-up of abandoned
// temporary files runs while the others' writes are under way, and no write may lose its
// file to it.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "host/fs/safe_write.h"

namespace host::fs {
namespace {

namespace stdfs = std::filesystem;

constexpr int kProcesses = 3;
constexpr int kWritesEach = 300;

std::string PathOf(const std::string& folder, int process, int n) {
  return folder + "/log" + std::to_string(process) + "." + std::to_string(n);
}

// A writing process's exit status: how many of its writes failed or left no file (at most 255).
int WriteMany(const std::string& folder, int process) {
  int lost = 0;
  for (int n = 0; n < kWritesEach; ++n) {
    const std::string path = PathOf(folder, process, n), text = std::to_string(n);
    if (WriteFileSafely(path, text.data(), text.size(), WriteMode::Replace) != WriteResult::Written ||
        !stdfs::exists(path))
      ++lost;
  }
  return lost < 255 ? lost : 255;
}

TEST(ConcurrentWrites, ProcessesWritingIntoOneFolderAtOnceEachKeepEveryFile) {
  std::string pattern = (stdfs::temp_directory_path() / "ks_fs_XXXXXX").string();
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  const std::string folder = pattern;
  pid_t children[kProcesses];
  for (int p = 0; p < kProcesses; ++p) {
    children[p] = ::fork();
    ASSERT_GE(children[p], 0);
    if (children[p] == 0) ::_exit(WriteMany(folder, p));
  }
  for (int p = 0; p < kProcesses; ++p) {
    int status = 0;
    ASSERT_EQ(::waitpid(children[p], &status, 0), children[p]);
    ASSERT_TRUE(WIFEXITED(status)) << "process " << p;
    EXPECT_EQ(WEXITSTATUS(status), 0) << "writes of process " << p << " that failed or left no file";
  }
  for (int p = 0; p < kProcesses; ++p)
    for (int n = 0; n < kWritesEach; n += 37) {
      std::ifstream in(PathOf(folder, p, n));
      EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), std::to_string(n));
    }
  // Every temporary file got its final name: only the written files are there.
  EXPECT_EQ(std::distance(stdfs::directory_iterator(folder), stdfs::directory_iterator()), kProcesses * kWritesEach);
  stdfs::remove_all(folder);
}

}  // namespace
}  // namespace host::fs
