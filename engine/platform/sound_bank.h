// Sound banks: tables of named sounds whose data lies in packs held elsewhere (a bank
// must not outlive its packs), with a hash index from the 32-byte name to the sound.
// The bank table holds every bank by index; the start-up banks sit below its mark and
// survive scene changes. Main thread only.
#pragma once
#include <cstdint>

#include "engine/core/hash_table.h"
#include "engine/core/name_buffer.h"
#include "engine/core/ptr_table.h"

class VX_CSound {
 public:
  virtual ~VX_CSound() = default;

  const void* data = nullptr;  // not owned
  uint32_t size = 0;
  VX_String32 name;
};

class VX_CSoundFactory : public VX_Factory<VX_CSound> {
 public:
  VX_CSound* Create() override { return new VX_CSound; }
};

// A name-index node: the sound's index in its bank.
class CHashNodeSoundList : public CHashNode {
 public:
  CHashKey* GetKey() override { return &key; }

  CHashKeyC32BYTE key;
  uint32_t index = 0;
};

class CHashNodeFactorySoundList : public CHashNodeFactory {
 public:
  CHashNode* Create() override { return new CHashNodeSoundList; }
};

class VX_CSoundList {
 public:
  static constexpr uint32_t kIndexBuckets = 64;

  virtual ~VX_CSoundList() { Clear(); }
  virtual void Clear();

  // Drops every sound and makes room for n with a fresh name index.
  int Reserve(uint32_t n);
  // Appends a sound of the given name (cut to 31 characters); nothing happens when full.
  void AddSound(VX_Factory<VX_CSound>* factory, const char* name, uint32_t* index);
  VX_CSound* FindByName(const char* name) const;
  VX_CSound* GetSound(uint32_t index) const { return index < count_ ? sounds_[index] : nullptr; }
  uint32_t GetCount() const { return count_; }
  uint32_t GetCapacity() const { return capacity_; }

 private:
  VX_CSound** sounds_ = nullptr;
  uint32_t capacity_ = 0;
  uint32_t count_ = 0;
  VX_HashTable* index_ = nullptr;
};

class VX_CSoundListFactory : public VX_Factory<VX_CSoundList> {
 public:
  VX_CSoundList* Create() override { return new VX_CSoundList; }
};

class VX_SoundBankTable : public VX_PtrTable<VX_CSoundList> {
 public:
  static VX_SoundBankTable& Get();
  using VX_PtrTable<VX_CSoundList>::Get;
};
