// The 256-byte ring that typed characters enter while the on-screen keyboard accepts
// text. It holds at most 255 printable characters (32..126 without '^'); a full ring
// drops new ones. Main thread only.
#pragma once
#include <cstdint>

class VX_TextRing {
 public:
  static VX_TextRing& Get();

  // Empties the ring and starts accepting (text input is switched on).
  void Reset();
  // Stops accepting (text input is switched off).
  void Disable();
  void Push(int c);
  uint32_t Count() const { return (write_ - read_) & 0xFFu; }
  // The oldest character, or 0 (and no change) when empty.
  char Pop();
  int Accepting() const { return accepting_; }

 private:
  char text_[256] = {};
  uint32_t read_ = 0;
  uint32_t write_ = 0;
  int accepting_ = 0;
};
