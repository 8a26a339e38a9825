/*
 * Validates an event file once at load, then answers records, commands and labels straight from
 * the caller's image. Load computes the offsets and counts that the accessors use and stores the
 * view last, so a refused file leaves the event unloaded. A command number out of range reads as
 * the end command, which lets the timeline loops stop without knowing the command count.
 */
#include "engine/asset/event.h"

#include <cstring>

#include "engine/core/fatal_error.h"

namespace {

constexpr uint32_t kEventHeaderSize = 0x30;
constexpr uint32_t kCommandSize = 32;
// Where the header keeps the counts of tables 0 to 5 (tables 4 and 5 are swapped).
constexpr uint32_t kCountAt[6] = {0x20, 0x22, 0x24, 0x26, 0x2A, 0x28};

}  // namespace

// Slots of tables 2 and 4 start uninitialised and must be written before they are read. A count of
// 0 stores no array, and GetBinding then answers null for that table.
int VX_CModelScript::AllocBindings(const uint32_t counts[kTables]) {
  for (uint32_t t = 0; t < kTables; ++t) {
    bool zeroed = t == 0 || t == 1 || t == 3;
    bindings_[t].reset(counts[t] ? (zeroed ? new uint32_t[counts[t]]() : new uint32_t[counts[t]]) : nullptr);
    bindingCounts_[t] = counts[t];
  }
  return 1;
}

uint32_t* VX_CModelScript::GetBinding(uint32_t table, uint32_t i) {
  if (table >= kTables || i >= bindingCounts_[table]) return nullptr;
  return &bindings_[table][i];
}

int KS_CEvent::Load(const void* image, size_t size) {
  file_ = VX_ByteView();
  commandCount_ = 0;
  if (!image) return 0;
  VX_ByteView view(image, size);
  if (size < kEventHeaderSize || std::memcmp(image, "EVT0", 4) != 0) {
    VX_LogError("EVT0: missing magic or a header shorter than %u bytes", kEventHeaderSize);
    return 0;
  }
  uint32_t recordSize = view.U32(0x14);
  uint64_t at = kEventHeaderSize;
  for (uint32_t t = 0; t < 6; ++t) {
    tableCount_[t] = view.U16(kCountAt[t]);
    // Tables follow the header back to back: with 64-byte records and counts 2 and 1, tables 0, 1
    // and 2 start at 0x30, 0xB0 and 0xF0.
    tableOffset_[t] = at;
    at += uint64_t(tableCount_[t]) * recordSize;
  }
  // Table 5 holds 2-byte entries although the sum counts it in records, so its real extent needs a
  // check of its own when records are shorter than 2 bytes.
  if (!view.Has(0, at) || !view.Has(tableOffset_[5], 2ull * tableCount_[5])) {
    VX_LogError("EVT0: tables need %llu bytes, the file has %zu", static_cast<unsigned long long>(at), size);
    return 0;
  }
  for (uint32_t t = 0; t < kTables; ++t) {
    for (uint32_t i = 0; i < tableCount_[t]; ++i) {
      // FindRecord runs strcmp on the record and relies on this terminator.
      if (!std::memchr(view.At(tableOffset_[t] + uint64_t(i) * recordSize, recordSize), 0, recordSize)) {
        VX_LogError("EVT0: record %u of table %u has no terminated name", i, t);
        return 0;
      }
    }
  }
  uint32_t commands = view.U32(0x10);
  if (commands > size) {
    VX_LogError("EVT0: command block at %u lies past the end (%zu bytes)", commands, size);
    return 0;
  }
  recordSize_ = recordSize;
  commands_ = commands;
  // A partial command at the end is dropped: 100 bytes give 3 commands.
  commandCount_ = static_cast<uint32_t>((size - commands) / kCommandSize);
  file_ = view;
  return 1;
}

int32_t KS_CEvent::GetCount(uint32_t table) const {
  if (!IsLoaded()) return -1;
  return table < kTables ? static_cast<int32_t>(tableCount_[table]) : 0;
}

const uint8_t* KS_CEvent::GetRecord(uint32_t table, uint32_t i) const {
  if (!IsLoaded() || table >= kTables || i >= tableCount_[table]) return nullptr;
  return file_.At(tableOffset_[table] + uint64_t(i) * recordSize_, recordSize_);
}

int32_t KS_CEvent::FindRecord(uint32_t table, const char* name) const {
  if (!IsLoaded() || table >= kTables || !name) return -1;
  for (uint32_t i = 0; i < tableCount_[table]; ++i) {
    if (std::strcmp(reinterpret_cast<const char*>(GetRecord(table, i)), name) == 0) return static_cast<int32_t>(i);
  }
  return -1;
}

KS_EventCommand KS_CEvent::GetCommand(uint32_t n) const {
  KS_EventCommand c;
  if (n >= commandCount_) return c;
  uint64_t at = commands_ + uint64_t(n) * kCommandSize;
  c.op = file_.U32(at);
  for (uint32_t a = 1; a < 8; ++a) c.arg[a] = file_.U32(at + 4 * a);
  return c;
}

uint32_t KS_CEvent::GetLabelCommand(uint32_t i) const {
  if (!IsLoaded() || i >= tableCount_[5]) return 0xFFFFFFFF;
  return file_.U16(tableOffset_[5] + 2ull * i);
}

VX_EventTable& VX_EventTable::Get() {
  static VX_EventTable table;
  return table;
}
