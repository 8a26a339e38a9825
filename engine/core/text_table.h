// ATF text tables: labelled UTF-16 texts in a table file that lies in memory (usually
// an archive entry). The table reads the buffer in place and does not own it. Every
// offset, count and string record is checked against the buffer's size on Open; a table
// that fails the checks stays closed and finds nothing. Open sorts the labels once, so a
// look-up is a binary search.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/ptr_table.h"

class VX_CText_Base {
 public:
  virtual ~VX_CText_Base() = default;
  virtual int Open(const void* buffer, size_t size) = 0;
  virtual uint32_t GetCount() const = 0;
  virtual const char16_t* GetTextByIndex(uint32_t index, uint32_t* length) const = 0;
  virtual uint32_t GetTextLength(uint32_t index) const = 0;
};

class VX_CText_ATF : public VX_CText_Base {
 public:
  static constexpr uint32_t kFlagOpen = 1;

  // Answers 0 whether or not the table opened; test IsOpen or the count.
  int Open(const void* buffer, size_t size) override;
  uint32_t GetCount() const override;
  // The text of entry i (null past the count), its length in characters out.
  const char16_t* GetTextByIndex(uint32_t index, uint32_t* length) const override;
  uint32_t GetTextLength(uint32_t index) const override;
  // The first entry whose label equals the given one; -1 when none.
  int32_t FindLabel(const char* label) const;
  const char16_t* GetText(const char* label, uint32_t* length) const;
  int IsOpen() const { return (flags_ & kFlagOpen) != 0; }

  // The text-queue font the table's texts are drawn with.
  uint32_t fontId = 0;

 private:
  struct Record {
    uint32_t start;
    uint32_t length;
  };
  struct Label {
    const char* text;
    uint32_t index;
  };
  Record RecordAt(uint32_t recordIndex) const;
  const char* LabelOf(uint32_t index) const;
  bool Validate() const;
  void SortLabels();

  uint32_t flags_ = 0;
  const uint8_t* buffer_ = nullptr;
  size_t size_ = 0;
  uint32_t entries_ = 0, count_ = 0, records_ = 0, labels_ = 0, texts_ = 0;
  // The non-empty labels in label order, equal labels in entry order.
  std::vector<Label> sorted_;
};

class VX_CText_ATFFactory : public VX_Factory<VX_CText_Base> {
 public:
  VX_CText_Base* Create() override { return new VX_CText_ATF; }
};
