// The legion section of the save block (920 bytes from byte 929,140): the save-present
// word, node levels, conquered flags, roster, statistics, play time, current node, chosen
// map, turn counter and one game-work value. The save file is outside data: the section is
// checked before a campaign is continued from it.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr uint32_t kSaveLegionSection = 929140;

// Byte offsets inside the section.
enum : uint32_t {
  kLegionSavePresent = 0,
  kLegionSaveLevels = 4,
  kLegionSaveConquered = 100,
  kLegionSaveRoster = 196,
  kLegionSaveStats = 596,
  kLegionSavePlayTime = 900,
  kLegionSaveNode = 904,
  kLegionSaveMap = 908,
  kLegionSaveTurn = 912,
  kLegionSaveWorkValue = 916,
  kLegionSaveBytes = 920,
};

// What the check found and did.
enum : uint32_t {
  kLegionSaveClamped = 1,  // a level, flag, health, statistic, time or turn was brought into range
  kLegionSaveDropped = 2,  // the node, map, a roster fighter or kind was out of range: no campaign
};

// Brings a section into range in place; answers the flags above (0 for a section of another
// size, which is left alone).
uint32_t CheckLegionSaveSection(uint8_t* section, size_t size);
// Whether the live save holds a campaign that can be continued (present and in range).
bool LegionSaveHasCampaign();
