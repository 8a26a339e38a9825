/*
 * Fills a draw node's texture stages and keeps each layer sorted while nodes are inserted, so
 * drawing can simply walk the list. Both inserters go through Place and differ in the predicate
 * naming the node to insert before. Placement, blend mode and sort keys must be set before
 * queueing, since a later change does not move the node.
 */
#include "engine/render/render_stream_node.h"

void VX_CRenderStreamNode::Clear() {
  item = 0;
  for (VX_RenderStage& s : stages) s.listId = 0;
  vertexRun = indexRun = shader = camera = 0;
}

// Null arguments fall back to list 0, offset 0 and scale 1.
int VX_CRenderStreamNode::AddStage(const uint32_t* listId, uint16_t textureIndex, uint16_t type, uint32_t color,
                                   const float* uvOffset, const float* uvScale) {
  if (stageCount >= kMaxStages) return 0;
  VX_RenderStage& s = stages[stageCount++];
  s.listId = listId ? *listId : 0;
  s.textureIndex = textureIndex;
  s.type = type;
  s.color = color;
  s.uvOffset[0] = uvOffset ? uvOffset[0] : 0.0f;
  s.uvOffset[1] = uvOffset ? uvOffset[1] : 0.0f;
  s.uvScale[0] = uvScale ? uvScale[0] : 1.0f;
  s.uvScale[1] = uvScale ? uvScale[1] : 1.0f;
  return 1;
}

void VX_CRenderStreamNode::SetStagesFromSet(uint32_t id, const VX_StageSet* set, VX_CRenderStreamNode* node) {
  if (!set || !node || set->id != id) return;
  // Replaced even when the set has no textures, whereas the stages below are added after the
  // existing ones.
  node->shader = set->shader;
  const float offset[2] = {0.0f, 0.0f};
  const float scale[2] = {1.0f, 1.0f};
  uint32_t count = set->count < 3 ? set->count : 3;
  for (uint32_t i = 0; i < count; ++i)
    node->AddStage(&set->listIds[i], 0, uint16_t(set->types[i]), 0xFFFFFFFF, offset, scale);
}

namespace {

VX_CRenderStreamNode* AsNode(VX_ListNode* n) { return static_cast<VX_CRenderStreamNode*>(n); }

bool First(const VX_CRenderStreamNode* n) { return n->placement & kPlaceFirst; }
bool Last(const VX_CRenderStreamNode* n) { return n->placement & kPlaceLast; }

// Places N before the first node the predicate picks among those after the first-placed
// ones (last-placed nodes always stop the scan); handles first- and last-placed N.
template <typename Before>
int Place(VX_ListNode* node, VX_LooseList* list, Before before) {
  VX_CRenderStreamNode* n = AsNode(node);
  // Tested first, so a node carrying both placement flags goes to the end.
  if (Last(n)) return list->PushBack(node);
  VX_ListNode* e = list->head;
  while (e && First(AsNode(e))) e = e->next;
  if (!First(n))
    while (e && !Last(AsNode(e)) && !before(AsNode(e), n)) e = e->next;
  // No node left to stand before means the end of the list.
  return e ? list->InsertBefore(e, node) : list->PushBack(node);
}

// Strict comparisons, so an equal node is not picked and the new one lands behind it.
bool Descending(const VX_CRenderStreamNode* e, const VX_CRenderStreamNode* n) {
  return e->depth < n->depth || (e->depth == n->depth && e->secondKey < n->secondKey);
}

bool Ascending(const VX_CRenderStreamNode* e, const VX_CRenderStreamNode* n) {
  return e->depth > n->depth || (e->depth == n->depth && e->secondKey > n->secondKey);
}

}  // namespace

VXSTEAM_CRenderInserter* VXSTEAM_CRenderInserter::Get() {
  static VXSTEAM_CRenderInserter instance;
  return &instance;
}

int VXSTEAM_CRenderInserter::Insert(VX_ListNode* node, VX_LooseList* list) {
  return Place(node, list, [](const VX_CRenderStreamNode* e, const VX_CRenderStreamNode* n) {
    bool eBlended = e->blendMode != 0;
    // With opaque depths 9, 4 followed by blended 2, 7, a new opaque 6 goes before the 4, and a
    // new blended 5 passes the opaque nodes and goes before the 7.
    if (n->blendMode == 0) return eBlended || Descending(e, n);
    return eBlended && Ascending(e, n);
  });
}

VXSTEAM_CRenderInserter_Less* VXSTEAM_CRenderInserter_Less::Get() {
  static VXSTEAM_CRenderInserter_Less instance;
  return &instance;
}

int VXSTEAM_CRenderInserter_Less::Insert(VX_ListNode* node, VX_LooseList* list) {
  return Place(node, list, Descending);
}
