// A bounded view of a compiled event script: the header's line table, string-reference
// table and string pool, checked against the file's size when opened. Lines and strings
// are only handed out when they lie inside the file; a string must end inside it.
#pragma once
#include <cstddef>
#include <cstdint>

#include "engine/core/byte_view.h"

class GAME_EventScriptView {
 public:
  static constexpr uint32_t kLineBytes = 64;
  static constexpr uint32_t kStringRecordBytes = 16;
  static constexpr uint32_t kHeaderBytes = 52;
  static constexpr uint32_t kLineTableOffset = 16, kLineCountOffset = 20, kStringTableOffset = 32,
                            kStringPoolOffset = 48;

  // Checks the header and that every line lies inside the data; on failure answers 0 and
  // says why through `why`.
  int Open(const void* data, size_t size, const char** why);
  void Close() { *this = GAME_EventScriptView(); }

  uint32_t LineCount() const { return lineCount_; }
  VX_ByteView Line(uint32_t index) const {
    return index < lineCount_ ? file_.Sub(lineTable_ + uint64_t(index) * kLineBytes, kLineBytes) : VX_ByteView();
  }
  // The zero-terminated string of an id, or null when its record or text leaves the file.
  const char* String(uint32_t id) const;
  const uint8_t* Data() const { return file_.Data(); }

 private:
  VX_ByteView file_;
  uint64_t lineTable_ = 0, stringTable_ = 0, stringPool_ = 0;
  uint32_t lineCount_ = 0;
};
