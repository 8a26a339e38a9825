// Files by game path (resolved through host/fs/path.h): reading whole files or ranges,
// sizes, existence, removal and one-level folder creation. Safe from any thread; each
// ReadOnlyFile belongs to one thread at a time.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace host::fs {

// Files held in memory, for tests and fuzz targets that feed a reader without the disk.
struct MemoryFile {
  std::string_view gamePath;
  const uint8_t* data = nullptr;
  size_t size = 0;
};

class ReadOnlyFile {
 public:
  ReadOnlyFile() = default;
  ~ReadOnlyFile() { Close(); }
  ReadOnlyFile(const ReadOnlyFile&) = delete;
  ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

  // Opens an existing regular file; answers 1, or 0 with errno telling why when it cannot
  // be opened.
  int Open(std::string_view gamePath);
  void Close();
  int IsOpen() const { return fd_ >= 0 || memory_; }
  uint64_t Size() const;
  // Reads up to n bytes at the offset; answers the bytes read (0 at the end), -1 on error.
  int64_t ReadAt(uint64_t offset, void* buffer, size_t n);

 private:
  int fd_ = -1;
  const MemoryFile* memory_ = nullptr;
};

// While a list is set, opening a file to read (ReadOnlyFile, FileSize, ReadWholeFile) looks
// only in it, by game path ('\' and '/' alike, case as written); the disk is not read. The
// caller keeps the list and its bytes unchanged while a read may run. Null (the default)
// reads the disk.
void SetMemoryFiles(const std::vector<MemoryFile>* files);

// Tests watch how files are read: the observer sees the size asked of every ReadAt, on the
// reading thread. Null (the default) watches nothing.
using ReadObserver = void (*)(size_t n);
void SetReadObserver(ReadObserver observer);

// The size of a regular file, or -1 when it cannot be opened.
int64_t FileSize(std::string_view gamePath);
// Reads a whole regular file; answers 1, or 0 (out emptied) when it cannot be read.
int ReadWholeFile(std::string_view gamePath, std::vector<uint8_t>* out);
int FileExists(std::string_view gamePath);
int FolderExists(std::string_view gamePath);
// Answers 1 when the file was removed.
int RemoveFile(std::string_view gamePath);
// Gives a regular file a new name in its folder, replacing a file of that name; answers 1
// when it was renamed.
int RenameFile(std::string_view gamePath, std::string_view newGamePath);
// Creates the last level of the path; answers 1 when the folder exists afterwards, else 0
// with errno telling why.
int MakeFolder(std::string_view gamePath);
// Answers 1 when files can be made in the folder, else 0 with errno telling why.
int CanWriteInFolder(std::string_view gamePath);

}  // namespace host::fs
