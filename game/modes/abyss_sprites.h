// The abyss screens' pictures: images of the "gr_abyss" group by name, the item icon sheet's
// cells, the three digit fonts, the depth meter beside the descent map and the player's
// portrait with its health bar. The cell and meter look-ups are plain numbers so tests can
// check the placement; the Draw functions append sprites for this frame. Main thread only.
#pragma once
#include <cstdint>

// A rectangle of an image's texels.
struct AbyssCell {
  float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;
};

enum class AbyssDigitFont : uint32_t { kReward, kDepth, kDrop };

// Icon n's cell of "abyss_icon.hip"; a cell without width for n outside 0..8.
AbyssCell AbyssItemIconCell(int icon);
// The cell of a digit's character code ('0'..'9') in a digit font; no width for others.
AbyssCell AbyssDigitCell(AbyssDigitFont font, char code);
// The meter's vertical distance of a depth from depth 0: 1,024 pixels per 100 depths.
float AbyssMeterOffset(uint32_t depth);
// The depth the descent map's scroll stands at (the map moves 12.8 pixels a depth).
float AbyssDepthOfScroll(float mapScroll);

// A named image of "gr_abyss" centred at (x, y), or with its top-left there; nothing when
// the group lacks it.
void DrawAbyssImage(const char* name, float x, float y, uint32_t colour, uint32_t layer, bool centred = true,
                    float scaleX = 1.0f, float scaleY = 1.0f);
// An item's icon (the item record's icon number) centred at (x, y).
void DrawAbyssItemIcon(int icon, float x, float y, uint32_t colour, uint32_t layer);
// The digits of text in a digit font from its left edge at x (rightAligned: ending at x),
// vertically centred at y; other characters leave a blank cell. Answers the drawn width.
float DrawAbyssDigits(AbyssDigitFont font, const char* text, float x, float y, uint32_t colour, uint32_t layer,
                      bool rightAligned);
// The depth meter beside the map: its segments, a label every 10 depths up to the goal
// (goal < 0: none, the meter runs on) and the ribbon at the goal, placed so the depth the
// map's scroll shows lies at pointerY.
void DrawAbyssMeter(float x, float pointerY, float mapScroll, int32_t goal, uint32_t layer);
// The player fighter's portrait with its top-left at (x, y) (fighter 11 in its alternate form
// has its own), over "select202.hip" when asked.
void DrawAbyssFighterArt(float x, float y, uint32_t layer, bool withBacking);
// The player fighter's portrait at (x, y) and the health bar at (barX, barY), as long as
// the health percentage of the fighter (or of the run while no battle runs).
void DrawAbyssPortrait(float x, float y, float barX, float barY, uint32_t layer);
