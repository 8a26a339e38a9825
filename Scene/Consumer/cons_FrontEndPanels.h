// The front end's decorated drawing, all from images of "gr_johchu": framed windows,
// bands, bars and row lines (DrawFrameWindow by kind), inline icons (DrawTextIcon), pad
// button glyphs, the busy bar and the centred notice panel, the tips line, the completion
// line and the replay list row. A timer of -1 animates with the application's frame
// count. Stateless; main thread only.
#pragma once
#include <cstdint>

#include "Scene/Consumer/cons_SpriteDrawParam.h"
#include "engine/core/timer.h"

struct CResidentPack;
struct GAME_CReplaySummary;

// Window decoration kinds.
enum : int32_t {
  kFrameWindowLarge = 3,
  kFrameWindowLargeBack = 4,
  kFrameWindowLargeFrame = 5,
  kFrameWindowGeneral = 6,
  kFrameWindowCardBack = 7,
  kFrameWindowCardTop = 8,
  kFrameWindowRowLine = 9,
  kFrameWindowBar = 10,
  kFrameWindowRedBar = 11,
  kFrameWindowSideBand = 12,
};

// centred: (x, y) is the rectangle's middle. variant & 7 places the side band's crest.
void DrawFrameWindow(int32_t kind, float x, float y, float w, float h, float z, int32_t layer, uint32_t colour,
                     int32_t timer, int32_t centred, uint32_t variant);
// An icon code of LookupTextKeyword at (x, y); answers its advance (draw 0: only that).
int32_t DrawTextIcon(const CResidentPack* pack, int32_t icon, float x, float y, float z, int32_t layer,
                     uint32_t colour, int32_t draw, const KS_TextTransform* transform, int32_t blend);
// Button 0 to 3 over the pad button base.
void DrawPadButtonGlyph(int32_t button, float x, float y, float z, int32_t layer, uint32_t colour);
// The small controller-number icon of a player's pad (0 to 3, or kCurrentSidePlayer for
// the current side's): that pad's glyph at (x, y); nothing for another number.
void DrawPadNumberIcon(int32_t player, float x, float y, float alpha, float z, int32_t layer);
// A 210 x 24 bar centred on (x, y - 1) with the marker (0 to 180) along it.
void DrawBusyBar(float x, float y, float z, uint32_t colour, int32_t layer, float marker);
// The centred notice panel of a text ID; with a bar: the busy bar while progress is below
// 0, else a bar filled to progress (0 to 1).
void DrawInfoPanel(const char* text, int32_t withBar, int32_t yOffset, int32_t layer, float progress);
// A player's name as it stands (or none) and a text ending at 1000 - right on a band to the
// screen's right edge.
void DrawTipsLine(const char* text, const char* prefix, float right, float y, uint32_t bandColour,
                  uint32_t textColour, int32_t layer);
// A name with its completion percentage on a side band, in the menu font.
void DrawCompletionLine(const char* name, int32_t layout, float x, float y, float z, int32_t layer, uint32_t colour,
                        int32_t percent, int32_t expert, int32_t extraMarks);

struct ReplayListEntry {
  VX_DateTime date;
  int32_t result = 0;  // 0 player 1 won, 1 player 2 won, 2 draw
  char names[2][32] = {};
  int32_t fighters[2] = {};
};
// The row of a replay summary: dated by its save time (its recording time when it was
// never saved), with its result, names and fighters.
ReplayListEntry ReplayListEntryOf(const GAME_CReplaySummary& summary);
void DrawReplayListEntry(float x, float y, float z, int32_t layer, uint32_t colour, int32_t vsBlend,
                         int32_t showResult, int32_t newFileRow, int32_t colourIcons, const ReplayListEntry* entry,
                         const KS_TextTransform* transform);
