// The front end's drawing on the null device, for the menu benchmarks: the renderer, its
// streams and command buffer, the texture lists and the class generator, as start-up makes
// them, with nothing loaded; LoadSampleJohchu then gives them the kit's "gr_johchu" images
// and the letter font (the files kept in `files`).
#pragma once
#include <vector>

#include "Scene/Consumer/cons_LocalizeText.h"
#include "Scene/Consumer/cons_ResidentPack.h"
#include "engine/asset/texture_list.h"
#include "engine/core/class_generator.h"
#include "engine/render/device_renderer.h"
#include "engine/render/render_command_buffer.h"
#include "engine/render/renderer_setup.h"
#include "game/framework/class_generator_steam.h"
#include "host/gfx/device.h"
#include "tools/kit/front_end_packs.h"
#include "tools/kit/hip.h"
#include "tools/kit/localize_pack.h"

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

inline void LoadSampleJohchu(std::vector<kit::Bytes>* files) {
  CResidentPack* johchu = GetResidentGroup_Johchu();
  for (const auto& [name, image] : kit::SampleJohchuImages()) {
    files->push_back(kit::WriteHip(image));
    johchu->AddTexture(files->back().data(), uint32_t(files->back().size()), name.c_str(), CResidentPack::kHipImages,
                       CResidentPack::kCommon);
  }
  johchu->SortTextureNames();
  johchu->ready = 1;
  const kit::LetterFont font = kit::MakeLetterFont(kit::LetterCharacters());
  files->push_back(kit::WriteToolFont(font.font));
  files->push_back(kit::WriteHip(font.sheet));
  const kit::Bytes& fontData = (*files)[files->size() - 2];
  GetLocalizeText()->AttachFont(fontData.data(), uint32_t(fontData.size()), files->back().data(),
                                uint32_t(files->back().size()));
}

}  // namespace bench
