// The registered portrait packs of the adventure scene: story scripts add a pack with
// the speaker codes of its faces. A stand-in until portraits are drawn: it records the
// packs and nothing else (no layouts, boxes or instances).
#pragma once
#include <cstdint>

#include "engine/core/name_buffer.h"

struct AvatarPackRecord {
  VX_String32 packName = VX_String32::Of("Non");
  int32_t mainSpeaker = 0;
  int32_t altSpeakers[3] = {};
  uint32_t altCount = 0;
};

class Adv_CAvatarInfo {
 public:
  static constexpr uint32_t kPacks = 15;
  static constexpr uint32_t kMaxAlternates = 3;

  static Adv_CAvatarInfo* GetInstance();
  // Every record back to "Non" with no speakers; no pack registered.
  void Reset();
  // Registers a pack (name cut to 31 characters) for a speaker code and 1 to 3 alternate
  // codes (another count registers none); 0 when all 15 records are taken.
  int AddPack(const char* name, const char* speaker, const char* const* alternates, uint32_t alternateCount);

  uint32_t packCount = 0;
  AvatarPackRecord packs[kPacks];
};
