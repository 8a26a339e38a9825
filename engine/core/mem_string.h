// Small memory and string routines shared across the engine.
#pragma once
#include <cstddef>
#include <cstdint>
#include <initializer_list>

void* VX_MemFill16(void* dst, uint16_t value, size_t n);
void* VX_MemFill32(void* dst, uint32_t value, size_t n);
void VX_MemZero(void* dst, size_t n);
// Compares with ASCII letters of either case equal; 0 when equal.
int VX_StrICmp(const char* a, const char* b);
// Ends the string at its first '.'; answers 0 for a null pointer.
int VX_CutExtension(char* s);
// Writes the parts (null ones empty) one after another into out, cut to its capacity and
// terminated as snprintf cuts, without formatting's cost; the characters written.
size_t VX_StrJoin(char* out, size_t capacity, std::initializer_list<const char*> parts);
