// One running event of an event-script engine. The record holds no pointers and has a
// fixed width: story saves copy the 32 slots of an engine out and back in as bytes, so a
// field may never change its place or size.
#pragma once
#include <cstdint>
#include <type_traits>

#include "engine/core/name_buffer.h"

struct GAME_CEventSlot {
  static constexpr uint32_t kStack = 32;
  static constexpr uint32_t kChildren = 32;
  static constexpr uint32_t kObjects = 32;
  static constexpr uint32_t kSpecialObjects = 8;

  VX_String32 name;       // set by the story's create command
  uint32_t main;          // the scenario's main event
  uint32_t keep;          // stays active and ended after it ends, for its owner to poll
  uint32_t ended;
  uint32_t active;
  uint32_t waiting;       // the current line runs again next frame
  int32_t waitCounter;
  uint32_t line;
  uint32_t depth;         // entries on the return stack
  uint32_t returnStack[kStack];
  int32_t children[kChildren];          // slot indexes of managed events
  int32_t objects[kObjects];            // handles of owned UI objects
  int32_t specialObjects[kSpecialObjects];  // handles found again by position
  uint32_t objectCount;
  uint32_t childCount;

  GAME_CEventSlot() { Reset(); }
  void Reset() {
    name.Assign("NoName");
    main = keep = ended = active = waiting = 0;
    waitCounter = 0;
    line = depth = 0;
    for (uint32_t& r : returnStack) r = 0;
    for (int32_t& c : children) c = -1;
    for (int32_t& o : objects) o = -1;
    for (int32_t& o : specialObjects) o = -1;
    objectCount = childCount = 0;
  }
};

static_assert(sizeof(GAME_CEventSlot) == 488, "saved story slots are copied as 488-byte records");
static_assert(std::is_trivially_copyable_v<GAME_CEventSlot>);
