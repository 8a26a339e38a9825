// The legion scene's images: texture k of the scene's list is made from entry k of the
// legion pack in slot 283 (at most 255 entries; a larger pack stops there and the rest get
// none), and the draw finds an image by its entry name. An entry that is not an image, or a
// name the pack lacks, answers no handle and draws nothing. Main thread only.
#pragma once
#include <cstdint>

#include "engine/core/pac_archive.h"

struct LegionTextures {
  static constexpr uint32_t kMaxEntries = 255;

  // Makes a one-image texture list of each entry; answers the number made.
  int Build(const VX_PacArchive& pack);
  // The texture handle (cons_ResidentPack.h) of the entry named `name`; 0 for none.
  uint32_t Find(const char* name) const;
  // Entries taken from the pack (at most kMaxEntries).
  uint32_t Taken() const { return taken; }

  VX_PacArchive pack;
  uint32_t handles[256] = {};
  uint32_t taken = 0;
};
