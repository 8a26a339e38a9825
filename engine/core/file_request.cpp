/*
 * Keeps a fixed set of read-request records and moves each one through its states. A requester
 * claims a free record, the controller walks the requested ones and later settles those taken, and
 * the requester polls and releases. Apart from creation and a full reset, state changes go through
 * one setter, which keeps the pending count that both the walk and the claim test first.
 */
#include "engine/core/file_request.h"

#include "engine/core/file_slot_table.h"
#include "engine/core/refusal_log.h"

VX_FileRequestQueue* VX_FileRequestQueue::Get() {
  static VX_FileRequestQueue queue;
  return &queue;
}

// The records are replaced and their storage may move, so a pointer from GetRecord must not be
// kept across this call.
void VX_FileRequestQueue::Create(uint32_t n) {
  records_.assign(n, VX_FileRequest());
  cursor_ = scan_ = pending_ = 0;
  ClearError();
}

void VX_FileRequestQueue::RaiseError(uint32_t code, const char* path) {
  ErrorCode = code;
  ErrorFile.Assign(path);
}

void VX_FileRequestQueue::ClearError() {
  ErrorCode = 0;
  ErrorFile.Assign("");
}

void VX_FileRequestQueue::Reset() {
  // States are written directly here, so the pending count is zeroed by hand below.
  for (VX_FileRequest& r : records_) r.state = VX_FileRequest::kFree;
  cursor_ = pending_ = 0;
}

VX_FileRequest* VX_FileRequestQueue::GetRecord(uint32_t index) {
  return index < records_.size() ? &records_[index] : nullptr;
}

void VX_FileRequestQueue::SetRecordState(VX_FileRequest& record, uint32_t state) {
  // The old state is uncounted before the new one is counted, so setting a requested record to
  // requested again leaves the count unchanged.
  if (record.state == VX_FileRequest::kRequested) --pending_;
  if (state == VX_FileRequest::kRequested) ++pending_;
  record.state = state;
}

int VX_FileRequestQueue::NextRequested(uint32_t* index) {
  if (pending_ == 0) return 0;
  // The scan moves past the record it answers, so one walk gives a record at most once even if it
  // stays requested.
  for (; scan_ < records_.size(); ++scan_) {
    if (records_[scan_].state == VX_FileRequest::kRequested) {
      *index = scan_++;
      return 1;
    }
  }
  return 0;
}

int VX_FileRequest::Request(VX_FileRequestQueue* queue, void* buffer, const char* name, uint32_t offset, uint32_t size,
                            uint32_t chunk, uint32_t* index) {
  uint32_t n = queue->Count();
  // Zero records would make the modulo below divide by zero. The pending test is only a shortcut:
  // taken and unreleased records are not in that count, so the search can still find nothing.
  if (n == 0 || queue->pending_ >= n) return 0;
  for (uint32_t k = 0; k < n; ++k) {
    // With 40 records and the cursor at 39, the search tries 39, then 0, then 1.
    uint32_t i = (queue->cursor_ + k) % n;
    VX_FileRequest& r = queue->records_[i];
    if (r.state != kFree) continue;
    r.buffer = buffer;
    r.name.Assign(name);
    // A slot's buffer takes the file's name: refusals of its bytes name the file.
    GAME_CFileSlotTable* slots = GAME_GetFileSlotTable();
    // Only the start of a slot's buffer matches; a pointer further inside leaves the slot's name
    // alone.
    if (const uint32_t slot = slots->FindByBuffer(buffer); slot != GAME_CFileSlotTable::kNoSlot)
      slots->SetName(slot, name);
    r.offset = offset;
    r.size = size;
    r.chunk = chunk;
    r.done = 0;
    r.error = kNoError;
    queue->SetRecordState(r, kRequested);
    queue->cursor_ = i;
    if (index) *index = i;
    return 1;
  }
  return 0;
}

int VX_FileRequest::IsLoaded(VX_FileRequestQueue* queue, uint32_t index) {
  VX_FileRequest* r = queue->GetRecord(index);
  return r && r->state == kFinished;
}

int VX_FileRequest::IsFailed(VX_FileRequestQueue* queue, uint32_t index) {
  VX_FileRequest* r = queue->GetRecord(index);
  return r && r->state == kFailed;
}

int VX_FileRequest::IsDone(VX_FileRequestQueue* queue, uint32_t index) {
  return IsLoaded(queue, index) || IsFailed(queue, index);
}

uint32_t VX_FileRequest::GetError(VX_FileRequestQueue* queue, uint32_t index) {
  VX_FileRequest* r = queue->GetRecord(index);
  return r && r->state == kFailed ? r->error : kNoError;
}

int VX_FileRequest::Release(VX_FileRequestQueue* queue, uint32_t index) {
  // IsDone also rejects an index out of range, so the direct access below needs no check.
  if (!IsDone(queue, index)) return 0;
  queue->SetRecordState(queue->records_[index], kFree);
  return 1;
}

int VX_FileRequest::SetState(VX_FileRequestQueue* queue, uint32_t index, uint32_t state) {
  VX_FileRequest* r = queue->GetRecord(index);
  if (!r) return 0;
  queue->SetRecordState(*r, state);
  return 1;
}

int VX_FileRequest::Finish(VX_FileRequestQueue* queue, uint32_t index) {
  VX_FileRequest* r = queue->GetRecord(index);
  if (!r || r->state != kTaken) return 0;
  // Tested before the general error case, because kCancelled is nonzero too and would otherwise
  // count as a failed file.
  if (r->error == kCancelled) {
    r->error = kNoError;
    r->done = 0;
    queue->SetRecordState(*r, kRequested);
  } else if (r->error != kNoError) {
    VX_LogRefusal(r->name.c_str(), r->error == kOpenError ? "cannot be opened" : "cannot be read whole");
    queue->RaiseError(r->error, r->name.c_str());
    queue->SetRecordState(*r, kFailed);
  } else {
    queue->SetRecordState(*r, kFinished);
  }
  return 1;
}
