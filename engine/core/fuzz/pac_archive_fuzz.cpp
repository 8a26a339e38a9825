#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/core/pac_archive.h"
#include "engine/core/pac_scramble.h"

namespace {

// Touches every entry's name and first and last data byte, and opens entries that are
// archives themselves.
void Walk(const uint8_t* data, size_t size, int depth) {
  VX_PacArchive pac(data, size);
  volatile uint32_t sink = 0;
  for (uint32_t i = 0; i < pac.GetCount(); ++i) {
    if (const char* name = pac.GetName(i)) sink = sink + std::strlen(name);
    uint32_t entrySize = pac.GetSize(i);
    const uint8_t* entry = pac.GetData(i);
    if (entrySize) sink = sink + entry[0] + entry[entrySize - 1];
    if (depth < 2) Walk(entry, entrySize, depth + 1);
  }
  if (pac.GetCount()) {
    const char* last = pac.GetName(pac.GetCount() - 1);
    sink = sink + static_cast<uint32_t>(pac.Find(last ? last : "a")) + pac.FindIndex("missing");
  }
}

// Copies the archive without its odd entries; a copy that is made must read back with
// every name, the kept entries' bytes and the dropped ones empty.
void CopyWithoutOddEntries(const uint8_t* data, size_t size) {
  VX_PacArchive pac(data, size);
  std::vector<uint32_t> dropped;
  for (uint32_t i = 1; i < pac.GetCount(); i += 2) dropped.push_back(i);
  uint32_t copySize = 0;
  if (VX_PacArchive::SizeWithout(data, size, dropped, &copySize) || copySize > (64u << 20)) return;
  std::vector<uint8_t> copy(copySize);
  if (VX_PacArchive::CopyWithout(data, size, dropped, copy.data(), copy.size())) __builtin_trap();
  VX_PacArchive result(copy.data(), copy.size());
  if (result.GetCount() != pac.GetCount()) __builtin_trap();
  for (uint32_t i = 0; i < pac.GetCount(); ++i) {
    const char* name = pac.GetName(i);
    const char* copyName = result.GetName(i);
    if (!name != !copyName || (name && std::strcmp(name, copyName) != 0)) __builtin_trap();
    const uint32_t kept = i % 2 ? 0 : pac.GetSize(i);
    if (result.GetSize(i) != kept || (kept && std::memcmp(result.GetData(i), pac.GetData(i), kept) != 0))
      __builtin_trap();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Walk(data, size, 0);
  CopyWithoutOddEntries(data, size);
  std::vector<uint8_t> copy(data, data + size);
  VX_PacUnscrambleInPlace(copy.data(), static_cast<uint32_t>(copy.size()), VX_PacNameSeed("fuzz.pac"));
  Walk(copy.data(), copy.size(), 0);
  CopyWithoutOddEntries(copy.data(), copy.size());
  return 0;
}
