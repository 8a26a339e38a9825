/*
 * Reads requested files on a background thread and passes complete ones to the decode queue.
 * Enqueue puts a record index in the queue, ThreadMain takes it out and ReadRecord fills the
 * record's buffer; IsFinished answers yes once the decoder has let go of that buffer too. One
 * mutex guards the queue, the progress table and the pause and quit flags, and is released during
 * file reads and decoder waits. Directory searches run on the calling thread, outside that mutex.
 */
#include "engine/core/file_reader_thread.h"

#include <algorithm>
#include <chrono>
#include <cstring>

#include "engine/core/file_request.h"
#include "engine/core/pac_decode_queue.h"
#include "host/app/page_memory.h"
#include "host/fs/file.h"

namespace {

// Milliseconds a pausing reader waits for the decode thread before it looks again.
constexpr uint32_t kDrainWaitMs = 1000;

enum : uint32_t { kWalkIdle = 0, kWalkStarting = 1, kWalkWalking = 2, kWalkExhausted = 3 };

void FillRecord(VX_FindRecord* record, const host::fs::FindEntry& entry) {
  // A long name is cut to leave room for the terminator, and the rest of the field is zeroed.
  size_t n = std::min(entry.name.size(), sizeof(record->name) - 1);
  std::memcpy(record->name, entry.name.data(), n);
  std::memset(record->name + n, 0, sizeof(record->name) - n);
  record->sizeLow = static_cast<uint32_t>(entry.size);
  record->sizeHigh = static_cast<uint32_t>(entry.size >> 32);
  record->creationTime = entry.creationTime;
}

}  // namespace

VXWin_CFileReader_Thread::VXWin_CFileReader_Thread(VX_FileRequestQueue* queue, VX_PacDecodeQueue* decoder)
    : queue_(queue), decoder_(decoder) {}

VXWin_CFileReader_Thread::~VXWin_CFileReader_Thread() { Stop(); }

VXWin_CFileReader_Thread* VXWin_CFileReader_Thread::Get() {
  static VXWin_CFileReader_Thread reader(VX_FileRequestQueue::Get(), VX_PacDecodeQueue::Get());
  return &reader;
}

int VXWin_CFileReader_Thread::Start(uint32_t n) {
  starts_.fetch_add(1);
  decoder_->Start();
  std::lock_guard<std::mutex> lock(mutex_);
  capacity_ = n;
  queued_.clear();
  progress_.assign(queue_->Count(), kNone);
  pause_ = kRunning;
  quit_ = false;
  // A thread that is still running is kept, so a repeated Start does not create a second one.
  if (!thread_.joinable()) thread_ = std::thread(&VXWin_CFileReader_Thread::ThreadMain, this);
  idle_.notify_all();
  return 1;
}

void VXWin_CFileReader_Thread::Stop() {
  {
    // Set under the lock so the thread cannot miss it between testing its condition and going to
    // sleep. The lock must be gone before the join, because the thread needs it to leave its wait.
    std::lock_guard<std::mutex> lock(mutex_);
    quit_ = true;
    queued_.clear();
  }
  wake_.notify_all();
  idle_.notify_all();
  if (thread_.joinable()) thread_.join();
  // Stopped after the join, since the reader may submit a last file until then.
  decoder_->Stop();
  decoder_->Discard();
}

void VXWin_CFileReader_Thread::Resume() {
  std::lock_guard<std::mutex> lock(mutex_);
  pause_ = kRunning;
}

void VXWin_CFileReader_Thread::Pause() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // An already paused reader stays paused and does not go through the request again.
    if (pause_ == kRunning) pause_ = kPauseRequested;
  }
  wake_.notify_all();
}

int VXWin_CFileReader_Thread::IsPaused() {
  std::lock_guard<std::mutex> lock(mutex_);
  return pause_ == kPaused;
}

int VXWin_CFileReader_Thread::Enqueue(uint32_t index) {
  if (!queue_->GetRecord(index)) return 0;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // The capacity limits waiting records; the one being read has already left the queue and does
    // not count.
    if (pause_ != kRunning || index >= progress_.size() || queued_.size() >= capacity_) return 0;
    // A record in progress is refused, but one already read may be queued again.
    if (progress_[index] == kQueued || progress_[index] == kReading) return 0;
    queued_.push_back(index);
    progress_[index] = kQueued;
  }
  wake_.notify_all();
  return 1;
}

int VXWin_CFileReader_Thread::IsFinished(uint32_t index) {
  VX_FileRequest* record = queue_->GetRecord(index);
  if (!record) return 0;
  std::lock_guard<std::mutex> lock(mutex_);
  // kRead is set after ReadRecord has submitted the buffer, so a file cannot look finished between
  // reading and decoding. Failed and cancelled records count as finished as well; their error
  // field tells them apart.
  if (index >= progress_.size() || progress_[index] != kRead) return 0;
  return decoder_->Contains(record->buffer) ? 0 : 1;
}

int VXWin_CFileReader_Thread::WaitIdle(uint32_t milliseconds) {
  std::unique_lock<std::mutex> lock(mutex_);
  // Reading and decoding each get the full time: a limit of 500 can take about 1000 in all.
  const bool read = idle_.wait_for(lock, std::chrono::milliseconds(milliseconds),
                                   [this] { return queued_.empty() && !reading_; });
  lock.unlock();
  return read && decoder_->WaitDrained(milliseconds);
}

void VXWin_CFileReader_Thread::CancelQueued() {
  // Runs with the mutex held. Marking the records kRead lets IsFinished report them, so whoever
  // waits for them is not left waiting.
  for (uint32_t index : queued_) {
    queue_->GetRecord(index)->error = VX_FileRequest::kCancelled;
    progress_[index] = kRead;
  }
  queued_.clear();
  idle_.notify_all();
}

void VXWin_CFileReader_Thread::ThreadMain() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    // While paused, queued work does not wake the thread; quitting or a new pause request does.
    wake_.wait(lock, [this] { return quit_ || pause_ == kPauseRequested || (pause_ == kRunning && !queued_.empty()); });
    if (quit_) return;
    if (pause_ == kPauseRequested) {
      // Nothing new is begun; the pause holds once the decode thread is idle as well.
      CancelQueued();
      // Released so that other threads can still query, resume or stop the reader during the wait.
      lock.unlock();
      bool drained = decoder_->WaitDrained(kDrainWaitMs);
      lock.lock();
      // Resume may have run during the wait, so the state is tested again. If decoding has not
      // drained, the request stands and the loop tries again.
      if (drained && pause_ == kPauseRequested) pause_ = kPaused;
      continue;
    }
    uint32_t index = queued_.front();
    queued_.pop_front();
    progress_[index] = kReading;
    reading_ = true;
    // The read runs unlocked; kReading keeps Enqueue from accepting the same record meanwhile.
    lock.unlock();
    ReadRecord(index);
    lock.lock();
    progress_[index] = kRead;
    reading_ = false;
    if (queued_.empty()) idle_.notify_all();
  }
}

void VXWin_CFileReader_Thread::ReadRecord(uint32_t index) {
  VX_FileRequest& r = *queue_->GetRecord(index);
  auto* out = static_cast<uint8_t*>(r.buffer);
  r.done = 0;
  r.error = VX_FileRequest::kNoError;
  host::fs::ReadOnlyFile file;
  if (!out || !file.Open(r.name.c_str())) {
    r.error = VX_FileRequest::kOpenError;
    if (out) std::memset(out, 0, r.size);
    return;
  }
  // Size 0 asks for everything from the offset to the end: a file of 1000 bytes at offset 200
  // gives 800, which the buffer must be able to hold.
  if (r.size == 0) {
    uint64_t fileSize = file.Size();
    // Tested first because the unsigned subtraction below would wrap.
    if (fileSize < r.offset) {
      r.error = VX_FileRequest::kReadError;
      return;
    }
    r.size = static_cast<uint32_t>(std::min<uint64_t>(fileSize - r.offset, 0xFFFFFFFFu));
  }
  host::PopulatePages(out, r.size);
  while (r.done < r.size) {
    uint32_t want = r.size - r.done;
    // Chunk 0 asks for the whole rest at once; size 100 with chunk 40 asks for 40, 40 and 20.
    if (r.chunk && want > r.chunk) want = r.chunk;
    int64_t got = file.ReadAt(uint64_t(r.offset) + r.done, out + r.done, want);
    // End of file and a read error both stop here and leave done short of size.
    if (got <= 0) break;
    r.done += static_cast<uint32_t>(got);
  }
  if (r.done < r.size) {
    r.error = VX_FileRequest::kReadError;
    // The missing tail is zeroed, and the early return keeps a partial file from the decoder.
    std::memset(out + r.done, 0, r.size - r.done);
    return;
  }
  decoder_->Submit(out, r.done, r.name.c_str());
}

uint32_t VXWin_CFileReader_Thread::GetFileSize(const char* name, int) {
  int64_t size = name ? host::fs::FileSize(name) : -1;
  // A null name, a failed lookup and a size too large for the result all give kMissingFile.
  return size < 0 || size >= int64_t(kMissingFile) ? kMissingFile : static_cast<uint32_t>(size);
}

int VXWin_CFileReader_Thread::CountFiles(const char* pattern) {
  host::fs::FindSearch search;
  host::fs::FindEntry entry;
  int count = 0;
  for (int more = search.First(pattern, &entry); more; more = search.Next(&entry)) ++count;
  return search.Failed() ? -1 : count;
}

int VXWin_CFileReader_Thread::ListFiles(char* buffer, uint32_t capacity, int n, const char* pattern) {
  if (!buffer || n < 1) return 0;
  host::fs::FindSearch search;
  host::fs::FindEntry entry;
  int written = 0;
  uint32_t used = 0;
  for (int more = search.First(pattern, &entry); more && written < n; more = search.Next(&entry)) {
    // Each name needs one more byte for its line end, and the first that does not fit ends the
    // list: with capacity 10, a 5-letter name takes 6 and a second is left out. No terminating
    // zero is written.
    if (entry.name.size() + 1 > capacity - used) break;
    std::memcpy(buffer + used, entry.name.data(), entry.name.size());
    used += static_cast<uint32_t>(entry.name.size());
    buffer[used++] = '\n';
    ++written;
  }
  return search.Failed() ? -1 : written;
}

void VXWin_CFileReader_Thread::BeginFind() { walk_ = kWalkStarting; }

int VXWin_CFileReader_Thread::FindNext(VX_FindRecord* record, const char* pattern) {
  host::fs::FindEntry entry;
  if (walk_ == kWalkStarting) {
    // The pattern matters for this first step alone. If nothing matches, the state stays at
    // starting, so another call searches afresh.
    if (!search_.First(pattern, &entry)) return 0;
    walk_ = kWalkWalking;
  } else if (walk_ == kWalkWalking) {
    if (!search_.Next(&entry)) {
      walk_ = kWalkExhausted;
      return 0;
    }
  } else {
    return 0;
  }
  FillRecord(record, entry);
  return 1;
}

void VXWin_CFileReader_Thread::EndFind() {
  // Closes the search even when the walk stopped early; FindNext then gives 0 until BeginFind is
  // called again.
  search_.Close();
  walk_ = kWalkIdle;
}
