/*
 * Keeps sounds in a fixed array sized by Reserve, beside a hash index that maps a name to an array
 * position. Reserve must come before adding.
 */
#include "engine/platform/sound_bank.h"

void VX_CSoundList::Clear() {
  for (uint32_t i = 0; i < count_; ++i) delete sounds_[i];
  delete[] sounds_;
  sounds_ = nullptr;
  delete index_;
  index_ = nullptr;
  capacity_ = count_ = 0;
}

int VX_CSoundList::Reserve(uint32_t n) {
  Clear();
  sounds_ = new VX_CSound*[n]();
  capacity_ = n;
  index_ = new VX_HashTable(kIndexBuckets);
  return 1;
}

void VX_CSoundList::AddSound(VX_Factory<VX_CSound>* factory, const char* name, uint32_t* index) {
  // Without a Reserve both numbers are 0, so this also keeps a null index_ from being used below.
  if (count_ >= capacity_ || !factory) return;
  VX_CSound* sound = factory->Create();
  sounds_[count_] = sound;
  if (index) *index = count_;
  sound->name.Assign(name);
  CHashNodeFactorySoundList nodes;
  auto* node = static_cast<CHashNodeSoundList*>(index_->Insert(&nodes));
  node->index = count_;
  node->key.name = sound->name;
  // The node was inserted before it had its name, so the index is rebuilt once the key is set.
  index_->Rehash();
  ++count_;
}

VX_CSound* VX_CSoundList::FindByName(const char* name) const {
  if (!index_) return nullptr;
  CHashKeyC32BYTE key(name);
  auto* node = static_cast<CHashNodeSoundList*>(index_->Find(key));
  return node ? GetSound(node->index) : nullptr;
}

VX_SoundBankTable& VX_SoundBankTable::Get() {
  static VX_SoundBankTable table;
  return table;
}
