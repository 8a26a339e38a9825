// Before the layers are drawn: the drawing nodes of the frame that a later node covers
// whole, so that nothing of them can show. A clear of the frame covers it; so does an
// opaque screen sprite over the whole frame (an opaque texture, opaque vertex colours, a
// blend that then replaces what is there) that passes every depth test. Nodes before a
// copy of the frame stay (the copy reads them), so do nodes in a post-effect target's
// section, and so does everything when a node drawn after the cover tests depth that the
// hidden nodes would have left.
#include <algorithm>

#include "engine/asset/texture_list.h"
#include "engine/render/device_renderer.h"
#include "engine/render/render_ids.h"
#include "engine/render/screen_space.h"
#include "engine/render/shader.h"
#include "engine/render/sprite_vertex.h"
#include "engine/render/stream_table.h"

namespace {

bool DepthTested(const VX_CRenderStreamNode* n) {
  return !(n->placement & (kPlaceDepthTestOff | kPlaceDepthAlways));
}

// An opaque screen sprite over the whole frame that passes every depth test and leaves
// depth 0 everywhere it writes (`writesDepth`).
bool CoversFrame(const VX_CRenderStreamNode* n, bool* writesDepth) {
  using render_ids::kScreenTexShader;
  if (n->kind != kNodeGeometry || n->shader != kScreenTexShader || n->primitive > 1 || n->blendMode > 1 ||
      (n->drawFlags & (kDrawBlend | kDrawWorld | kDrawAlphaTested)) != (kDrawBlend | kDrawWorld) ||
      (n->placement & (kPlacePalette | kPlaceBaseMask | kPlaceDepthGreaterEqual)) || n->stageCount != 1 ||
      (n->stages[0].type & 0xFF) != 1)
    return false;
  VX_CTextureList* list = VX_TextureListTable::Get()->Get(n->stages[0].listId);
  VXSTEAM_CTextureList* platform = list ? list->Platform() : nullptr;
  if (!platform || platform->typeWord != 0 || !platform->Opaque()) return false;
  VX_StreamTable* streams = VX_StreamTable::Get();
  const VX_StreamRun* run = streams->GetRun(n->vertexRun);
  const VX_StreamRun* indices = streams->GetRun(n->indexRun);
  VX_CVertexBuffer* buffer = run ? streams->GetStream(run->stream) : nullptr;
  if (!buffer || buffer->Stride() != sizeof(VX_SpriteVertex) || run->count != 4 || !indices) return false;
  // Two triangles, 0-1-2 and 1-2-3, as a list or a strip.
  static const uint16_t kList[6] = {0, 1, 2, 1, 2, 3}, kStrip[4] = {0, 1, 2, 3};
  const auto* index = reinterpret_cast<const uint16_t*>(streams->GetOffset(&n->indexRun));
  const uint16_t* pattern = n->primitive == 1 ? kList : kStrip;
  if (!index || indices->count != (n->primitive == 1 ? 6u : 4u) || !std::equal(pattern, pattern + indices->count, index))
    return false;
  const auto* v = reinterpret_cast<const VX_SpriteVertex*>(streams->GetOffset(&n->vertexRun));
  float width = 0, height = 0;
  if (!v || !ShaderScreenSize(VX_ShaderTable::Get()->Get(n->shader), &width, &height)) return false;
  float x[4], y[4], z[4];
  for (int k = 0; k < 4; ++k) {
    if ((v[k].color >> 24) != 0xFF) return false;
    const VX_Matrix& m = n->world;
    x[k] = v[k].x * m.m[0] + v[k].y * m.m[4] + v[k].z * m.m[8] + m.m[12];
    y[k] = v[k].x * m.m[1] + v[k].y * m.m[5] + v[k].z * m.m[9] + m.m[13];
    z[k] = v[k].x * m.m[2] + v[k].y * m.m[6] + v[k].z * m.m[10] + m.m[14];
    if (v[k].x * m.m[3] + v[k].y * m.m[7] + v[k].z * m.m[11] + m.m[15] != 1.0f) return false;
  }
  const float left = *std::min_element(x, x + 4), right = *std::max_element(x, x + 4);
  const float top = *std::min_element(y, y + 4), bottom = *std::max_element(y, y + 4);
  // An upright rectangle, every corner on two of its edges, corners 1 and 2 opposite.
  for (int k = 0; k < 4; ++k)
    if ((x[k] != left && x[k] != right) || (y[k] != top && y[k] != bottom)) return false;
  if (x[1] == x[2] || y[1] == y[2] || x[0] == x[3] || y[0] == y[3]) return false;
  if (left > 0 || top > 0 || right < width || bottom < height) return false;
  const bool depthZero = std::all_of(z, z + 4, [](float d) { return d == 0.0f; });
  if (DepthTested(n) && !depthZero) return false;
  *writesDepth = !(n->placement & kPlaceDepthTestOff) && !(n->placement & kPlaceDepthWriteOff) && depthZero;
  return true;
}

}  // namespace

void VXSTEAM_CRenderer::FindHiddenNodes() {
  hiddenFrom_ = hiddenTo_ = 0;
  depthReadTo_ = 0;
  uint32_t seq = 0, firstHideable = 0, from = 0, cover = 0;
  bool covered = false, depthReset = false, depthRead = false, section = false;
  for (const int32_t* layer = LayerOrder(); *layer >= 0; ++layer) {
    if (!BeginLayer(uint32_t(*layer))) continue;
    for (VX_CRenderStreamNode* n; (n = NextNode()) != nullptr; ++seq) {
      bool writesDepth = false;
      switch (n->kind) {
        case kNodeBeginPostEffectTarget:
          section = true;
          break;
        case kNodeEndPostEffectTarget:
          section = false;
          break;
        case kNodeCopyToPostEffect:
          if (!section) firstHideable = seq + 1;
          break;
        case kNodeClear:
        case kNodeClearColor:
          if (!section) covered = true, from = firstHideable, cover = seq, depthReset = true, depthRead = false;
          break;
        case kNodeClearDepth:
          if (!section) depthReset = true;
          break;
        case kNodeGeometry:
        case kNodeText:
          if (section) break;
          if (DepthTested(n)) depthReadTo_ = seq + 1;
          if (covered && !depthReset && DepthTested(n)) depthRead = true;
          if (CoversFrame(n, &writesDepth))
            covered = true, from = firstHideable, cover = seq, depthReset = writesDepth, depthRead = false;
          break;
        default:
          break;
      }
    }
  }
  if (covered && !depthRead && cover > from) hiddenFrom_ = from, hiddenTo_ = cover;
}
