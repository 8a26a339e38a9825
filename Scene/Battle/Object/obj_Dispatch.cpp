// The dispatcher: one switch over the command table, each case reading the command's
// parameters by kind and calling the target's handler for the id.
#include <array>
#include <cstddef>
#include <utility>

#include "Scene/Battle/Object/obj_Base.h"
#include "Scene/Battle/Object/obj_KSScript.h"

namespace {

template <class... Kinds>
constexpr uint32_t ParamBytes() {
  return (0u + ... + Kinds::kBytes);
}

// Offset of each parameter from the first argument byte.
template <class... Kinds>
constexpr std::array<uint32_t, sizeof...(Kinds) + 1> ParamOffsets() {
  constexpr uint32_t bytes[] = {Kinds::kBytes..., 0};
  std::array<uint32_t, sizeof...(Kinds) + 1> offsets{};
  for (size_t i = 1; i < offsets.size(); ++i) offsets[i] = offsets[i - 1] + bytes[i - 1];
  return offsets;
}

template <class... Kinds, size_t... I>
void CallWith(OBJ_CBase* target, void (OBJ_CBase::*handler)(typename Kinds::Type...),
              [[maybe_unused]] const uint8_t* args, std::index_sequence<I...>) {
  [[maybe_unused]] constexpr auto offsets = ParamOffsets<Kinds...>();
  (target->*handler)(Kinds::Read(args + offsets[I])...);
}

template <class... Kinds>
void Invoke(OBJ_CBase* target, void (OBJ_CBase::*handler)(typename Kinds::Type...), const uint8_t* args) {
  CallWith<Kinds...>(target, handler, args, std::index_sequence_for<Kinds...>{});
}

static_assert(ks_detail::IdsAscend(), "the command table must be in ascending id order");

// Every row's size is its id and its parameters, byte for byte.
#define KS_COMMAND(id, size, params, ...) \
  static_assert((size) == 4 + ParamBytes<KS_MAP_TUPLE(KS_PARAM_KIND, params)>(), "command " #id " size");
#include "Scene/Battle/Object/obj_CommandTable.def"
#undef KS_COMMAND

}  // namespace

int OBJ_CBase::ExecuteCommand(const uint8_t* command) {
  DispatchCommand(command);
  return 0;
}

uint32_t OBJ_CBase::DispatchCommand(const uint8_t* command) {
  issuedCommand = command;
  const uint32_t id = KS_ReadU32(command);
  OBJ_CBase* target = redirectObject && id != ks_cmd::kClearRedirect ? redirectObject.Get() : this;
  const uint8_t* args = command + 4;
  switch (id) {
#define KS_COMMAND(id, size, params, ...)                                               \
  case id:                                                                              \
    Invoke<KS_MAP_TUPLE(KS_PARAM_KIND, params)>(target, &OBJ_CBase::Command##id, args); \
    return size;
#include "Scene/Battle/Object/obj_CommandTable.def"
#undef KS_COMMAND
    default:
      return 0;  // an unknown id is reported when the run steps over it
  }
}
