/*
 * Answers by going from the cheapest test to the dearest: kind, shader and first colour, then the
 * diffuse texture lists, and last a scan of the run's vertices. A lookup that fails gives false,
 * so true means that all of these were found and examined.
 */
#include "engine/render/opaque_model.h"

#include <algorithm>

#include "engine/asset/texture_list.h"
#include "engine/render/render_stream_node.h"
#include "engine/render/stream_table.h"
#include "engine/render/vertex_buffer.h"

namespace {

// The model kinds (plain and shadow-mapped) and where their vertices keep the colour.
constexpr uint32_t kModelShader = 2, kShadowMapModelShader = 3;
constexpr uint32_t kModelStride = 80, kColourAlphaByte = 52 + 3;

bool OpaqueList(uint32_t id) {
  VX_CTextureList* list = VX_TextureListTable::Get()->Get(id);
  VXSTEAM_CTextureList* platform = list ? list->Platform() : nullptr;
  return platform && platform->typeWord == 0 && platform->Opaque();
}

}  // namespace

bool ModelNodeIsOpaque(const VX_CRenderStreamNode* n) {
  if (n->kind != kNodeGeometry || (n->shader != kModelShader && n->shader != kShadowMapModelShader)) return false;
  // Without its own EXCOLOR0 or diffuse texture the shader keeps the last ones it was given.
  if (!(n->drawFlags & kDrawExColors) || n->colorCount == 0 || (n->colors[0] >> 24) != 0xFF) return false;
  // At least one diffuse stage is required. The type's high byte holds upload flags, so it is
  // masked off: 0x0201 still counts as diffuse.
  bool diffuse = false;
  for (uint32_t s = 0; s < std::min(n->stageCount, VX_CRenderStreamNode::kMaxStages); ++s) {
    if ((n->stages[s].type & 0xFF) != 1) continue;
    if (!OpaqueList(n->stages[s].listId)) return false;
    diffuse = true;
  }
  if (!diffuse) return false;
  VX_StreamTable* streams = VX_StreamTable::Get();
  const VX_StreamRun* run = streams->GetRun(n->vertexRun);
  VX_CVertexBuffer* buffer = run ? streams->GetStream(run->stream) : nullptr;
  const uint8_t* bytes = buffer ? streams->GetOffset(&n->vertexRun) : nullptr;
  if (!bytes || buffer->Stride() != kModelStride) return false;
  // Reads byte 55 of each vertex: 55, 135 and 215 for a run of three.
  for (uint32_t i = 0; i < run->count; ++i)
    if (bytes[size_t(i) * kModelStride + kColourAlphaByte] != 0xFF) return false;
  return true;
}
