// The light bloom's passes after its bright part. The bright part is drawn over
// black and counts the pixels it lets through (its shader drops the black
// ones); when none came through, the Gaussian passes spread black and the
// bloom's draw adds black, so they are drawn only when the count found one,
// without the processor waiting for it. That holds only when nothing else reads
// what they leave: every later node that samples the bright part, or a target a
// pass drew from it, must be one of those passes. The bloom's draw also adds to
// the frame's alpha, which only a copy of the frame could show: it is left out
// when the frame is copied after it or kept.
#include <algorithm>

#include "engine/render/device_renderer.h"
#include "engine/render/render_ids.h"

namespace {

bool Additive(const VX_CRenderStreamNode *n) {
  return (n->drawFlags & kDrawBlend) && (n->blendMode == 2 || n->blendMode == 6);
}

}  // namespace

void VXSTEAM_CRenderer::PlanBloomChain(const VX_CRenderStreamNode *pickup) {
  bloomChainCount_ = 0;
  if (!drawingOrder_ || !targetList_) return;
  uint32_t derived[kBloomChainMax + 1] = {targetList_};
  uint32_t derivedCount = 1, target = targetList_, count = 0;
  auto isDerived = [&](uint32_t list) {
    return list && std::find(derived, derived + derivedCount, list) != derived + derivedCount;
  };
  auto listOf = [&](uint32_t n) {
    const uint32_t *list = GetPostEffectTarget(n);
    return list ? *list : 0u;
  };
  const VX_CRenderStreamNode *draws[kBloomChainMax];
  uint32_t drawCount = 0;
  bool frameCopied = keepBelow_ != 0;
  const VX_ListNode *p = pickup->next;
  for (const int32_t *layer = drawingOrder_;;) {
    for (; p; p = p->next) {
      const auto *n = static_cast<const VX_CRenderStreamNode *>(p);
      switch (n->kind) {
        case kNodeBeginPostEffectTarget:
          target = listOf(n->argument);
          continue;
        case kNodeEndPostEffectTarget:
          target = 0;
          continue;
        case kNodeCopyToPostEffect:
          if (isDerived(listOf(n->argument))) return;
          if (drawCount) frameCopied = true;
          continue;
        case kNodeClear:
        case kNodeClearColor:
          if (isDerived(target)) return;
          continue;
        case kNodeGeometry:
        case kNodeText:
          break;
        default:
          continue;
      }
      const uint32_t stages = std::min(n->stageCount, VX_CRenderStreamNode::kMaxStages);
      bool readsDerived = false, onlyDerived = stages > 0;
      for (uint32_t s = 0; s < stages; ++s) {
        const bool d = isDerived(n->stages[s].listId);
        readsDerived |= d;
        onlyDerived &= d;
      }
      const bool gauss = n->kind == kNodeGeometry && target &&
                         (n->shader == render_ids::kBloomGaussXShader || n->shader == render_ids::kBloomGaussYShader);
      const bool draw = n->kind == kNodeGeometry && !target && n->shader == render_ids::kBloomDrawShader && Additive(n);
      if ((gauss || draw) && onlyDerived) {
        if (count + drawCount == kBloomChainMax) return;
        if (draw) draws[drawCount++] = n;
        if (gauss) bloomChain_[count++] = n;
        if (gauss && !isDerived(target)) derived[derivedCount++] = target;
        continue;
      }
      if (readsDerived || isDerived(target)) return;
    }
    ++layer;
    if (*layer < 0) break;
    p = LayerHead(uint32_t(*layer));
  }
  // Without its draws the passes' targets are read by no one.
  if (frameCopied) return;
  std::copy(draws, draws + drawCount, bloomChain_ + count);
  bloomChainCount_ = count + drawCount;
}

bool VXSTEAM_CRenderer::InBloomChain(const VX_CRenderStreamNode *node) const {
  return std::find(bloomChain_, bloomChain_ + bloomChainCount_, node) != bloomChain_ + bloomChainCount_;
}
