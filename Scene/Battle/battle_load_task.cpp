#include "Scene/Battle/battle_load_task.h"

#include <cstdio>

#include "engine/core/file_reader_thread.h"
#include "engine/core/file_request.h"
#include "engine/core/file_slot_table.h"
#include "engine/core/pac_archive.h"
#include "engine/core/pac_unpack.h"
#include "engine/core/refusal_log.h"
#include "game/framework/scene_resources.h"

namespace {

void FreeSlotRange(uint32_t first, uint32_t last) {
  GAME_CFileSlotTable* table = GAME_GetFileSlotTable();
  for (uint32_t n = first; n <= last; ++n) table->Free(n);
}

void Empty(VX_LooseList* list) {
  while (list->PopFront()) {
  }
}

}  // namespace

void BATTLE_FreeStageSlots() { FreeSlotRange(BATTLE_CLoadTask::kFirstSlot, BATTLE_CLoadTask::kLastStageSlot); }

BATTLE_CLoadTask::~BATTLE_CLoadTask() {
  FreeSlots();
  Empty(&pending);
  Empty(&inFlight);
}

uint32_t BATTLE_CLoadTask::StartLoad(uint32_t set) {
  state = kStartRequested;
  mode = set;
  return set;
}

void BATTLE_CLoadTask::FreeSlots() { FreeSlotRange(kFirstSlot, kLastSlot); }

uint32_t BATTLE_CLoadTask::Update() {
  switch (state) {
    case kStartRequested:
      Prepare();
      break;
    case kLoading:
      StepLoading();
      break;
    case kCancelling:
      FinishCancel();
      break;
    default:
      break;
  }
  return 1;
}

void BATTLE_CLoadTask::Prepare() {
  for (GAME_LoadTarget& target : targets) {
    target.path.Assign("");
    target.slot = target.size = target.request = target.optional = target.taken = 0;
  }
  Empty(&pending);
  Empty(&inFlight);
  failedPath.Assign("");
  uint32_t count = 0;
  if (mode == kStageSet) {
    ListStageFiles();
    count = kStageTargets;
  } else if (mode == kFighterSet) {
    ListFighterFiles();
    count = kFighterTargets;
  }
  // Nothing is allocated for a set that cannot be read whole.
  if (!CheckSizes(count) || !AllocateSlots(count)) {
    state = kFailed;
    return;
  }
  state = kLoading;
}

int BATTLE_CLoadTask::CheckSizes(uint32_t count) {
  for (uint32_t i = 0; i < count; ++i) {
    GAME_LoadTarget& target = targets[i];
    // An empty file is no more a pack than a missing one (a target not listed has no path).
    if (target.size == kUnsized)
      Refuse(&target, "cannot be found", VX_FileRequest::kOpenError);
    else if (target.size == 0 && target.path.text[0])
      Refuse(&target, "is empty", VX_FileRequest::kReadError);
  }
  return failedPath.text[0] == 0;
}

int BATTLE_CLoadTask::AllocateSlots(uint32_t count) {
  GAME_CFileSlotTable* table = GAME_GetFileSlotTable();
  for (uint32_t i = 0; i < count; ++i) {
    GAME_LoadTarget& target = targets[i];
    if (target.size == 0) continue;
    if (!table->Store(target.slot, target.size)) {
      Fail(target, "does not fit in memory", VX_FileRequest::kReadError);
      return 0;
    }
    InsertPending(&target);
  }
  return 1;
}

void BATTLE_CLoadTask::InsertPending(GAME_LoadTarget* target) {
  for (VX_ListNode* node = pending.head; node; node = node->next) {
    if (static_cast<GAME_LoadTarget*>(node)->size < target->size) {
      pending.InsertBefore(node, target);
      return;
    }
  }
  pending.PushBack(target);
}

void BATTLE_CLoadTask::StepLoading() {
  if (!readEnabled) return;
  if (inFlight.head)
    CheckBatch();
  else
    IssueBatch();
}

void BATTLE_CLoadTask::CheckBatch() {
  VX_FileRequestQueue* queue = VX_FileRequestQueue::Get();
  bool complete = true;
  for (VX_ListNode* node = inFlight.head; node; node = node->next) {
    auto* target = static_cast<GAME_LoadTarget*>(node);
    if (!VX_FileRequest::IsDone(queue, target->request))
      complete = false;
    else if (complete && !target->taken)
      Offer(target);
  }
  if (!complete) return;
  ReleaseRequests(&inFlight);
  if (failedPath.text[0]) state = kFailed;
}

void BATTLE_CLoadTask::Offer(GAME_LoadTarget* target) {
  // Once only: an inflated archive is never taken for a compressed pack again, and a damaged
  // one is not tried again every frame while the rest of the batch reads.
  target->taken = 1;
  VX_FileRequestQueue* queue = VX_FileRequestQueue::Get();
  if (VX_FileRequest::IsFailed(queue, target->request)) {
    Refuse(target, "could not be read", VX_FileRequest::GetError(queue, target->request));
    return;
  }
  GAME_CFileSlotTable* table = GAME_GetFileSlotTable();
  const int packed = GAME_IsPacked(table->GetBuffer(target->slot), table->GetSize(target->slot));
  if (GAME_UnpackFileSlot(target->slot)) {
    target->size = table->GetSize(target->slot);
  } else if (packed) {
    Refuse(target, "could not be inflated", VX_FileRequest::kBrokenError);
    return;
  }
  // Every battle file is a packed archive: one that is not (zeroed, cut, garbage) is
  // refused here, by its name, before any set-up step reads it.
  if (const char* refusal = VX_PacArchive::Check(table->GetBuffer(target->slot), table->GetSize(target->slot))) {
    char reason[160];
    std::snprintf(reason, sizeof(reason), "not a packed archive: %s", refusal);
    Refuse(target, reason, VX_FileRequest::kBrokenError);
  }
}

void BATTLE_CLoadTask::Refuse(GAME_LoadTarget* target, const char* reason, uint32_t error) {
  if (target->optional)
    Skip(target, reason);
  else
    Fail(*target, reason, error);
}

void BATTLE_CLoadTask::Skip(GAME_LoadTarget* target, const char* reason) {
  VX_LogRefusal(target->path.c_str(), "%s; the battle goes on without it", reason);
  GAME_GetFileSlotTable()->Free(target->slot);
  target->size = 0;
  // The file's error is answered here: the battle does not end for it.
  VX_FileRequestQueue* queue = VX_FileRequestQueue::Get();
  if (queue->ErrorCode && queue->ErrorFile == target->path) queue->ClearError();
}

void BATTLE_CLoadTask::IssueBatch() {
  if (!pending.head) {
    state = kDone;
    return;
  }
  GAME_CFileSlotTable* table = GAME_GetFileSlotTable();
  uint64_t total = 0;
  while (pending.head && total < batchBytes) {
    auto* target = static_cast<GAME_LoadTarget*>(pending.head);
    // The read is bounded by the buffer: a file that grew since it was sized is cut, never
    // written past the slot.
    if (!LoadPackedFileAsync(table->GetBuffer(target->slot), target->path.c_str(), 0, target->size, 0,
                             &target->request))
      return;  // every request record is taken: the rest goes out on a later frame
    pending.Unlink(target);
    inFlight.PushBack(target);
    total += target->size;
  }
}

void BATTLE_CLoadTask::RequestRelease() {
  if (state == kCancelling) return;
  if (state == kLoading) {
    VXWin_CFileReader_Thread::Get()->Pause();
    state = kCancelling;
    return;
  }
  FreeSlots();
  Kill();
}

void BATTLE_CLoadTask::FinishCancel() {
  if (!VXWin_CFileReader_Thread::Get()->IsPaused()) return;
  ReleaseRequests(&inFlight);
  FreeSlots();
  Kill();
}

void BATTLE_CLoadTask::ReleaseRequests(VX_LooseList* list) {
  // Only this task's records: another requester's reads stay queued.
  while (auto* target = static_cast<GAME_LoadTarget*>(list->PopFront()))
    VX_FileRequest::SetState(VX_FileRequestQueue::Get(), target->request, VX_FileRequest::kFree);
}

void BATTLE_CLoadTask::FailStep(const char* path, const char* reason) {
  VX_LogRefusal(path, "%s; the battle cannot start", reason);
  if (!failedPath.text[0]) failedPath.Assign(path);
  state = kFailed;
  VX_FileRequestQueue::Get()->RaiseError(VX_FileRequest::kBrokenError, failedPath.c_str());
}

const char* BATTLE_CLoadTask::PathOfSlot(uint32_t slot) const {
  for (const GAME_LoadTarget& target : targets)
    if (target.slot == slot && target.path.text[0]) return target.path.c_str();
  return "";
}

void BATTLE_CLoadTask::Fail(const GAME_LoadTarget& target, const char* reason, uint32_t error) {
  VX_LogRefusal(target.path.c_str(), "%s; the battle cannot start", reason);
  if (failedPath.text[0]) return;
  failedPath = target.path;
  VX_FileRequestQueue::Get()->RaiseError(error, failedPath.c_str());
}
