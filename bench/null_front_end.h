// The front end's drawing on the null device, for the menu benchmarks: the renderer, its
// streams and command buffer, the texture lists and the class generator, as start-up makes
// them, with nothing loaded.
#pragma once
#include "engine/asset/texture_list.h"
#include "engine/core/class_generator.h"
#include "engine/render/device_renderer.h"
#include "engine/render/render_command_buffer.h"
#include "engine/render/renderer_setup.h"
#include "game/framework/class_generator_steam.h"
#include "host/gfx/device.h"

namespace bench {

inline void StartNullFrontEnd() {
  host::gfx::SelectDeviceBackend(host::gfx::DeviceBackend::Null);
  VXSTEAM_CRenderer::Get()->InitDevice(VX_RendererInitParam());
  VX_RendererSetup::CreateRenderStreams(VX_RenderStreamSizes());
  VX_RenderCommandBuffer::Get()->Init(VX_RenderCommandBuffer::kCapacity);
  VX_TextureListTable::Get()->Create(VX_TextureListTable::kCapacity);
  GAMESTEAM_CClassGeneratorFactory factory;
  GAME_SetClassGenerator(factory.Create());
}

}  // namespace bench
