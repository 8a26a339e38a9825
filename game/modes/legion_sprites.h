// Which legion images go where: the map (lines between nodes, node icons, member plates,
// the open nodes' markers, the camera trail), the current node's panel and turn line, the
// roster page and the battle order. Each List* function only fills a LegionSpriteList from
// the campaign state, so tests read the placements; the scene draws the list through the
// images of its pack (legion_textures.h). Positions are screen pixels.
#pragma once
#include <cstdint>

#include "game/modes/legion_map_view.h"

class GAME_CLegionInfo;

struct LegionSprite {
  char image[24] = {};
  float x = 0, y = 0;  // the image's centre
  float scale = 1.0f;
  float stretchX = 0.0f;  // > 0: the image's width is drawn this many pixels wide
  float angle = 0.0f;     // radians, about the centre
  int32_t row = -1;       // a cell row of a sheet (cells kLegionPlateWidth x kLegionPlateHeight), -1 whole
  // cutWidth > 0: only this window of the image (texels), drawn at its size.
  float cutX = 0, cutY = 0, cutWidth = 0, cutHeight = 0;
  uint32_t colour = 0xFFFFFFFF;
  bool additive = false;
  float fillWidth = 0, fillHeight = 0;  // > 0: a plain rectangle of this size, no image
  uint32_t raise = 0;  // layers above the list's own (a layer draws its rectangles after its images)
};

constexpr int kLegionPlateWidth = 128, kLegionPlateHeight = 96;
constexpr int kLegionConqueredRow = 6;
constexpr int kLegionTrail = 8;
constexpr int kLegionTurnMarks = 20;
constexpr float kLegionTurnMarkX = 200.0f, kLegionTurnMarkStep = 37.0f;
constexpr uint32_t kLegionPastTurn = 0xFFFFFFFF, kLegionComingTurn = 0xFF505050;

struct LegionSpriteList {
  static constexpr int kCapacity = 320;
  LegionSprite items[kCapacity];
  int count = 0;

  LegionSprite& Add(const char* image, float x, float y, uint32_t colour = 0xFFFFFFFF);
  // The first sprite of the image at or after `from`, null when none.
  const LegionSprite* Find(const char* image, int from = 0) const;
  int Count(const char* image) const;
};

// The last eight camera positions, newest first.
struct LegionCameraTrail {
  float x[kLegionTrail] = {}, y[kLegionTrail] = {};
  int count = 0;

  void Push(float cx, float cy);
};

// The map under the camera: lines, then per present node its icon, member plate and (when
// open) the bobbing marker, then the trail. `clock` drives the pulses.
void ListLegionMap(const GAME_CLegionInfo& legion, const LegionMapLines& lines, const LegionTravel& travel,
                   const LegionCameraTrail& trail, int32_t clock, LegionSpriteList* out);
// The current node's panel (level mark, five members with frames and plates, the bonus
// mark) and the turn line with its 20 marks.
void ListLegionPanel(const GAME_CLegionInfo& legion, const int32_t* timerTurns, LegionSpriteList* out);
// The roster page at the page's player-info positions; in the battle order, "carsol.hip"
// over every slot that cannot join.
void ListLegionRoster(const GAME_CLegionInfo& legion, const LegionPlayerInfo* page, bool order,
                      int32_t cursor, LegionSpriteList* out);
// The battle order: the five order slots on the left, the node's members on the right.
void ListLegionOrder(const GAME_CLegionInfo& legion, LegionSpriteList* out);
// The recruit screen: the node's five members and the highlight on the chosen one (or on
// the give-up item).
void ListLegionRecruit(const GAME_CLegionInfo& legion, int32_t chosen, bool giveUp, LegionSpriteList* out);
// A fighter's portrait name: "ch_%s_on.hip" (map and roster) or "vs_ch_%s.hip" (order).
void LegionPortrait(int32_t fighter, bool versus, char (&name)[24]);
