// The renderer that owns the graphics device. It makes the device from the start-up
// record, begins and ends every frame for the render controller, draws the frame's layers
// into an off-screen target of the virtual size (1280 x 768) and stretches it onto the
// back buffer (whole, or into the destination rectangle after a black clear), paces and
// presents. A lost device skips frames until it can be reset; then every registered
// release delegate runs, the device is reset and every restore delegate runs. Display
// mode changes are prepared by SetDisplayMode and applied by the next BeginFrame.
// Extension points for the command execution, texts and model bones are set by their
// owners. With KS_DRAW=pictures in the environment (test runs) every frame is still built
// but drawn only when a picture is taken of it (SaveNextFrame). Main thread only.
#pragma once
#include <cstdint>
#include <memory>

#include "engine/core/frame_timer.h"
#include "engine/core/vx_math.h"
#include "engine/render/renderer.h"
#include "host/gfx/device.h"

class VX_CShader;

struct VX_RendererInitParam {
  uint32_t reserved0 = 1;
  void* window = nullptr;  // the game window (host::NativeWindow()); null: off-screen
  uint32_t windowed = 1;
  uint32_t clearColor = 0;
  uint32_t height = 768;
  uint32_t width = 1280;
  uint32_t reserved6 = 0xFF000000;
  uint32_t destination[4] = {0, 0, 0, 0};  // left, top, right, bottom; 0 right/bottom: the size
  uint32_t source[4] = {0, 0, 1280, 768};
  uint32_t stretchToFull = 1;
  uint32_t multisample = 0;
};

class VXSTEAM_CRenderer : public VX_CRenderer {
 public:
  static constexpr uint32_t kPostEffectTargets = 8;
  static constexpr uint32_t kBonePalette = 60;
  // Tries of the windowed fall-back reset in one ApplyDisplayMode; later frames go on
  // through CheckDevice.
  static constexpr uint32_t kFallbackResetTries = 3;

  using CommandHandler = int (*)(VXSTEAM_CRenderer* renderer, uint32_t offset);
  using FrameHook = void (*)(VXSTEAM_CRenderer* renderer);
  using NodeDrawer = int (*)(VXSTEAM_CRenderer* renderer, VX_CRenderStreamNode* node);
  // Passes out the bone matrices of a model-object instance; answers their count.
  using BoneSource = uint32_t (*)(int32_t source, uint32_t item, const VX_Matrix** bones);
  // Told before (done 0) and after (done 1) each node a layer draws: frame traces.
  using NodeObserver = void (*)(const VX_CRenderStreamNode* node, uint32_t layer, int done);

  static VXSTEAM_CRenderer* Get();
  VXSTEAM_CRenderer();
  ~VXSTEAM_CRenderer() override;

  uint32_t* GetPostEffectTarget(uint32_t n) override;
  virtual int InitDevice(const VX_RendererInitParam& param);
  virtual int BeginFrame();
  virtual int EndFrame();
  // Runs the command at the offset through the handler its opcode registered; 0 without one.
  virtual int ExecuteCommand(uint32_t offset);

  int SetDisplayMode(uint32_t width, uint32_t height, uint32_t windowed, uint32_t level);
  // 1 when the last mode change was refused and the renderer fell back to a 1280 x 768 window.
  uint32_t DisplayModeFellBack() const { return fellBack_; }
  int SetViewport(uint32_t x, uint32_t y, uint32_t width, uint32_t height, float minZ, float maxZ);
  // 0 ready, 1 still lost, 2 error.
  int CheckDevice();
  int ReleaseDeviceResources();
  int RestoreDeviceResources();

  // The drawing of EndFrame: the layers into the off-screen target, which is then copied
  // onto the back buffer. The layers keep their nodes until the next BeginFrame, so a
  // benchmark draws a kept frame again with it.
  void DrawFrame();
  // Layer drawing.
  int DrawAllLayers();
  int DrawLayer(uint32_t layer);
  // Finds the drawing nodes of the frame that a later node covers whole (frame_occlusion.cpp):
  // the nodes numbered hiddenFrom_ to hiddenTo_ - 1 in draw order are not drawn. Also finds
  // the last node that tests depth: the nodes after it, from depthReadTo_ on, write depth
  // no node reads, so they write none.
  void FindHiddenNodes();
  int DrawGeometryNode(VX_CRenderStreamNode* node);
  // The light bloom's passes after its bright part (bloom_chain.cpp): when every later
  // node that reads what the bright part began is a Gaussian pass or the bloom's added
  // draw, those are drawn only when the bright part let a pixel through.
  void PlanBloomChain(const VX_CRenderStreamNode* pickup);
  bool InBloomChain(const VX_CRenderStreamNode* node) const;

  // Asks, for the frame whose commands are being recorded, that the layers drawn before
  // `layer` in the layer order be put back from a copy kept of them while their nodes stay
  // as they were (a halted battle under a menu); BeginFrame takes the ask for the frame it
  // begins, and a frame without one lets the copy go (kept_frame.cpp).
  void KeepLayersBelow(uint32_t layer) { keepAsked_ = layer; }

  // Performance markers: a named event (printf format, at most 255 characters) around the
  // device calls until EndEvent; geometry nodes are wrapped when markers are on.
  void BeginEvent(const char* format, ...) __attribute__((format(printf, 2, 3)));
  void EndEvent();
  void SetPerformanceMarkers(uint32_t on) { markers_ = on; }

  // Destroys the device and forgets the start-up record (tests and shut-down).
  void Shutdown();

  host::gfx::Device* GetDevice() const { return device_.get(); }
  host::gfx::Surface* OffscreenTarget() const { return offscreen_; }
  // Whether frames are drawn only when a picture is taken of them (or kept drawn by
  // KeepFrameDrawn); read from KS_DRAW by InitDevice. A test switches it off before the
  // frames it reads back itself.
  void SetDrawOnDemand(uint32_t on) { drawOnDemand_ = on; }
  host::gfx::Surface* BackBuffer() const { return backBuffer_; }
  int SupportsA8() const { return a8_; }
  uint32_t IsLost() const { return lost_; }
  uint32_t SceneBegun() const { return sceneBegun_; }
  uint32_t BackBufferWidth() const { return current_->backBufferWidth; }
  uint32_t BackBufferHeight() const { return current_->backBufferHeight; }
  uint32_t OffscreenWidth() const { return source_[2]; }
  uint32_t OffscreenHeight() const { return source_[3]; }
  const host::gfx::PresentParams& CurrentParams() const { return *current_; }

  void SetDestinationRect(uint32_t left, uint32_t top, uint32_t right, uint32_t bottom);
  void SetStretchToFull(uint32_t on) { stretchToFull_ = on; }
  void SetClearColor(uint32_t color) { clearColor_ = color; }
  void SetFog(uint32_t enabled, uint32_t color) {
    fogEnabled_ = enabled;
    fogColor_ = color;
  }
  void SetAntialias(uint32_t on) { antialias_ = on; }
  void SetFrameTimer(VX_FrameTimer* timer) { frameTimer_ = timer; }
  void SetCommandHandler(uint32_t opcode, CommandHandler handler);
  void SetTextNodeBuilder(FrameHook hook) { textNodeBuilder_ = hook; }
  void SetTextDrawer(NodeDrawer drawer) { textDrawer_ = drawer; }
  void SetBoneSource(BoneSource source) { boneSource_ = source; }
  void SetNodeObserver(NodeObserver observer) { nodeObserver_ = observer; }
  // Writes the picture the next EndFrame presents (the back buffer) to a PNG file; the null
  // device writes none.
  void SaveNextFrame(const char* path);

  // The centred rectangle of the largest size with the source's aspect inside the
  // destination (letterbox or pillarbox).
  static void FitRect(uint32_t srcWidth, uint32_t srcHeight, uint32_t dstWidth, uint32_t dstHeight, uint32_t* rect);

 private:
  int BuildPresentParams(host::gfx::PresentParams* record, const host::gfx::DisplayMode& mode, uint32_t windowed);
  void ChooseMultiSample(host::gfx::PresentParams* record, uint32_t level, uint32_t windowed);
  void ChooseFullScreenMode(host::gfx::PresentParams* record, uint32_t windowed);
  void ApplyDisplayMode();
  void SetState(uint32_t state, uint32_t value, uint32_t* cache);
  void ApplyBlendMode(uint32_t mode);
  void PlaceWindow();
  int BindStages(VX_CShader* shader, VX_CRenderStreamNode* node);
  // The kept frame: where in the layer order the kept layers end (-1: nothing kept this
  // frame), whether they are put back rather than drawn and how many nodes they hold; the
  // copy is taken or put back as that entry of the order is reached (KeepOrRestoreFrame),
  // and let go when not asked.
  int32_t PlanKeptFrame(bool* restore, uint32_t* keptNodes);
  void KeepOrRestoreFrame(bool restore);
  uint64_t KeptLayersDigest(int32_t end);
  uint32_t CountLayerNodes(uint32_t layer);
  void ReleaseKeptFrame();
  // Fills level 0 of the texture with the colour; the off-screen target is drawn into again.
  void ClearTexture(host::gfx::Texture* texture, uint32_t colour);

  std::unique_ptr<host::gfx::Device> device_;
  void* window_ = nullptr;
  host::gfx::PresentParams windowedParams_, fullScreenParams_;
  host::gfx::PresentParams* current_ = &windowedParams_;
  uint32_t requestedWidth_ = 1280, requestedHeight_ = 768, multisample_ = 0;
  uint32_t clearColor_ = 0;
  host::gfx::Format targetFormat_ = host::gfx::kFmtA8R8G8B8;
  int a8_ = 1;
  host::gfx::Caps caps_ = {};
  uint32_t destination_[4] = {}, source_[4] = {0, 0, 1280, 768};
  uint32_t stretchToFull_ = 1;
  host::gfx::Surface* backBuffer_ = nullptr;
  host::gfx::Surface* backDepth_ = nullptr;
  host::gfx::Surface* offscreen_ = nullptr;
  host::gfx::Surface* offscreenDepth_ = nullptr;
  uint32_t lost_ = 0, sceneBegun_ = 0;
  uint32_t drawOnDemand_ = 0;
  uint32_t fellBack_ = 0;
  // Render-state caches (compared before calling the device).
  uint32_t zEnable_ = 0, zWrite_ = 0, zFunc_ = 0, alphaTest_ = 0, srcBlend_ = 0, destBlend_ = 0, blendOp_ = 0,
           blendFactor_ = 0, blendMode_ = 0, fogOn_ = 0;
  host::gfx::IndexBuffer* currentIndices_ = nullptr;
  uint32_t textureTarget_ = 0;
  // While the layers are drawn, the entry of the layer order being drawn (null otherwise);
  // a scratch section no later node reads is skipped until its end.
  const int32_t* drawingOrder_ = nullptr;
  bool skippingSection_ = false;
  uint32_t drawSeq_ = 0, hiddenFrom_ = 0, hiddenTo_ = 0, depthReadTo_ = UINT32_MAX;
  // The off-screen target holds only the colour of its last clear: nothing drawn over it
  // since (a copy of it is then that colour).
  uint32_t frameCleared_ = 0, frameColour_ = 0;
  // The geometry node being drawn is the first on the off-screen target since its clear to
  // transparent black.
  bool overClear_ = false;
  // The frame's bloom passes drawn only when its bright part holds a pixel.
  static constexpr uint32_t kBloomChainMax = 16;
  const VX_CRenderStreamNode* bloomChain_[kBloomChainMax] = {};
  uint32_t bloomChainCount_ = 0;
  uint32_t targetList_ = 0;  // the texture list of the post-effect target drawn into, 0 the frame
  uint32_t fogColor_ = 0, fogEnabled_ = 0, antialias_ = 0, markers_ = 0;
  uint32_t postEffectTargets_[kPostEffectTargets] = {};
  VX_Matrix bones_[kBonePalette];
  VX_FrameTimer* frameTimer_ = nullptr;
  CommandHandler handlers_[0x16] = {};
  FrameHook textNodeBuilder_ = nullptr;
  NodeDrawer textDrawer_ = nullptr;
  BoneSource boneSource_ = nullptr;
  NodeObserver nodeObserver_ = nullptr;
  uint32_t keepAsked_ = 0, keepBelow_ = 0;
  host::gfx::Surface* keptFrame_ = nullptr;
  uint64_t keptDigest_ = 0;
  char savePath_[256] = {};
};

// Process-wide flags beside the renderer.
extern uint8_t g_VX_Windowed;
extern uint8_t g_VX_ModeChangePending;
