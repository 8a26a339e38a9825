/*
 * Turns the queued texts into render nodes when the renderer calls the installed builder. Each
 * entry goes either to the system font, which makes one node, or to a bitmap font, which makes one
 * node per sub-font with glyphs in the string. Both paths take a spare node, reserve and fill
 * sprite vertices, and end in Finish, which adds the indices and queues the node on the entry's
 * layer. System-font nodes come back later through the installed text drawer.
 */
#include "engine/render/text_nodes.h"

#include "engine/asset/font.h"
#include "engine/render/command_execution.h"
#include "engine/render/device_renderer.h"
#include "engine/render/render_ids.h"
#include "engine/render/renderer_setup.h"
#include "engine/render/system_font.h"
#include "engine/render/text_layout.h"

namespace {

using render_ids::kScreenTexShader;
constexpr uint32_t kDrawText = 0x70C1102;
constexpr uint32_t kDrawSystemText = 0x7041102;
// Added to the placement of both kinds of text, whatever the entry asked for.
constexpr uint32_t kTextDepthStates = kPlaceDepthWriteOff | kPlaceDepthAlways;
using render_ids::kStageDiffuse;
constexpr uint32_t kListPrimitive = 1;

VX_CRenderStreamNode* Spare(VXSTEAM_CRenderer* r) {
  VX_CRenderStreamNode* n = VX_SpareNode(r);
  if (n) n->primitive = kListPrimitive;
  return n;
}

void Stage(VX_CRenderStreamNode* n, uint32_t list) {
  const float offset[2] = {0, 0}, scale[2] = {1, 1};
  n->AddStage(&list, 0, kStageDiffuse, 0xFFFFFFFF, offset, scale);
}

uint32_t Units(const void* text, uint32_t flags) {
  uint32_t n = 0;
  while (VX_TextUnit(text, flags, n)) ++n;
  return n;
}

// Writes the quads' indices and queues the node; 0 when the indices did not fit.
int Finish(VXSTEAM_CRenderer* r, VX_CRenderStreamNode* n, uint32_t quads, uint32_t layer) {
  // Six indices per quad, counted from the quads really written, which can be fewer than the
  // vertices reserved.
  auto* indices = static_cast<uint16_t*>(VX_ReserveVertices(kStreamIndex, 6 * quads, &n->indexRun));
  if (!indices) return 0;
  VX_WriteQuadIndices(indices, quads);
  r->QueueNode(layer, VXSTEAM_CRenderInserter_Less::Get());
  return 1;
}

// A text node carrying the system font's quads (the second system-font slot has no font
// of its own and draws with the first).
int SystemText(VXSTEAM_CRenderer* r, const VX_TextQueueEntry& e, uint32_t entry) {
  const VX_TextDrawParam& p = e.param;
  const uint32_t units = Units(e.text, p.flags);
  // An empty text takes no node. Having no node or no vertex room also answers 1: this text is
  // dropped and the build goes on to the next.
  VX_CRenderStreamNode* n = units ? Spare(r) : nullptr;
  if (!n) return 1;
  n->kind = kNodeText;
  n->item = entry;
  n->depth = p.depth;
  n->placement = (p.placement & (kPlaceFirst | kPlaceLast)) | kTextDepthStates;
  n->drawFlags = kDrawSystemText;
  n->shader = kScreenTexShader;
  n->blendMode = p.blendMode;
  Stage(n, VX_RendererSetup::SystemFontList());
  auto* v = static_cast<VX_SpriteVertex*>(VX_ReserveVertices(kStreamSprite, 4 * units, &n->vertexRun));
  if (!v) return 1;
  // The spacing fields serve as an offset here, not as gaps: x 100 with spacing 2 starts at 102.
  // Positions are cut to whole numbers and go straight into the quads, so no world matrix is set.
  // The unit count bounds the quads, matching the room reserved.
  uint32_t quads = VX_LayoutSystemText(e.text, p.flags, int32_t(e.x + p.spacing), int32_t(e.y + p.lineSpacing),
                                       p.color, v, units);
  return quads ? Finish(r, n, quads, p.layer) : 1;
}

int FontText(VXSTEAM_CRenderer* r, const VX_TextQueueEntry& e) {
  const VX_TextDrawParam& p = e.param;
  const VX_CFontBase* font = p.font >= 0 ? VX_TextQueue::Get()->GetFont(uint32_t(p.font)) : nullptr;
  if (!font) return 1;
  // Pass 0 is the main font and the sub-fonts follow from 1, hence "<=": a font with one sub-font
  // takes two passes.
  for (uint32_t sub = 0; sub <= font->GetSubFontCount(); ++sub) {
    VX_TextPass pass = VX_MeasureTextPass(*font, e, sub);
    if (!pass.glyphs) continue;
    VX_CRenderStreamNode* n = Spare(r);
    if (!n) return 1;
    n->drawFlags = kDrawText;
    n->blendMode = p.blendMode;
    n->placement = (p.placement & (kPlaceVariantMask | kPlaceFirst | kPlaceLast)) | kTextDepthStates;
    auto* v = static_cast<VX_SpriteVertex*>(VX_ReserveVertices(kStreamSprite, 4 * pass.glyphs, &n->vertexRun));
    // Only this sub-font's glyphs are lost; the passes after it still run.
    if (!v) continue;
    uint32_t quads = VX_LayoutTextPass(*font, e, sub, pass, v);
    if (!quads) continue;
    n->world = VX_TextWorld(e, pass);
    n->addColor = p.addColor;
    Stage(n, font->GetTextureList(sub));
    n->shader = p.shader < 0 ? kScreenTexShader : uint32_t(p.shader);
    n->depth = p.depth;
    if (!Finish(r, n, quads, p.layer)) return 0;
  }
  return 1;
}

// A frame that was not begun draws nothing, so its texts make no nodes.
void BuildHook(VXSTEAM_CRenderer* r) {
  if (r->SceneBegun()) VX_BuildTextNodes(r);
}

}  // namespace

int VX_BuildTextNodes(VXSTEAM_CRenderer* r) {
  VX_TextQueue* q = VX_TextQueue::Get();
  for (; q->HasNext(); q->Advance()) {
    const VX_TextQueueEntry& e = *q->Entry(q->Cursor());
    int ok = e.param.font == kSystemFontIndex ? SystemText(r, e, q->Cursor()) : FontText(r, e);
    // Leaving before Advance keeps the cursor on the entry whose indices did not fit, so a later
    // call starts from that entry.
    if (!ok) return 0;
  }
  return 1;
}

int VX_DrawSystemTextNode(VXSTEAM_CRenderer* r, VX_CRenderStreamNode* node) {
  // The quads are drawn by the geometry path, so the node poses as geometry for the call and gets
  // its text kind back afterwards, whether or not the draw succeeded.
  node->kind = kNodeGeometry;
  int drawn = r->DrawGeometryNode(node);
  node->kind = kNodeText;
  return drawn;
}

void VX_InstallTextNodes(VXSTEAM_CRenderer* r) {
  r->SetTextNodeBuilder(&BuildHook);
  r->SetTextDrawer(&VX_DrawSystemTextNode);
}
