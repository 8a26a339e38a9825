// Textured strips of the private routines (the trail ribbons, the laser beam, the chain
// ribbons): the camera's strip flags and zoom, and one ribbon command with a texture of
// the object's player looked up by name. Drawing only: nothing here touches simulated state.
#pragma once
#include <cstdint>

#include "engine/core/vx_math.h"

class OBJ_CBase;

struct StripStyle {
  uint32_t flags = 0;
  uint32_t blend = 1;
  uint32_t layer = 0;
  float width = 0.0f;
  float uOffset = 0.0f;
  float uScale = 0.0f;
  const float* widthFactors = nullptr;  // one per vertex, or null
};

// The strip's base flags with the camera filter bit of the view: 0x10 for view bit 0x1,
// else 0x20 for 0x2.
uint32_t StripFlags(uint32_t base);
// The base flags of the gimmicks' ribbons (laser, chain) and of the trail ribbons.
constexpr uint32_t kRibbonStripFlags = 0x60000000;
constexpr uint32_t kTrailStripFlags = 0x20000000;
// The shader the ribbons draw with.
inline constexpr uint32_t kStripShader = 9;
// The battle camera's zoom.
float CameraZoom();
// One ribbon command through the vertices; a texture that the player's lists lack draws
// with handle 0.
void DrawStrip(const OBJ_CBase* self, const char* texture, const StripStyle& style, uint32_t count,
               const VX_Vector3* vertices, const uint32_t* colours);
