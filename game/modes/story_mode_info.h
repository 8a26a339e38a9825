// The story-mode state as the framework sees it: the story flags and the story arrays the
// save data carries, and one active flag per side. A stand-in until story mode exists.
#pragma once
#include <cstdint>

#include "engine/core/name_buffer.h"

class GAME_CAdvModeInfo {
 public:
  static constexpr int kArrayPairs = 43;
  static constexpr uint32_t kFlagBytes = 1024;
  static constexpr uint32_t kArrayBytes = 1536;

  struct Span {
    uint8_t* data;
    uint32_t length;
  };

  static GAME_CAdvModeInfo* GetInstance();
  // Leaves story mode: state reset, events stopped.
  void Close();

  Span GetFlags() { return {flags_, kFlagBytes}; }
  // Array `which` (0 or 1) of pair n.
  Span GetArray(int pair, int which) { return {arrays_[pair][which], kArrayBytes}; }

  uint32_t sideActive[2] = {};
  // The scenario the story menus open on; kFromMainMenu when the main menu entered them.
  static constexpr int32_t kFromMainMenu = 43;
  int32_t scenarioIndex = 0;
  // The coming story battle's rounds to win and round time, and the result of the last
  // (1 when side 0 won).
  int32_t battleRounds = 1;
  int32_t battleTime = 99;
  int32_t battleResult = 0;
  // Per side: a fighter at or below this health percent counts as knocked out (0: none).
  int32_t koThreshold[2] = {};
  // The stage the computer player's level counts from in a story battle; 0 none.
  int32_t cpuStage = 0;
  // Per player: the health percentage a round starts with (1 to 99 take effect).
  int32_t healthPercent[2] = {};
  // Counts a use of an action in the current story battle (counted until story mode
  // registers the names it watches).
  void CountSkillUse(const VX_String32&, int32_t) { ++skillUses; }
  uint32_t skillUses = 0;
  // Per player: the story gives full heat while the opponent is neutral.
  int32_t fullHeat[2] = {};
  // Per player: the story wants the fighter's puppet companion gone.
  int32_t companionGone[2] = {};
  // Per player: the story mutes the player's voices.
  uint32_t voiceMute[2] = {};
  // The attacker's action of the last knock-out, and the marks of finishes of attack
  // kinds 3 (A) and 4 (B).
  VX_String32 finishMove;
  uint32_t finishFlagA = 0, finishFlagB = 0;

 private:
  uint8_t flags_[kFlagBytes] = {};
  uint8_t arrays_[kArrayPairs][2][kArrayBytes] = {};
};
