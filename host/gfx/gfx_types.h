// Values and records of the graphics device: formats, pools, usages, render states,
// blend factors, primitive kinds and vertex elements. Where the engine stores or passes
// one of these numbers, our enum uses the same value, so recorded data keeps its meaning.
#pragma once
#include <cstdint>

namespace host::gfx {

enum class Result : int32_t {
  Ok = 0,
  Fail = -1,
  DeviceLost = -2,
  DeviceNotReset = -3,
  InvalidCall = -4,
  NotAvailable = -5,
  OutOfMemory = -6,
};
inline bool Succeeded(Result r) { return r == Result::Ok; }

constexpr uint32_t MakeFourCC(char a, char b, char c, char d) {
  return uint32_t(uint8_t(a)) | uint32_t(uint8_t(b)) << 8 | uint32_t(uint8_t(c)) << 16 | uint32_t(uint8_t(d)) << 24;
}

enum Format : uint32_t {
  kFmtUnknown = 0,
  kFmtA8R8G8B8 = 21,
  kFmtX8R8G8B8 = 22,
  kFmtR5G6B5 = 23,
  kFmtX1R5G5B5 = 24,
  kFmtA1R5G5B5 = 25,
  kFmtA8 = 28,
  kFmtA2R10G10B10 = 35,
  kFmtL8 = 50,
  kFmtA8L8 = 51,
  kFmtD24S8 = 75,
  kFmtD16 = 80,
  kFmtIndex16 = 101,
  kFmtDXT1 = MakeFourCC('D', 'X', 'T', '1'),
  kFmtDXT2 = MakeFourCC('D', 'X', 'T', '2'),
  kFmtDXT3 = MakeFourCC('D', 'X', 'T', '3'),
  kFmtDXT4 = MakeFourCC('D', 'X', 'T', '4'),
  kFmtDXT5 = MakeFourCC('D', 'X', 'T', '5'),
};

bool IsCompressed(Format f);
bool IsDepthFormat(Format f);
// Bytes per pixel of an uncompressed format, bytes per 4x4 block of a compressed one.
uint32_t FormatUnitBytes(Format f);
// Bytes of one row of pixels (or of 4x4 blocks) of a level that is `width` pixels wide.
uint32_t RowPitch(Format f, uint32_t width);
// Rows of pixels (or of blocks) of a level that is `height` pixels high.
uint32_t RowCount(Format f, uint32_t height);

enum class Pool : uint32_t { Default = 0, Managed = 1, SystemMem = 2 };

enum Usage : uint32_t {
  kUsageRenderTarget = 0x1,
  kUsageDepthStencil = 0x2,
  kUsageWriteOnly = 0x8,
  kUsageDynamic = 0x200,
};

enum LockFlags : uint32_t { kLockDiscard = 0x2000, kLockReadOnly = 0x10 };

// How a buffer write treats what the buffer held: kept, dropped in the range, or dropped
// in the whole buffer (the storage is renewed).
enum class BufferWrite : uint8_t { Keep, DiscardRange, DiscardAll };

enum ClearFlags : uint32_t { kClearTarget = 1, kClearZBuffer = 2, kClearStencil = 4 };

enum class ResourceType : uint32_t { Surface = 1, Texture = 3 };

enum RenderState : uint32_t {
  kRsZEnable = 7,
  kRsFillMode = 8,
  kRsZWriteEnable = 14,
  kRsAlphaTestEnable = 15,
  kRsSrcBlend = 19,
  kRsDestBlend = 20,
  kRsCullMode = 22,
  kRsZFunc = 23,
  kRsAlphaRef = 24,
  kRsAlphaFunc = 25,
  kRsAlphaBlendEnable = 27,
  kRsFogEnable = 28,
  kRsFogColor = 34,
  kRsFogStart = 36,
  kRsFogEnd = 37,
  kRsLighting = 137,
  kRsMultisampleAntialias = 161,
  kRsMultisampleMask = 162,
  kRsColorWriteEnable = 168,
  kRsBlendOp = 171,
  kRsAntialiasedLineEnable = 176,
  kRsBlendFactor = 193,
  kRenderStateCount = 256,
};

enum Blend : uint32_t {
  kBlendZero = 1,
  kBlendOne = 2,
  kBlendSrcColor = 3,
  kBlendInvSrcColor = 4,
  kBlendSrcAlpha = 5,
  kBlendInvSrcAlpha = 6,
  kBlendDestAlpha = 7,
  kBlendInvDestAlpha = 8,
  kBlendDestColor = 9,
  kBlendInvDestColor = 10,
  kBlendSrcAlphaSat = 11,
  kBlendBlendFactor = 14,
  kBlendInvBlendFactor = 15,
};

enum BlendOp : uint32_t { kBlendOpAdd = 1, kBlendOpSubtract = 2, kBlendOpRevSubtract = 3, kBlendOpMin = 4, kBlendOpMax = 5 };

enum Cmp : uint32_t {
  kCmpNever = 1,
  kCmpLess = 2,
  kCmpEqual = 3,
  kCmpLessEqual = 4,
  kCmpGreater = 5,
  kCmpNotEqual = 6,
  kCmpGreaterEqual = 7,
  kCmpAlways = 8,
};

enum CullMode : uint32_t { kCullNone = 1, kCullCW = 2, kCullCCW = 3 };
enum FillMode : uint32_t { kFillPoint = 1, kFillWireframe = 2, kFillSolid = 3 };

enum class Primitive : uint32_t {
  PointList = 1,
  LineList = 2,
  LineStrip = 3,
  TriangleList = 4,
  TriangleStrip = 5,
  TriangleFan = 6,
};
// Vertices (or indices) that primCount primitives of the kind consume.
uint32_t VertexCountFor(Primitive p, uint32_t primCount);

enum class TexFilter : uint32_t { None = 0, Point = 1, Linear = 2 };

enum class MultiSample : uint32_t { None = 0, Two = 2, Four = 4 };

enum class SwapEffect : uint32_t { Discard = 1 };

constexpr uint32_t kPresentIntervalDefault = 0;
constexpr uint32_t kPresentIntervalOne = 1;
constexpr uint32_t kPresentIntervalImmediate = 0x80000000u;

enum CreateFlags : uint32_t { kCreateSoftwareVertexProcessing = 0x20, kCreateHardwareVertexProcessing = 0x40 };

enum DeclType : uint8_t { kDeclFloat1 = 0, kDeclFloat2 = 1, kDeclFloat3 = 2, kDeclFloat4 = 3, kDeclColor = 4, kDeclUnused = 17 };
enum DeclUsage : uint8_t {
  kUsagePosition = 0,
  kUsageBlendWeight = 1,
  kUsageBlendIndices = 2,
  kUsageNormal = 3,
  kUsageTexCoord = 5,
  kUsageTangent = 6,
  kUsageColor = 10,
};

struct VertexElement {
  uint16_t stream;
  uint16_t offset;
  uint8_t type;
  uint8_t method;
  uint8_t usage;
  uint8_t usageIndex;
};
constexpr VertexElement kDeclEnd = {0xFF, 0, kDeclUnused, 0, 0, 0};

// Shader attribute slot of an element; the GLSL sources declare their inputs at these.
enum AttribLocation : uint32_t {
  kAttribPosition = 0,
  kAttribColor = 1,
  kAttribTexCoord0 = 2,  // 2..5 for texture coordinates 0..3
  kAttribNormal = 6,
  kAttribTangent = 7,
  kAttribBlendIndices = 8,
  kAttribBlendWeight = 9,
  kAttribCount = 10,
};
// The slot an element feeds, or -1 when no shader input takes it.
int AttribFor(const VertexElement& e);

struct Rect {
  int32_t left, top, right, bottom;
};

struct Viewport {
  uint32_t x, y, width, height;
  float minZ, maxZ;
};

struct LockedRect {
  int32_t pitch;
  void* bits;
};

struct DisplayMode {
  uint32_t width, height, refreshRate;
  Format format;
};

struct Caps {
  uint32_t maxStreams;
  uint32_t maxPrimitiveCount;
  uint32_t maxVertexIndex;
  uint32_t maxTextureWidth;
  uint32_t maxTextureHeight;
};

struct SurfaceDesc {
  Format format;
  uint32_t width, height;
  Pool pool;
  uint32_t usage;
  MultiSample multiSample;
};

struct PresentParams {
  uint32_t backBufferWidth = 0;
  uint32_t backBufferHeight = 0;
  Format backBufferFormat = kFmtUnknown;
  uint32_t backBufferCount = 0;
  MultiSample multiSampleType = MultiSample::None;
  uint32_t multiSampleQuality = 0;
  SwapEffect swapEffect = SwapEffect::Discard;
  void* window = nullptr;
  uint32_t windowed = 0;
  uint32_t enableAutoDepthStencil = 0;
  Format autoDepthStencilFormat = kFmtUnknown;
  uint32_t flags = 0;
  uint32_t fullScreenRefreshRate = 0;
  uint32_t presentationInterval = kPresentIntervalDefault;
};

}  // namespace host::gfx
