// A sprite set: where the sprite images and palettes of one player slot ended up in the
// texture-list table (one set per player slot 0, 1 and 2, held by the object manager).
// The record in its order, the palette lookup a battle object makes and the scene-end
// release; the fight set-up fills it.
#pragma once
#include <cstdint>

#include "engine/core/name_buffer.h"

class VX_CTextureList;

// A texture-list index and the number of the texture inside that list.
struct TextureHandle {
  uint32_t list = 0;
  uint32_t texture = 0;
};

struct BATTLE_CSpriteNameTable {
  static constexpr int kCapacity = 3000;

  VX_String32 names[kCapacity];
  TextureHandle handles[kCapacity];
  uint32_t order[kCapacity] = {};
  int32_t count = 0;
};

class BATTLE_CSpriteSet {
 public:
  // The palette list's index; `number` (when given) becomes the requested palette number
  // when the set holds it, else 0. A set without palettes answers list 0 and number 0.
  uint32_t GetPaletteHandle(int32_t palette, uint32_t* number) const {
    if (paletteCount == 0) {
      if (number) *number = 0;
      return 0;
    }
    if (number) *number = palette < static_cast<int32_t>(paletteCount) ? static_cast<uint32_t>(palette) : 0;
    return paletteListIndex;
  }
  // The scene-end release: the words from loaded to the palette count, both list
  // references and the name count.
  void ClearForRelease() {
    loaded = largestWidth = largestHeight = largestBits = 0;
    sharedSpriteCount = separateSpriteCount = paletteCount = 0;
    sharedList = paletteList = nullptr;
    names.count = 0;
  }

  uint32_t loaded = 0;
  uint32_t largestWidth = 0;
  uint32_t largestHeight = 0;
  uint32_t largestBits = 0;
  uint32_t sharedSpriteCount = 0;
  uint32_t separateSpriteCount = 0;
  uint32_t paletteCount = 0;
  uint32_t sharedListIndex = 0;
  uint32_t paletteListIndex = 0;
  VX_CTextureList* sharedList = nullptr;
  VX_CTextureList* paletteList = nullptr;
  BATTLE_CSpriteNameTable names;
};
