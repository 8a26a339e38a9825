// The draw parameter record a battle object hands to its cell draw for each copy of its
// picture (the picture itself, an aura or an afterimage), and the table from a script's
// draw-layer number to the renderer's layer.
#pragma once
#include <cstdint>

struct DrawCellParam {
  float depthBias = 0.0f;  // always 0; not read
  float alpha = 1.0f;      // multiplies every part's alpha
  float scaleX = 1.0f;     // extra scales, applied only to auras and afterimages
  float scaleY = 1.0f;
  uint32_t blend = 0;  // 0: each part's own blend
  uint32_t multiplyColor = 0xFFFFFFFF;
  uint32_t addColor = 0;
};
static_assert(sizeof(DrawCellParam) == 28);

// Words of a cell's image part (chunk) that drawing reads.
enum : uint32_t {
  kChunkDepthClass = 8,
  kChunkDepthOffset = 9,  // f32
  kChunkAlpha = 10,       // f32
  kChunkBlend = 11,
  kChunkRotation = 12,  // f32 radians
  kChunkImage = 15,
  kChunkType = 16,
  kChunkNoAura = 17,
  kChunkPalette = 18,
};

// Script layer 1 to 15 to the renderer layer; any other number draws on layer 20.
uint32_t ScriptLayerToDrawLayer(int32_t scriptLayer);
