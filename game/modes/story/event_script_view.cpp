/*
 * Opens a compiled event script and resolves its strings by id. Open stores the table offsets only
 * once its checks have passed, so a refused file leaves the view closed. Single strings are not
 * checked there; String tests each record and text when asked.
 */
#include "game/modes/story/event_script_view.h"

#include <cstring>

int GAME_EventScriptView::Open(const void* data, size_t size, const char** why) {
  Close();
  VX_ByteView file(data, size);
  if (!file.Has(0, kHeaderBytes)) return *why = "the header is cut short", 0;
  const uint64_t lines = file.U32(kLineTableOffset);
  const uint32_t count = file.U32(kLineCountOffset);
  // The product is taken in 64 bits: 0x04000000 lines of 64 bytes come to 2^32, which would wrap
  // to 0 in 32 bits and pass.
  if (!file.Has(lines, uint64_t(count) * kLineBytes)) return *why = "the line table leaves the file", 0;
  const uint64_t strings = file.U32(kStringTableOffset), pool = file.U32(kStringPoolOffset);
  if (!file.Has(strings, 0) || !file.Has(pool, 0)) return *why = "a table offset leaves the file", 0;
  file_ = file;
  lineTable_ = lines, stringTable_ = strings, stringPool_ = pool, lineCount_ = count;
  return 1;
}

const char* GAME_EventScriptView::String(uint32_t id) const {
  const uint64_t record = stringTable_ + uint64_t(id) * kStringRecordBytes;
  if (!file_.Has(record, 4)) return nullptr;
  const uint64_t at = stringPool_ + file_.U32(record);
  if (!file_.Has(at, 1)) return nullptr;
  const void* end = std::memchr(file_.Data() + at, 0, file_.Size() - at);
  return end ? reinterpret_cast<const char*>(file_.Data() + at) : nullptr;
}
