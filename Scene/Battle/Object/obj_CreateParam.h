// The request for a new battle object: every creator (script commands, the round reset,
// the hit code) fills one and hands it to BATTLE_CObjectManager::CreateObject, which
// picks a slot and runs OBJ_CBase::Init with it. The constructor sets the defaults; the
// player slot and the parent are the creator's to fill.
#pragma once
#include <cstdint>

#include "engine/core/name_buffer.h"

class OBJ_CBase;

struct ObjectCreateParam {
  static constexpr int32_t kUnset = 0x7fffffff;

  ObjectCreateParam() = default;

  int32_t kind = 0;       // for a fighter its character id; 19 for common effects
  int32_t player = 0;     // player slot 0 or 1, or 2 for shared effects
  int32_t team = -1;      // -1: the player slot
  uint32_t isFighter = 0;  // non-zero: the fighter of the player slot
  OBJ_CBase* parent = nullptr;
  int32_t x = kUnset;
  int32_t y = kUnset;
  int32_t facing = kUnset;  // unset: the parent's root facing
  VX_String32 actionName;   // requested when not empty
  uint32_t runAtOnce = 0;   // non-zero: the first step runs during creation
  int32_t referencePoint = -1;  // not -1 with a parent: start at the parent's point
  uint32_t findExisting = 0;    // non-zero: answer a running object matching the filters
  int32_t playerFilter = -1;
  int32_t kindFilter = -1;
  VX_String32 nameFilter;
};
