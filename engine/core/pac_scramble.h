// Scrambled archives: a file whose name ends in "PAC" and whose data does not start with
// "FPAC" is stored transformed word by word with a keystream from MT19937, seeded by a
// hash of the file's base name, and chained to the previous plain word. The content kit
// scrambles with the same constants, which live only here.
#pragma once
#include <cstdint>

// The seed hash's multiplier and the chain's starting value.
constexpr uint32_t kPacSeedMultiplier = 0x2F0B4A1Du;
constexpr uint32_t kPacChainStart = 0x4B53A5C3u;

// 1 when the name is at least four characters long and ends in "pac" in any case.
int VX_PacIsScrambledName(const char* name);
// The seed of a file: the hash of its base name (after the last '\' or '/'), upper-cased.
uint32_t VX_PacNameSeed(const char* name);

// Restores `size` bytes (any size) of scrambled data; target and source may be the same.
int VX_PacUnscramble(void* target, const void* source, uint32_t size, uint32_t seed);
int VX_PacUnscrambleInPlace(void* buffer, uint32_t size, uint32_t seed);
// The inverse, used by the content kit.
int VX_PacScramble(void* target, const void* source, uint32_t size, uint32_t seed);
