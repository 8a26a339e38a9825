// A class generator without a device for portrait tests and fuzzing: texture lists and
// composite textures only, so portraits compose into their textures and nothing uploads.
#pragma once
#include <cstdint>

#include "engine/asset/texture.h"
#include "engine/asset/texture_list.h"
#include "engine/core/class_generator.h"

class CompositeListGenerator : public GAME_CClassGenerator {
 public:
  VX_CTextureListFactory* GetTextureListFactory(uint32_t) override { return &lists_; }
  VX_CTextureFactory* GetTextureFactory(uint32_t kind) override { return kind == 3 ? &composite_ : nullptr; }
  VX_CScriptFactory* GetScriptFactory(uint32_t) override { return nullptr; }
  VX_CScriptInstanceFactory* GetScriptInstanceFactory(uint32_t) override { return nullptr; }
  VX_CModelFactory* GetModelFactory(uint32_t) override { return nullptr; }
  VX_CRenderer* GetRenderer() override { return nullptr; }
  VX_CNetworker* GetNetworker() override { return nullptr; }
  GAME_CNetworkServer* GetNetworkServer() override { return nullptr; }
  GAME_VirtualKeyboard* GetVirtualKeyboard() override { return nullptr; }

 private:
  VX_TextureListFactoryOf<VX_CTextureList> lists_;
  VX_CTextureFactory_CmpHIP composite_;
};
