// Little-endian byte assembly for the content kit's file writers: append values, patch
// words written earlier, pad to alignments. Only tools and tests use it.
#pragma once
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace kit {

using Bytes = std::vector<uint8_t>;

class ByteWriter {
 public:
  size_t Size() const { return bytes_.size(); }
  Bytes& Data() { return bytes_; }
  Bytes Take() { return std::move(bytes_); }

  void U8(uint8_t v) { bytes_.push_back(v); }
  void U16(uint16_t v) { Put(v, 2); }
  void U32(uint32_t v) { Put(v, 4); }
  void U64(uint64_t v) { Put(v, 8); }
  void I32(int32_t v) { Put(static_cast<uint32_t>(v), 4); }
  void F32(float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, 4);
    U32(bits);
  }
  void Raw(const void* data, size_t size) {
    if (size) std::memcpy(Grow(size), data, size);
  }
  void Raw(const Bytes& data) { Raw(data.data(), data.size()); }
  // The text and, when asked, its terminator.
  void Text(const std::string& text, bool terminate = true) {
    Raw(text.data(), text.size());
    if (terminate) U8(0);
  }
  // The text in a fixed field, cut to size - 1 and zero-filled.
  void FixedText(const std::string& text, size_t size) {
    size_t n = text.size() < size ? text.size() : size - 1;
    Raw(text.data(), n);
    Zeros(size - n);
  }
  void Zeros(size_t n) { bytes_.insert(bytes_.end(), n, 0); }
  void Align(size_t alignment) {
    while (bytes_.size() % alignment) U8(0);
  }
  void PatchU32(size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes_[at + i] = static_cast<uint8_t>(v >> (8 * i));
  }

 private:
  void Put(uint64_t v, int n) {
    uint8_t* at = Grow(size_t(n));
    for (int i = 0; i < n; ++i) at[i] = static_cast<uint8_t>(v >> (8 * i));
  }
  // The vector grown by n bytes, where they go. Every value is written through it: GCC 12
  // at -O3 takes a range insert, or a grow after single-byte appends, for an overflow.
  uint8_t* Grow(size_t n) {
    const size_t at = bytes_.size();
    bytes_.resize(at + n);
    return bytes_.data() + at;
  }

  Bytes bytes_;
};

// Writes a whole file, making missing folders; answers false on failure.
bool WriteFile(const std::string& path, const Bytes& bytes);

}  // namespace kit
