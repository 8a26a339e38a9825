// The player's abyss parameters on screen: four stat boxes (ATK, DEF, SPD, HET with the
// item counts) and the three skill names, each box flashing while its flash timer runs (a
// drawing counts the timer down). The abyss menu and the descent screen show them in the
// parameter window; the battle HUD shows the boxes while the get menu is open.
#pragma once
#include <cstdint>

// The layer the abyss screens draw their windows and texts on.
constexpr uint32_t kAbyssScreenLayer = 80;
// The layer of the screens' own fade, over everything they draw.
constexpr uint32_t kAbyssFadeLayer = kAbyssScreenLayer + 3;

// A text ID (or, with literal, the text itself) vertically centred at y, aligned at x as
// KS_SpriteDrawParam aligns; the abyss screens' one way of writing.
void DrawAbyssText(const char* text, float x, float y, uint32_t colour, uint32_t literal, uint32_t align,
                   uint32_t layer);
// The four stat boxes and three skill names of the player with their top-left at (x, y).
void DrawAbyssParams(float x, float y, uint32_t layer, float alpha);
// Skill slot `slot`'s name, or "ABY_ITEM_NONE"; flashing: tinted by (and counting down)
// its box's flash, else white in a box that flashes.
void DrawAbyssSkillName(int slot, float x, float y, uint32_t layer, float alpha, bool flashing);
// The parameter window: a frame with the boxes and names.
void DrawAbyssParamWindow(float x, float y, uint32_t layer);
// Both sides' four stat counts on the VS screen, faded by alpha.
void DrawAbyssVsParams(float alpha);
// The battle HUD's boxes while the get menu is open: the same seven boxes in "hako2.hip"
// panels on the player's side, the item icons when "gr_abyss" is loaded.
void DrawAbyssItemBoxes();
// "MaxDepth  %5d" with the fighter's best depth, below the player's side (abyss_mode.h).
void DrawAbyssMaxDepth(int32_t fighter);
