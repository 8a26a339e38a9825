/*
 * Writes and reads the length-prefixed fields, with every read checked against the bytes left.
 */
#include "host/online/wire.h"

namespace host::online {

void WireWriter::Str(std::string_view s) {
  // The length must fit its u16, so a longer text is cut to 65,535 bytes.
  const size_t n = s.size() > 0xFFFF ? 0xFFFF : s.size();
  U16(uint16_t(n));
  Raw(s.data(), n);
}

void WireWriter::Blob(const void* data, uint32_t size) {
  U32(size);
  if (size) Raw(data, size);
}

bool WireReader::Raw(void* out, size_t size) {
  // Failure sticks: with left_ at 0 and out zeroed, the number readers answer 0 from here on.
  if (failed_ || size > left_) {
    failed_ = true;
    left_ = 0;
    std::memset(out, 0, size);
    return false;
  }
  std::memcpy(out, p_, size);
  p_ += size;
  left_ -= size;
  return true;
}

std::string WireReader::Str(size_t maxSize) {
  const uint16_t n = U16();
  if (failed_ || n > maxSize || n > left_) {
    failed_ = true;
    left_ = 0;
    return {};
  }
  std::string s(reinterpret_cast<const char*>(p_), n);
  p_ += n;
  left_ -= n;
  return s;
}

bool WireReader::Blob(const uint8_t** data, uint32_t* size, uint32_t maxSize) {
  const uint32_t n = U32();
  if (failed_ || n > maxSize || n > left_) {
    failed_ = true;
    left_ = 0;
    *data = nullptr;
    *size = 0;
    return false;
  }
  *data = p_;
  *size = n;
  // The caller's pointer looks into the reader's own data and is valid only as long as that data.
  p_ += n;
  left_ -= n;
  return true;
}

}  // namespace host::online
