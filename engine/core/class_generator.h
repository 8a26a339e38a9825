// The class generator: the one place where the platform layer tells portable code which
// concrete classes to make for each file kind and where the platform services are.
// The system manager installs it at start-up; loaders ask it for a factory by kind
// number and get null for a kind it does not know.
#pragma once
#include <cstdint>

class VX_CTextureListFactory;
class VX_CTextureFactory;
class VX_CScriptFactory;
class VX_CScriptInstanceFactory;
class VX_CModelFactory;
class VX_CRenderer;
class VX_CNetworker;
class GAME_CNetworkServer;
class GAME_VirtualKeyboard;

class GAME_CClassGenerator {
 public:
  virtual ~GAME_CClassGenerator() = default;
  // 0 and 1 static, 2 dynamic, 3 joint dynamic, 4 movie texture lists.
  virtual VX_CTextureListFactory* GetTextureListFactory(uint32_t kind) = 0;
  // 0 HIP texture, 1 HIP palette, 2 DDS texture, 3 compressed HIP texture.
  virtual VX_CTextureFactory* GetTextureFactory(uint32_t kind) = 0;
  // 0 event files.
  virtual VX_CScriptFactory* GetScriptFactory(uint32_t kind) = 0;
  virtual VX_CScriptInstanceFactory* GetScriptInstanceFactory(uint32_t kind) = 0;
  // 1 MUA models.
  virtual VX_CModelFactory* GetModelFactory(uint32_t kind) = 0;
  virtual VX_CRenderer* GetRenderer() = 0;
  virtual VX_CNetworker* GetNetworker() = 0;
  virtual GAME_CNetworkServer* GetNetworkServer() = 0;
  virtual GAME_VirtualKeyboard* GetVirtualKeyboard() = 0;
};

// The installed generator (null until the system manager installs one; not owned), and
// the address of the holder it lives in.
GAME_CClassGenerator* GAME_GetClassGenerator();
GAME_CClassGenerator** GAME_GetClassGeneratorHolder();
void GAME_SetClassGenerator(GAME_CClassGenerator* generator);

// Shared trivial bodies for slots where a platform has nothing to do.
inline int VX_StubReturn0(intptr_t) { return 0; }
inline int VX_StubReturn1(intptr_t) { return 1; }
