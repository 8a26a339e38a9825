/*
 * Opens a label and text table in place and answers look-ups from it. Open reads the pool offsets
 * from the header, has the whole table checked, and only then marks it open and sorts the labels.
 * A look-up goes from label to entry index, from the entry to its text record, and from there into
 * the text pool. The later steps do no bounds checks on records, so they depend on that validation
 * and on the buffer staying alive and unchanged.
 */
#include "engine/core/text_table.h"

#include <algorithm>
#include <cstring>

#include "engine/core/byte_view.h"

namespace {

constexpr uint32_t kHeaderSize = 80;
// Only the first two words of an entry are read here: its label record index and its text record
// index.
constexpr uint32_t kEntrySize = 48;
constexpr uint32_t kRecordSize = 16;

}  // namespace

int VX_CText_ATF::Open(const void* buffer, size_t size) {
  // Cleared before any check, so reopening with bad data leaves the table closed with no labels
  // from the earlier buffer.
  flags_ = 0;
  sorted_.clear();
  buffer_ = static_cast<const uint8_t*>(buffer);
  size_ = buffer ? size : 0;
  VX_ByteView view(buffer_, size_);
  if (size_ < kHeaderSize || std::memcmp(buffer_, "ATF\0", 4) != 0) return 0;
  entries_ = view.U32(16);
  count_ = view.U32(20);
  records_ = view.U32(32);
  labels_ = view.U32(48);
  texts_ = view.U32(64);
  if (Validate()) {
    flags_ |= kFlagOpen;
    SortLabels();
  }
  return 0;
}

void VX_CText_ATF::SortLabels() {
  sorted_.reserve(count_);
  for (uint32_t i = 0; i < count_; ++i)
    if (const char* own = LabelOf(i); *own) sorted_.push_back({own, i});
  // Stability keeps equal labels in entry order, so the lower bound in FindLabel lands on the
  // first: "TITLE" at entries 0 and 2 answers 0.
  std::stable_sort(sorted_.begin(), sorted_.end(),
                   [](const Label& a, const Label& b) { return std::strcmp(a.text, b.text) < 0; });
}

bool VX_CText_ATF::Validate() const {
  VX_ByteView view(buffer_, size_);
  // The product is taken in 64 bits; in 32 bits a count of 89478486 times 48 would wrap to 32 and
  // pass.
  if (!view.Has(entries_, uint64_t(count_) * kEntrySize)) return false;
  if (labels_ > size_ || texts_ > size_) return false;
  // Texts are handed out as UTF-16 pointers, which must be aligned.
  if ((reinterpret_cast<uintptr_t>(buffer_) + texts_) % alignof(char16_t) != 0) return false;
  for (uint32_t i = 0; i < count_; ++i) {
    // Word 0 names the label record, whose string must end with a zero inside the buffer; word 1
    // names the text record, whose length counts two-byte units.
    for (uint32_t word = 0; word < 2; ++word) {
      uint32_t recordIndex = view.U32(entries_ + i * kEntrySize + word * 4);
      if (!view.Has(records_, (uint64_t(recordIndex) + 1) * kRecordSize)) return false;
      Record r = RecordAt(recordIndex);
      if (word == 0) {
        if (!view.Has(labels_, uint64_t(r.start) + 1)) return false;
        if (!std::memchr(buffer_ + labels_ + r.start, 0, size_ - labels_ - r.start)) return false;
      } else if (!view.Has(texts_, (uint64_t(r.start) + r.length) * 2)) {
        return false;
      }
    }
  }
  return true;
}

VX_CText_ATF::Record VX_CText_ATF::RecordAt(uint32_t recordIndex) const {
  VX_ByteView view(buffer_, size_);
  uint64_t at = records_ + uint64_t(recordIndex) * kRecordSize;
  return {view.U32(at), view.U32(at + 4)};
}

uint32_t VX_CText_ATF::GetCount() const { return IsOpen() ? count_ : 0; }

const char* VX_CText_ATF::LabelOf(uint32_t index) const {
  VX_ByteView view(buffer_, size_);
  Record r = RecordAt(view.U32(entries_ + index * kEntrySize));
  return reinterpret_cast<const char*>(buffer_ + labels_ + r.start);
}

// The text need not end with a zero, so callers need the length. A closed table has count 0, which
// makes every index fail here and leaves the length unwritten.
const char16_t* VX_CText_ATF::GetTextByIndex(uint32_t index, uint32_t* length) const {
  if (index >= GetCount()) return nullptr;
  VX_ByteView view(buffer_, size_);
  Record r = RecordAt(view.U32(entries_ + index * kEntrySize + 4));
  if (length) *length = r.length;
  return reinterpret_cast<const char16_t*>(buffer_ + texts_ + uint64_t(r.start) * 2);
}

uint32_t VX_CText_ATF::GetTextLength(uint32_t index) const {
  uint32_t length = 0;
  GetTextByIndex(index, &length);
  return length;
}

int32_t VX_CText_ATF::FindLabel(const char* label) const {
  if (!label || !*label) return -1;
  const auto first = std::lower_bound(sorted_.begin(), sorted_.end(), label,
                                      [](const Label& own, const char* key) { return std::strcmp(own.text, key) < 0; });
  return first != sorted_.end() && std::strcmp(first->text, label) == 0 ? static_cast<int32_t>(first->index) : -1;
}

const char16_t* VX_CText_ATF::GetText(const char* label, uint32_t* length) const {
  int32_t index = FindLabel(label);
  return index < 0 ? nullptr : GetTextByIndex(static_cast<uint32_t>(index), length);
}
