// Opcode numbers of the fighter script commands that several sample packs write by hand.
// Use them with ScriptBuilder::Command, e.g. s.Command(kSetValue, {...}).
#pragma once
#include <cstdint>

namespace kit {

inline constexpr uint32_t kSetValue = 41;
inline constexpr uint32_t kSetXVelocity = 1013;
inline constexpr uint32_t kSetUserWord = 2042;
inline constexpr uint32_t kPrivateFunction = 23030;

}  // namespace kit
