// Identifiers of the lan platform: user ids and lobby ids built so that the platform's
// validity rule accepts them, and random share handles for stored files. Pure functions.
#pragma once
#include <cstdint>

namespace host::online {

using UserId = uint64_t;
using LobbyId = uint64_t;
using ShareHandle = uint64_t;
using CallId = uint64_t;

constexpr ShareHandle kInvalidShareHandle = ~0ull;

// The platform's validity rule: account type bits 52-55, universe bits 56-63, instance
// bits 32-51, account number bits 0-31.
bool IsValidId(uint64_t id);
// An individual user (type 1, universe 1, instance 1) with the given account number.
UserId MakeUserId(uint32_t account);
// A lobby (type 8, universe 1) with the given serial number.
LobbyId MakeLobbyId(uint32_t serial);
inline uint32_t AccountOf(uint64_t id) { return uint32_t(id); }
inline uint32_t AccountTypeOf(uint64_t id) { return uint32_t(id >> 52) & 0xF; }
// A random 64-bit handle with the top byte 0 (never 0, never the invalid handle).
ShareHandle NewShareHandle();

}  // namespace host::online
