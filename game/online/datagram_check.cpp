/*
 * Judges a datagram by its sizes alone, keeping no state and copying nothing. GAME_CheckDatagram
 * first makes the prefix, the head and the received size agree, then either checks a voice frame
 * itself or passes type and length to GAME_CheckMessageSize. That applies a run formula to the two
 * input types and the table to the others.
 */
#include "game/online/datagram_check.h"

namespace {

constexpr uint32_t kVoiceType = 0xFF01;
// Counts the whole message, so at most 1024 bytes of voice follow the 8 bytes before it.
constexpr uint32_t kMaxVoice = 1032;
constexpr uint32_t kInputsOfOneSide = 0x29, kInputsOfBothSides = 0x2A;
constexpr uint32_t kMaxOneSideInputs = 20, kMaxBothSidesInputs = 40;

struct FixedSize {
  uint16_t type, size;
};
// Types whose size never varies. 0x18 is "at least" its size.
constexpr FixedSize kFixed[] = {
    {0x01, 8},    {0x02, 400},  {0x03, 480}, {0x04, 568},  {0x05, 568}, {0x06, 624}, {0x07, 624},
    {0x08, 504},  {0x09, 4},    {0x0B, 6},   {0x0C, 6},    {0x0D, 8},   {0x0E, 6},   {0x0F, 6},
    {0x10, 4},    {0x11, 400},  {0x12, 480}, {0x13, 576},  {0x14, 576}, {0x15, 632}, {0x16, 560},
    {0x17, 6},    {0x18, 6},    {0x19, 8},   {0x1A, 10},   {0x1B, 20},  {0x1C, 8},   {0x1D, 8},
    {0x1E, 92},   {0x1F, 12},   {0x20, 72},  {0x21, 8},    {0x22, 70},  {0x23, 4},   {0x25, 6},
    {0x26, 4},    {0x27, 16},   {0x28, 4},   {0x2B, 10},   {0x2C, 8},   {0x2D, 4},   {0x2E, 4},
    {0x2F, 4},    {0x30, 1056}, {0x31, 24},  {0x32, 4},    {0x33, 1032}, {0x34, 16}, {0x35, 4},
    {0x36, 4},    {0x38, 64},   {0x39, 6},   {0x3A, 552},  {0x3B, 4},   {0x3C, 4},
};

// Reads low byte first, one byte at a time, so `p` needs no alignment: 34 12 in hex gives 0x1234.
uint32_t Word(const uint8_t* p) { return uint32_t(p[0] | p[1] << 8); }

const char* CheckRun(uint32_t size, uint32_t step, uint32_t most) {
  // The size < 10 test guards the unsigned subtraction from wrapping. With step 2 and most 20, 50
  // bytes pass as 20 inputs, 51 leave a remainder and 52 make 21.
  if (size < 10 || (size - 10) % step != 0 || (size - 10) / step > most) return "input run of a bad size";
  return nullptr;
}

}  // namespace

const char* GAME_CheckMessageSize(uint32_t type, uint32_t size) {
  if (type == kInputsOfOneSide) return CheckRun(size, 2, kMaxOneSideInputs);
  if (type == kInputsOfBothSides) return CheckRun(size, 4, kMaxBothSidesInputs);
  for (const FixedSize& f : kFixed) {
    if (f.type != type) continue;
    if (type == 0x18 ? size >= f.size : size == f.size) return nullptr;
    return "message of a bad size for its type";
  }
  return "message of an unknown type";
}

const char* GAME_CheckDatagram(const uint8_t* datagram, uint32_t size) {
  // Two prefix bytes plus a four-byte head; the reads of length and type below depend on it.
  if (size < 6) return "datagram shorter than a head";
  const uint32_t prefix = Word(datagram);
  const uint8_t* message = datagram + 2;
  const uint32_t length = Word(message);
  if (prefix != length || length != size - 2) return "datagram length disagrees with its message";
  if (length < 4 || length > GAME_kMaxNetMessage) return "message size out of range";
  const uint32_t type = Word(message + 2);
  // Voice has no table entry, so GAME_CheckMessageSize would call it unknown.
  if (type != kVoiceType) return GAME_CheckMessageSize(type, length);
  // A voice frame says how much voice it carries; the rest of the message must be that.
  if (length < 8 || length > kMaxVoice) return "voice frame of a bad size";
  const uint32_t voice = message[4] | message[5] << 8 | uint32_t(message[6]) << 16 | uint32_t(message[7]) << 24;
  // A 108-byte message must declare exactly 100.
  if (voice != length - 8) return "voice frame length disagrees with its size";
  return nullptr;
}
