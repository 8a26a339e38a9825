// A renderer on the off-screen device (GL, or the null device) with the engine shaders,
// vertex streams, one camera and a few texture lists, and helpers that queue quads.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/render/device_renderer.h"
#include "engine/render/render_stream_node.h"
#include "host/gfx/device.h"
#include "tools/kit/byte_writer.h"

struct Quad {
  float x0 = 0, y0 = 0, x1 = 1280, y1 = 768, z = 0;
  uint32_t color = 0xFFFFFFFF;
  uint32_t shader = 4;  // screen-space, untextured
  uint32_t blend = 0;
  uint32_t placement = 0;
  uint32_t drawFlags = 0;
  float depth = 0;
  uint32_t layer = 0;
  uint32_t textureList = 0xFFFFFFFF;  // a diffuse stage when set
  uint32_t paletteList = 0xFFFFFFFF;  // a palette stage when set
};

class RenderFixture : public ::testing::Test {
 protected:
  void SetUp() override { Start(host::gfx::DeviceBackend::Gl, VX_RendererInitParam()); }
  void TearDown() override;

  void Start(host::gfx::DeviceBackend backend, const VX_RendererInitParam& param);
  // A static list holding one image file; answers its index in the texture-list table.
  uint32_t AddList(const kit::Bytes& file, uint32_t width, uint32_t height, uint32_t bits, bool palette = false);
  VX_CRenderStreamNode* Queue(const Quad& q);
  // A state node (a clear, a copy to a post-effect target, ...) on a layer.
  void QueueState(uint32_t kind, uint32_t argument, uint32_t layer);
  // One frame: begin, queue the quads, end.
  void Frame(const std::vector<Quad>& quads);
  uint32_t Pixel(int x, int y);      // of the off-screen target
  uint32_t BackPixel(int x, int y);  // of the back buffer

  VXSTEAM_CRenderer* r = nullptr;
  uint32_t simpleStream = 0, spriteStream = 0, stripStream = 0, modelStream = 0;
  std::vector<std::unique_ptr<kit::Bytes>> files;
  std::unique_ptr<VX_FrameTimer> timer;
};

// Expects each channel of two ARGB colours (alpha too unless ignored) within tolerance.
::testing::AssertionResult Near(uint32_t actual, uint32_t expected, int tolerance = 2, bool alpha = false);
