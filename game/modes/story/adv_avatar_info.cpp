#include "game/modes/story/adv_avatar_info.h"

#include "game/modes/story/speaker_codes.h"

Adv_CAvatarInfo* Adv_CAvatarInfo::GetInstance() {
  static Adv_CAvatarInfo instance;
  return &instance;
}

void Adv_CAvatarInfo::Reset() {
  for (AvatarPackRecord& record : packs) record = AvatarPackRecord();
  packCount = 0;
}

int Adv_CAvatarInfo::AddPack(const char* name, const char* speaker, const char* const* alternates,
                             uint32_t alternateCount) {
  if (packCount >= kPacks) return 0;
  AvatarPackRecord& record = packs[packCount];
  record.packName.Assign(name);
  record.mainSpeaker = GetSpeakerIndex(speaker);
  record.altCount = 0;
  if (alternates && alternateCount >= 1 && alternateCount <= kMaxAlternates) {
    for (uint32_t i = 0; i < alternateCount; ++i) record.altSpeakers[i] = GetSpeakerIndex(alternates[i]);
    record.altCount = alternateCount;
  }
  ++packCount;
  return 1;
}
