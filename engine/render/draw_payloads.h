// Byte layouts of the render commands' payloads (little-endian words, no padding): what
// the emitters write and the renderer's execution reads. A texture reference is a
// (texture-list id, texture index) pair; colours are ARGB; depths are sort depths.
#pragma once
#include <cstdint>

#include "engine/core/vx_math.h"

enum VX_RenderOpcode : uint32_t {
  kCmdLine3D = 0x1000,
  kCmdNop1 = 0x1001,
  kCmdNop2 = 0x1002,
  kCmdModel = 0x1003,
  kCmdShaderDraw = 0x1004,
  kCmdRibbon = 0x1005,
  kCmdLine2D = 0x1006,
  kCmdRect = 0x1007,
  kCmdSizedSprite = 0x1008,
  kCmdSizedSpriteList = 0x1009,
  kCmdPolygon = 0x100A,
  kCmdSprite = 0x100B,
  kCmdParticles = 0x100C,
  kCmdMultiTexSprite = 0x100D,
  kCmdUnused0E = 0x100E,
  kCmdCopyToPostEffect = 0x100F,
  kCmdStateNode = 0x1010,
  kCmdUnused11 = 0x1011,
  kCmdClearColor = 0x1012,
  kCmdClearDepth = 0x1013,
  kCmdBeginPostEffect = 0x1014,
  kCmdEndPostEffect = 0x1015,
};

// Sprite draw flags of 0x1008 to 0x100D.
enum : uint32_t {
  kSpritePalette = 0x1,
  kSpritePaletteFlag100 = 0x2,
  kSpritePaletteFlag200 = 0x4,
  kSpriteVariantMask = 0x30,
  kSpriteAnchorX = 0x100,
  kSpriteAnchorY = 0x200,
  kSpriteMirrorU = 0x1000,
  kSpriteMirrorV = 0x2000,
  kSpriteDepthTest = 0x10000,
  kSpriteNoDepth = 0x20000,
  kSpriteAlphaTestOff = 0x80000,
  kSpriteFlatZ = 0x100000,
  kSpriteFirst = 0x1000000,
  kSpriteLast = 0x2000000,
};

struct VX_TexRef {
  uint32_t list = 0;
  uint32_t index = 0;
};

struct VX_Line3DPayload {
  uint32_t layer;
  float p0[3], p1[3];
  uint32_t color0, color1;
  uint32_t blendMode;
};
static_assert(sizeof(VX_Line3DPayload) == 40);

struct VX_ModelOverride {
  uint32_t type;
  uint32_t shader;
  uint32_t textureCount;
  uint32_t listIds[3];
  uint32_t stageTypes[3];  // low half used
  uint32_t unread[12];
};
static_assert(sizeof(VX_ModelOverride) == 84);

struct VX_ModelPayload {
  uint32_t modelId;
  uint32_t instanceId;
  uint32_t translucentLayer;
  uint32_t layer;
  float translation[3];
  float scale[3];
  float rotation[3];
  uint32_t shader;
  uint32_t frame;
  uint32_t blendMode;
  uint32_t reserved;
  uint32_t placement;
  uint32_t colorCount;
  uint32_t colors[10];
  uint32_t addColor;
  VX_Vector4 exPosition;
  VX_Vector4 exScale;  // scale before angle in this payload only
  VX_Vector4 exAngle;
  uint32_t overrideCount;
  // VX_ModelOverride[overrideCount] follow
};
static_assert(sizeof(VX_ModelPayload) == 172);

struct VX_ShaderStagePayload {
  uint32_t list;
  uint32_t index;  // low 16 bits used
  uint32_t type;   // low 16 bits used
  uint32_t color;
};

struct VX_ShaderDrawPayload {
  uint32_t vertexRun;
  uint32_t indexRun;
  uint32_t shader;
  uint32_t layer;
  float depth;
  uint32_t reserved0;
  uint32_t blendMode;
  uint32_t reserved1;
  uint32_t placement;
  uint32_t space;  // 2 screen space
  uint32_t stageCount;
  uint32_t primitive;
  VX_Vector4 exPosition, exAngle, exScale;
  VX_Matrix world;
  uint32_t color;
  uint32_t addColor;
  // VX_ShaderStagePayload[stageCount] follow
};
static_assert(sizeof(VX_ShaderDrawPayload) == 168);
static_assert(sizeof(VX_ShaderStagePayload) == 16);

struct VX_RibbonPoint {
  float position[3];
  uint32_t color;
};

struct VX_RibbonPayload {
  VX_TexRef texture;
  uint32_t shader;
  uint32_t layer;
  uint32_t blendMode;
  uint32_t placement;
  float halfWidth;
  uint32_t pointCount;
  float firstV;
  float vPerLength;  // 0 spreads V evenly
  uint32_t flags;    // bit 0: width factors follow the points
  // VX_RibbonPoint[pointCount], then float[pointCount] with flag bit 0
};
static_assert(sizeof(VX_RibbonPayload) == 44);

struct VX_Line2DPayload {
  uint32_t placement;
  uint32_t layer;
  float p0[2], p1[2];
  float z;
  uint32_t color0, color1;
  uint32_t blendMode;
};
static_assert(sizeof(VX_Line2DPayload) == 40);

// Flags of a rectangle record.
enum : uint32_t {
  kRectFilled = 0x1,
  kRectCorners = 0x2,
  kRectNoDepthWrite = 0x4,
  kRectNoDepthTest = 0x8,
  kRectPlain = 0x10,
  kRectFirst = 0x20,
  kRectLast = 0x40,
};

struct VX_RectDrawParam {
  static constexpr uint32_t kNoLayer = 0xFFFFFFFF;
  uint32_t layer = kNoLayer;
  VX_Vector2 corner[4];  // position and size, or four corners with kRectCorners
  float depth = 0.0f;
  uint32_t color = 0xFFFFFFFF;
  uint32_t blendMode = 1;
  uint32_t flags = 0;

  void Reset() { *this = VX_RectDrawParam(); }
};
static_assert(sizeof(VX_RectDrawParam) == 52);

struct VX_SizedSpritePayload {
  VX_TexRef texture;
  VX_TexRef palette;
  uint32_t shader;
  uint32_t layer;
  float position[2];
  float uv0[2];
  float uv1[2];
  float scale[2];
  float pivot[2];
  float z;
  uint32_t reserved;
  uint32_t color;
  uint32_t addColor;
  uint32_t blendMode;
  uint32_t flags;
};
static_assert(sizeof(VX_SizedSpritePayload) == 88);

struct VX_PolygonVertex {
  float x = 0, y = 0, u = 0, v = 0;
  uint32_t color = 0xFFFFFFFF;
  uint32_t reserved = 0;
};
static_assert(sizeof(VX_PolygonVertex) == 24);

// Head of 0x100A; 0x1009 reads the words at 24 and 32 as the common position and scale.
struct VX_PolygonPayload {
  VX_TexRef texture;
  VX_TexRef palette;
  uint32_t shader;
  uint32_t layer;
  float origin[2];  // written (0, 0)
  float scale[2];   // written (1, 1)
  float depth;
  uint32_t reserved;
  uint32_t addColor;
  uint32_t blendMode;
  uint32_t flags;
  uint32_t vertexCount;
  // VX_PolygonVertex[vertexCount], then 24 reserved bytes
};
static_assert(sizeof(VX_PolygonPayload) == 64);
constexpr uint32_t kPolygonTailBytes = 24;

struct VX_SizedSpriteEntry {
  float origin[2];
  float size[2];
  float pivot[2];
};
static_assert(sizeof(VX_SizedSpriteEntry) == 24);

struct VX_SpritePayload {
  VX_TexRef texture;
  VX_TexRef palette;
  uint32_t shader;
  uint32_t layer;
  float depth;
  uint32_t color0;
  uint32_t addColor;
  uint32_t blendMode;
  uint32_t flags;
  VX_Vector2 corners[4];
  VX_Vector2 uvs[4];
  VX_Vector4 exPosition, exAngle, exScale;
  uint32_t colors[3];  // vertices 1 to 3
};
static_assert(sizeof(VX_SpritePayload) == 168);

struct VX_MultiTexStagePayload {
  uint32_t list;
  uint32_t index;
  uint32_t type;
  uint32_t color;
  float uvOffset[2];
  float uvScale[2];
};
static_assert(sizeof(VX_MultiTexStagePayload) == 32);

struct VX_MultiTexSpritePayload {
  uint32_t shader;
  uint32_t layer;
  float depth;
  uint32_t color;
  uint32_t addColor;
  uint32_t blendMode;
  uint32_t flags;
  VX_Vector2 corners[4];
  VX_Vector2 uv0[4];
  VX_Vector4 exPosition, exAngle, exScale;
  VX_Vector2 uv1[4], uv2[4], uv3[4];
  VX_Matrix world;
  uint32_t stageCount;
  // VX_MultiTexStagePayload[stageCount] follow
};
static_assert(sizeof(VX_MultiTexSpritePayload) == 304);

struct VX_StatePayload {
  uint32_t layer;
  float depth;
  uint32_t placement;
  uint32_t argument;  // post-effect target number, or the clear colour
  uint32_t reserved[4];
};
static_assert(sizeof(VX_StatePayload) == 32);
