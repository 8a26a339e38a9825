// Player lists (channels): fixed sets of identical players, of which a request takes an
// idle one or, failing that, takes over the one that has played longest. The player
// table holds every list by index and the main player. Main thread only.
#pragma once
#include <cstdint>

#include "engine/core/ptr_table.h"
#include "engine/platform/sound_player.h"

class VX_CSoundPlayerList {
 public:
  virtual ~VX_CSoundPlayerList() { Clear(); }

  // Drops every player and makes n empty slots; answers 1.
  int Reserve(uint32_t n);
  int Add(VX_CSoundPlayerFactory* factory, uint32_t* index);
  VX_CSoundPlayer* GetSound(uint32_t index) const { return index < count_ ? players_[index] : nullptr; }
  uint32_t GetCount() const { return count_; }
  void UpdateAll();
  // The first idle player; null when none.
  VX_CSoundPlayer* FindIdle(uint32_t* index) const;
  // The unprotected player with the most played frames, the later one on a tie; null
  // when every player is protected.
  VX_CSoundPlayer* FindOldest(uint32_t* index) const;
  // 1 when the duplicate rules refuse a request of this name with these flags.
  int IsBlocked(const char* name, uint32_t flags) const;

 private:
  void Clear();

  VX_CSoundPlayer** players_ = nullptr;
  uint32_t capacity_ = 0;
  uint32_t count_ = 0;
};

class VX_CSoundPlayerListFactory : public VX_Factory<VX_CSoundPlayerList> {
 public:
  VX_CSoundPlayerList* Create() override { return new VX_CSoundPlayerList; }
};

class VX_SoundPlayerTable {
 public:
  static VX_SoundPlayerTable& Get();
  ~VX_SoundPlayerTable() { Destroy(); }

  // Deletes the lists and makes n empty list slots.
  void Create(uint32_t n);
  void SetMainPlayer(VX_CSoundMainPlayerFactory* factory);
  VX_CSoundMainPlayer* GetMainPlayer() const { return main_; }
  int Add(VX_Factory<VX_CSoundPlayerList>* factory, uint32_t* index);
  VX_CSoundPlayerList* GetList(uint32_t index) const { return index < count_ ? lists_[index] : nullptr; }
  uint32_t GetCount() const { return count_; }
  // Deletes the lists from the last to the first, then the main player.
  void Destroy();

 private:
  void DeleteLists();

  VX_CSoundMainPlayer* main_ = nullptr;
  VX_CSoundPlayerList** lists_ = nullptr;
  uint32_t capacity_ = 0;
  uint32_t count_ = 0;
};
