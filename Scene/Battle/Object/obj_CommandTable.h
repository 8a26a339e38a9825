// Views of the script command table (obj_CommandTable.def) that need no battle object:
// the parameter kinds with their handler types and readers, the macros that turn a row's
// parameter list into a handler signature, and the constant table of (id, size, params)
// with its lookups. The battle object, its dispatcher and the content kit build on these.
#pragma once
#include <cstdint>
#include <cstring>

#include "engine/core/name_buffer.h"

using OBJ_String16 = VX_StringN<16>;

// One little-endian word of a script.
inline uint32_t KS_ReadU32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// A name operand copied whole; its last byte is made zero so that it always reads as text
// within its own buffer (a compiled name never uses that byte).
template <class Name>
inline Name KS_ReadName(const uint8_t* p) {
  Name name;
  std::memcpy(name.text, p, sizeof name.text);
  name.text[sizeof name.text - 1] = 0;
  return name;
}

// The parameter kinds: bytes taken from the command, the handler's parameter type, and
// how the value is read from the command's bytes.
struct KS_ParamW {
  static constexpr uint32_t kBytes = 4;
  using Type = uint32_t;
  static Type Read(const uint8_t* p) { return KS_ReadU32(p); }
};
struct KS_ParamH {
  static constexpr uint32_t kBytes = 4;
  using Type = uint32_t;
  static Type Read(const uint8_t* p) { return KS_ReadU32(p) & 0xFFFFu; }
};
struct KS_ParamB {
  static constexpr uint32_t kBytes = 4;
  using Type = uint32_t;
  static Type Read(const uint8_t* p) { return KS_ReadU32(p) & 0xFFu; }
};
// Signed narrow operands: the low half-word or byte of the slot, sign-extended.
struct KS_ParamI {
  static constexpr uint32_t kBytes = 4;
  using Type = int32_t;
  static Type Read(const uint8_t* p) { return static_cast<int16_t>(KS_ReadU32(p) & 0xFFFFu); }
};
struct KS_ParamC {
  static constexpr uint32_t kBytes = 4;
  using Type = int32_t;
  static Type Read(const uint8_t* p) { return static_cast<int8_t>(KS_ReadU32(p) & 0xFFu); }
};
// An object selector (see OBJ_CBase::GetControlObject).
struct KS_ParamS {
  static constexpr uint32_t kBytes = 4;
  using Type = uint32_t;
  static Type Read(const uint8_t* p) { return KS_ReadU32(p); }
};
// A value operand: kind 0 makes the value a literal, any other kind makes it the id of a
// built-in value of the object that reads it.
struct KS_ValueOperand {
  uint32_t kind;
  int32_t value;
};
struct KS_ParamV {
  static constexpr uint32_t kBytes = 8;
  using Type = KS_ValueOperand;
  static Type Read(const uint8_t* p) { return {KS_ReadU32(p), static_cast<int32_t>(KS_ReadU32(p + 4))}; }
};
// A destination operand: the built-in value written; the kind word rides along unread.
struct KS_DestOperand {
  int32_t kind;
  int32_t id;
};
struct KS_ParamD {
  static constexpr uint32_t kBytes = 8;
  using Type = KS_DestOperand;
  static Type Read(const uint8_t* p) {
    return {static_cast<int32_t>(KS_ReadU32(p)), static_cast<int32_t>(KS_ReadU32(p + 4))};
  }
};
struct KS_ParamN {
  static constexpr uint32_t kBytes = 32;
  using Type = VX_String32;
  static Type Read(const uint8_t* p) { return KS_ReadName<Type>(p); }
};
struct KS_ParamR {
  static constexpr uint32_t kBytes = 16;
  using Type = OBJ_String16;
  static Type Read(const uint8_t* p) { return KS_ReadName<Type>(p); }
};
struct KS_ParamX {
  static constexpr uint32_t kBytes = 128;
  using Type = VX_String128;
  static Type Read(const uint8_t* p) { return KS_ReadName<Type>(p); }
};

// KS_MAP_TUPLE(M, (a, b, ...)) is "M(a), M(b), ..." (nothing for "()"), for up to 16 items.
#define KS_UNPAREN(...) __VA_ARGS__
#define KS_CAT(a, b) KS_CAT_(a, b)
#define KS_CAT_(a, b) a##b
#define KS_COUNT(...) KS_COUNT_(__VA_OPT__(__VA_ARGS__, ) 16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0)
#define KS_COUNT_(a1, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11, a12, a13, a14, a15, a16, n, ...) n
#define KS_MAP_TUPLE(M, tuple) KS_MAP_LIST(M, KS_UNPAREN tuple)
#define KS_MAP_LIST(M, ...) KS_CAT(KS_MAP_, KS_COUNT(__VA_ARGS__))(M __VA_OPT__(, ) __VA_ARGS__)
#define KS_MAP_0(M)
#define KS_MAP_1(M, a) M(a)
#define KS_MAP_2(M, a, ...) M(a), KS_MAP_1(M, __VA_ARGS__)
#define KS_MAP_3(M, a, ...) M(a), KS_MAP_2(M, __VA_ARGS__)
#define KS_MAP_4(M, a, ...) M(a), KS_MAP_3(M, __VA_ARGS__)
#define KS_MAP_5(M, a, ...) M(a), KS_MAP_4(M, __VA_ARGS__)
#define KS_MAP_6(M, a, ...) M(a), KS_MAP_5(M, __VA_ARGS__)
#define KS_MAP_7(M, a, ...) M(a), KS_MAP_6(M, __VA_ARGS__)
#define KS_MAP_8(M, a, ...) M(a), KS_MAP_7(M, __VA_ARGS__)
#define KS_MAP_9(M, a, ...) M(a), KS_MAP_8(M, __VA_ARGS__)
#define KS_MAP_10(M, a, ...) M(a), KS_MAP_9(M, __VA_ARGS__)
#define KS_MAP_11(M, a, ...) M(a), KS_MAP_10(M, __VA_ARGS__)
#define KS_MAP_12(M, a, ...) M(a), KS_MAP_11(M, __VA_ARGS__)
#define KS_MAP_13(M, a, ...) M(a), KS_MAP_12(M, __VA_ARGS__)
#define KS_MAP_14(M, a, ...) M(a), KS_MAP_13(M, __VA_ARGS__)
#define KS_MAP_15(M, a, ...) M(a), KS_MAP_14(M, __VA_ARGS__)
#define KS_MAP_16(M, a, ...) M(a), KS_MAP_15(M, __VA_ARGS__)

// A parameter letter of the table as its kind, and as its handler type.
#define KS_PARAM_KIND(letter) KS_Param##letter
#define KS_PARAM_TYPE(letter) KS_Param##letter::Type

// One row of the table; params is the row's list as written there, e.g. "(N, H)".
struct KS_CommandInfo {
  uint32_t id;
  uint32_t size;
  const char* params;
};

inline constexpr KS_CommandInfo kScriptCommands[] = {
#define KS_COMMAND(id, size, params, ...) {id, size, #params},
#include "Scene/Battle/Object/obj_CommandTable.def"
#undef KS_COMMAND
};
inline constexpr uint32_t kScriptCommandCount = sizeof kScriptCommands / sizeof kScriptCommands[0];
static_assert(kScriptCommandCount == 963);

// Position of the id among the table's ids (its handler is virtual operation 23 + position),
// by binary search over the 963 entries; -1 for an id that is not in the table.
constexpr int32_t KS_FindCommandIndex(uint32_t id) {
  int32_t low = 0;
  int32_t high = static_cast<int32_t>(kScriptCommandCount) - 1;
  while (low <= high) {
    const int32_t mid = (low + high) / 2;
    const uint32_t at = kScriptCommands[mid].id;
    if (at == id) return mid;
    if (at > id)
      high = mid - 1;
    else
      low = mid + 1;
  }
  return -1;
}

namespace ks_detail {

// The sizes again, by id: for each thousand of ids, one byte per id from the thousand's
// first id up to its last listed one (0 for an id that does not exist).
constexpr uint32_t kIdGroups = 24;

constexpr uint32_t GroupLength(uint32_t group) {
  uint32_t length = 0;
  for (const KS_CommandInfo& info : kScriptCommands)
    if (info.id / 1000 == group) length = info.id % 1000 + 1;
  return length;
}

constexpr uint32_t SizeIndexLength() {
  uint32_t total = 0;
  for (uint32_t g = 0; g < kIdGroups; ++g) total += GroupLength(g);
  return total;
}

struct SizeIndex {
  uint16_t groupStart[kIdGroups + 1] = {};
  uint8_t sizes[SizeIndexLength()] = {};
};

constexpr SizeIndex MakeSizeIndex() {
  SizeIndex index;
  for (uint32_t g = 0; g < kIdGroups; ++g)
    index.groupStart[g + 1] = static_cast<uint16_t>(index.groupStart[g] + GroupLength(g));
  for (const KS_CommandInfo& info : kScriptCommands)
    index.sizes[index.groupStart[info.id / 1000] + info.id % 1000] = static_cast<uint8_t>(info.size);
  return index;
}

inline constexpr SizeIndex kSizeIndex = MakeSizeIndex();
static_assert(kScriptCommands[kScriptCommandCount - 1].id / 1000 < kIdGroups);

}  // namespace ks_detail

// Size in bytes of a command with this id, or 0 for an unknown id; reports nothing. The
// interpreter asks for every command it steps over, so this reads the index above rather
// than searching; both answer from the same rows.
constexpr uint32_t KS_CommandSize(uint32_t id) {
  using ks_detail::kSizeIndex;
  const uint32_t group = id / 1000;
  if (group >= ks_detail::kIdGroups) return 0;
  const uint32_t at = kSizeIndex.groupStart[group] + id % 1000;
  return at < kSizeIndex.groupStart[group + 1] ? kSizeIndex.sizes[at] : 0;
}

// The table's own check, made once in the dispatcher's unit: ids in ascending order.
namespace ks_detail {

constexpr bool IdsAscend() {
  for (uint32_t i = 1; i < kScriptCommandCount; ++i)
    if (kScriptCommands[i - 1].id >= kScriptCommands[i].id) return false;
  return true;
}

}  // namespace ks_detail
