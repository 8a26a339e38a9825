// The keyboard keys the key configuration can bind, by scan code, with the names its
// windows show. A code outside the table has the name "Unknown" and cannot be bound.
#pragma once
#include <cstdint>

const char* GetKeyName(uint32_t scanCode);
int IsNamedKey(uint32_t scanCode);
