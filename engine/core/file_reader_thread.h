// The file reader: a worker thread that reads each enqueued request's whole file into the
// request's buffer, in the order enqueued, and hands scrambled archives to the decode
// thread. Enqueue and IsFinished are the file controller's; Pause stops reading before the
// next file, and requests the thread has not begun come back to the controller as
// cancelled, so a pause never passes off an unread buffer as loaded. While pausing or
// paused, Enqueue refuses (the records stay requested). WaitIdle lets a waiting main thread
// sleep until everything enqueued has been read instead of polling. The finder walks
// directories for the main thread.
#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/filer.h"
#include "host/fs/find.h"

class VX_FileRequestQueue;
class VX_PacDecodeQueue;

class VXWin_CFileReader_Thread : public VX_CFiler {
 public:
  enum : uint32_t { kRunning = 0, kPauseRequested = 1, kPaused = 2 };

  VXWin_CFileReader_Thread(VX_FileRequestQueue* queue, VX_PacDecodeQueue* decoder);
  ~VXWin_CFileReader_Thread() override;

  // The process's reader over the process's request and decode queues.
  static VXWin_CFileReader_Thread* Get();

  // Starts the decode thread, then the reader with room for n enqueued requests.
  int Start(uint32_t n) override;
  // How often Start ran (start-up starts the reader once).
  uint32_t GetStartCount() const { return starts_.load(); }
  // Ends the reader after the file it is reading and the decode thread after the buffer
  // it is decoding, and drops the work not begun: afterwards neither touches any buffer,
  // so their owners may free them. Start runs them again.
  void Stop();
  void Resume() override;
  void Pause() override;
  int IsPaused() override;
  // Answers 1 when the index was queued for reading; 0 for an index without a record, a
  // full queue, or while pausing or paused.
  int Enqueue(uint32_t index) override;
  // 1 once the index was read (or cancelled) and its buffer is no longer being decoded.
  int IsFinished(uint32_t index) override;
  // Waits until nothing enqueued is left to read, then until the decode thread is idle,
  // each for at most the given time; answers 1 when both are (IsFinished then answers 1
  // for every index read), 0 when the time ran out.
  int WaitIdle(uint32_t milliseconds);

  uint32_t GetFileSize(const char* name, int flag) override;
  // The number of names matching the pattern: 0 for none, -1 when the search failed.
  int CountFiles(const char* pattern) override;
  // Up to n matching names, each followed by a line feed, as far as they fit in the
  // buffer's capacity: the number written, 0 for none (or a null buffer or n < 1), -1
  // when the search failed.
  int ListFiles(char* buffer, uint32_t capacity, int n, const char* pattern) override;
  void BeginFind() override;
  // After BeginFind: the first match, then each next one (1), or 0 once none is left.
  int FindNext(VX_FindRecord* record, const char* pattern) override;
  void EndFind() override;

 private:
  enum Progress : uint8_t { kNone, kQueued, kReading, kRead };
  void ThreadMain();
  void ReadRecord(uint32_t index);
  // Drops the queued indices that were not begun and marks their records cancelled.
  void CancelQueued();

  VX_FileRequestQueue* queue_;
  VX_PacDecodeQueue* decoder_;

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::thread thread_;
  std::deque<uint32_t> queued_;
  std::vector<Progress> progress_;
  uint32_t capacity_ = 0;
  std::atomic<uint32_t> starts_{0};
  uint32_t pause_ = kRunning;
  bool quit_ = false;
  bool reading_ = false;

  host::fs::FindSearch search_;
  uint32_t walk_ = 0;
};
