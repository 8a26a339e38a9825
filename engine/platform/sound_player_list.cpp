/*
 * Owns the players in fixed arrays and picks the one that serves a request. Reserve or Create must
 * come before Add, since the arrays do not grow; an index given out stays good until they are made
 * anew. Selection relies on what the players report: state, play flags, name and played frames.
 */
#include "engine/platform/sound_player_list.h"

#include <cstring>

#include "engine/platform/sound_stream.h"

void VX_CSoundPlayerList::Clear() {
  for (uint32_t i = 0; i < count_; ++i) delete players_[i];
  delete[] players_;
  players_ = nullptr;
  capacity_ = count_ = 0;
}

int VX_CSoundPlayerList::Reserve(uint32_t n) {
  Clear();
  players_ = new VX_CSoundPlayer*[n]();
  capacity_ = n;
  return 1;
}

int VX_CSoundPlayerList::Add(VX_CSoundPlayerFactory* factory, uint32_t* index) {
  // Checked before the factory runs, so no player is made that has no slot to own it.
  if (count_ >= capacity_ || !factory) return 0;
  VX_CSoundPlayer* player = factory->Create();
  if (!player) return 0;
  players_[count_] = player;
  if (index) *index = count_;
  ++count_;
  return 1;
}

void VX_CSoundPlayerList::UpdateAll() {
  for (uint32_t i = 0; i < count_; ++i) players_[i]->Update();
}

VX_CSoundPlayer* VX_CSoundPlayerList::FindIdle(uint32_t* index) const {
  for (uint32_t i = 0; i < count_; ++i) {
    // A player waiting for its start is busy too, so two requests in one frame do not get the same
    // one.
    if (players_[i]->GetState() != VX_CSoundPlayer::kIdle) continue;
    if (index) *index = i;
    return players_[i];
  }
  return nullptr;
}

VX_CSoundPlayer* VX_CSoundPlayerList::FindOldest(uint32_t* index) const {
  VX_CSoundPlayer* oldest = nullptr;
  uint32_t at = 0;
  for (uint32_t i = 0; i < count_; ++i) {
    VX_CSoundPlayer* p = players_[i];
    if (p->GetPlayFlags() & kSoundPlayProtected) continue;
    // With 120, 300 and 300 played frames the third player is chosen.
    if (!oldest || p->GetPlayedFrames() >= oldest->GetPlayedFrames()) {
      oldest = p;
      at = i;
    }
  }
  if (oldest && index) *index = at;
  return oldest;
}

int VX_CSoundPlayerList::IsBlocked(const char* name, uint32_t flags) const {
  uint32_t matches = 0;
  for (uint32_t i = 0; i < count_; ++i) {
    VX_CSoundPlayer* p = players_[i];
    const uint32_t state = p->GetState();
    if (state == VX_CSoundPlayer::kIdle || std::strcmp(p->GetName()->text, name) != 0) continue;
    ++matches;
    // A rule holds if either the sounding player or the new request carries it.
    const uint32_t either = p->GetPlayFlags() | flags;
    if (either & kSoundPlaySingle) return 1;
    // Update turns a waiting player into a playing one, so these limits count per frame. With the
    // twice flag, a first and a second request pass; a third finds two matches and is refused.
    if (state == VX_CSoundPlayer::kStartRequested) {
      if (either & kSoundPlayOncePerFrame) return 1;
      if ((either & kSoundPlayTwicePerFrame) && matches >= 2) return 1;
    }
  }
  return 0;
}

VX_SoundPlayerTable& VX_SoundPlayerTable::Get() {
  // Players give their stream slots back when the table goes at exit, so the streaming
  // service must be built first (and so destroyed after).
  VX_SoundStream::Get();
  static VX_SoundPlayerTable table;
  return table;
}

void VX_SoundPlayerTable::DeleteLists() {
  // Tests before it decrements, so the unsigned index reaches 0 without wrapping and an empty
  // table is skipped.
  for (uint32_t i = count_; i-- > 0;) delete lists_[i];
  delete[] lists_;
  lists_ = nullptr;
  capacity_ = count_ = 0;
}

void VX_SoundPlayerTable::Create(uint32_t n) {
  DeleteLists();
  lists_ = new VX_CSoundPlayerList*[n]();
  capacity_ = n;
}

void VX_SoundPlayerTable::SetMainPlayer(VX_CSoundMainPlayerFactory* factory) {
  delete main_;
  main_ = factory ? factory->Create() : nullptr;
}

int VX_SoundPlayerTable::Add(VX_Factory<VX_CSoundPlayerList>* factory, uint32_t* index) {
  if (count_ >= capacity_ || !factory) return 0;
  VX_CSoundPlayerList* list = factory->Create();
  if (!list) return 0;
  lists_[count_] = list;
  if (index) *index = count_;
  ++count_;
  return 1;
}

// Leaves null pointers and zero counts, so the destructor may run after an explicit call.
void VX_SoundPlayerTable::Destroy() {
  DeleteLists();
  delete main_;
  main_ = nullptr;
}
