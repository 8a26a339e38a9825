/*
 * Draws one frame of queued render nodes into the off-screen target. DrawAllLayers clears the
 * target, plans what can be skipped or reused, and walks the layers in order; DrawLayer carries
 * out each node, switching targets, clearing, copying, or passing geometry to DrawGeometryNode,
 * which sets streams, matrices, textures and render states before the draw call. Nodes are
 * numbered in drawing order by drawSeq_, and the hidden range and the last depth read are given in
 * those numbers. Render states are cached in members, so a state is sent only when it changes, and
 * cache and device must stay in step.
 */
#include <cstring>

#include "engine/asset/camera.h"
#include "engine/asset/texture_list.h"
#include "engine/render/device_renderer.h"
#include "engine/render/opaque_model.h"
#include "engine/render/render_ids.h"
#include "engine/render/screen_space.h"
#include "engine/render/shader.h"
#include "engine/render/stream_table.h"

using namespace host::gfx;

namespace {

constexpr uint32_t kNoBlendMode = 0xFFFFFFFF;  // no mode applied: the next one sets every factor

// The factor is the constant that kBlendBlendFactor multiplies by, so it matters to mode 10 alone;
// the other modes carry all ones.
struct BlendFactors {
  uint32_t src, dest, op, factor;
};

// Mode 1 is the usual alpha blend, source * alpha + target * (1 - alpha). Modes 2 and 6 add source
// * alpha to the target, and 4 and 7 subtract it from the target. Mode 10 keeps about half of the
// target (0x80 / 255) under the added source. An unlisted mode overwrites the target.
BlendFactors BlendFor(uint32_t mode) {
  switch (mode) {
    case 1:
      return {kBlendSrcAlpha, kBlendInvSrcAlpha, kBlendOpAdd, 0xFFFFFFFF};
    case 2:
    case 6:
      return {kBlendSrcAlpha, kBlendOne, kBlendOpAdd, 0xFFFFFFFF};
    case 3:
      return {kBlendOne, kBlendInvSrcAlpha, kBlendOpAdd, 0xFFFFFFFF};
    case 4:
    case 7:
      return {kBlendSrcAlpha, kBlendOne, kBlendOpRevSubtract, 0xFFFFFFFF};
    case 8:
      return {kBlendZero, kBlendSrcColor, kBlendOpAdd, 0xFFFFFFFF};
    case 9:
      return {kBlendZero, kBlendDestColor, kBlendOpAdd, 0xFFFFFFFF};
    case 10:
      return {kBlendSrcAlpha, kBlendBlendFactor, kBlendOpAdd, 0x80808080};
    case 11:
      return {kBlendOne, kBlendSrcAlpha, kBlendOpAdd, 0xFFFFFFFF};
    case 12:
      return {kBlendZero, kBlendZero, kBlendOpAdd, 0xFFFFFFFF};
    case 13:
      return {kBlendZero, kBlendInvSrcAlpha, kBlendOpAdd, 0xFFFFFFFF};
    case 14:
      return {kBlendZero, kBlendSrcAlpha, kBlendOpAdd, 0xFFFFFFFF};
    default:
      return {kBlendOne, kBlendZero, kBlendOpAdd, 0xFFFFFFFF};
  }
}

// Whether the node draws two triangles that share an edge and lie on either side of it
// in one plane of constant depth (a quad: no pixel drawn twice), read from the runs'
// memory copies; positions lead every vertex layout.
bool TwoTrianglesApart(const VX_CRenderStreamNode* node, uint32_t vertexCount, uint32_t indexCount, uint32_t stride) {
  // A strip of 4 indices and a list of 6 are the two index layouts that hold exactly two
  // triangles.
  if (!((node->primitive == 0 && indexCount == 4) || (node->primitive == 1 && indexCount == 6))) return false;
  VX_StreamTable* streams = VX_StreamTable::Get();
  const uint8_t* vertexBytes = streams->GetOffset(&node->vertexRun);
  const uint8_t* indexBytes = streams->GetOffset(&node->indexRun);
  if (!vertexBytes || !indexBytes) return false;
  uint16_t ix[6];
  std::memcpy(ix, indexBytes, indexCount * sizeof(uint16_t));
  // Turns the strip into list form, so 0 1 2 3 becomes 0 1 2, 1 2 3. The old ix[3] has to move to
  // ix[5] before it is overwritten.
  if (indexCount == 4) ix[5] = ix[3], ix[3] = ix[1], ix[4] = ix[2];  // the strip's second triangle
  // Each triangle has one corner the other lacks; the other two make the shared edge.
  auto lacks = [](const uint16_t* of, const uint16_t* in, uint32_t* corner) {
    int found = 0;
    for (int i = 0; i < 3; ++i)
      if (of[i] != in[0] && of[i] != in[1] && of[i] != in[2]) *corner = of[i], ++found;
    // Exactly one corner may be missing from the other triangle: 0 means that both use the same
    // corners, 2 or 3 that they share no edge.
    return found == 1;
  };
  uint32_t own[2] = {0, 0}, shared[2] = {0, 0}, n = 0;
  if (!lacks(ix, ix + 3, &own[0]) || !lacks(ix + 3, ix, &own[1])) return false;
  // With one corner ruled out, the two that remain are the ends of the shared edge.
  for (int i = 0; i < 3; ++i)
    if (ix[i] != own[0]) shared[n++ & 1] = ix[i];
  // The corners index the vertex run's memory, so they are checked against its count before at()
  // reads there.
  for (uint32_t i : {own[0], own[1], shared[0], shared[1]})
    if (i >= vertexCount) return false;
  auto at = [&](uint32_t i) {
    float p[3];
    std::memcpy(p, vertexBytes + size_t(i) * stride, sizeof p);
    return VX_Vector3{p[0], p[1], p[2]};
  };
  const VX_Vector3 a = at(shared[0]), b = at(shared[1]), c = at(own[0]), d = at(own[1]);
  if (a.z != b.z || a.z != c.z || a.z != d.z) return false;  // flat: no view folds one over the other
  // The sign of each cross product tells on which side of the edge a-b a corner lies. With a
  // (0,0), b (1,1), c (1,0) and d (0,1) the results are -1 and 1, so the triangles lie apart. A
  // zero means a triangle without area and fails the test.
  const float side1 = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
  const float side2 = (b.x - a.x) * (d.y - a.y) - (b.y - a.y) * (d.x - a.x);
  return (side1 > 0 && side2 < 0) || (side1 < 0 && side2 > 0);
}

struct StageParams {
  uint32_t texture, uv, color;  // semantic ids, 0 none
};

// Maps a stage type to the shader parameters it fills. Types 15 to 19 are the extra textures 0 to
// 4 and rely on consecutive ids: type 17 gives kSemExTexture0 + 2 with the matching UV and colour
// ids. Other types give zeros, and BindStages passes over them.
StageParams StageFor(uint32_t type) {
  if (type == 1) return {kSemDiffuseTexture, kSemDiffuseUVScroll, 0};
  if (type == 10) return {kSemRefractionTexture, 0, 0};
  if (type == 12) return {kSemPaletteTexture, 0, 0};
  if (type == 13) return {kSemShadowTexture, kSemShadowUVScroll, 0};
  if (type == 14) return {kSemShadowMapTexture, 0, 0};
  if (type >= 15 && type <= 19)
    return {kSemExTexture0 + (type - 15), kSemExTextureUV0 + (type - 15), kSemExTextureCol0 + (type - 15)};
  return {0, 0, 0};
}

// Reorders packed ARGB into red, green, blue, alpha from 0 to 1: 0x80FF0000 becomes 1, 0, 0,
// 0.502.
void ColorVector(uint32_t argb, float* v) {
  v[0] = float((argb >> 16) & 0xFF) / 255.0f;
  v[1] = float((argb >> 8) & 0xFF) / 255.0f;
  v[2] = float(argb & 0xFF) / 255.0f;
  v[3] = float(argb >> 24) / 255.0f;
}

// Techniques are numbered in groups of four with the variant added on top. A base field in
// placement overrides the group chosen by the palette and alpha-test flags: base 2 with variant 1
// gives 2 * 4 + 1 = 9.
uint32_t Technique(const VX_CRenderStreamNode* node) {
  uint32_t t = 0;
  if ((node->placement & kPlacePalette) || (node->drawFlags & kDrawAlphaTested)) t = 4;
  if (node->placement & kPlaceBaseMask) t = ((node->placement & kPlaceBaseMask) >> 16) * 4;
  return t + ((node->placement & kPlaceVariantMask) >> 4);
}

// Primitive type and count for n indices of the node's primitive kind.
bool PrimitiveFor(uint32_t kind, uint32_t n, Primitive* type, uint32_t* count) {
  // Four strip indices or six list indices both make 2 triangles. The n >= 2 guards keep the
  // unsigned subtraction from wrapping, and a count of 0 makes the caller skip the draw.
  switch (kind) {
    case 0:
      *type = Primitive::TriangleStrip;
      *count = n >= 2 ? n - 2 : 0;
      break;
    case 1:
      *type = Primitive::TriangleList;
      *count = n / 3;
      break;
    case 2:
      *type = Primitive::TriangleFan;
      *count = n >= 2 ? n - 2 : 0;
      break;
    case 4:
      *type = Primitive::LineStrip;
      *count = n >= 2 ? n - 1 : 1;
      break;
    default:
      *type = Primitive::LineList;
      *count = n >= 3 ? n - 2 : 1;
      break;
  }
  return *count > 0;
}

}  // namespace

// The early return trusts that blendMode_ describes the four cached states. Code that sets one of
// them directly must put blendMode_ to kNoBlendMode afterwards, as DrawGeometryNode does.
void VXSTEAM_CRenderer::ApplyBlendMode(uint32_t mode) {
  if (mode == blendMode_) return;
  BlendFactors b = BlendFor(mode);
  if (blendOp_ != b.op) SetState(kRsBlendOp, b.op, &blendOp_);
  if (blendFactor_ != b.factor) SetState(kRsBlendFactor, b.factor, &blendFactor_);
  if (srcBlend_ != b.src) SetState(kRsSrcBlend, b.src, &srcBlend_);
  if (destBlend_ != b.dest) SetState(kRsDestBlend, b.dest, &destBlend_);
  blendMode_ = mode;
}

int VXSTEAM_CRenderer::DrawAllLayers() {
  if (!device_ || !offscreen_) return 0;
  device_->SetRenderTarget(0, offscreen_);
  device_->SetDepthStencilSurface(offscreenDepth_);
  textureTarget_ = 0;
  targetList_ = 0;
  bloomChainCount_ = 0;
  SetViewport(0, 0, source_[2], source_[3], 0.0f, 1.0f);
  // Has to come before the clear and PlanKeptFrame, which read depthReadTo_, and before DrawLayer,
  // which also reads the hidden range.
  FindHiddenNodes();
  // A frame in which no node tests depth leaves the depth and stencil uncleared: nothing
  // reads them (a multisampled software target saves four samples a pixel of each).
  device_->Clear(depthReadTo_ ? kClearTarget | kClearZBuffer | kClearStencil : kClearTarget, clearColor_, 1.0f, 0);
  // While frameCleared_ is set, the frame holds nothing but frameColour_. DrawLayer then fills a
  // copy's texture with that colour, and the first quad may skip blending.
  frameCleared_ = 1;
  frameColour_ = clearColor_;
  SetState(kRsZFunc, kCmpAlways, &zFunc_);
  SetState(kRsZWriteEnable, 1, &zWrite_);
  SetState(kRsAlphaTestEnable, 1, &alphaTest_);
  device_->SetRenderState(kRsAntialiasedLineEnable, antialias_ ? 1 : 0);
  device_->SetRenderState(kRsMultisampleAntialias,
                          antialias_ && current_->multiSampleType != MultiSample::None ? 1 : 0);
  if (antialias_) device_->SetRenderState(kRsMultisampleMask, 0x7FFFFFFF);
  bool restore = false;
  uint32_t keptNodes = 0;
  // Planning walks the nodes with the same BeginLayer and NextNode that DrawLayer uses, so it must
  // be over before the loop starts. It gives -1 when nothing is kept, which no index matches.
  const int32_t keptEnd = PlanKeptFrame(&restore, &keptNodes);
  drawSeq_ = 0;
  int32_t index = 0;
  for (const int32_t* layer = LayerOrder(); *layer >= 0; ++layer, ++index) {
    // With keptEnd 3, the target is copied or put back just before the layer at index 3 draws. On
    // a restoring frame layers 0 to 2 are skipped, and drawSeq_ jumps ahead so that later nodes
    // keep the numbers that the hidden range and depthReadTo_ refer to.
    if (index == keptEnd) {
      KeepOrRestoreFrame(restore);
      if (restore) drawSeq_ = keptNodes;  // the put-back layers' nodes count as drawn
    }
    if (restore && index < keptEnd) continue;
    drawingOrder_ = layer;
    DrawLayer(uint32_t(*layer));
  }
  drawingOrder_ = nullptr;
  device_->SetDrawArea(nullptr);
  bloomChainCount_ = 0;
  targetList_ = 0;
  skippingSection_ = false;
  hiddenFrom_ = hiddenTo_ = 0;
  // The largest value makes every node count as drawn before the last depth test, so depth writes
  // stay on until a new frame narrows it.
  depthReadTo_ = UINT32_MAX;
  ResetLayerOrder();
  device_->SetRenderTarget(0, backBuffer_);
  device_->SetDepthStencilSurface(backDepth_);
  SetViewport(0, 0, source_[2], source_[3], 0.0f, 1.0f);
  return 1;
}

// Returns 0 when the layer cannot begin or a node's target texture is missing, and in the second
// case the rest of the layer is left undrawn. DrawAllLayers goes on with the next layer either
// way.
int VXSTEAM_CRenderer::DrawLayer(uint32_t layer) {
  if (!BeginLayer(layer)) return 0;
  while (VX_CRenderStreamNode* node = NextNode()) {
    // Counts every node, even one skipped below, to agree with CountLayerNodes.
    const uint32_t seq = drawSeq_++;
    // Only drawing nodes may be dropped as hidden. Clears, copies and target switches still have
    // to run, since later nodes depend on them.
    if (seq >= hiddenFrom_ && seq < hiddenTo_ && !textureTarget_ &&
        (node->kind == kNodeGeometry || node->kind == kNodeText))
      continue;
    // A skipped section lasts until the next begin or end node, which is then handled as usual; an
    // end node just binds the off-screen target again.
    if (skippingSection_) {
      if (node->kind != kNodeBeginPostEffectTarget && node->kind != kNodeEndPostEffectTarget) continue;
      skippingSection_ = false;
    }
    // A scratch target that ListReadAfter finds no later use for need not be drawn at all. The
    // search starts from drawingOrder_, so the shortcut is off outside DrawAllLayers.
    if (node->kind == kNodeBeginPostEffectTarget && (node->placement & kPlaceScratchTarget) && drawingOrder_) {
      const uint32_t* list = GetPostEffectTarget(node->argument);
      if (list && !ListReadAfter(node, drawingOrder_, *list)) {
        skippingSection_ = true;
        continue;
      }
    }
    // What the node can touch of the frame: a multisampled frame resolved earlier in the
    // frame (for a copy) is resolved again only there. A node wholly off the frame (a
    // sparkle flown past its edge) draws nothing and is not sent.
    host::gfx::Rect area;
    const bool placed = !textureTarget_ && ScreenNodeArea(node, source_[2], source_[3], &area);
    if (placed && (area.right <= 0 || area.bottom <= 0 || area.left >= int32_t(source_[2]) ||
                   area.top >= int32_t(source_[3])))
      continue;
    if (nodeObserver_) nodeObserver_(node, layer, 0);
    // Taken before the next line drops frameCleared_, so the first drawing node still knows that
    // it lands on a freshly cleared frame.
    const bool first = frameCleared_ && !textureTarget_;
    if ((node->kind == kNodeGeometry || node->kind == kNodeText) && !textureTarget_) frameCleared_ = 0;
    device_->SetDrawArea(placed ? &area : nullptr);
    switch (node->kind) {
      case kNodeGeometry:
        overClear_ = first && frameColour_ == 0;
        DrawGeometryNode(node);
        overClear_ = false;
        break;
      case kNodeCopyToPostEffect: {
        uint32_t* list = GetPostEffectTarget(node->argument);
        VX_CTextureList* entry = list ? VX_TextureListTable::Get()->Get(*list) : nullptr;
        VXSTEAM_CTextureList* target = entry ? entry->Platform() : nullptr;
        Texture* texture = target ? target->GetDeviceTexture() : nullptr;
        if (!texture) return 0;
        if (frameCleared_ && !textureTarget_)
          ClearTexture(texture, frameColour_);  // what the copy would give, without reading the frame
        else
          device_->StretchRect(offscreen_, nullptr, texture->GetSurfaceLevel(0), nullptr, TexFilter::Linear);
        break;
      }
      case kNodeClear:
      case kNodeClearColor:
        // A texture target is bound without a depth surface, so only its colour is cleared, and
        // the frame's own clear record stays as it was.
        device_->Clear(textureTarget_ ? kClearTarget : kClearTarget | kClearZBuffer | kClearStencil,
                       node->kind == kNodeClear ? clearColor_ : node->argument, 1.0f, 0);
        if (!textureTarget_) {
          frameCleared_ = 1;
          frameColour_ = node->kind == kNodeClear ? clearColor_ : node->argument;
        }
        break;
      case kNodeClearDepth:
        if (!textureTarget_) device_->Clear(kClearZBuffer, 0, 1.0f, 0);
        break;
      case kNodeText:
        if (textDrawer_) textDrawer_(this, node);
        break;
      case kNodeBeginPostEffectTarget: {
        uint32_t* list = GetPostEffectTarget(node->argument);
        VX_CTextureList* entry = list ? VX_TextureListTable::Get()->Get(*list) : nullptr;
        VXSTEAM_CTextureList* target = entry ? entry->Platform() : nullptr;
        Texture* texture = target ? target->GetDeviceTexture() : nullptr;
        if (!texture || !Succeeded(device_->SetRenderTarget(0, texture->GetSurfaceLevel(0)))) return 0;
        device_->SetDepthStencilSurface(nullptr);
        SurfaceDesc desc;
        texture->GetLevelDesc(0, &desc);
        SetViewport(0, 0, desc.width, desc.height, 0.0f, 1.0f);
        // From here to the end node the hidden range, the off-frame test and the clear tracking
        // are all suspended, because they describe the frame and not this texture.
        textureTarget_ = 1;
        targetList_ = *list;
        break;
      }
      case kNodeEndPostEffectTarget:
        device_->SetRenderTarget(0, offscreen_);
        device_->SetDepthStencilSurface(offscreenDepth_);
        SetViewport(0, 0, source_[2], source_[3], 0.0f, 1.0f);
        textureTarget_ = 0;
        targetList_ = 0;
        break;
      default:
        break;
    }
    if (nodeObserver_) nodeObserver_(node, layer, 1);
  }
  return 1;
}

// Ends by binding the off-screen target again, so it may be called only while no texture target is
// active.
void VXSTEAM_CRenderer::ClearTexture(Texture* texture, uint32_t colour) {
  device_->SetRenderTarget(0, texture->GetSurfaceLevel(0));
  device_->SetDepthStencilSurface(nullptr);
  device_->Clear(kClearTarget, colour, 1.0f, 0);
  device_->SetRenderTarget(0, offscreen_);
  device_->SetDepthStencilSurface(offscreenDepth_);
  SetViewport(0, 0, source_[2], source_[3], 0.0f, 1.0f);
}

int VXSTEAM_CRenderer::BindStages(VX_CShader* shader, VX_CRenderStreamNode* node) {
  auto* platform = static_cast<VXSTEAM_CShader*>(shader);
  for (uint32_t i = 0; i < node->stageCount && i < VX_CRenderStreamNode::kMaxStages; ++i) {
    const VX_RenderStage& stage = node->stages[i];
    // The low byte of type picks the parameters and the bits above go to SetTexture on their own:
    // 0x0201 is type 1 with 2 passed along.
    StageParams p = StageFor(stage.type & 0xFF);
    if (!p.texture) continue;
    shader->SetTexture(&p.texture, &stage.listId, stage.textureIndex, stage.type >> 8);
    if (p.texture == kSemDiffuseTexture) platform->SetUVAdjust(&stage.listId);
    if (p.color) {
      float c[4];
      ColorVector(stage.color, c);
      shader->SetVector(&p.color, c[0], c[1], c[2], c[3]);
    }
    if ((node->drawFlags & kDrawStageUV) && p.uv)
      shader->SetVector(&p.uv, stage.uvOffset[0], stage.uvOffset[1], stage.uvScale[0], stage.uvScale[1]);
  }
  return 1;
}

int VXSTEAM_CRenderer::DrawGeometryNode(VX_CRenderStreamNode* node) {
  VX_CShader* kind = VX_ShaderTable::Get()->Get(node->shader);
  VXSTEAM_CShader* shader = kind ? kind->Platform() : nullptr;
  VX_StreamTable* streams = VX_StreamTable::Get();
  const VX_StreamRun* vertices = streams->GetRun(node->vertexRun);
  const VX_StreamRun* indices = streams->GetRun(node->indexRun);
  if (!shader || !shader->HasEffect() || !vertices || !indices) return 0;
  VX_CVertexBuffer* vertexStream = streams->GetStream(vertices->stream);
  VX_CVertexBuffer* indexStream = streams->GetStream(indices->stream);
  VXSTEAM_CBaseVertexBuffer* vb = vertexStream ? vertexStream->Platform() : nullptr;
  VXSTEAM_CBaseVertexBuffer* ib = indexStream ? indexStream->Platform() : nullptr;
  if (!vb || !ib || !vb->DeviceBuffer() || !ib->DeviceBuffer() || !ib->DeviceBuffer()->IsIndex()) return 0;

  // The stream starts at the run's first vertex, so the indices count from the run and the draw
  // call passes base vertex 0. With first 100 and a stride of 24 the offset is 2400 bytes.
  if (!Succeeded(device_->SetStreamSource(0, static_cast<VertexBuffer*>(vb->DeviceBuffer()),
                                          vertices->first * vb->Stride(), vb->Stride())))
    return 0;
  auto* indexBuffer = static_cast<IndexBuffer*>(ib->DeviceBuffer());
  // The buffer is remembered only after SetIndices succeeds, so a failed bind is tried again by
  // the next node.
  if (indexBuffer != currentIndices_) {
    if (!Succeeded(device_->SetIndices(indexBuffer))) return 0;
    currentIndices_ = indexBuffer;
  }
  Primitive type = Primitive::TriangleStrip;
  uint32_t count = 0;
  if (!(node->drawFlags & kDrawPrimitive) || !PrimitiveFor(node->primitive, indices->count, &type, &count)) return 0;
  if (node->drawFlags & kDrawBlend) ApplyBlendMode(node->blendMode);
  uint32_t technique = Technique(node);

  VX_CCamera* camera = VX_CameraList::Get()->Get(node->camera);
  // Without a camera both matrices are identity, and the node's world matrix alone places it.
  VX_Matrix view = camera ? camera->view : VX_Matrix::Identity();
  VX_Matrix projection = camera ? camera->projection : VX_Matrix::Identity();
  const uint32_t world = kSemWorld, worldView = kSemWorldView, wvp = kSemWorldViewProjection,
                 proj = kSemProjection, viewId = kSemView, bones = kSemBoneMatrixArray;
  if (node->drawFlags & kDrawWorld) shader->SetMatrix(&world, node->world);
  if (node->drawFlags & kDrawWorldView) shader->SetMatrix(&worldView, VX_Matrix::Multiply(node->world, view));
  if (node->drawFlags & kDrawWorldViewProjection)
    shader->SetMatrix(&wvp, VX_Matrix::Multiply(VX_Matrix::Multiply(node->world, view), projection));
  if (node->drawFlags & kDrawProjection) shader->SetMatrix(&proj, projection);
  if (node->drawFlags & kDrawView) shader->SetMatrix(&viewId, view);
  if ((node->drawFlags & kDrawBones) && node->boneSource >= 0 && boneSource_) {
    const VX_Matrix* source = nullptr;
    uint32_t n = boneSource_(node->boneSource, node->item, &source);
    // Caps the copy into bones_ and the array sent to the shader at kBonePalette matrices.
    n = n < kBonePalette ? n : kBonePalette;
    if (source && n) {
      std::memcpy(bones_, source, sizeof(VX_Matrix) * n);
      shader->SetMatrixArray(&bones, bones_, n);
    }
  }
  BindStages(shader, node);

  const uint32_t fog = kSemFog;
  if (node->drawFlags & kDrawFog) {
    shader->SetFloat2(&fog, node->fog[0], node->fog[1]);
    if (!fogOn_ && fogEnabled_) {
      SetState(kRsFogEnable, 1, &fogOn_);
      device_->SetRenderState(kRsFogColor, fogColor_);
    }
  } else if (fogOn_) {
    SetState(kRsFogEnable, 0, &fogOn_);
  }
  uint32_t zEnable = (node->placement & kPlaceDepthTestOff) ? 0 : 1;
  uint32_t zFunc = (node->placement & kPlaceDepthAlways)         ? kCmpAlways
                   : (node->placement & kPlaceDepthGreaterEqual) ? kCmpGreaterEqual
                                                                 : kCmpLessEqual;
  // Nodes after the frame's last depth test write no depth: no one reads it (a software
  // rasterizer saves the writes, and a blend that keeps the target where alpha is 0 then
  // needs no alpha test).
  const bool depthRead = drawSeq_ <= depthReadTo_;
  // drawSeq_ has already moved past this node. If node 5 is the last to test depth, depthReadTo_
  // is 6: node 5 compares 6 <= 6 and may write, node 6 compares 7 and does not.
  uint32_t zWrite = (node->placement & kPlaceDepthWriteOff) || !depthRead ? 0 : 1;
  // The alpha test drops alpha 0 only (reference 0, GREATER, set at the device's restore):
  // an opaque model node passes it whatever it draws, and without it a software rasterizer
  // keeps its fast path (no fragment of the draw may be dropped).
  uint32_t alpha = (node->placement & kPlaceAlphaTestOff) || ModelNodeIsOpaque(node) ? 0 : 1;
  if (zEnable != zEnable_) SetState(kRsZEnable, zEnable, &zEnable_);
  if (zFunc != zFunc_) SetState(kRsZFunc, zFunc, &zFunc_);
  if (zWrite != zWrite_) SetState(kRsZWriteEnable, zWrite, &zWrite_);
  if (alpha != alphaTest_) SetState(kRsAlphaTestEnable, alpha, &alphaTest_);

  float c[4];
  const uint32_t add = kSemAddColor;
  if (node->drawFlags & kDrawAddColor) {
    ColorVector(node->addColor, c);
    shader->SetVector(&add, c[0], c[1], c[2], c[3]);
  }
  if (node->drawFlags & kDrawExColors)
    for (uint32_t i = 0; i < node->colorCount && i < VX_CRenderStreamNode::kMaxColors; ++i) {
      const uint32_t id = kSemExColor0 + i;
      ColorVector(node->colors[i], c);
      shader->SetVector(&id, c[0], c[1], c[2], c[3]);
    }
  const uint32_t position = kSemExPosition, angle = kSemExAngle, scale = kSemExScale;
  if (node->drawFlags & kDrawExPosition)
    shader->SetVector(&position, node->position.x, node->position.y, node->position.z, node->position.w);
  if (node->drawFlags & kDrawExAngle) shader->SetVector(&angle, node->angle.x, node->angle.y, node->angle.z, node->angle.w);
  if (node->drawFlags & kDrawExScale) shader->SetVector(&scale, node->scale.x, node->scale.y, node->scale.z, node->scale.w);

  // The bloom's bright part drops its black pixels over black and counts the rest.
  const bool pickup = node->shader == render_ids::kBloomPickupShader && textureTarget_;
  // bloomChainCount_ is zeroed at both ends of a frame, so a chain never reaches into the next
  // one. The draw condition is lifted right after this node's draw, which keeps it off nodes
  // outside the chain.
  const bool chained = bloomChainCount_ && InBloomChain(node);
  if (pickup) {
    device_->Clear(kClearTarget, 0xFF000000, 1.0f, 0);
    device_->BeginPixelCount();
  }
  if (chained) device_->SetDrawCondition(1);
  int ok = 1;
  if (markers_)
    BeginEvent("RenderingNode PrimNum:%4d RenderFlag:%2d Shader:%2d", int(indices->count), int(node->primitive),
               int(node->shader));
  // A quad drawn first over transparent black, blended by its alpha: the target adds
  // nothing, so it is not read (a software rasterizer saves the read and the blend). The
  // alpha test then keeps nothing the quad would change, as the epilogue's plain program
  // may skip it; each pixel comes out as it would.
  const uint32_t mode = blendMode_;
  // Over a target of zero, modes 1 and 2 both come down to source * alpha, so a zero target factor
  // gives the same pixel: red 1.0 at alpha 0.5 is 0.5 either way. That holds only while no pixel
  // is drawn twice, hence the test for two triangles apart.
  const bool replace = overClear_ && (mode == 1 || mode == 2) && !device_->EpilogueMatters() &&
                       TwoTrianglesApart(node, vertices->count, indices->count, vb->Stride());
  if (replace) {
    SetState(kRsDestBlend, kBlendZero, &destBlend_);
    SetState(kRsAlphaTestEnable, 0, &alphaTest_);
  }
  shader->Begin(&technique);
  // A failed pass clears ok for the whole node, but the remaining passes are still tried.
  for (uint32_t pass = 0; pass < shader->PassCount(); ++pass) {
    // A technique whose program does not build draws nothing.
    if (!shader->BeginPass(pass)) {
      ok = 0;
      continue;
    }
    ok &= Succeeded(device_->DrawIndexedPrimitive(type, 0, 0, vertices->count, indices->first, count));
    shader->EndPass();
  }
  shader->End();
  if (replace) {
    // blendMode_ still equals mode here, so without this reset ApplyBlendMode would return at once
    // and leave the target factor at zero for later nodes.
    blendMode_ = kNoBlendMode;
    ApplyBlendMode(mode);
    SetState(kRsAlphaTestEnable, alpha, &alphaTest_);
  }
  if (markers_) EndEvent();
  if (chained) device_->SetDrawCondition(0);
  if (pickup) {
    // The count is closed before the chain is planned, so it covers the pickup's own draw and
    // nothing else.
    device_->EndPixelCount();
    PlanBloomChain(node);
  }
  return ok;
}
