// What the training menu's frame and its drawing share: the panel's layers, the page
// colours, the sprite records' numbers and the info line the slot row sets.
#pragma once
#include <cstdint>

struct CMenuTextRecord;

namespace training_menu {

// The blue noise under the panel, the panel and its decorations, its texts; the command
// list (125) and the questions (130) stand over them.
constexpr uint32_t kNoiseLayer = 108, kPanelLayer = 110, kTextLayer = 112;
constexpr float kDepth = 0.5f;

constexpr uint32_t kPageColours[9] = {0xFFFFFF00, 0xFFFF00FF, 0xFF00FFFF, 0xFFFFB040, 0xFF40FFB0,
                                      0xFFB040FF, 0xFFFF8080, 0xFF80FF80, 0xFF8080FF};

// Sprite record numbers.
constexpr int32_t kCursorBar = 1, kLogo = 2, kFrameLeft = 26, kFrameRight = 27, kFrameMark = 28;
constexpr int32_t kDotLineTop = 29, kDotLineBottom = 30, kArrowLeft = 31, kArrowRight = 32, kPageTint = 33;
constexpr int32_t kEdgeLeft = 34, kEdgeRight = 35, kPageDots = 36;  // three a page from 36

// A sprite record's grey level (its red channel) as 0 to 1.
inline float Brightness(uint32_t colour) { return float((colour >> 16) & 0xFF) / 255.0f; }
inline uint32_t Grey(float level, uint32_t alpha = 0xFF) {
  const uint32_t v = uint32_t((level < 0.0f ? 0.0f : level > 1.0f ? 1.0f : level) * 255.0f + 0.5f);
  return alpha << 24 | v << 16 | v << 8 | v;
}

}  // namespace training_menu

// The info line of the training menu (the recorded fighter of the active slot), compact,
// above the help line; DrawMenu draws it while the menu keeps it alive.
CMenuTextRecord* GetTrainingInfoLine();
