/*
 * Hands the engine its Steam-build factories and services through one shared generator. Callers
 * pick a factory by a kind number, and a kind without one gets null, so they must be ready for
 * that. The factories are members of the generator and stay owned by it, while the renderer,
 * networker, server and keyboard come from their own global accessors.
 */
#include "game/framework/class_generator_steam.h"

#include "engine/render/device_renderer.h"
#include "game/framework/virtual_keyboard.h"
#include "game/online/network_server.h"
#include "game/online/networker_steam.h"

VX_CTextureListFactory* GAMESTEAM_CClassGenerator::GetTextureListFactory(uint32_t kind) {
  switch (kind) {
    case 0:
    case 1: return &staticLists_;
    case 2: return &dynamicLists_;
    case 3: return &jointLists_;
    case 4: return &movieLists_;
    default: return nullptr;
  }
}

VX_CTextureFactory* GAMESTEAM_CClassGenerator::GetTextureFactory(uint32_t kind) {
  switch (kind) {
    case 0: return &hip_;
    case 1: return &hipPalette_;
    case 2: return &dds_;
    case 3: return &compressedHip_;
    default: return nullptr;
  }
}

VX_CScriptFactory* GAMESTEAM_CClassGenerator::GetScriptFactory(uint32_t kind) { return kind == 0 ? &events_ : nullptr; }

VX_CScriptInstanceFactory* GAMESTEAM_CClassGenerator::GetScriptInstanceFactory(uint32_t kind) {
  return kind == 0 ? &eventInstances_ : nullptr;
}

// Models answer to kind 1, unlike the script factories, which answer to kind 0.
VX_CModelFactory* GAMESTEAM_CClassGenerator::GetModelFactory(uint32_t kind) { return kind == 1 ? &models_ : nullptr; }

VX_CRenderer* GAMESTEAM_CClassGenerator::GetRenderer() { return VXSTEAM_CRenderer::Get(); }
VX_CNetworker* GAMESTEAM_CClassGenerator::GetNetworker() { return VXSTEAM_CNetworker::Get(); }
GAME_CNetworkServer* GAMESTEAM_CClassGenerator::GetNetworkServer() { return GAME_GetNetworkServer(); }
GAME_VirtualKeyboard* GAMESTEAM_CClassGenerator::GetVirtualKeyboard() { return GAMESTEAM_VirtualKeyboard::Get(); }

GAME_CClassGenerator* GAMESTEAM_CClassGeneratorFactory::Create() {
  // Built on the first call and shared by all later ones, so callers must not delete it.
  static GAMESTEAM_CClassGenerator generator;
  return &generator;
}
