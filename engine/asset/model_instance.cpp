/*
 * Keeps the changing state of drawn models and fills in their node matrices. A node instance
 * reserves a run of the shared matrix pool; UpdateNodeMatrices then follows the model's node
 * links, combines each node's motion with its parent and writes the result into that run. The pool
 * must be initialised before a reservation, and the model set before the walk. The shared tables
 * of models, instances, motions and motion files are also created here, on first use.
 */
#include "engine/asset/model_instance.h"

#include "engine/asset/matrix_pool.h"
#include "engine/asset/model_tables.h"

VX_MatrixPool& VX_MatrixPool::Get() {
  static VX_MatrixPool pool;
  return pool;
}

void VX_MatrixPool::Init(uint32_t capacity) {
  matrices_.reset(new VX_Matrix[capacity]);
  capacity_ = capacity;
  used_ = 0;
}

int VX_MatrixPool::Reserve(VX_CNodeInst* node, uint32_t n) {
  node->matrixCount = n;
  if (uint64_t(used_) + n < capacity_) {
    node->firstMatrix = used_;
    used_ += n;
  } else {
    node->firstMatrix = kNone;
  }
  return 1;
}

// Gives null for a failed reservation, an index past the node's run or a matrix past the pool's
// end, so Walk can skip the write.
VX_Matrix* VX_MatrixPool::GetMatrix(const VX_CNodeInst* node, uint32_t i) {
  if (node->firstMatrix == kNone || i >= node->matrixCount || uint64_t(node->firstMatrix) + i >= capacity_) return nullptr;
  return &matrices_[node->firstMatrix + i];
}

int VX_CNodeInst::CreateScriptInstance(VX_Factory<VX_CScriptInstance>* factory) {
  script.reset(factory->Create());
  return script ? 1 : 0;
}

void VX_CModelInstance::Reset() {
  for (uint32_t i = 0; i < meshCount_; ++i) meshes_[i].Reset();
  for (uint32_t i = 0; i < nodeCount_; ++i) {
    nodes_[i].Reset();
    // The cast gives null for a node without a script or with another kind of script, so just
    // event instances are reset.
    if (auto* event = dynamic_cast<KS_CEventInstance*>(nodes_[i].script.get())) event->Reset();
  }
  for (uint32_t i = 0; i < materialCount_; ++i) materials_[i].Reset();
}

int VX_CModelInstance::SetModel(VX_CModel* m) {
  if (!m) return 0;
  model_ = m;
  return 1;
}

int VX_CModelInstance::AllocMeshInsts(uint32_t n) {
  meshes_.reset(n ? new VX_CMeshInst[n] : nullptr);
  meshCount_ = n;
  return 1;
}

int VX_CModelInstance::AllocNodeInsts(uint32_t n) {
  nodes_.reset(n ? new VX_CNodeInst[n] : nullptr);
  nodeCount_ = n;
  return 1;
}

int VX_CModelInstance::AllocMaterialInsts(uint32_t n) {
  materials_.reset(n ? new VX_CMaterialInst[n] : nullptr);
  materialCount_ = n;
  return 1;
}

void VX_CModelInstance::UpdateNodeMatrices(uint32_t skeleton, uint32_t node, uint32_t frame, VX_CBoneMotion* motion,
                                           const VX_Matrix& parent) {
  if (!model_) return;
  // Links come from the file: a loop or a stray link must not walk forever.
  uint32_t budget = model_->GetNodeCount(skeleton);
  Walk(skeleton, node, frame, motion, parent, &budget);
}

// Recurses into children and loops over siblings. All levels share one budget: with 20 nodes at
// most 20 visits happen in total, however the links run.
void VX_CModelInstance::Walk(uint32_t skeleton, uint32_t node, uint32_t frame, VX_CBoneMotion* motion,
                             const VX_Matrix& parent, uint32_t* budget) {
  VX_CNodeInst* inst = GetNodeInst(skeleton);
  uint32_t count = model_->GetNodeCount(skeleton);
  while (node < count && *budget > 0) {
    --*budget;
    VX_Matrix world = parent;
    VX_Matrix inherited = parent;
    if (VX_CMotionOffsetNode* offsetNode = motion ? motion->GetNode(node) : nullptr) {
      VX_Matrix offset, animation;
      if (offsetNode->IsBound()) {
        offsetNode->EvaluateAnimation(frame, &animation);
        offsetNode->EvaluateOffset(frame, &offset);
      } else {
        animation = offsetNode->BakedKey(frame);
        offset = offsetNode->base;
      }
      // Children receive the animation without this node's offset, so the offset moves the node
      // alone.
      inherited = VX_Matrix::Multiply(animation, parent);
      world = VX_Matrix::Multiply(offset, inherited);
    }
    if (VX_Matrix* slot = inst ? VX_MatrixPool::Get().GetMatrix(inst, node) : nullptr) *slot = world;
    Walk(skeleton, model_->GetNodeWord(2, skeleton, node), frame, motion, inherited, budget);
    node = model_->GetNodeWord(3, skeleton, node);
  }
}

VX_ModelTable& VX_ModelTable::Get() {
  static VX_ModelTable table;
  return table;
}

VX_ModelObjTable& VX_ModelObjTable::Get() {
  static VX_ModelObjTable table;
  return table;
}

void VX_ModelObjTable::ResetForReuse(uint32_t tableIndex) {
  if (VX_CModelInstance* instance = Get().Get(tableIndex)) instance->Reset();
}

VX_MotionTable& VX_MotionTable::Get() {
  static VX_MotionTable table;
  return table;
}

VX_MotionFileTable& VX_MotionFileTable::Get() {
  static VX_MotionFileTable table;
  return table;
}
