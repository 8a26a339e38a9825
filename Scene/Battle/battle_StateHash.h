// The battle's state hash and text dump: one visitor walks the simulated state after a
// battle step and folds every field into a 64-bit hash (FNV-1a over 32-bit words); with a
// text sink it also writes one "name = value" line per field, so two runs that differ can
// be compared line by line. Visiting only reads.
//
// A class adds its simulated fields with a VisitState(BATTLE_CStateVisitor&) const that
// names them in a fixed order: numbers through I32/U32/U64, floats through F32 (their bit
// patterns), names through Name, objects through Object (their slot index, -1 none),
// script positions through Code (the offset in the script, -1 none). Group() and
// Index() only label the dump. Presentation fields (the afterimage ring, draw-only
// priorities, particle and model handles) are left out.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

class OBJ_CBase;
class KSScript;

class BATTLE_CStateVisitor {
 public:
  static constexpr uint64_t kOffsetBasis = 0xcbf29ce484222325ull;
  static constexpr uint64_t kPrime = 0x100000001b3ull;

  // Hash only, or hash and dump lines appended to *dump.
  BATTLE_CStateVisitor() = default;
  explicit BATTLE_CStateVisitor(std::string* dump) : dump_(dump) {}

  uint64_t Hash() const { return hash_; }

  // Labels the fields that follow in the dump ("manager", "object 12").
  void Group(const char* name, int32_t index = -1);

  void U32(const char* name, uint32_t v) {
    Mix(v);
    if (dump_) Line(name, "%u", v);
  }
  void I32(const char* name, int32_t v) {
    Mix(static_cast<uint32_t>(v));
    if (dump_) Line(name, "%d", v);
  }
  void U64(const char* name, uint64_t v) {
    Mix(static_cast<uint32_t>(v));
    Mix(static_cast<uint32_t>(v >> 32));
    if (dump_) Line(name, "%llu", static_cast<unsigned long long>(v));
  }
  void F32(const char* name, float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, 4);
    Mix(bits);
    if (dump_) Line(name, "0x%08x", bits);
  }
  // A zero-terminated name of at most n bytes (bytes after the terminator do not count).
  void Name(const char* name, const char* text, size_t n);
  void Object(const char* name, const OBJ_CBase* object);
  void Code(const char* name, const uint8_t* position, const KSScript* script);
  // Arrays: one line per array, every element hashed.
  void I32s(const char* name, const int32_t* v, size_t n);
  void U32s(const char* name, const uint32_t* v, size_t n);
  void U8s(const char* name, const uint8_t* v, size_t n);

 private:
  void Mix(uint32_t v) { hash_ = (hash_ ^ v) * kPrime; }
  // A short value formatted; an array's values whole.
  void Line(const char* name, const char* format, ...) __attribute__((format(printf, 3, 4)));
  void Append(const char* name, const std::string& value);

  uint64_t hash_ = kOffsetBasis;
  std::string* dump_ = nullptr;
  std::string group_;
};
