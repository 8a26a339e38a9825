// Per-object state of a drawn model: mesh, node and material instances. Node instance i
// belongs to skeleton i and owns the event instance that animates it and its reservation
// in the matrix pool; UpdateNodeMatrices walks a skeleton into that reservation.
#pragma once
#include <cstdint>
#include <memory>

#include "engine/asset/event_instance.h"
#include "engine/asset/model.h"
#include "engine/asset/motion.h"
#include "engine/core/vx_math.h"

class VX_CMeshInst {
 public:
  void Reset() { state = 0; }
  uint32_t state = 0;
};

class VX_CNodeInst {
 public:
  void Reset() { first = second = -1, word = 0; }
  // Stores the factory's new object as this node's script instance; 1 when there is one.
  int CreateScriptInstance(VX_Factory<VX_CScriptInstance>* factory);

  int32_t first = -1;
  int32_t second = -1;
  uint32_t firstMatrix = 0xFFFFFFFF;
  uint32_t matrixCount = 0;
  uint32_t word = 0;
  std::unique_ptr<VX_CScriptInstance> script;
};

class VX_CMaterialInst {
 public:
  void Reset() { first = second = -1; }
  int32_t first = -1;
  int32_t second = -1;
};

class VX_CModelInstance {
 public:
  virtual ~VX_CModelInstance() = default;
  virtual void Reset();

  int SetModel(VX_CModel* m);
  VX_CModel* GetModel() const { return model_; }
  int AllocMeshInsts(uint32_t n);
  int AllocNodeInsts(uint32_t n);
  int AllocMaterialInsts(uint32_t n);
  VX_CMeshInst* GetMeshInst(uint32_t i) { return i < meshCount_ ? &meshes_[i] : nullptr; }
  VX_CNodeInst* GetNodeInst(uint32_t i) { return i < nodeCount_ ? &nodes_[i] : nullptr; }
  VX_CMaterialInst* GetMaterialInst(uint32_t i) { return i < materialCount_ ? &materials_[i] : nullptr; }

  // Writes the world matrix of `node` and of everything below and after it into the
  // skeleton's reservation (nothing when the reservation failed). With a bone motion a
  // node's world is offset x animation x parent and its children inherit animation x
  // parent; without one every node takes the parent matrix.
  void UpdateNodeMatrices(uint32_t skeleton, uint32_t node, uint32_t frame, VX_CBoneMotion* motion,
                          const VX_Matrix& parent);

 private:
  void Walk(uint32_t skeleton, uint32_t node, uint32_t frame, VX_CBoneMotion* motion, const VX_Matrix& parent,
            uint32_t* budget);

  VX_CModel* model_ = nullptr;
  std::unique_ptr<VX_CMeshInst[]> meshes_;
  uint32_t meshCount_ = 0;
  std::unique_ptr<VX_CNodeInst[]> nodes_;
  uint32_t nodeCount_ = 0;
  std::unique_ptr<VX_CMaterialInst[]> materials_;
  uint32_t materialCount_ = 0;
};

// The pooled model-object instance handed out through the handle pool, with the handle it
// is known by (-1 until given one).
class KS_CModelObjInstance : public VX_CModelInstance {
 public:
  uint32_t handle = 0xFFFFFFFF;
};

class VX_CModelInstanceFactory : public VX_Factory<VX_CModelInstance> {
 public:
  VX_CModelInstance* Create() override { return new VX_CModelInstance; }
};

class KS_CModelObjInstanceFactory : public VX_CModelInstanceFactory {
 public:
  VX_CModelInstance* Create() override { return new KS_CModelObjInstance; }
};
