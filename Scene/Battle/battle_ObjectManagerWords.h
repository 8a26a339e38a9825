// The object manager's plain words: what the battle frames change in the manager besides
// its objects and lists (counts, the event queue, round values, fields, work pools). The
// manager derives from it, so its code reads them as its own, and a battle snapshot saves
// and puts them back with one copy. A new simulated word of the manager belongs here.
#pragma once
#include <cstdint>

#include "Scene/Battle/battle_sequence.h"
#include "engine/asset/particle.h"

// One entry of the field table handed to the particles each frame (40 bytes).
struct BATTLE_ForceField {
  float x = 0, y = 0, z = 0;
  float radius = 0;
  float centreForce = 0, edgeForce = 0;
  float windX = 0, windY = 0, windZ = 0;
  uint32_t kind = 0;  // bits 16 to 19 equal to 1: wind
};

struct BATTLE_ObjectManagerWords {
  static constexpr int kFighterCount = 2;
  static constexpr int kEventQueueSize = 8;
  static constexpr int kScriptSets = 3;
  static constexpr int kFieldCapacity = 100;
  static constexpr int kLargeWorkCount = 32;
  static constexpr int kLargeWorkBytes = 2048;
  static constexpr int kExtraWorkCount = 128;
  static constexpr int kExtraWorkBytes = 512;
  static constexpr int kCustomPalettes = 40;
  static constexpr int kBurstMarks = 4;
  static constexpr int kRoundWords = 40;
  // The two words before the per-round block and five further round words, cleared with it.
  static constexpr int kRoundExtraWords = 7;

  uint32_t eventQueue[kEventQueueSize] = {};
  int32_t eventCount = 0;
  uint32_t flags = 0;
  int32_t finishKind = 1;
  int32_t finishMoveKind = 1;
  // Which loaded script and sprite set the objects of player slots 0, 1 and 2 use (set by
  // the battle load task; slot 2 is the common effects').
  int32_t scriptSetIndex[kScriptSets] = {0, 1, 2};
  int32_t activeCount = 0;
  int32_t freeCount = 0;
  int32_t otherCount = 0;
  int32_t recycleCount = 0;
  BATTLE_CSequence sequence;
  uint32_t nextSerial = 1;
  uint32_t serialWrapped = 0;
  int32_t contactCounter = 0;
  uint32_t actionCounter = 0;  // the next action serial
  // Round values.
  int32_t koSlowCounter = 0;     // set by a knock-out; 151 to 178 freeze every object
  int32_t slowMotionFrames = 0;  // the battle scene counts it down
  uint32_t slowMotion = 0;
  int32_t darkeningFrames1 = 0;
  int32_t darkeningFrames3[2] = {};
  int32_t darkeningFrames2 = 0;
  int32_t darkeningMode = 0;
  BATTLE_ForceField fields[kFieldCapacity];
  int32_t fieldCount = 0;
  int32_t windSumX = 0;
  int32_t windSumY = 0;
  int32_t fightFrame = 0;
  uint8_t largeExtraWorkInUse[kLargeWorkCount] = {};
  uint8_t largeExtraWorkPool[kLargeWorkCount][kLargeWorkBytes] = {};
  uint8_t extraWorkInUse[kExtraWorkCount] = {};
  uint8_t extraWorkPool[kExtraWorkCount][kExtraWorkBytes] = {};
  int32_t burstMarks[kFighterCount][kBurstMarks] = {};
  uint32_t customPaletteInUse[kCustomPalettes] = {};
  uint32_t customPaletteList[kCustomPalettes] = {};  // texture-list index of each custom palette
  int32_t roundWords[kRoundWords] = {};
  uint32_t ruleFlags = 0;
  uint32_t ruleFlags2 = 0;
  // The frame's fields as the particle manager reads them (until the next frame's pass).
  VX_ParticleForce particleForces[kFieldCapacity] = {};
  uint32_t halted = 0;      // a fatal report was made: the battle steps no more
  uint32_t reportMark = 0;  // fatal reports counted when the battle's scripts were loaded
  int32_t roundExtraWords[kRoundExtraWords] = {};
};
