// A bounds-checked little-endian view of a file's bytes, shared by every reader of
// outside data. Has() tells whether a range lies inside; reads outside the data answer
// zero instead of touching memory past the end.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

class VX_ByteView {
 public:
  VX_ByteView() = default;
  VX_ByteView(const void* data, size_t size) : data_(static_cast<const uint8_t*>(data)), size_(data ? size : 0) {}

  const uint8_t* Data() const { return data_; }
  size_t Size() const { return size_; }

  // 1 when [offset, offset + length) lies inside the data.
  bool Has(uint64_t offset, uint64_t length) const { return offset <= size_ && length <= size_ - offset; }

  const uint8_t* At(uint64_t offset, uint64_t length) const { return Has(offset, length) ? data_ + offset : nullptr; }

  uint8_t U8(uint64_t offset) const { return Has(offset, 1) ? data_[offset] : 0; }
  uint16_t U16(uint64_t offset) const { return static_cast<uint16_t>(Read(offset, 2)); }
  uint32_t U32(uint64_t offset) const { return static_cast<uint32_t>(Read(offset, 4)); }
  uint64_t U64(uint64_t offset) const { return Read(offset, 8); }
  int16_t I16(uint64_t offset) const { return static_cast<int16_t>(U16(offset)); }
  int32_t I32(uint64_t offset) const { return static_cast<int32_t>(U32(offset)); }
  float F32(uint64_t offset) const {
    uint32_t bits = U32(offset);
    float f;
    std::memcpy(&f, &bits, 4);
    return f;
  }

  // The view of a sub-range, empty when the range does not fit.
  VX_ByteView Sub(uint64_t offset, uint64_t length) const {
    return Has(offset, length) ? VX_ByteView(data_ + offset, length) : VX_ByteView();
  }

 private:
  uint64_t Read(uint64_t offset, int bytes) const {
    if (!Has(offset, bytes)) return 0;
    uint64_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | data_[offset + i];
    return v;
  }

  const uint8_t* data_ = nullptr;
  size_t size_ = 0;
};
