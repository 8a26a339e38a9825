/*
 * Owns the frame's stream nodes and moves them between one free list and the layer lists. After
 * CreateStreamNodes, a handler fills the node FreeNode shows it and QueueNode moves that node into
 * a layer. BeginLayer and NextNode walk a layer, and ClearLayers returns the nodes for the next
 * frame.
 */
#include "engine/render/renderer.h"

#include <new>

VX_CRenderer::~VX_CRenderer() { DestroyNodes(); }

// The nodes were built by placement new in raw pages, so their destructors are called by hand, and
// just for the slots already made.
void VX_CRenderer::DestroyNodes() {
  auto* nodes = reinterpret_cast<VX_CRenderStreamNode*>(nodes_.Data());
  for (uint32_t i = 0; i < nodesMade_; ++i) nodes[i].~VX_CRenderStreamNode();
  nodesMade_ = 0;
}

uint32_t* VX_CRenderer::GetPostEffectTarget(uint32_t) { return nullptr; }

int VX_CRenderer::CreateStreamNodes(uint32_t nodeCount, uint32_t layerCount) {
  free_ = VX_LooseList();
  DestroyNodes();
  nodes_ = host::PageMemory(size_t(nodeCount) * sizeof(VX_CRenderStreamNode));
  // A failed allocation leaves capacity 0, and FreeNode then returns null.
  nodeCapacity_ = nodes_.Data() ? nodeCount : 0;
  layers_.reset(new VX_LooseList[layerCount]);
  layerCount_ = layerCount;
  order_.assign(size_t(layerCount) * 2, -1);
  ResetLayerOrder();
  walk_ = nullptr;
  return 1;
}

VX_CRenderStreamNode* VX_CRenderer::FreeNode() {
  // Builds a node when the free list is empty, so untouched slots cost no construction. The node
  // is shown, not taken: calling again without QueueNode returns the same one.
  if (!free_.head && nodesMade_ < nodeCapacity_)
    free_.PushBack(new (nodes_.Data() + size_t(nodesMade_++) * sizeof(VX_CRenderStreamNode)) VX_CRenderStreamNode());
  return static_cast<VX_CRenderStreamNode*>(free_.head);
}

int VX_CRenderer::QueueNode(uint32_t layer, VX_LooseListInserter* inserter) {
  // All tests come before PopFront, so a refused call leaves the node in the free list.
  if (!layers_ || !inserter || !FreeNode() || layer >= layerCount_) return 0;
  VX_ListNode* node = free_.PopFront();
  return inserter->Insert(node, &layers_[layer]);
}

int VX_CRenderer::ClearLayers() {
  if (!layers_) return 0;
  walk_ = nullptr;
  // A node comes back as a new one is made: the next frame's handlers fill only what
  // they use.
  static const VX_CRenderStreamNode kNew;
  for (uint32_t i = 0; i < layerCount_; ++i) {
    for (VX_ListNode* p = layers_[i].head; p; p = p->next) {
      // The assignment overwrites the list links as well; without putting them back, the walk and
      // the splice would lose the rest of the layer.
      VX_ListNode* const next = p->next;
      VX_ListNode* const prev = p->prev;
      *static_cast<VX_CRenderStreamNode*>(p) = kNew;
      p->next = next;
      p->prev = prev;
    }
    free_.SpliceBack(&layers_[i]);
  }
  return 1;
}

void VX_CRenderer::ResetLayerOrder() {
  if (order_.empty()) return;
  for (uint32_t i = 0; i < layerCount_; ++i) order_[i] = int32_t(i);
  // The -1 ends the order for ListReadAfter: three layers give 0, 1, 2, -1.
  order_[layerCount_] = -1;
}

int VX_CRenderer::BeginLayer(uint32_t layer) {
  if (!layers_ || layer >= layerCount_) return 0;
  walk_ = layers_[layer].head;
  return 1;
}

VX_CRenderStreamNode* VX_CRenderer::NextNode() {
  VX_ListNode* node = walk_;
  if (node) walk_ = node->next;
  return static_cast<VX_CRenderStreamNode*>(node);
}

// Here order points at the entry of the layer that holds the given node. The search covers the
// nodes behind it, then the layers that follow in the order.
bool VX_CRenderer::ListReadAfter(const VX_CRenderStreamNode* from, const int32_t* order, uint32_t listId) const {
  auto reads = [listId](const VX_ListNode* p) {
    for (; p; p = p->next) {
      const auto* n = static_cast<const VX_CRenderStreamNode*>(p);
      for (uint32_t s = 0; s < n->stageCount && s < VX_CRenderStreamNode::kMaxStages; ++s)
        if (n->stages[s].listId == listId) return true;
    }
    return false;
  };
  if (reads(from->next)) return true;
  for (const int32_t* layer = order + 1; *layer >= 0; ++layer)
    if (uint32_t(*layer) < layerCount_ && reads(layers_[*layer].head)) return true;
  return false;
}

uint32_t VX_CRenderer::FreeCount() const {
  // Slots not yet made count as free: capacity 100 with 10 made and 4 of them listed gives 94.
  uint32_t n = nodeCapacity_ - nodesMade_;
  for (VX_ListNode* p = free_.head; p; p = p->next) ++n;
  return n;
}
