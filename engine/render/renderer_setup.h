// The renderer's start-up resources, made by the renderer start-up step in this order
// after the device and the node pool: the render streams, the shader table with the
// engine kinds and then the game kinds, the camera, the system font with the text queue,
// and the eight post-effect targets; also the display-mode lists and the sphere test the
// model drawing culls with. The stream ids, shader-kind map and camera index are kept
// here beside the renderer. Main thread only.
#pragma once
#include <cstdint>

#include "engine/core/vx_math.h"
#include "engine/render/display_modes.h"
#include "engine/render/shader.h"

class VXSTEAM_CRenderer;

// Render streams in creation order.
enum VX_RenderStream : uint32_t {
  kStreamStaticIndex = 0,
  kStreamIndex = 1,
  kStreamSimple = 2,
  kStreamModel = 3,
  kStreamModelDynamic = 4,
  kStreamSprite = 5,
  kStreamPostEffect = 6,
  kStreamParticle = 7,
  kStreamSpriteLarge = 8,
  kStreamCount = 9,
};

struct VX_RenderStreamSizes {
  uint32_t runCapacity = 3000;
  uint32_t sizes[kStreamCount] = {400000, 100000, 2000, 200000, 2000, 8000, 20, 20000, 20000};
};

struct VX_EngineShaderParam {
  uint32_t count = 55;
  float screenWidth = 1280.0f;
  float screenHeight = 768.0f;
};

struct VX_DebugFontParam {
  uint32_t entries = 512;
  uint32_t fonts = 20;
  uint32_t height = 16;
};

struct VX_PostEffectTargetSize {
  uint32_t width, height;
};
// Sizes of post-effect targets 0..7: 512 x 512, the off-screen size three times, then
// 512 x 256, 256 x 128, 512 x 256, 256 x 128.
extern const VX_PostEffectTargetSize kVX_PostEffectTargetSizes[8];

class VX_RendererSetup {
 public:
  static int CreateRenderStreams(const VX_RenderStreamSizes& sizes);
  // The shader table with count slots, a zeroed kind map and the engine kinds 0..10.
  static int CreateEngineShaders(const VX_EngineShaderParam& param);
  // 0 when the kind is past the table; else makes the shader and notes its index.
  static int RegisterShaderKind(uint32_t kind, VX_CShaderFactory* factory);
  // Registers the game kinds 11..54 in kind order; 1 when all were added.
  static int RegisterGameShaderKinds(float screenWidth, float screenHeight);
  static int CreateCamera();
  // The system font's texture and the text queue; 0 when the font cannot be made.
  static int CreateDebugFont(const VX_DebugFontParam& param);
  static int AllocPostEffectTargets(uint32_t n);
  static int CreatePostEffectTarget(uint32_t n, uint32_t width, uint32_t height, uint32_t bits, uint32_t levels);
  // Every step above with the system's sizes, the post-effect targets at the off-screen size.
  static int CreateAll(float screenWidth, float screenHeight);

  static const VX_ResolutionEntry* GetResolutionList(uint32_t* count, uint32_t windowed);
  // 1 when the sphere (centre x, y, z, radius) lies wholly outside the camera's view volume.
  static int IsSphereCulled(const VX_Matrix& world, const float* sphere);

  static uint32_t StreamId(uint32_t stream);
  static uint32_t ShaderIndex(uint32_t kind);
  static uint32_t CameraIndex();
  // The texture list of the system font (0 before CreateDebugFont).
  static uint32_t SystemFontList();
  static uint32_t SystemFontHeight();
  // Forgets the tables (the renderer is going away, or a test starts over).
  static void Reset();
  // Releases every device object the start-up made (texture lists, joint cache, shaders,
  // streams, models, the camera) and then the device itself, while its window still
  // exists; the renderer can be started again afterwards.
  static void DestroyAll();
};
