// The draw-command emitters game code draws with: each copies its arguments into a
// payload (draw_payloads.h) and appends one render command; nothing refers to caller
// data afterwards and nothing is drawn until the renderer executes the frame's commands.
// Every emitter answers 1 when stored and 0 when refused (a payload over 0x10000 bytes, a
// count out of range, or a full buffer). Main thread only.
#pragma once
#include <cstdint>

#include "engine/core/vx_math.h"
#include "engine/render/draw_payloads.h"

struct VX_ShaderDrawParam {
  const uint32_t* vertexRun = nullptr;
  const uint32_t* indexRun = nullptr;
  const uint32_t* shader = nullptr;
  float depth = 0.0f;
  uint32_t blendMode = 0;
  uint32_t placement = 0;
  uint32_t space = 0;  // 2 screen space
  uint32_t stageCount = 0;
  const uint32_t* listIds = nullptr;
  const uint32_t* textureIndices = nullptr;
  const uint32_t* stageTypes = nullptr;
  const uint32_t* stageColors = nullptr;  // null: every stage 0xFFFFFFFF
  uint32_t layer = 0;
  uint32_t primitive = 0;
  VX_Vector4 exPosition;
  VX_Vector4 exAngle;
  VX_Vector4 exScale{1, 1, 1, 1};
  const VX_Matrix* world = nullptr;  // null: identity
  uint32_t color = 0;
  uint32_t addColor = 0;
};

struct VX_PolygonDrawParam {
  const uint32_t* listId = nullptr;
  uint32_t textureIndex = 0;
  const uint32_t* paletteListId = nullptr;  // null: no palette
  uint32_t paletteIndex = 0;
  const uint32_t* shader = nullptr;  // null: -1
  float depth = 0.0f;
  uint32_t reserved = 0;
  uint32_t addColor = 0;
  uint32_t blendMode = 0;
  uint32_t flags = 0;
  uint32_t vertexCount = 0;
  const VX_PolygonVertex* vertices = nullptr;
  uint32_t layer = 0;
};

struct VX_MultiTexSpriteParam {
  const uint32_t* shader = nullptr;  // null: -1
  float depth = 0.0f;
  uint32_t color = 0xFFFFFFFF;
  uint32_t addColor = 0;
  uint32_t blendMode = 0;
  uint32_t flags = 0;
  uint32_t layer = 0;
  VX_Vector2 corners[4];
  VX_Vector2 uv0[4];
  VX_Vector4 exPosition;
  VX_Vector4 exAngle;
  VX_Vector4 exScale;
  VX_Vector2 uv1[4], uv2[4], uv3[4];
  uint32_t stageCount = 0;
  const uint32_t* listIds = nullptr;
  const uint32_t* textureIndices = nullptr;
  const uint32_t* stageTypes = nullptr;
  const uint32_t* stageColors = nullptr;     // null: 0xFFFFFFFF
  const VX_Vector2* uvOffsets = nullptr;     // null: (0, 0)
  const VX_Vector2* uvScales = nullptr;      // null: (1, 1)
  const VX_Matrix* world = nullptr;          // null: identity
};

namespace VX_Draw {

constexpr uint32_t kMaxModelColors = 10;

int Model(const uint32_t* modelId, const uint32_t* instanceId, const VX_Vector3* translation, const VX_Vector3* scale,
          const VX_Vector3* rotation, const uint32_t* shader, uint32_t frame, uint32_t blendMode, uint32_t placement,
          uint32_t addColor, uint32_t layer, uint32_t translucentLayer, const VX_Vector4* exPosition,
          const VX_Vector4* exScale, const VX_Vector4* exAngle, uint32_t colorCount, const uint32_t* colors,
          uint32_t overrideCount, const VX_ModelOverride* overrides);
int Command1004Ex(const uint32_t* vertexRun, const uint32_t* indexRun, const uint32_t* shader, float depth,
                  uint32_t blendMode, uint32_t placement, uint32_t space, uint32_t stageCount, const uint32_t* listIds,
                  const uint32_t* textureIndices, const uint32_t* stageTypes, uint32_t layer, uint32_t primitive,
                  const VX_Vector4* exPosition, const VX_Vector4* exAngle, const VX_Vector4* exScale,
                  const VX_Matrix* world, uint32_t color, uint32_t addColor, const uint32_t* stageColors);
int Command1004(const VX_ShaderDrawParam* param);
void Command1005(const uint32_t* listId, uint32_t textureIndex, const uint32_t* shader, uint32_t blendMode,
                 uint32_t placement, uint32_t pointCount, const VX_Vector3* positions, const uint32_t* colors,
                 float halfWidth, uint32_t layer, float firstV, float vPerLength, const float* widthFactors);
int Command1006(const VX_Vector2* p0, const VX_Vector2* p1, float z, uint32_t color, uint32_t blendMode, uint32_t layer,
                uint32_t placement);
int Command1007(const VX_RectDrawParam* param);
int Polygon(const VX_PolygonDrawParam* param);
int SpriteEx(const uint32_t* listId, uint32_t textureIndex, const uint32_t* paletteListId, uint32_t paletteIndex,
             const uint32_t* shader, float depth, uint32_t color, uint32_t addColor, uint32_t blendMode, uint32_t flags,
             uint32_t layer, const VX_Vector2* corners, const VX_Vector2* uvs, const VX_Vector4* exPosition,
             const VX_Vector4* exAngle, const VX_Vector4* exScale, uint32_t perVertexColors, uint32_t color1,
             uint32_t color2, uint32_t color3);
int Command100D(const VX_MultiTexSpriteParam* param);
// State commands: copy to a post-effect target (0x100F), clear to a colour (0x1012),
// draw into a post-effect target (0x1014), clear depth (0x1013), back to the frame (0x1015).
int Command(uint32_t layer, float depth, uint32_t placement, uint32_t target);
int Command1012(uint32_t layer, float depth, uint32_t placement, uint32_t color);
int Command1013(uint32_t layer, float depth, uint32_t placement);
int Command1014(uint32_t layer, float depth, uint32_t placement, uint32_t target);
int Command1015(uint32_t layer, float depth, uint32_t placement);
// Draws the whole layer into the post-effect target: 0x1014 placed first, 0x1015 last.
int Command1014And1015(uint32_t layer, float depth, uint32_t target);

}  // namespace VX_Draw
