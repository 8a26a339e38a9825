/*
 * Turns game paths into host paths and runs POSIX file calls on them, answering 1 or 0 with errno
 * left for the caller. Reading goes through ReadOnlyFile, which FileSize and ReadWholeFile open
 * for the length of a call. Its Open picks the source, the memory list if one is set or else the
 * disk, and the later calls follow that choice. The existence, removal, rename and folder calls
 * use the disk in either case.
 */
#include "host/fs/file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "host/fs/path.h"

namespace host::fs {
namespace {

bool StatOf(std::string_view gamePath, struct stat* st) { return ::stat(Resolve(gamePath).c_str(), st) == 0; }

std::atomic<ReadObserver> g_readObserver{nullptr};
std::atomic<const std::vector<MemoryFile>*> g_memoryFiles{nullptr};

bool IsSlash(char c) { return c == '/' || c == '\\'; }

// Slashes of either kind match; only unequal characters are looked at for them.
bool SamePath(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i] && !(IsSlash(a[i]) && IsSlash(b[i]))) return false;
  return true;
}

// If a path is listed twice the first entry wins. The result points into the caller's list, which
// must therefore outlive the open file.
const MemoryFile* FindMemoryFile(const std::vector<MemoryFile>& files, std::string_view gamePath) {
  for (const MemoryFile& f : files)
    if (SamePath(f.gamePath, gamePath)) return &f;
  return nullptr;
}

}  // namespace

void SetReadObserver(ReadObserver observer) { g_readObserver.store(observer); }

void SetMemoryFiles(const std::vector<MemoryFile>* files) { g_memoryFiles.store(files); }

// Closes any earlier file first, so a failed Open leaves the object closed.
int ReadOnlyFile::Open(std::string_view gamePath) {
  Close();
  if (const std::vector<MemoryFile>* files = g_memoryFiles.load()) {
    memory_ = FindMemoryFile(*files, gamePath);
    if (!memory_) errno = ENOENT;
    return memory_ ? 1 : 0;
  }
  int fd = ::open(Resolve(gamePath).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return 0;
  struct stat st;
  const bool stated = ::fstat(fd, &st) == 0;
  // Opening a folder read-only succeeds on POSIX, so the kind of file has to be checked
  // afterwards.
  if (!stated || !S_ISREG(st.st_mode)) {
    // Kept aside because close may overwrite errno.
    const int why = !stated ? errno : S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    ::close(fd);
    errno = why;
    return 0;
  }
  fd_ = fd;
  return 1;
}

void ReadOnlyFile::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  memory_ = nullptr;
}

uint64_t ReadOnlyFile::Size() const {
  if (memory_) return memory_->size;
  struct stat st;
  if (fd_ < 0 || ::fstat(fd_, &st) != 0) return 0;
  return static_cast<uint64_t>(st.st_size);
}

int64_t ReadOnlyFile::ReadAt(uint64_t offset, void* buffer, size_t n) {
  if (!IsOpen()) return -1;
  // Told once per call with the size asked for, before reading, so retries and short reads do not
  // show.
  if (ReadObserver observer = g_readObserver.load()) observer(n);
  if (memory_) {
    // Also keeps the unsigned subtraction below from wrapping. With 10 bytes, offset 8 and n 5, 2
    // bytes are copied.
    if (offset >= memory_->size) return 0;
    const size_t got = std::min<uint64_t>(n, memory_->size - offset);
    if (got) std::memcpy(buffer, memory_->data + offset, got);
    return static_cast<int64_t>(got);
  }
  for (;;) {
    ssize_t got = ::pread(fd_, buffer, n, static_cast<off_t>(offset));
    if (got >= 0) return got;
    // A signal that interrupts the read is no error; the same range is read again.
    if (errno != EINTR) return -1;
  }
}

int64_t FileSize(std::string_view gamePath) {
  ReadOnlyFile file;
  if (!file.Open(gamePath)) return -1;
  return static_cast<int64_t>(file.Size());
}

int ReadWholeFile(std::string_view gamePath, std::vector<uint8_t>* out) {
  out->clear();
  ReadOnlyFile file;
  if (!file.Open(gamePath)) return 0;
  out->resize(file.Size());
  size_t done = 0;
  while (done < out->size()) {
    int64_t got = file.ReadAt(done, out->data() + done, out->size() - done);
    // The size is taken once, so a file that shrinks meanwhile hits its end early and counts as a
    // failure. An empty file skips the loop and succeeds.
    if (got <= 0) {
      out->clear();
      return 0;
    }
    done += static_cast<size_t>(got);
  }
  return 1;
}

int FileExists(std::string_view gamePath) {
  struct stat st;
  return StatOf(gamePath, &st) && S_ISREG(st.st_mode) ? 1 : 0;
}

int FolderExists(std::string_view gamePath) {
  struct stat st;
  return StatOf(gamePath, &st) && S_ISDIR(st.st_mode) ? 1 : 0;
}

int RemoveFile(std::string_view gamePath) {
  // Limits removal to regular files; a folder answers 0.
  if (!FileExists(gamePath)) return 0;
  return ::unlink(Resolve(gamePath).c_str()) == 0 ? 1 : 0;
}

int RenameFile(std::string_view gamePath, std::string_view newGamePath) {
  if (!FileExists(gamePath)) return 0;
  return ::rename(Resolve(gamePath).c_str(), Resolve(newGamePath).c_str()) == 0 ? 1 : 0;
}

int MakeFolder(std::string_view gamePath) {
  std::string path = Resolve(gamePath);
  if (::mkdir(path.c_str(), 0777) == 0) return 1;
  // The stat inside FolderExists can change errno, so mkdir's reason is saved and put back.
  const int why = errno;
  if (FolderExists(gamePath)) return 1;
  errno = why;
  return 0;
}

int CanWriteInFolder(std::string_view gamePath) {
  // Adding an entry to a folder takes both write and search permission.
  return ::access(Resolve(gamePath).c_str(), W_OK | X_OK) == 0 ? 1 : 0;
}

}  // namespace host::fs
