/*
 * Folds visited values into a running hash, one 32-bit word per Mix, and writes a dump line per
 * visit when a string is attached. Each Mix works on the hash left by the one before, so the order
 * of visits is part of the result. Field names and group labels reach only the dump, so the hash
 * is the same with or without one.
 */
#include "Scene/Battle/battle_StateHash.h"

#include <cstdarg>
#include <cstdio>

#include "Scene/Battle/Object/obj_Base.h"
#include "Scene/Battle/Object/obj_KSScript.h"

namespace {

// "[a b c]", whole however long. Appended piece by piece: a literal added to a temporary
// string makes gcc's -O3 see an overlapping copy that cannot happen.
template <class T>
std::string Bracketed(const T* v, size_t n) {
  std::string text = "[";
  for (size_t i = 0; i < n; ++i) {
    if (i) text += ' ';
    text += std::to_string(v[i]);
  }
  text += ']';
  return text;
}

}  // namespace

void BATTLE_CStateVisitor::Group(const char* name, int32_t index) {
  if (!dump_) return;
  group_ = name;
  if (index < 0) return;
  group_ += ' ';
  group_ += std::to_string(index);
}

void BATTLE_CStateVisitor::Line(const char* name, const char* format, ...) {
  // A formatted value longer than 95 characters is cut in the dump; the hash has already taken it
  // whole.
  char value[96];
  va_list args;
  va_start(args, format);
  std::vsnprintf(value, sizeof value, format, args);
  va_end(args);
  Append(name, value);
}

void BATTLE_CStateVisitor::Append(const char* name, const std::string& value) {
  *dump_ += group_;
  *dump_ += '.';
  *dump_ += name;
  *dump_ += " = ";
  *dump_ += value;
  *dump_ += '\n';
}

void BATTLE_CStateVisitor::Name(const char* name, const char* text, size_t n) {
  size_t length = 0;
  while (length < n && text[length]) ++length;
  // The length goes in first, so "ab" followed by "c" does not hash like "a" followed by "bc".
  Mix(static_cast<uint32_t>(length));
  for (size_t i = 0; i < length; ++i) Mix(static_cast<uint8_t>(text[i]));
  if (dump_) Line(name, "\"%.*s\"", static_cast<int>(length), text);
}

void BATTLE_CStateVisitor::Object(const char* name, const OBJ_CBase* object) {
  I32(name, object ? object->slotIndex : -1);
}

void BATTLE_CStateVisitor::Code(const char* name, const uint8_t* position, const KSScript* script) {
  // An offset is hashed because the script's address can differ between runs. A position equal to
  // codeEnd already counts as outside.
  const bool inside = position && script && script->file && position >= script->file && position < script->codeEnd;
  I32(name, inside ? static_cast<int32_t>(position - script->file) : -1);
}

void BATTLE_CStateVisitor::I32s(const char* name, const int32_t* v, size_t n) {
  for (size_t i = 0; i < n; ++i) Mix(static_cast<uint32_t>(v[i]));
  if (dump_) Append(name, Bracketed(v, n));
}

void BATTLE_CStateVisitor::U32s(const char* name, const uint32_t* v, size_t n) {
  for (size_t i = 0; i < n; ++i) Mix(v[i]);
  if (dump_) Append(name, Bracketed(v, n));
}

void BATTLE_CStateVisitor::U8s(const char* name, const uint8_t* v, size_t n) {
  for (size_t i = 0; i < n; ++i) Mix(v[i]);
  if (dump_) Append(name, Bracketed(v, n));
}
