// The renderer made the way the start-up makes it (streams, all 55 shader kinds, camera,
// system font and text queue, post-effect targets, command execution) on the off-screen
// GL device or the null device, with helpers to run frames of commands and read pixels.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "engine/render/device_renderer.h"
#include "tools/kit/byte_writer.h"

class CommandFixture : public ::testing::Test {
 protected:
  void SetUp() override { Start(host::gfx::DeviceBackend::Gl); }
  void TearDown() override;
  void Start(host::gfx::DeviceBackend backend);

  // A static list of one 32-bit image, ARGB pixels rows top first; answers its index.
  uint32_t AddImage(uint32_t width, uint32_t height, const std::vector<uint32_t>& pixels);
  // Runs the render controller once.
  void Frame();
  uint32_t Pixel(int x, int y);
  // The nodes of a layer in draw order.
  std::vector<VX_CRenderStreamNode*> Layer(uint32_t layer);

  VXSTEAM_CRenderer* r = nullptr;
  std::vector<std::unique_ptr<kit::Bytes>> files;
  std::unique_ptr<VX_FrameTimer> timer;
};
