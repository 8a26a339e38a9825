// What stages load with outside the game: the class generator with the real model, event
// and DDS readers, texture lists that need no device and an optional renderer (post-effect
// targets), and the engine's resource tables at the game's capacities. Shared by the stage
// tests, the fuzz target and the benchmark.
#pragma once
#include "engine/asset/event.h"
#include "engine/asset/event_instance.h"
#include "engine/asset/matrix_pool.h"
#include "engine/asset/model.h"
#include "engine/asset/model_tables.h"
#include "engine/asset/texture.h"
#include "engine/asset/texture_list.h"
#include "engine/core/class_generator.h"

// Empties and sizes the model, instance, motion, motion-file and event tables and the
// matrix pool (the texture-list table belongs to whoever made the renderer). The pool is
// made once, as the game makes it, and only emptied by later calls.
inline void CreateStageTables() {
  constexpr uint32_t kMatrices = 1000;
  VX_ModelTable::Get().Create(100);
  VX_ModelObjTable::Get().Create(300);
  VX_MotionTable::Get().Create(300);
  VX_MotionFileTable::Get().Create(200);
  VX_EventTable::Get().Create(300);
  if (VX_MatrixPool::Get().Capacity() == kMatrices)
    VX_MatrixPool::Get().Clear();
  else
    VX_MatrixPool::Get().Init(kMatrices);
}

// Deletes what the tables hold; their arrays stay for the next CreateStageTables, so a
// fuzz input allocates no tables.
inline void ClearStageTables() {
  VX_ModelObjTable::Get().Empty();
  VX_ModelTable::Get().Empty();
  VX_MotionTable::Get().Empty();
  VX_MotionFileTable::Get().Empty();
  VX_EventTable::Get().Empty();
}

class StageReaders : public GAME_CClassGenerator {
 public:
  explicit StageReaders(VX_CRenderer* renderer = nullptr) : renderer_(renderer) {}
  VX_CTextureListFactory* GetTextureListFactory(uint32_t kind) override { return kind == 1 ? &lists_ : nullptr; }
  VX_CTextureFactory* GetTextureFactory(uint32_t kind) override { return kind == 2 ? &dds_ : nullptr; }
  VX_CScriptFactory* GetScriptFactory(uint32_t kind) override { return kind == 0 ? &events_ : nullptr; }
  VX_CScriptInstanceFactory* GetScriptInstanceFactory(uint32_t kind) override { return kind == 0 ? &runners_ : nullptr; }
  VX_CModelFactory* GetModelFactory(uint32_t kind) override { return kind == 1 ? &models_ : nullptr; }
  VX_CRenderer* GetRenderer() override { return renderer_; }
  VX_CNetworker* GetNetworker() override { return nullptr; }
  GAME_CNetworkServer* GetNetworkServer() override { return nullptr; }
  GAME_VirtualKeyboard* GetVirtualKeyboard() override { return nullptr; }

 private:
  VX_CRenderer* renderer_;
  VX_TextureListFactoryOf<VX_CTextureList> lists_;
  VX_CTextureFactory_DDS dds_;
  KS_CEventFactory events_;
  KS_CEventInstanceFactory runners_;
  VX_CModelFactory_MUA models_;
};
