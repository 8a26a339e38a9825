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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Walk(data, size, 0);
  std::vector<uint8_t> copy(data, data + size);
  VX_PacUnscrambleInPlace(copy.data(), static_cast<uint32_t>(copy.size()), VX_PacNameSeed("fuzz.pac"));
  Walk(copy.data(), copy.size(), 0);
  return 0;
}
