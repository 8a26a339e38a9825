// Composite quads that battle, stage and UI code draw: each writes its own vertices and
// emits a shader draw (0x1004), or fills a sprite-with-stages record (0x100D), with the
// game shader and texture stages its effect needs: palette quads, strips between two
// edges, world quads, sprites over the screen copy, masked and layered sprites, and the
// tile wipe, and the two trail draws of a battle part that reads an object's work record.
// Each answers 1 when its command was stored, 0 when a stream or the buffer is full or the
// arguments are refused. Main thread only.
#pragma once
#include <cstdint>

#include "engine/core/vx_math.h"

struct VX_SpriteQuadParam {
  const uint32_t* listId = nullptr;
  uint32_t textureIndex = 0;
  const uint32_t* paletteListId = nullptr;  // null: no palette
  uint32_t paletteIndex = 0;
  float depth = 0.0f;
  uint32_t color = 0xFFFFFFFF;
  uint32_t addColor = 0;
  uint32_t blendMode = 1;
  uint32_t flags = 0;  // sprite draw flags
  uint32_t layer = 0;
  VX_Vector2 corners[4];
  VX_Vector2 uvs[4];
};

// One extra texture laid over a sprite; mode 2 adds it, mode 5 multiplies, others blend by alpha.
struct VX_SpriteLayerParam {
  const uint32_t* listId = nullptr;
  uint32_t textureIndex = 0;
  uint32_t color = 0xFFFFFFFF;
  uint32_t mode = 0;
  VX_Vector2 uvs[4];
};

struct VX_StripQuadParam {
  const uint32_t* listId = nullptr;
  uint32_t textureIndex = 0;
  const uint32_t* paletteListId = nullptr;
  uint32_t paletteIndex = 0;
  uint32_t unread = 0;
  float depth = 0.0f;
  uint32_t color = 0xFFFFFFFF;
  uint32_t addColor = 0;
  uint32_t blendMode = 1;
  uint32_t placement = 0;
  uint32_t layer = 0;
  const VX_Vector2* corners = nullptr;  // four
  const VX_Vector2* uvs = nullptr;      // four
  const VX_Vector4* exPosition = nullptr;
  const VX_Vector4* exAngle = nullptr;
  const VX_Vector4* exScale = nullptr;
};

// The level and direction maps a tile wipe reads per cell, repeating over the screen.
struct VX_TileWipeMaps {
  uint32_t threshold = 0;
  uint32_t cellSize = 16;
  uint32_t range = 1;
  uint32_t directionSize = 0;
  const uint8_t* directions = nullptr;
  uint32_t levelSize = 0;
  const uint8_t* levels = nullptr;
  int32_t rowStride = 0;
};

// The trail's reading of an object's 512-byte work record: word 0 the strength, words 1 to
// 3 the wipe's base, range and clock, then the direction map and the level map.
struct VX_TrailWork {
  static constexpr uint32_t kBytes = 512;
  static constexpr uint32_t kStrength = 0, kBase = 1, kRange = 2, kClock = 3;
  static constexpr uint32_t kDirections = 16, kDirectionCount = 256;
  static constexpr uint32_t kLevels = 272, kLevelCount = 240;
  static constexpr uint32_t kCellSize = 16;
  static constexpr int32_t kRowStride = 16;  // both maps are 16 cells wide

  static int32_t Word(const uint8_t* work, uint32_t n);
};

namespace VX_Draw {

constexpr uint32_t kMaxSpriteLayers = 3;

int PaletteQuadScreen(const uint32_t* listId, uint32_t textureIndex, const uint32_t* paletteListId,
                      uint32_t paletteIndex, uint32_t mustBeZero, const VX_Vector2* position,
                      const VX_Vector2* corners, const VX_Vector2* uvs);
int StripQuad(const VX_StripQuadParam* param, uint32_t segments);
int Quad3D(const uint32_t* listId, uint32_t textureIndex, const VX_Vector3* corners, const VX_Vector2* uvs,
           const VX_Vector4* exPosition, uint32_t color, uint32_t blendMode, uint32_t layer, float depth,
           uint32_t placement);
int SpriteWithScreenTexture(const VX_SpriteQuadParam* param);
int SpriteWithMask(const VX_SpriteQuadParam* param, uint32_t strength, const VX_SpriteLayerParam* layer);
// rect: x, y, w, h in pixels; nothing is drawn when w or h is negative.
int TileWipe(const VX_SpriteQuadParam* param, uint32_t strength, const VX_SpriteLayerParam* layer, const float* rect,
             uint32_t exColor, const VX_TileWipeMaps& maps);
int SpriteLayers(const VX_SpriteQuadParam* param, uint32_t count, const VX_SpriteLayerParam* layers);
int SpriteLayer(const VX_SpriteQuadParam* param, const VX_SpriteLayerParam* layer);

// The part with up to three extra texture sets, masked by the work record's strength word:
// 0x100D with the wipe shader (the plain sprite shader without sets).
int TrailSprite(const VX_SpriteQuadParam* param, int32_t strength, uint32_t count, const VX_SpriteLayerParam* layers);
// The part dissolving cell by cell: a tile wipe over the screen rectangle that `partMatrix`
// (cell pixels to screen) makes of `rect` (x, y, w, h in cell pixels), its cells' levels and
// directions from the work record's maps and its threshold the record's clock. Nothing is
// drawn once the clock has passed base + range (every cell gone). Reads the record only.
int RecordTrail(const VX_SpriteQuadParam* param, const VX_SpriteLayerParam* layer, const uint8_t* work,
                const float* rect, const VX_Matrix& partMatrix);

// The shader SpriteLayers picks for the layer count and the first two layers' modes.
uint32_t SpriteLayersShader(uint32_t count, uint32_t mode0, uint32_t mode1);

}  // namespace VX_Draw
