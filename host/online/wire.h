// Little-endian message building and checked reading for the hub protocol and the peer
// datagrams. A reader never reads past its data: a short or malformed field sets its
// failed flag and every later read answers zero or empty.
#pragma once
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace host::online {

class WireWriter {
 public:
  void U8(uint8_t v) { bytes_.push_back(v); }
  void U16(uint16_t v) { Raw(&v, 2); }
  void U32(uint32_t v) { Raw(&v, 4); }
  void U64(uint64_t v) { Raw(&v, 8); }
  void I64(int64_t v) { Raw(&v, 8); }
  // A text: u16 length, then the bytes.
  void Str(std::string_view s);
  // A block: u32 length, then the bytes.
  void Blob(const void* data, uint32_t size);
  void Raw(const void* data, size_t size) {
    // Grown, then copied into: GCC 12 at -O3 takes a range insert for an overflow.
    if (size == 0) return;
    const size_t at = bytes_.size();
    bytes_.resize(at + size);
    std::memcpy(bytes_.data() + at, data, size);
  }
  std::vector<uint8_t>& Bytes() { return bytes_; }

 private:
  std::vector<uint8_t> bytes_;
};

class WireReader {
 public:
  WireReader(const uint8_t* data, size_t size) : p_(data), left_(size) {}
  uint8_t U8() { uint8_t v = 0; Raw(&v, 1); return v; }
  uint16_t U16() { uint16_t v = 0; Raw(&v, 2); return v; }
  uint32_t U32() { uint32_t v = 0; Raw(&v, 4); return v; }
  uint64_t U64() { uint64_t v = 0; Raw(&v, 8); return v; }
  int64_t I64() { int64_t v = 0; Raw(&v, 8); return v; }
  // A text of at most maxSize bytes; longer ones fail the reader.
  std::string Str(size_t maxSize = 255);
  // A block of at most maxSize bytes, as a view into the data.
  bool Blob(const uint8_t** data, uint32_t* size, uint32_t maxSize);
  bool Raw(void* out, size_t size);
  bool Failed() const { return failed_; }
  // True when every byte was read and nothing failed: a message of the wrong length fails.
  bool Complete() const { return !failed_ && left_ == 0; }
  size_t Left() const { return left_; }

 private:
  const uint8_t* p_;
  size_t left_;
  bool failed_ = false;
};

}  // namespace host::online
