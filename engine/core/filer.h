// The filer: the service that reads requested files into their buffers off the main
// thread, and answers file sizes and directory searches for the main thread.
#pragma once
#include <cstdint>

struct VX_FindRecord {
  char name[256];
  uint32_t sizeLow;
  uint32_t sizeHigh;
  // 100 ns steps since 1601-01-01 UTC.
  uint64_t creationTime;
};

class VX_CFiler {
 public:
  // What GetFileSize answers for a file it cannot open: every caller treats it as missing.
  static constexpr uint32_t kMissingFile = 0xFFFFFFFFu;

  virtual ~VX_CFiler() = default;
  virtual void Resume() = 0;
  virtual void Pause() = 0;
  virtual int IsPaused() = 0;
  virtual int Start(uint32_t) { return 1; }
  virtual int Enqueue(uint32_t index) = 0;
  virtual int IsFinished(uint32_t index) = 0;
  virtual int CountFiles(const char* pattern) = 0;
  virtual int ListFiles(char* buffer, uint32_t capacity, int n, const char* pattern) = 0;
  virtual uint32_t GetFileSize(const char* name, int flag) = 0;
  virtual void BeginFind() = 0;
  virtual int FindNext(VX_FindRecord* record, const char* pattern) = 0;
  virtual void EndFind() = 0;
};
