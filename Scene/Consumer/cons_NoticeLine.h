// The notice line: a short text that slides in at the right of the screen, stays a time
// that grows with its width and fades out by itself. The front-end frame fades and draws
// it once per frame. Main thread only.
#pragma once
#include <cstdint>

#include "engine/core/name_buffer.h"

struct NoticeLine {
  VX_String64 text;
  int32_t framesLeft = 0;
  float fade = 0.0f;
  int32_t narrowSteps = 0;
};

NoticeLine* GetNoticeLine();
// A new text restarts the fade; it stays width x 0.3 + 120 frames.
void SetNoticeText(const char* text);
// One frame: the fade and, while visible and "gr_johchu" is ready, the drawing.
void UpdateNoticeLine(NoticeLine* line);
