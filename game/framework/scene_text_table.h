// Scene texts: an ATF text table paired with the text-queue font its texts are drawn in.
// Screens name a text by its entry in this table and its index in the entry's table.
// The table is process-wide (32 entries) and keeps marks like the other resource
// tables, so texts loaded by a scene go when it leaves. Main thread only.
#pragma once
#include <cstdint>

#include "engine/core/ptr_table.h"
#include "engine/core/text_table.h"

class GAME_CSceneText : public VX_CText_ATF {
 public:
  uint32_t fontId = 0;  // index in the text queue's font table
};

class GAME_SceneTextTable : public VX_PtrTable<GAME_CSceneText> {
 public:
  static constexpr uint32_t kCapacity = 32;
  using VX_PtrTable<GAME_CSceneText>::Get;

  static GAME_SceneTextTable* Get() {
    static GAME_SceneTextTable* table = [] {
      static GAME_SceneTextTable instance;
      instance.Create(kCapacity);
      return &instance;
    }();
    return table;
  }
};
