/*
 * Gives a text draw record its defaults, on construction and again whenever a caller resets it for
 * reuse.
 */
#include "Scene/Consumer/cons_SpriteDrawParam.h"

KS_SpriteDrawParam::KS_SpriteDrawParam()
    : measured(0), lineCount(0), width(0), glyphCount(0), resolvedText(nullptr), status(0) {
  Reset();
}

void KS_SpriteDrawParam::Reset() {
  textGroup = nullptr;
  measured = 0;
  // With no lines counted, what the line tables still hold is not part of any layout.
  lineCount = 0;
  width = 0;
  glyphCount = 0;
  resolvedText = nullptr;
  status = 0;
  x = 100.0f;
  y = 100.0f;
  z = 0.5f;
  renderLayer = 137;
  text = nullptr;
  colour = 0xFFFFFFFF;
  align = kAlignLeft;
  scrollClock = -1;
  scrollWidth = -1;
  lineHeight = 36.0f;
  centreVertically = 0;
  literal = 0;
  bilinear = 0;
  transform = nullptr;
  scale = 1.0f;
  flags = 0;
  reveal = -1.0f;
  maxWidth = 0;
  font = 0;
  args[0] = args[1] = nullptr;
}
