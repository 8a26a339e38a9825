// The renderer's portable base: the pool of stream nodes and the numbered layers they are
// queued in during a frame. The pool's nodes are made on first need, so its worst case
// costs nothing until a frame uses it. A handler fills FreeNode() (the head of the free list) in
// place, then QueueNode puts it into a layer through an inserter. At the end of the frame
// the layers are walked in LayerOrder() (BeginLayer, then NextNode until null); the next
// frame's begin returns every node to the pool (ClearLayers). Main thread only.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/loose_list.h"
#include "engine/render/render_stream_node.h"
#include "host/app/page_memory.h"

class VX_CRenderer {
 public:
  static constexpr uint32_t kNodeCount = 5000;
  static constexpr uint32_t kLayerCount = 145;

  VX_CRenderer() = default;
  virtual ~VX_CRenderer();
  VX_CRenderer(const VX_CRenderer&) = delete;
  VX_CRenderer& operator=(const VX_CRenderer&) = delete;

  // The texture-list index of post-effect target n; the base has none.
  virtual uint32_t* GetPostEffectTarget(uint32_t n);

  int CreateStreamNodes(uint32_t nodeCount, uint32_t layerCount);
  // The node the next QueueNode takes (null when the pool is empty).
  VX_CRenderStreamNode* FreeNode();
  // Moves the free head into the layer; 0 without layers, inserter or free node, or for a
  // layer past the count.
  int QueueNode(uint32_t layer, VX_LooseListInserter* inserter);
  int ClearLayers();
  void ResetLayerOrder();
  int BeginLayer(uint32_t layer);
  VX_CRenderStreamNode* NextNode();

  uint32_t LayerCount() const { return layerCount_; }
  // The first node of a layer (null when empty or out of range), walked without the cursor.
  const VX_ListNode* LayerHead(uint32_t layer) const {
    return layers_ && layer < layerCount_ ? layers_[layer].head : nullptr;
  }
  // Layer numbers ending in -1.
  const int32_t* LayerOrder() const { return order_.data(); }
  int32_t* MutableLayerOrder() { return order_.data(); }
  uint32_t OrderCapacity() const { return uint32_t(order_.size()); }
  uint32_t FreeCount() const;
  // Whether a node after `from` (the rest of its layer, then the layers after the one at
  // `order` in the layer order) has a texture stage of the list.
  bool ListReadAfter(const VX_CRenderStreamNode* from, const int32_t* order, uint32_t listId) const;

  // Marks the frame being built as one later frames read from (a screen captured once and
  // shown while it breaks up), so it is drawn even where frames are drawn only on demand.
  void KeepFrameDrawn() { keepFrameDrawn_ = 1; }

 protected:
  uint32_t keepFrameDrawn_ = 0;

 private:
  void DestroyNodes();

  host::PageMemory nodes_;  // room for nodeCapacity_ nodes, nodesMade_ of them made
  uint32_t nodeCapacity_ = 0;
  uint32_t nodesMade_ = 0;
  std::unique_ptr<VX_LooseList[]> layers_;
  uint32_t layerCount_ = 0;
  VX_LooseList free_;
  std::vector<int32_t> order_;
  VX_ListNode* walk_ = nullptr;
};
