// File steps the match screens share: queue a pack into a preloaded-file slot, ask whether
// it arrived, unpack it, view it as an archive and register its images under names. A pack
// the data folder lacks is logged once and leaves an empty slot, which every step takes as
// an empty archive, so a screen goes on without it.
#pragma once
#include <cstdint>

#include "engine/core/pac_archive.h"

namespace match_files {

constexpr int32_t kNoRequest = -1;

// The request index of the read, or kNoRequest when the file cannot be read (logged).
int32_t LoadIntoSlot(uint32_t slot, const char* path);
// 1 once the request has finished (kNoRequest counts as finished).
int IsLoaded(int32_t request);
// Unpacks a compressed pack in the slot (a plain one stays); a pack that cannot be
// unpacked is logged and its slot reads empty.
void UnpackSlot(uint32_t slot);
VX_PacArchive SlotArchive(uint32_t slot);
VX_PacArchive SubArchive(const VX_PacArchive& pack, uint32_t index);
// Registers entry `index` of the archive as a one-texture list under `name` on layer 0.
void RegisterEntry(const VX_PacArchive& pack, uint32_t index, const char* name);
// Registers every entry of the archive under its own name.
void RegisterAll(const VX_PacArchive& pack);

}  // namespace match_files
