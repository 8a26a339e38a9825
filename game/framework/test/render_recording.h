// What a frame of game drawing appended, for tests that need no pictures: a fresh command
// buffer and the render streams on the null device, a reader of the recorded commands and
// a class generator whose renderer knows the post-effect targets' texture lists.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/asset/texture.h"
#include "engine/asset/texture_list.h"
#include "engine/core/class_generator.h"
#include "engine/core/random.h"
#include "engine/render/device_renderer.h"
#include "engine/render/device_resource_registry.h"
#include "engine/render/draw_payloads.h"
#include "engine/render/render_command_buffer.h"
#include "engine/render/renderer_setup.h"
#include "engine/render/stream_table.h"

// One command copied out of the buffer, so it stays readable after the buffer is reset.
struct RecordedCommand {
  uint32_t opcode = 0;
  std::vector<uint8_t> payload;

  // Views the payload as `T` without checking opcode or size, so the caller must pick the type
  // that belongs to the opcode.
  template <typename T>
  const T& As() const {
    return *reinterpret_cast<const T*>(payload.data());
  }
  // Points at the data following the fixed payload. Any opcode other than kCmdShaderDraw is taken
  // to be a multi-texture sprite, so use it for those two kinds alone.
  template <typename T>
  const T* After() const {
    return reinterpret_cast<const T*>(
        payload.data() + (opcode == kCmdShaderDraw ? sizeof(VX_ShaderDrawPayload) : sizeof(VX_MultiTexSpritePayload)));
  }
};

// Post-effect target n draws from texture list 100 + n.
class TargetRenderer : public VX_CRenderer {
 public:
  // Targets 0 to 7 exist; a larger number gives null.
  uint32_t* GetPostEffectTarget(uint32_t n) override { return n < 8 ? &targets_[n] : nullptr; }

 private:
  uint32_t targets_[8] = {100, 101, 102, 103, 104, 105, 106, 107};
};

// Supplies the texture factories and the renderer that drawing code asks for, and null for
// scripts, models, networking and the keyboard. Drawing that needs one of those cannot be recorded
// with it.
class RecordingClassGenerator : public GAME_CClassGenerator {
 public:
  // Kinds 0, 1 and 2 share a single factory, so lists made under one kind come from the same place
  // as the others.
  VX_CTextureListFactory* GetTextureListFactory(uint32_t kind) override { return kind <= 2 ? &lists_ : nullptr; }
  VX_CTextureFactory* GetTextureFactory(uint32_t kind) override { return kind == 0 ? &hip_ : nullptr; }
  VX_CScriptFactory* GetScriptFactory(uint32_t) override { return nullptr; }
  VX_CScriptInstanceFactory* GetScriptInstanceFactory(uint32_t) override { return nullptr; }
  VX_CModelFactory* GetModelFactory(uint32_t) override { return nullptr; }
  VX_CRenderer* GetRenderer() override { return &renderer_; }
  VX_CNetworker* GetNetworker() override { return nullptr; }
  GAME_CNetworkServer* GetNetworkServer() override { return nullptr; }
  GAME_VirtualKeyboard* GetVirtualKeyboard() override { return nullptr; }

 private:
  VX_TextureListFactoryOf<VX_CTextureList> lists_;
  VX_CTextureFactory_HIP hip_;
  TargetRenderer renderer_;
};

// Sets up the null device, streams and command buffer around each test. A test draws, calls Take
// for the commands, then follows the run numbers in their payloads through Vertices, Indices and
// RunLength.
class RenderRecording : public ::testing::Test {
 protected:
  void SetUp() override {
    // The backend has to be chosen before InitDevice, which creates the device on it.
    host::gfx::SelectDeviceBackend(host::gfx::DeviceBackend::Null);
    ASSERT_EQ(VXSTEAM_CRenderer::Get()->InitDevice(VX_RendererInitParam()), 1);
    ASSERT_EQ(VX_RendererSetup::CreateRenderStreams(VX_RenderStreamSizes()), 1);
    VX_RenderCommandBuffer::Get()->Init(VX_RenderCommandBuffer::kCapacity);
    VX_Random::CreateGenerators(2);
    // A fixed seed gives drawing that uses this generator the same random numbers in each test.
    VX_Random::GetTable()[0].Seed(5489);
    GAME_SetClassGenerator(&generator);
  }
  void TearDown() override {
    // The generator is a member of the fixture, so the global pointer to it is cleared before the
    // fixture is destroyed.
    GAME_SetClassGenerator(nullptr);
    VX_RenderCommandBuffer::Get()->Reset();
    VX_StreamTable::Get()->Destroy();
    VX_RendererSetup::Reset();
    VXSTEAM_CRenderer::Get()->Shutdown();
    VX_DeviceResourceRegistry::Destroy();
    // Selects GL again, so a later test in the same process does not inherit the null device.
    host::gfx::SelectDeviceBackend(host::gfx::DeviceBackend::Gl);
  }

  // The commands appended since the last call; the streams keep their runs until NewFrame.
  std::vector<RecordedCommand> Take() {
    VX_RenderCommandBuffer* buffer = VX_RenderCommandBuffer::Get();
    std::vector<RecordedCommand> out;
    uint32_t offset = 0;
    while (buffer->HasNext() && buffer->Next(&offset)) {
      const VX_RenderCommand* record = nullptr;
      buffer->GetCommand(offset, &record);
      // The record's size includes 8 bytes ahead of the payload: a size of 40 yields 32 payload
      // bytes.
      out.push_back({record->opcode, {record->Payload(), record->Payload() + record->size - 8}});
    }
    buffer->Reset();
    return out;
  }
  // Clears the streams as well as the commands, so read vertices and indices of earlier runs
  // before calling it.
  void NewFrame() {
    VX_RenderCommandBuffer::Get()->Reset();
    VX_StreamTable::Get()->Clear();
  }
  // The vertices of a run, as the given layout.
  template <typename Vertex>
  const Vertex* Vertices(uint32_t run) {
    // The run number is passed by address, so the lookup works on this function's own copy and the
    // caller's number stays as it was.
    return reinterpret_cast<const Vertex*>(VX_StreamTable::Get()->GetOffset(&run));
  }
  const uint16_t* Indices(uint32_t run) {
    return reinterpret_cast<const uint16_t*>(VX_StreamTable::Get()->GetOffset(&run));
  }
  uint32_t RunLength(uint32_t run) { return VX_StreamTable::Get()->GetRun(run)->count; }

  RecordingClassGenerator generator;
};
