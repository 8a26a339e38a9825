// Opcode numbers of the fighter script commands that several sample packs write by hand.
// Use them with ScriptBuilder::Command, e.g. s.Command(kSetValue, {...}).
#pragma once
#include <cstdint>

namespace kit {

inline constexpr uint32_t kSetValue = 41;
inline constexpr uint32_t kSetXVelocity = 1013;
inline constexpr uint32_t kSetUserWord = 2042;
inline constexpr uint32_t kClearPoseMarks = 18008;  // the owner's survivor mark and busy bit
inline constexpr uint32_t kMarkFinalPose = 18010;   // the owner has reached its final pose
inline constexpr uint32_t kPrivateFunction = 23030;

}  // namespace kit
