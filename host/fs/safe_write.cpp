#include "host/fs/safe_write.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <string>

#include "host/fs/path.h"

namespace host::fs {
namespace {

constexpr const char* kTempSuffix = ".tmp";
constexpr size_t kTempSuffixLength = 4;
constexpr size_t kRandomLength = 6;  // the XXXXXX of mkostemps

// Tries at a new temporary file when other processes' clean-ups keep removing it.
constexpr int kTemporaryAttempts = 8;

std::atomic<bool> g_interruptBeforeRename{false};
std::atomic<WriteStepHook> g_stepHook{nullptr};

// One write at a time in this process, so a write never takes another's temporary file
// for a stale one.
std::mutex& WriteLock() {
  static std::mutex lock;
  return lock;
}

bool WriteAll(int fd, const void* data, size_t size) {
  const auto* p = static_cast<const uint8_t*>(data);
  while (size > 0) {
    ssize_t n = ::write(fd, p, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

std::string FolderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? "./" : path.substr(0, slash + 1);
}

std::string NameOf(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

void SyncFolder(const std::string& path) {
  int fd = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// ".<name>.XXXXXX.tmp" with a name of at least one character.
bool IsTemporaryName(const char* name) {
  size_t n = std::strlen(name);
  if (name[0] != '.' || n < 1 + 1 + 1 + kRandomLength + kTempSuffixLength) return false;
  if (std::strcmp(name + n - kTempSuffixLength, kTempSuffix) != 0) return false;
  return name[n - kTempSuffixLength - kRandomLength - 1] == '.';
}

// Removes the temporary files of interrupted writes from the folder. A write in another
// process holds a lock on its file, so only abandoned ones go.
void RemoveStaleTemporaries(const std::string& folder) {
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return;
  while (const dirent* entry = ::readdir(dir)) {
    if (!IsTemporaryName(entry->d_name)) continue;
    const std::string path = folder + entry->d_name;
    int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat info;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
      ::unlink(path.c_str());
    ::close(fd);
  }
  ::closedir(dir);
}

// Gives the temporary file its final name; without replacing, a file system that cannot
// rename that way gets a hard link instead (both fail with EEXIST when the name is taken).
bool Publish(const std::string& temp, const std::string& path, WriteMode mode) {
  if (mode == WriteMode::Replace) return ::rename(temp.c_str(), path.c_str()) == 0;
  if (::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
  if (::link(temp.c_str(), path.c_str()) != 0) return false;
  ::unlink(temp.c_str());
  return true;
}

// The file the descriptor holds still has the temporary name: another process's clean-up
// may have removed the name before the lock was taken.
bool StillNamed(int fd, const std::string& temp) {
  struct stat held, named;
  return ::fstat(fd, &held) == 0 && ::stat(temp.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
         held.st_ino == named.st_ino;
}

// A new temporary file beside path, locked and under its name, or -1. Another process's
// write removes every temporary file it can lock, so one that lost its name between its
// creation and its lock is made anew.
int CreateLockedTemporary(const std::string& path, std::string* temp) {
  for (int attempt = 0; attempt < kTemporaryAttempts; ++attempt) {
    *temp = FolderOf(path) + "." + NameOf(path) + ".XXXXXX" + kTempSuffix;
    const int fd = ::mkostemps(temp->data(), int(kTempSuffixLength), O_CLOEXEC);
    if (fd < 0) return -1;
    if (const WriteStepHook hook = g_stepHook.load()) hook(WriteStep::Created, FolderOf(path));
    if (::flock(fd, LOCK_EX) != 0) {
      const int why = errno;
      ::unlink(temp->c_str());
      ::close(fd);
      errno = why;
      return -1;
    }
    if (StillNamed(fd, *temp)) return fd;
    ::close(fd);
  }
  errno = EAGAIN;
  return -1;
}

}  // namespace

void SetInterruptBeforeRename(bool interrupt) { g_interruptBeforeRename = interrupt; }

WriteResult WriteFileSafely(std::string_view gamePath, const void* data, size_t size, WriteMode mode) {
  std::lock_guard<std::mutex> lock(WriteLock());
  std::string path = Resolve(gamePath);
  RemoveStaleTemporaries(FolderOf(path));
  std::string temp;
  const int fd = CreateLockedTemporary(path, &temp);
  if (fd < 0) return WriteResult::Failed;
  const bool ok = ::fchmod(fd, 0644) == 0 && WriteAll(fd, data, size) && ::fsync(fd) == 0;
  int why = errno;
  if (ok && g_interruptBeforeRename) {
    ::close(fd);
    return WriteResult::Failed;
  }
  if (const WriteStepHook hook = g_stepHook.load(); ok && hook) hook(WriteStep::Flushed, FolderOf(path));
  // Published while still locked: until it has its final name, another process's
  // clean-up must not take it for an abandoned one.
  const bool published = ok && Publish(temp, path, mode);
  if (ok && !published) why = errno;
  if (!published) ::unlink(temp.c_str());
  ::close(fd);
  if (!published) {
    errno = why;
    return ok && why == EEXIST ? WriteResult::Exists : WriteResult::Failed;
  }
  SyncFolder(path);
  return WriteResult::Written;
}

void SetWriteStepHook(WriteStepHook hook) { g_stepHook = hook; }

}  // namespace host::fs
