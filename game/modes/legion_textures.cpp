/*
 * Builds one texture per pack entry and finds its handle by entry name, keeping handles and
 * entries under the same index.
 */
#include "game/modes/legion_textures.h"

#include <cstring>

#include "game/framework/scene_resources.h"

int LegionTextures::Build(const VX_PacArchive& archive) {
  *this = LegionTextures();
  pack = archive;
  taken = pack.GetCount() < kMaxEntries ? pack.GetCount() : kMaxEntries;
  int made = 0;
  for (uint32_t k = 0; k < taken; ++k) {
    uint32_t list = 0;
    // A failed entry keeps handle 0 and its index, so later handles still line up with their
    // names.
    if (!GAME_CreateImageList(pack.GetData(k), pack.GetSize(k), &list)) continue;
    handles[k] = list + 1;  // a handle is the list index + 1 (0 is none)
    ++made;
  }
  return made;
}

uint32_t LegionTextures::Find(const char* name) const {
  for (uint32_t k = 0; k < taken; ++k) {
    const char* entry = pack.GetName(k);
    if (entry && std::strncmp(entry, name, 32) == 0) return handles[k];
  }
  return 0;
}
