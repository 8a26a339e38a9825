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

std::atomic<bool> g_interruptBeforeRename{false};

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

}  // namespace

void SetInterruptBeforeRename(bool interrupt) { g_interruptBeforeRename = interrupt; }

WriteResult WriteFileSafely(std::string_view gamePath, const void* data, size_t size, WriteMode mode) {
  std::lock_guard<std::mutex> lock(WriteLock());
  std::string path = Resolve(gamePath);
  RemoveStaleTemporaries(FolderOf(path));
  std::string temp = FolderOf(path) + "." + NameOf(path) + ".XXXXXX" + kTempSuffix;
  int fd = ::mkostemps(temp.data(), int(kTempSuffixLength), O_CLOEXEC);
  if (fd < 0) return WriteResult::Failed;
  bool ok = ::flock(fd, LOCK_EX) == 0 && ::fchmod(fd, 0644) == 0 && WriteAll(fd, data, size) && ::fsync(fd) == 0;
  int why = errno;
  if (ok && g_interruptBeforeRename) {
    ::close(fd);
    return WriteResult::Failed;
  }
  const bool closed = ::close(fd) == 0;
  if (!ok || !closed) {
    if (ok) why = errno;
    ::unlink(temp.c_str());
    errno = why;
    return WriteResult::Failed;
  }
  if (!Publish(temp, path, mode)) {
    why = errno;
    ::unlink(temp.c_str());
    errno = why;
    return why == EEXIST ? WriteResult::Exists : WriteResult::Failed;
  }
  SyncFolder(path);
  return WriteResult::Written;
}

}  // namespace host::fs
