/*
 * Reads a packed archive in place: a header, a table of equal-sized entries, then a data area the
 * entries point into. ReadHeader checks the bounds of each entry up front, so the getters only
 * have to check the index. The archive keeps a pointer into the caller's bytes, which must outlive
 * it. SizeWithout and CopyWithout read the source anew and share MeasureWithout, so the size
 * reported is the size written.
 */
#include "engine/core/pac_archive.h"

#include <algorithm>
#include <cstring>

#include "engine/core/byte_view.h"
#include "engine/core/refusal_log.h"

uint32_t VX_PacArchive::EntryWord(uint32_t i, uint32_t at) const {
  uint32_t v;
  // An entry's words follow its name field; memcpy reads them at any alignment. The word at 4 is
  // the data offset from the data area, the word at 8 the size.
  std::memcpy(&v, Entry(i) + nameLength_ + at, 4);
  return v;
}

const char* VX_PacArchive::Check(const void* data, size_t size) {
  VX_PacArchive archive;
  return archive.Read(data, size);
}

int VX_PacArchive::Open(const void* data, size_t size) {
  const char* refusal = Read(data, size);
  if (!refusal) return 1;
  VX_LogDataRefusal(data, "not a packed archive: %s", refusal);
  return 0;
}

const char* VX_PacArchive::Read(const void* data, size_t size) {
  *this = VX_PacArchive();
  const char* refusal = ReadHeader(data, size);
  // A refusal may come after the fields were filled, so they are reset and the getters then see no
  // entries.
  if (refusal) *this = VX_PacArchive();
  return refusal;
}

const char* VX_PacArchive::ReadHeader(const void* data, size_t size) {
  VX_ByteView view(data, size);
  if (!view.Has(0, kHeaderSize)) return "it is shorter than an archive's header";
  if (std::memcmp(view.Data(), "FPAC", 4) != 0) return "it does not begin with FPAC";
  uint32_t count = view.U32(12);
  uint32_t nameLength = view.U32(20);
  uint64_t stride = StrideFor(nameLength);
  // Limiting the stride to 32 bits first keeps its product with the 32-bit count from overflowing
  // 64 bits.
  bool tableFits = stride <= size && stride <= 0xFFFFFFFFu && view.Has(kHeaderSize, count * stride);
  if (count > 0 && !tableFits) return "its entry table runs past the end";
  uint32_t base = view.U32(4);
  if (base > size) return "its data area starts past the end";

  // These are set before the loop because Entry and EntryWord depend on them.
  data_ = view.Data();
  count_ = count;
  base_ = base;
  nameLength_ = nameLength;
  stride_ = static_cast<uint32_t>(stride);
  hasNames_ = !(view.U32(16) & kFlagNoNames) && nameLength > 0;
  for (uint32_t i = 0; i < count_; ++i) {
    if (!view.Has(uint64_t(base_) + EntryWord(i, 4), EntryWord(i, 8))) return "an entry's data runs past the end";
    // Find runs strcmp on these names, so each needs its zero inside the field.
    if (hasNames_ && !std::memchr(Entry(i), 0, nameLength_)) return "an entry's name is not terminated";
  }
  return nullptr;
}

const uint8_t* VX_PacArchive::GetData(uint32_t i) const {
  if (i >= count_) return nullptr;
  return data_ + base_ + EntryWord(i, 4);
}

uint32_t VX_PacArchive::GetSize(uint32_t i) const { return i < count_ ? EntryWord(i, 8) : 0; }

const char* VX_PacArchive::GetName(uint32_t i) const {
  if (i >= count_ || !hasNames_) return nullptr;
  return reinterpret_cast<const char*>(Entry(i));
}

int32_t VX_PacArchive::Find(const char* name) const {
  if (!hasNames_ || !name) return -1;
  for (uint32_t i = 0; i < count_; ++i)
    if (std::strcmp(GetName(i), name) == 0) return static_cast<int32_t>(i);
  return -1;
}

// An absent name answers 0, the same as a match on the first entry; call Find where the two must
// be told apart.
uint32_t VX_PacArchive::FindIndex(const char* name) const {
  int32_t i = Find(name);
  return i < 0 ? 0 : static_cast<uint32_t>(i);
}

namespace {

// Rounds up to a multiple of 16: 33 becomes 48, and 48 stays 48.
uint64_t AlignedTo16(uint64_t at) { return (at + 15) & ~uint64_t(15); }

bool IsDropped(std::span<const uint32_t> dropped, uint32_t i) {
  return std::find(dropped.begin(), dropped.end(), i) != dropped.end();
}

}  // namespace

const char* VX_PacArchive::MeasureWithout(std::span<const uint32_t> dropped, uint32_t* copySize) const {
  // The copy rewrites entry words inside the bytes before the data area.
  if (kHeaderSize + uint64_t(count_) * stride_ > base_) return "its data area begins inside its entry table";
  for (uint32_t i : dropped)
    if (i >= count_) return "a dropped entry is past the entry count";
  uint64_t at = base_;
  for (uint32_t i = 0; i < count_; ++i) {
    if (IsDropped(dropped, i)) continue;
    // Padding goes before a kept entry, not after the last. With a base of 64 and sizes 10 and 20,
    // the first ends at 74, the second starts at 80 and the copy is 100 bytes.
    at = AlignedTo16(at) + GetSize(i);
    if (at > 0xFFFFFFFFu) return "the copy would pass 4 GB";
  }
  *copySize = static_cast<uint32_t>(at);
  return nullptr;
}

const char* VX_PacArchive::SizeWithout(const void* data, size_t size, std::span<const uint32_t> dropped,
                                       uint32_t* copySize) {
  *copySize = 0;
  VX_PacArchive pac;
  const char* refusal = pac.Read(data, size);
  return refusal ? refusal : pac.MeasureWithout(dropped, copySize);
}

// Writes the archive with the dropped entries' data left out. Their table rows stay with offset
// and size 0, so the remaining entries keep their indexes and names. Nothing is written on a
// refusal, and out must not overlap the source.
const char* VX_PacArchive::CopyWithout(const void* data, size_t size, std::span<const uint32_t> dropped, uint8_t* out,
                                       size_t capacity) {
  VX_PacArchive pac;
  uint32_t copySize = 0;
  const char* refusal = pac.Read(data, size);
  if (!refusal) refusal = pac.MeasureWithout(dropped, &copySize);
  if (refusal) return refusal;
  if (!out || copySize > capacity) return "the copy does not fit the buffer given";
  // Brings over the header and the whole table unchanged; the loop then patches two words per
  // entry.
  std::memcpy(out, pac.data_, pac.base_);
  uint64_t at = pac.base_;
  for (uint32_t i = 0; i < pac.count_; ++i) {
    uint32_t words[2] = {0, 0};  // data offset, data size
    if (!IsDropped(dropped, i)) {
      const uint64_t start = AlignedTo16(at);
      // Clears the alignment gap so the copy holds no leftover bytes of the buffer.
      std::memset(out + at, 0, start - at);
      std::memcpy(out + start, pac.GetData(i), pac.GetSize(i));
      // Offsets count from the data area, not from the start of the file: data at 80 with a base
      // of 64 is stored as 16.
      words[0] = static_cast<uint32_t>(start - pac.base_);
      words[1] = pac.GetSize(i);
      at = start + words[1];
    }
    // Lands on the same two words that EntryWord reads at 4 and 8, at the entry's matching place
    // in the copy.
    std::memcpy(out + (pac.Entry(i) - pac.data_) + pac.nameLength_ + 4, words, sizeof(words));
  }
  return nullptr;
}
