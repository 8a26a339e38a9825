/*
 * Exercises the file layer against real folders on disk: wildcards, path lookup, reading, memory
 * files, searching, folders, renaming and whole-file writes. Apart from the wildcard table, the
 * tests run in a new temporary folder that is deleted afterwards, so they share no files. Some of
 * them switch process-wide settings (memory files, the interrupt flag, the step hook) and have to
 * switch them back before they end, or later tests would run under them. The last part plays
 * another process's clean-up from inside a write, through the step hook.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/fs/file.h"
#include "host/fs/find.h"
#include "host/fs/path.h"
#include "host/fs/safe_write.h"
#include "host/fs/wildcard.h"

namespace host::fs {
namespace {

namespace stdfs = std::filesystem;

// Gives a test its own empty folder in root_ and helpers to fill and read it. Paths built on root_
// are absolute, so the tests do not depend on the working directory for them.
class TempFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the final name over the X's in this string, so it needs a writable buffer of
    // its own.
    std::string pattern = (stdfs::temp_directory_path() / "ks_fs_XXXXXX").string();
    root_ = ::mkdtemp(pattern.data());
    ASSERT_FALSE(root_.empty());
  }
  void TearDown() override { stdfs::remove_all(root_); }

  // Makes the missing parent folders too and returns the full path in its real case, for
  // comparison with what a lookup answers.
  std::string Put(const std::string& relative, const std::string& text) {
    stdfs::path p = stdfs::path(root_) / relative;
    stdfs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
    return p.string();
  }
  std::string Read(const std::string& path) {
    std::vector<uint8_t> bytes;
    ReadWholeFile(path, &bytes);
    return std::string(bytes.begin(), bytes.end());
  }

  std::string root_;
};

TEST(Wildcard, FollowsTheWindowsSearchRules) {
  struct Case {
    const char* pattern;
    const char* name;
    int match;
  } cases[] = {
      {"*.cfg", "0123.CFG", 1},
      {"*.cfg", "DisplaySetting.cfg", 1},
      {"*.cfg", "a.cfg.bak", 0},
      {"*.cfg", "a.b.cfg", 1},
      {"replay*", "Replay12.dat", 1},
      {"replay*", "xreplay", 0},
      {"*.*", "noextension", 1},
      {"*", ".hidden", 1},
      {"*.", "noextension", 1},
      {"*.", "name.txt", 0},
      {"a?c", "abc", 1},
      {"a?c", "ac", 0},
      {"abc??", "abc", 1},
      {"abc??", "abcdef", 0},
      {"a??.pac", "a.pac", 1},
      {"data.pac", "DATA.PAC", 1},
      {"*.pac", "pac", 0},
      {"*a*b", "xxaxxb", 1},
  };
  for (const Case& c : cases) EXPECT_EQ(MatchWildcard(c.pattern, c.name), c.match) << c.pattern << " / " << c.name;
}

TEST_F(TempFolder, ResolvesGamePathsWithoutRegardToCase) {
  std::string real = Put("Data/Chr/AB.pac", "x");
  EXPECT_EQ(Resolve(root_ + "\\data\\CHR\\ab.PAC"), real);
  // A new name under existing folders keeps the folders' real case.
  EXPECT_EQ(Resolve(root_ + "/DATA/chr/New.pac"), root_ + "/Data/Chr/New.pac");
  // Nothing matches "missing", so from there on the levels keep the spelling given, "Chr"
  // included.
  EXPECT_EQ(Resolve(root_ + "/missing/Chr/x"), root_ + "/missing/Chr/x");
  EXPECT_EQ(FileSize(root_ + "\\DATA\\chr\\ab.pac"), 1);
  EXPECT_EQ(FileSize(root_ + "/Data/Chr/absent.pac"), -1);
  // A folder has no file size: it answers -1, just like a missing file.
  EXPECT_EQ(FileSize(root_ + "/Data"), -1);
}

TEST_F(TempFolder, ReadsRangesAndReportsTheEnd) {
  std::string path = Put("f.bin", "0123456789");
  ReadOnlyFile file;
  ASSERT_EQ(file.Open(path), 1);
  EXPECT_EQ(file.Size(), 10u);
  char buffer[8] = {};
  // Only bytes 7, 8 and 9 are left of the ten, so a request for 8 answers 3; starting right at the
  // end answers 0, which is not an error.
  EXPECT_EQ(file.ReadAt(7, buffer, 8), 3);
  EXPECT_EQ(std::string(buffer, 3), "789");
  EXPECT_EQ(file.ReadAt(10, buffer, 8), 0);
}

TEST_F(TempFolder, MemoryFilesStandForTheDiskWhileSet) {
  std::string onDisk = Put("data/a.pac", "disk");
  const uint8_t bytes[] = {'m', 'e', 'm', 'o', 'r', 'y'};
  // One name is written with '\' and opened below with '/': the direction of the slash does not
  // matter, while case does.
  const std::vector<MemoryFile> files = {{"data\\a.pac", bytes, sizeof bytes}, {"data/empty.pac", nullptr, 0}};
  SetMemoryFiles(&files);
  ReadOnlyFile file;
  ASSERT_EQ(file.Open("data/a.pac"), 1);
  EXPECT_EQ(file.Size(), 6u);
  char buffer[8] = {};
  EXPECT_EQ(file.ReadAt(2, buffer, 8), 4);
  EXPECT_EQ(std::string(buffer, 4), "mory");
  EXPECT_EQ(file.ReadAt(6, buffer, 8), 0);
  EXPECT_EQ(FileSize("data\\empty.pac"), 0);
  EXPECT_EQ(Read("data\\empty.pac"), "");
  EXPECT_EQ(Read("data/a.pac"), "memory");
  EXPECT_EQ(FileSize("DATA/a.pac"), -1);  // case as written
  EXPECT_EQ(FileSize(onDisk), -1);        // the disk is not read
  // Back to the disk, both for the next line and for the tests that follow.
  SetMemoryFiles(nullptr);
  EXPECT_EQ(Read(onDisk), "disk");
  file.Close();
  // A closed file answers -1, unlike the 0 for reading at the end.
  EXPECT_EQ(file.ReadAt(0, buffer, 8), -1);
}

TEST_F(TempFolder, SearchListsMatchesInNameOrderAndTellsErrorsFromNothing) {
  Put("cfg/b.cfg", "12");
  Put("cfg/A.CFG", "1");
  Put("cfg/c.txt", "");
  // A folder whose name fits the pattern, to show that folders are listed beside files.
  stdfs::create_directories(stdfs::path(root_) / "cfg/dir.cfg");
  FindSearch search;
  FindEntry entry;
  std::vector<std::string> names;
  for (int more = search.First(root_ + "\\CFG\\*.cfg", &entry); more; more = search.Next(&entry)) {
    names.push_back(entry.name);
    if (entry.name == "b.cfg") {
      EXPECT_EQ(entry.size, 2u);
    }
    // The bound is 11644473600 seconds times 10000000 steps, the Windows file time of 1970-01-01.
    EXPECT_GT(entry.creationTime, 116444736000000000ull);  // after 1970
  }
  EXPECT_EQ(names, (std::vector<std::string>{"A.CFG", "b.cfg", "dir.cfg"}));
  // A missing folder counts as no matches, so First answers 0 and Failed stays 0.
  EXPECT_EQ(search.First(root_ + "/nowhere/*", &entry), 0);
  EXPECT_EQ(search.Failed(), 0);
}

TEST_F(TempFolder, FoldersAreMadeOneLevelAtATime) {
  EXPECT_EQ(MakeFolder(root_ + "\\Save\\"), 1);
  EXPECT_EQ(MakeFolder(root_ + "/Save"), 1);  // already there
  // The parent "a" does not exist, and it is not made along the way.
  EXPECT_EQ(MakeFolder(root_ + "/a/b"), 0);
  EXPECT_EQ(FolderExists(root_ + "/save"), 1);
}

TEST_F(TempFolder, SafeWritesReplaceWholeOrRefuseAndLeaveNoTemporaryFiles) {
  std::string path = root_ + "/kssave.dat";
  EXPECT_EQ(WriteFileSafely(path, "old", 3, WriteMode::Replace), WriteResult::Written);
  EXPECT_EQ(WriteFileSafely(path, "newer", 5, WriteMode::Replace), WriteResult::Written);
  EXPECT_EQ(Read(path), "newer");
  EXPECT_EQ(WriteFileSafely(path, "other", 5, WriteMode::KeepExisting), WriteResult::Exists);
  EXPECT_EQ(Read(path), "newer");
  EXPECT_EQ(WriteFileSafely(root_ + "/no/such/folder", "x", 1, WriteMode::Replace), WriteResult::Failed);
  // One entry means that neither the refused write nor the failed one left a temporary file
  // behind.
  EXPECT_EQ(std::distance(stdfs::directory_iterator(root_), stdfs::directory_iterator()), 1);
  EXPECT_EQ(RemoveFile(path), 1);
  EXPECT_EQ(RemoveFile(path), 0);
}

TEST_F(TempFolder, RenamingReplacesAFileOfTheNewName) {
  std::string path = root_ + "/kssave.dat", kept = root_ + "/kssave.dat.bad";
  ASSERT_EQ(WriteFileSafely(path, "damaged", 7, WriteMode::Replace), WriteResult::Written);
  ASSERT_EQ(WriteFileSafely(kept, "older", 5, WriteMode::Replace), WriteResult::Written);
  EXPECT_EQ(RenameFile(path, kept), 1);
  EXPECT_EQ(Read(kept), "damaged");
  EXPECT_EQ(FileExists(path), 0);
  // The failed rename must leave the target alone, which the next line checks.
  EXPECT_EQ(RenameFile(path, kept), 0);  // nothing left to rename
  EXPECT_EQ(Read(kept), "damaged");
}

TEST_F(TempFolder, AnInterruptedWriteLeavesAHiddenFileThatTheNextWriteRemoves) {
  std::string path = root_ + "/kssave.dat";
  EXPECT_EQ(WriteFileSafely(path, "old", 3, WriteMode::Replace), WriteResult::Written);
  SetInterruptBeforeRename(true);
  // The write stops with its temporary file flushed and closed. Closing drops the lock, so the
  // file looks abandoned to the next write.
  EXPECT_EQ(WriteFileSafely(path, "newer", 5, WriteMode::Replace), WriteResult::Failed);
  SetInterruptBeforeRename(false);
  EXPECT_EQ(Read(path), "old");
  std::vector<std::string> names;
  for (const auto& e : stdfs::directory_iterator(root_)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  ASSERT_EQ(names.size(), 2u);
  // '.' sorts before 'k', so the temporary file comes first. Its name is 22 characters long: 12
  // for ".kssave.dat.", 6 random ones and 4 for ".tmp".
  const std::string& temp = names[0];
  EXPECT_EQ(temp.substr(0, 12), ".kssave.dat.");
  EXPECT_EQ(temp.size(), 12u + 6 + 4);
  EXPECT_EQ(temp.substr(temp.size() - 4), ".tmp");

  // A temporary file that a write still holds stays; files of other names stay too.
  std::ofstream(root_ + "/.other.dat.AbCdEf.tmp") << "busy";
  std::ofstream(root_ + "/.hidden") << "x";
  std::ofstream(root_ + "/kssave.dat.AbCdEf") << "x";
  // A flock lock belongs to the open file, not to the process, so this descriptor blocks the
  // clean-up's own one even though both are in one process.
  int busy = ::open((root_ + "/.other.dat.AbCdEf.tmp").c_str(), O_RDONLY);
  ASSERT_GE(busy, 0);
  ASSERT_EQ(::flock(busy, LOCK_EX), 0);
  EXPECT_EQ(WriteFileSafely(root_ + "/other.dat", "x", 1, WriteMode::Replace), WriteResult::Written);
  EXPECT_FALSE(stdfs::exists(root_ + "/" + temp));
  EXPECT_TRUE(stdfs::exists(root_ + "/.other.dat.AbCdEf.tmp"));
  EXPECT_TRUE(stdfs::exists(root_ + "/.hidden"));
  EXPECT_TRUE(stdfs::exists(root_ + "/kssave.dat.AbCdEf"));
  ::close(busy);
  // With the lock gone, a write to another name removes the file: the clean-up covers the whole
  // folder, not just leftovers of its own target.
  EXPECT_EQ(WriteFileSafely(path, "newest", 6, WriteMode::Replace), WriteResult::Written);
  EXPECT_FALSE(stdfs::exists(root_ + "/.other.dat.AbCdEf.tmp"));
}

// What another process's write does first in the same folder: every temporary file it can
// lock is taken for one an interrupted write left behind, and removed.
void CleanUpAsAnotherProcess(const std::string& folder) {
  for (const auto& entry : stdfs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name.size() < 4 || name[0] != '.' || name.substr(name.size() - 4) != ".tmp") continue;
    const int fd = ::open(entry.path().c_str(), O_RDONLY);
    if (fd < 0) continue;
    // It must not wait for the lock: at the Flushed step the write holding it is further up this
    // same call stack, and waiting would hang the test.
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) ::unlink(entry.path().c_str());
    ::close(fd);
  }
}

// The hook is a plain function pointer and cannot carry data, so the step to act at and whether it
// has acted are kept here. Both are set anew for each case.
WriteStep g_cleanAt = WriteStep::Created;
bool g_cleaned = false;
void CleanUpOnceAtTheStep(WriteStep step, const std::string& folder) {
  // Acts once per write. At the Created step a removed file makes the write create another and
  // call the hook again; removing that one each time would use up its 8 tries and end in Failed.
  if (step != g_cleanAt || g_cleaned) return;
  g_cleaned = true;
  CleanUpAsAnotherProcess(folder);
}

// Several processes write into one folder (netpeers and their fights write their logs side
// by side): one's clean-up runs while another's write is under way, and must leave it be.
TEST_F(TempFolder, AnotherProcessCleaningUpTheFolderDuringAWriteLeavesItsFileWhole) {
  // At Created the temporary file has no lock yet, so the clean-up removes it and the write has to
  // notice and make a new one. At Flushed it is locked, so the clean-up must pass it by. Both
  // modes run because they give the file its final name in different ways.
  const struct {
    WriteStep step;
    WriteMode mode;
  } cases[] = {{WriteStep::Created, WriteMode::Replace},
               {WriteStep::Created, WriteMode::KeepExisting},
               {WriteStep::Flushed, WriteMode::Replace},
               {WriteStep::Flushed, WriteMode::KeepExisting}};
  SetWriteStepHook(CleanUpOnceAtTheStep);
  int n = 0;
  for (const auto& c : cases) {
    const std::string path = root_ + "/log" + std::to_string(n++) + ".txt";
    g_cleanAt = c.step;
    g_cleaned = false;
    EXPECT_EQ(WriteFileSafely(path, "hashes", 6, c.mode), WriteResult::Written) << n;
    // Without this check a case would also pass if the hook never ran.
    EXPECT_TRUE(g_cleaned) << n;
    EXPECT_EQ(Read(path), "hashes") << n;
  }
  SetWriteStepHook(nullptr);
  // Only the written files are left.
  EXPECT_EQ(std::distance(stdfs::directory_iterator(root_), stdfs::directory_iterator()), n);
}

}  // namespace
}  // namespace host::fs
