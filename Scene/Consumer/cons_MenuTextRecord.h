// The help line and the control-tips line: two one-line records near the bottom of the
// screen that the focus owner keeps setting (UIText_SetIfOwner; every call keeps the line
// alive for three frames, only the owner of the top focus name changes the text). The
// front-end frame draws each while it is alive: a band sliding in from the right, the new
// text fading in over the previous one, a long text scrolling. Main thread only.
#pragma once
#include <cstdint>

#include "engine/core/name_buffer.h"

struct CResidentPack;

struct CMenuTextRecord {
  static constexpr int32_t kKeepAliveFrames = 3;
  static constexpr int32_t kRestX = 1400;
  static constexpr float kCompactLimit = 1248.0f;

  explicit CMenuTextRecord(int32_t lineMode = 0) : mode(lineMode) {}
  static void Init(CMenuTextRecord* record);
  static void Reset(CMenuTextRecord* record);
  // One frame of the line (answers 0): fades, eases the band and draws it when alive.
  static int32_t Draw(CMenuTextRecord* record);

  int32_t keepAlive = 0;
  int32_t mode;  // 0 the full band at y 674; else a compact box at y 631
  float fade = 0.0f;
  VX_String64 text;
  VX_String64 previousText;
  int32_t frames = 0, previousFrames = 0;
  float opacity = 0.0f, previousOpacity = 0.0f;
  float width = 0.0f, previousWidth = 0.0f;
  int32_t compact = 0, previousCompact = 0;
  int32_t x = kRestX;
  int32_t bandWidth = 0;
  int32_t showOverWindows = 0;  // set with text mode 1: shown while a message window is open
  int32_t markup = 0;
  int32_t measuredKind = 0;  // the device kind (VX_InputKind) the width was measured with
};

// The two shared lines.
CMenuTextRecord* GetHelpLine();
CMenuTextRecord* GetControlTipsLine();

// Keeps the record alive; when owner holds the top focus name and the text differs, the
// current text becomes the previous one and the new text fades in. Answers 0.
int32_t UIText_SetIfOwner(CMenuTextRecord* record, CResidentPack* textureSource, const char* text,
                          const VX_String32& owner, int32_t textMode, int32_t markup);
