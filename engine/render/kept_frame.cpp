// The kept frame: while a caller asks (KeepLayersBelow) that the layers under its own be
// kept, the off-screen target is copied as the drawing reaches its layer, and on the
// following frames whose kept layers hold the same nodes (the same state and the same
// vertices) the copy is put back instead of drawing them. Nothing is kept when a node
// after the kept layers tests depth (the copy holds no depth), when a kept layer holds
// text, or when the kept layers end inside a post-effect target's section. A multisampled
// frame is kept resolved and put back into every sample.
#include <algorithm>

#include "engine/render/device_renderer.h"
#include "engine/render/stream_table.h"
#include "engine/render/vertex_buffer.h"

namespace {

// FNV-1a over bytes.
uint64_t Mix(uint64_t hash, const void* bytes, size_t size) {
  const auto* p = static_cast<const uint8_t*>(bytes);
  for (size_t i = 0; i < size; ++i) hash = (hash ^ p[i]) * 0x100000001B3ull;
  return hash;
}

uint64_t MixRun(uint64_t hash, const uint32_t* runId) {
  VX_StreamTable* streams = VX_StreamTable::Get();
  const VX_StreamRun* run = streams->GetRun(*runId);
  VX_CVertexBuffer* buffer = run ? streams->GetStream(run->stream) : nullptr;
  const uint8_t* bytes = buffer ? streams->GetOffset(runId) : nullptr;
  if (!bytes) return Mix(hash, "-", 1);
  return Mix(hash, bytes, size_t(run->count) * buffer->Stride());
}

// What a node draws, without where this frame's streams happen to hold its vertices.
uint64_t MixNode(uint64_t hash, const VX_CRenderStreamNode* n) {
  const uint32_t words[] = {n->kind,      n->drawFlags, n->item,   n->argument, uint32_t(n->boneSource),
                            n->stageCount, n->shader,   n->camera, n->colorCount, n->addColor,
                            n->primitive,  n->blendMode, n->placement};
  hash = Mix(hash, words, sizeof words);
  hash = Mix(hash, &n->depth, sizeof n->depth);
  hash = Mix(hash, n->stages, sizeof(VX_RenderStage) * std::min(n->stageCount, VX_CRenderStreamNode::kMaxStages));
  hash = Mix(hash, n->colors, sizeof n->colors);
  hash = Mix(hash, &n->world, sizeof n->world);
  hash = Mix(hash, &n->position, sizeof n->position);
  hash = Mix(hash, &n->angle, sizeof n->angle);
  hash = Mix(hash, &n->scale, sizeof n->scale);
  hash = Mix(hash, n->fog, sizeof n->fog);
  if (n->kind != kNodeGeometry) return hash;
  return MixRun(MixRun(hash, &n->vertexRun), &n->indexRun);
}

}  // namespace

uint32_t VXSTEAM_CRenderer::CountLayerNodes(uint32_t layer) {
  uint32_t count = 0;
  if (BeginLayer(layer))
    while (NextNode()) ++count;
  return count;
}

uint64_t VXSTEAM_CRenderer::KeptLayersDigest(int32_t end) {
  uint64_t hash = 0xCBF29CE484222325ull;
  const int32_t* order = LayerOrder();
  for (int32_t i = 0; i < end; ++i) {
    hash = Mix(hash, &order[i], sizeof order[i]);
    if (!BeginLayer(uint32_t(order[i]))) continue;
    while (const VX_CRenderStreamNode* n = NextNode()) {
      if (n->kind == kNodeText) return 0;  // its letters live outside the node
      hash = MixNode(hash, n);
    }
  }
  return hash;
}

void VXSTEAM_CRenderer::ReleaseKeptFrame() {
  host::gfx::Release(keptFrame_);
  keptDigest_ = 0;
}

int32_t VXSTEAM_CRenderer::PlanKeptFrame(bool* restore, uint32_t* keptNodes) {
  *restore = false;
  int32_t end = -1;
  *keptNodes = 0;
  uint32_t& firstKeptOut = *keptNodes;  // draw number of the first node after the kept layers
  const int32_t* order = LayerOrder();
  if (keepBelow_)
    for (int32_t i = 0; order[i] >= 0; ++i) {
      if (uint32_t(order[i]) == keepBelow_) {
        end = i;
        break;
      }
      firstKeptOut += CountLayerNodes(uint32_t(order[i]));
    }
  // depthReadTo_ is one past the last depth-tested node.
  if (end <= 0 || depthReadTo_ > firstKeptOut) {
    ReleaseKeptFrame();
    return -1;
  }
  const uint64_t digest = KeptLayersDigest(end);
  if (digest == 0) {
    ReleaseKeptFrame();
    return -1;
  }
  if (keptFrame_ && keptDigest_ == digest) {
    *restore = true;
    return end;
  }
  keptDigest_ = 0;
  using host::gfx::Succeeded;
  if (!keptFrame_ && !Succeeded(device_->CreateRenderTarget(source_[2], source_[3], current_->backBufferFormat,
                                                            host::gfx::MultiSample::None, 0, 0, &keptFrame_)))
    return -1;
  keptDigest_ = digest;
  return end;
}

void VXSTEAM_CRenderer::KeepOrRestoreFrame(bool restore) {
  if (textureTarget_) {  // the kept layers end inside a section: nothing to copy
    ReleaseKeptFrame();
    return;
  }
  if (!restore) {
    const host::gfx::Result copied =
        device_->StretchRect(offscreen_, nullptr, keptFrame_, nullptr, host::gfx::TexFilter::Point);
    if (!host::gfx::Succeeded(copied)) ReleaseKeptFrame();
    return;
  }
  device_->StretchRect(keptFrame_, nullptr, offscreen_, nullptr, host::gfx::TexFilter::Point);
  frameCleared_ = 0;
}
