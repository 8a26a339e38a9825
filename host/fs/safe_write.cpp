#include "host/fs/safe_write.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <string>

#include "host/fs/path.h"

namespace host::fs {
namespace {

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

void SyncFolder(const std::string& path) {
  size_t slash = path.rfind('/');
  std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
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

WriteResult WriteFileSafely(std::string_view gamePath, const void* data, size_t size, WriteMode mode) {
  std::string path = Resolve(gamePath);
  std::string temp = path + ".XXXXXX";
  int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return WriteResult::Failed;
  bool ok = ::fchmod(fd, 0644) == 0 && WriteAll(fd, data, size) && ::fsync(fd) == 0;
  ok = ::close(fd) == 0 && ok;
  if (!ok) {
    ::unlink(temp.c_str());
    return WriteResult::Failed;
  }
  if (!Publish(temp, path, mode)) {
    bool exists = errno == EEXIST;
    ::unlink(temp.c_str());
    return exists ? WriteResult::Exists : WriteResult::Failed;
  }
  SyncFolder(path);
  return WriteResult::Written;
}

}  // namespace host::fs
