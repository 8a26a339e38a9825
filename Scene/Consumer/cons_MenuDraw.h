// The drawing of a menu: the option window drawn from a layout record, or the menu's own
// window drawn from its items' rectangles (items, their parts and the cursor), and the
// image helpers both share. CMenuItemManager::Draw picks the form and ends with the help
// line and the control tips of the menu holding the focus. Main thread only.
#pragma once
#include <cstdint>

struct CMenuItem;
struct CResidentPack;
struct KS_TextTransform;
struct MenuWindowLayout;
class CMenuItemManager;

void DrawLayoutWindow(MenuWindowLayout* layout);
void DrawMenuItem(CMenuItem* item, const KS_TextTransform* transform, int32_t isCursor, int32_t word,
                  CMenuItemManager* menu);
void DrawMenuCursor(CMenuItemManager* menu, const char* image, float depth, int32_t layer, uint32_t blend,
                    const KS_TextTransform* transform);

// The texture handle of a group's image (null: "gr_johchu"), with its fallback.
uint32_t MenuImage(const CResidentPack* group, const char* name);
// The image of a handle stretched over the rectangle (centred: (x, y) is its middle).
void DrawMenuHandle(uint32_t handle, float x, float y, float w, float h, float z, int32_t layer, uint32_t colour,
                    uint32_t blend, int32_t centred, const KS_TextTransform* transform);
// The same by image name.
void DrawMenuImage(const CResidentPack* group, const char* name, float x, float y, float w, float h, float z,
                   int32_t layer, uint32_t colour, uint32_t blend, int32_t centred, const KS_TextTransform* transform);
// A text ID (or, raw, the text itself) vertically centred on y (hanging from y, its top
// there, without `middle`) at depth 0.5, on the "gr_johchu" text hook; a fit width above 0
// squeezes a wider text into it, a marquee value of 0 or more scrolls it.
void DrawMenuText(const char* text, float x, float y, uint32_t colour, uint32_t align, int32_t raw, uint32_t flags,
                  int32_t layer, const KS_TextTransform* transform, int32_t fitWidth = 0, int32_t marquee = -1,
                  bool middle = true);
// The colour's alpha scaled by a, clamped to 0..1.
uint32_t WithAlpha(uint32_t colour, float a);
