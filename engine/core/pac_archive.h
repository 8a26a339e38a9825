// A view of a packed archive ("FPAC") that lies in memory: entry count, names, data and
// sizes, read in place without copying. The view never owns the bytes; they must outlive
// it. Opening checks the header, the entry table and every entry's range against the
// size given, and a refused archive (logged with the reason, naming the file of the slot
// that holds the bytes) has no entries, so every later read stays inside the data.
// SizeWithout and CopyWithout make a smaller archive that leaves some entries' data out.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>

class VX_PacArchive {
 public:
  static constexpr uint32_t kHeaderSize = 32;
  static constexpr uint32_t kFlagNoNames = 2;

  VX_PacArchive() = default;
  VX_PacArchive(const void* data, size_t size) { Open(data, size); }

  // Answers 1 when the bytes hold a packed archive, else 0 (the view is then empty).
  int Open(const void* data, size_t size);
  // Why the bytes are not a packed archive, without logging it; null when they are one.
  static const char* Check(const void* data, size_t size);
  int IsOpen() const { return data_ != nullptr; }

  uint32_t GetCount() const { return count_; }
  // Entry i's data, or null for i at or past the count.
  const uint8_t* GetData(uint32_t i) const;
  uint32_t GetSize(uint32_t i) const;
  // Entry i's name, or null past the count or when the archive carries no names.
  const char* GetName(uint32_t i) const;
  const uint8_t* GetEntries() const { return data_ ? data_ + kHeaderSize : nullptr; }
  uint32_t GetEntryStride() const { return stride_; }
  // The index of the first entry with exactly this name; 0 when none matches, so a caller
  // that can meet a missing name uses Find instead.
  uint32_t FindIndex(const char* name) const;
  // The index of the first entry with exactly this name, or -1 when none matches.
  int32_t Find(const char* name) const;

  // The stride of the entry table for a name length: the smallest multiple of 16 above
  // nameLength + 12.
  static uint64_t StrideFor(uint32_t nameLength) { return ((uint64_t(nameLength) + 12) & ~uint64_t(15)) + 16; }

  // A copy of the archive in `data` without the data of the entries listed in `dropped`:
  // the header and entry table as they are (every name kept), then each kept entry's data
  // in entry order, each starting at the next multiple of 16 from the archive's start; a
  // dropped entry's offset and size become 0. Both answer null, or why no copy can be made
  // (the bytes are not an archive, its data area begins inside its entry table, a listed
  // index is at or past the count, or the copy would pass 4 GB); nothing is logged.
  // SizeWithout gives the copy's size (0 when refused).
  static const char* SizeWithout(const void* data, size_t size, std::span<const uint32_t> dropped,
                                 uint32_t* copySize);
  // Writes the copy into `out` (not overlapping `data`); refused, writing nothing, when
  // `capacity` is below the copy's size.
  static const char* CopyWithout(const void* data, size_t size, std::span<const uint32_t> dropped, uint8_t* out,
                                 size_t capacity);

 private:
  const uint8_t* Entry(uint32_t i) const { return data_ + kHeaderSize + uint64_t(i) * stride_; }
  uint32_t EntryWord(uint32_t i, uint32_t at) const;
  // Opens without logging: null, or the reason the bytes were refused (the view empty).
  const char* Read(const void* data, size_t size);
  const char* ReadHeader(const void* data, size_t size);
  // The size of this open archive's copy without the dropped entries: null, or the refusal.
  const char* MeasureWithout(std::span<const uint32_t> dropped, uint32_t* copySize) const;

  const uint8_t* data_ = nullptr;
  uint32_t count_ = 0;
  uint32_t base_ = 0;
  uint32_t nameLength_ = 0;
  uint32_t stride_ = 0;
  int hasNames_ = 0;
};
