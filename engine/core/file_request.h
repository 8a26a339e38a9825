// File requests: a requester owns a buffer and queues a request naming the file; the
// file controller hands requested records to the filer each frame and finishes the ones
// it is done with; the requester polls until the request is done and releases it.
// States: free, requested, taken (the filer has it), finished (the buffer holds the file)
// and failed (missing or short file: the error tells which, the unread part of the buffer
// is zeroed). A failed request is logged once by its file's name (refusal_log.h). Main
// thread only, except that the filer writes a taken record's results.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/name_buffer.h"

class VX_FileRequestQueue;

struct VX_FileRequest {
  enum : uint32_t { kFree = 0, kRequested = 1, kTaken = 2, kFinished = 3, kFailed = 4 };
  // Error codes, as the file-error notices number them; kCancelled only passes between
  // the filer and the controller and sends the record back to requested.
  enum : uint32_t { kNoError = 0, kOpenError = 1, kBrokenError = 2, kReadError = 3, kCancelled = 0x100 };

  void* buffer = nullptr;
  VX_String256 name;
  uint32_t offset = 0;
  // 0 reads the rest of the file from the offset; the filer then stores the size read.
  uint32_t size = 0;
  // The largest single read, 0 for no limit.
  uint32_t chunk = 0;
  uint32_t state = kFree;
  // Written by the filer while the record is taken.
  uint32_t done = 0;
  uint32_t error = kNoError;

  // Queues a read into the buffer; answers 1 and the record's index, or 0 when every
  // record is in use (try again on a later frame).
  static int Request(VX_FileRequestQueue* queue, void* buffer, const char* name, uint32_t offset, uint32_t size,
                     uint32_t chunk, uint32_t* index);
  // 1 when the request finished and its buffer holds the whole file.
  static int IsLoaded(VX_FileRequestQueue* queue, uint32_t index);
  // 1 when the request ended without the file: see GetError.
  static int IsFailed(VX_FileRequestQueue* queue, uint32_t index);
  // 1 when the request ended either way, so the requester stops waiting.
  static int IsDone(VX_FileRequestQueue* queue, uint32_t index);
  static uint32_t GetError(VX_FileRequestQueue* queue, uint32_t index);
  // Frees a request that is done; answers 0 and changes nothing while it is not.
  static int Release(VX_FileRequestQueue* queue, uint32_t index);
  static int SetState(VX_FileRequestQueue* queue, uint32_t index, uint32_t state);
  // The controller's step for a taken record the filer is done with: finished, failed
  // (raising the queue's error word), or requested again when the filer cancelled it.
  static int Finish(VX_FileRequestQueue* queue, uint32_t index);
};

class VX_FileRequestQueue {
 public:
  static constexpr uint32_t kRecordCount = 40;

  static VX_FileRequestQueue* Get();

  // n free records with empty names, counters 0.
  void Create(uint32_t n);
  // Frees every record; buffers are the requesters' and are left alone. Only while the
  // filer holds no record (paused).
  void Reset();
  VX_FileRequest* GetRecord(uint32_t index);
  uint32_t Count() const { return static_cast<uint32_t>(records_.size()); }
  uint32_t PendingCount() const { return pending_; }

  // The controller's walk over requested records: ResetScan, then NextRequested until it
  // answers 0 (each call answers 1 and the next requested record at or after the cursor).
  void ResetScan() { scan_ = 0; }
  int NextRequested(uint32_t* index);

  // The last file error met (a VX_FileRequest error code), 0 when none, and the file it
  // met (as the person would type it, "" when unknown); whoever shows the notice clears
  // both.
  uint32_t ErrorCode = 0;
  VX_String256 ErrorFile;
  void RaiseError(uint32_t code, const char* path);
  void ClearError();

 private:
  friend struct VX_FileRequest;
  void SetRecordState(VX_FileRequest& record, uint32_t state);

  std::vector<VX_FileRequest> records_;
  uint32_t cursor_ = 0;
  uint32_t scan_ = 0;
  uint32_t pending_ = 0;
};
