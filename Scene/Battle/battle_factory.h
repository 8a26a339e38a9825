// The factories the battle scene hands to task lists (the battle scene itself, the extra
// and story scenes it leads to) and what the battle's set-up indexes its loaded files by:
// a key on a file name owned elsewhere, compared and hashed without regard to letter case,
// the two name/value hash nodes and their factories, and the bounded append into a 32-byte
// name.
#pragma once
#include <cstdint>

#include "Scene/Battle/battle_scene.h"
#include "engine/core/hash_table.h"
#include "engine/core/task_list.h"
#include "game/modes/mode_scenes.h"
#include "game/modes/story/scene_adv.h"
#include "game/ui/match_screens.h"

class SCENE_CBattleFactory : public VX_TaskNodeFactory {
 public:
  VX_TaskNode* Create() override { return new SCENE_CBattle; }
};

class SCENE_CExtraFactory : public VX_TaskNodeFactory {
 public:
  VX_TaskNode* Create() override { return new SCENE_CExtra; }
};

// The name is borrowed: it must outlive the key.
class CHashKeyC8P : public CHashKey {
 public:
  CHashKeyC8P() = default;
  explicit CHashKeyC8P(const char* text) : name(text) {}
  // Equal under VX_StrICmp.
  int IsEqual(const CHashKey& other) const override;
  // The sum of the first, middle and last bytes (signed, lower-case letters counted as
  // upper-case); 0 for an empty name.
  uint32_t GetHash() const override;

  const char* name = nullptr;
};

class CHashNodeC8P : public CHashNode {
 public:
  CHashKey* GetKey() override { return &key; }

  CHashKeyC8P key;
};

class KSFileHashNode : public CHashNodeC8P {
 public:
  uint32_t value = 0;
};

class Eff3DFileNameHashNode : public CHashNodeC32BYTE {};

class KSFileHashNodeFactory : public CHashNodeFactory {
 public:
  CHashNode* Create() override { return new KSFileHashNode; }
};

class Eff3DFileNameHashNodeFactory : public CHashNodeFactory {
 public:
  CHashNode* Create() override { return new Eff3DFileNameHashNode; }
};

// Appends text to the 32-byte buffer `name`, keeping at most 31 characters, and zero-fills
// the rest; a full buffer stays as it was. Answers `name`.
char* AppendName32(char* name, const char* text);
