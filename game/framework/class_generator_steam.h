// The PC platform's class generator: the concrete factories of every file kind and the
// platform services, installed at start-up. One instance lives for the process.
#pragma once
#include "engine/asset/event.h"
#include "engine/asset/event_instance.h"
#include "engine/asset/model.h"
#include "engine/asset/texture.h"
#include "engine/asset/texture_list.h"
#include "engine/core/class_generator.h"
#include "engine/core/ptr_table.h"
#include "engine/platform/movie_texture.h"

// The factories are held by value, so they are built and destroyed together with the generator,
// and a pointer to one of them must not be used after the generator is gone. The getters override
// the base class's, which lets engine code ask for a factory through GAME_CClassGenerator without
// naming a platform type.
class GAMESTEAM_CClassGenerator : public GAME_CClassGenerator {
 public:
  VX_CTextureListFactory* GetTextureListFactory(uint32_t kind) override;
  VX_CTextureFactory* GetTextureFactory(uint32_t kind) override;
  VX_CScriptFactory* GetScriptFactory(uint32_t kind) override;
  VX_CScriptInstanceFactory* GetScriptInstanceFactory(uint32_t kind) override;
  VX_CModelFactory* GetModelFactory(uint32_t kind) override;
  VX_CRenderer* GetRenderer() override;
  VX_CNetworker* GetNetworker() override;
  GAME_CNetworkServer* GetNetworkServer() override;
  GAME_VirtualKeyboard* GetVirtualKeyboard() override;

 private:
  VXSTEAM_CDynamicTextureListFactory dynamicLists_;
  VXSTEAM_CStaticTextureListFactory staticLists_;
  VXSTEAM_CJointDynamicTextureListFactory jointLists_;
  VXSTEAM_CMovieTextureFactory movieLists_;
  VX_CTextureFactory_HIP hip_;
  VX_CPaletteFactory_HIP hipPalette_;
  VX_CTextureFactory_DDS dds_;
  VX_CTextureFactory_CmpHIP compressedHip_;
  KS_CEventFactory events_;
  KS_CEventInstanceFactory eventInstances_;
  VX_CModelFactory_MUA models_;
};

// Answers the process's one generator.
class GAMESTEAM_CClassGeneratorFactory : public VX_Factory<GAME_CClassGenerator> {
 public:
  // The answer is the one shared instance, not a newly made object, so a caller must not delete it
  // or hand it to an owning pointer.
  GAME_CClassGenerator* Create() override;
};
