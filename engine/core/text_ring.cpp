/*
 * Typed characters are filtered and stored at the write index, then taken in the same order from
 * the read index; both wrap at 256.
 */
#include "engine/core/text_ring.h"

#include <cstring>

#include "host/app/window.h"

VX_TextRing& VX_TextRing::Get() {
  static VX_TextRing ring;
  return ring;
}

void VX_TextRing::Reset() {
  std::memset(text_, 0, sizeof(text_));
  read_ = write_ = 0;
  accepting_ = 1;
  host::EnableTextInput(1);
}

void VX_TextRing::Disable() {
  accepting_ = 0;
  host::EnableTextInput(0);
}

void VX_TextRing::Push(int c) {
  if (!accepting_ || c < 32 || c > 126 || c == '^') return;
  // One slot stays free, since equal indices mean empty: write 255 with read 0 is full.
  if (((write_ + 1) & 0xFFu) == read_) return;
  text_[write_] = static_cast<char>(c);
  write_ = (write_ + 1) & 0xFFu;
}

char VX_TextRing::Pop() {
  if (Count() == 0) return 0;
  char c = text_[read_];
  read_ = (read_ + 1) & 0xFFu;
  return c;
}
