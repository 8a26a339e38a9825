/*
 * Turns a model command into queued geometry nodes and fills the static streams those nodes draw
 * from. VX_BuildModelBuffers has to bind a mesh and its parts to stream runs beforehand, because
 * an item lacking either run is passed over. The handler checks the payload, builds one base
 * matrix and sends each (mesh, part) pair through DrawItemNode, which fills the renderer's free
 * node and queues it. ModelBones looks up bone matrices from a skeleton and an instance number,
 * the two that DrawItemNode stores in the node.
 */
#include "engine/render/model_drawing.h"

#include <cmath>
#include <cstring>

#include "engine/asset/camera.h"
#include "engine/asset/event_instance.h"
#include "engine/asset/matrix_pool.h"
#include "engine/asset/model_tables.h"
#include "engine/render/device_renderer.h"
#include "engine/render/draw_payloads.h"
#include "engine/render/render_command_buffer.h"
#include "engine/render/render_ids.h"
#include "engine/render/renderer_setup.h"
#include "engine/render/stream_table.h"

namespace {

// Includes kDrawExColors, without which ModelNodeIsOpaque answers false. The three kExVectors bits
// and kDrawAlphaTested are not in it; DrawItemNode adds them.
constexpr uint32_t kModelDrawFlags = 0x78FD111;
constexpr uint32_t kExVectors = kDrawExPosition | kDrawExAngle | kDrawExScale;
constexpr uint32_t kDefaultShader = 2;
using render_ids::kNoShader;
// Has to agree with kModelStride in opaque_model.cpp, which finds the colour alpha of these same
// vertices by that stride.
constexpr uint32_t kVertexStride = 80;
// Type 0 is the general override; types 1 to 5 are picked by bits 16 to 19 of the skeleton flags.
constexpr uint32_t kOverrideTypes = 6;

// Skeleton flags.
constexpr uint32_t kHidden = 0x20;
constexpr uint32_t kNeverCulled = 0x40;
constexpr uint32_t kDepthAlways = 0x1000;
constexpr uint32_t kDepthWriteOff = 0x2000;
constexpr uint32_t kDepthGreaterEqual = 0x4000;

// Mesh fields (GetVertexFloat ids).
constexpr uint32_t kSphereX = 14, kSecondKey = 22, kDepth = 23, kAlphaTest = 31, kSkeleton = 33;
// Skeleton words (GetNodeWord ids).
constexpr uint32_t kBlendKind = 17, kFlags = 18;

// The part number counts within its mesh; GetPartNumber turns the pair into the number that part
// bindings use.
struct DrawItem {
  uint32_t mesh, part;
};

// Multiplies in the fixed order mirror, scale, X, Y and Z rotation, translation; matrix products
// do not commute, so another order places the model differently. The mirror bits form a two-bit
// number, not two flags: 0x3000 mirrors Z, not X and Y together.
VX_Matrix BaseMatrix(const VX_ModelPayload& p, bool dropTranslation) {
  uint32_t mirror = p.placement & 0x3000;
  VX_Matrix m = mirror == 0x1000   ? VX_Matrix::MirrorX()
                : mirror == 0x2000 ? VX_Matrix::MirrorY()
                : mirror == 0x3000 ? VX_Matrix::MirrorZ()
                                   : VX_Matrix::Identity();
  m.MultiplyBy(VX_Matrix::Scaling(p.scale[0], p.scale[1], p.scale[2]));
  m.MultiplyBy(VX_Matrix::RotationX(p.rotation[0]));
  m.MultiplyBy(VX_Matrix::RotationY(p.rotation[1]));
  m.MultiplyBy(VX_Matrix::RotationZ(p.rotation[2]));
  if (!dropTranslation) m.MultiplyBy(VX_Matrix::Translation(p.translation[0], p.translation[1], p.translation[2]));
  return m;
}

// Kind 0 stays opaque whatever the payload says, kinds 2 to 4 are used as the mode itself, and the
// others take the payload's mode. With payload mode 2, kind 3 gives 3 and kind 1 gives 2.
uint32_t BlendOf(uint32_t kind, uint32_t payloadMode) {
  if (kind == 0) return 0;
  return kind >= 2 && kind <= 4 ? kind : payloadMode;
}

// A colour with each channel times a factor, rounded and packed again.
uint32_t Modulate(uint32_t colour, const float factor[4]) {
  uint32_t out = 0;
  for (int c = 0; c < 4; ++c) {
    int shift = 24 - 8 * c;
    // The clamp comes before the conversion and shift, so a channel cannot spill into its
    // neighbour: 0x80 times 0.5 gives 64, while 255 times 1.5 rounds to 383 and is stored as 255.
    float v = std::round(float((colour >> shift) & 0xFF) * factor[c]);
    out |= uint32_t(v < 0 ? 0 : v > 255 ? 255 : v) << shift;
  }
  return out;
}

// The material's colour at the frame, (a, r, g, b) each 0 to 1: the key (frame mod key
// count) of the instance's current material motion, whose second word is ARGB; 1.0 each
// without one.
void MaterialColour(VX_CModelInstance* instance, uint32_t material, uint32_t frame, float out[4]) {
  // Set first, so that the early return below leaves a neutral factor. That return also keeps the
  // modulo from dividing by a count of 0.
  for (int c = 0; c < 4; ++c) out[c] = 1.0f;
  VX_CMaterialInst* m = instance ? instance->GetMaterialInst(material) : nullptr;
  VX_CMotion* motion = m && m->first >= 0 ? VX_MotionTable::Get().Get(uint32_t(m->first)) : nullptr;
  auto* track = dynamic_cast<VX_CMaterialMotion*>(motion);
  if (!track || !track->Count()) return;
  uint32_t colour = track->Get(frame % track->Count())->b;
  for (int c = 0; c < 4; ++c) out[c] = float((colour >> (24 - 8 * c)) & 0xFF) / 255.0f;
}

// The mesh's motion object: the event instance of its skeleton's node instance.
KS_CEventInstance* MotionOf(VX_CModelInstance* instance, uint32_t skeleton) {
  // Null when the instance or node is missing or the node's script is of another type;
  // DrawItemNode then applies neither motion offset nor motion alpha.
  VX_CNodeInst* node = instance ? instance->GetNodeInst(skeleton) : nullptr;
  return node ? dynamic_cast<KS_CEventInstance*>(node->script.get()) : nullptr;
}

// Appends one stage per material layer, after whatever stages the node has. A layer without a
// texture list still takes a stage, with list id 0, so later layers keep their stage numbers. A
// layer of length 0 keeps offset 0 and scale 1.
void AddLayers(VX_CModel* model, uint32_t material, uint32_t frame, VX_CRenderStreamNode* n) {
  for (uint32_t layer = 0; layer < model->GetMaterialWord(material); ++layer) {
    const uint32_t* list = model->GetLayerTextureSlot(material, layer);
    uint32_t none = 0;
    float offset[2] = {0, 0}, scale[2] = {1, 1};
    if (model->GetLayerLength(material, layer)) {
      offset[0] += model->GetLayerValue(0, material, layer, frame);
      offset[1] += model->GetLayerValue(1, material, layer, frame);
      scale[0] *= model->GetLayerValue(2, material, layer, frame);
      scale[1] *= model->GetLayerValue(3, material, layer, frame);
    }
    if (!n->AddStage(list ? list : &none, 0, uint16_t(model->GetLayerKind(material, layer)), 0xFFFFFFFF, offset, scale))
      return;
  }
}

// The set's id is copied from the record's own type, so the id test in SetStagesFromSet passes.
// The node's shader is replaced, but the stages are added to those present: two material layers
// and an override with three textures make five stages.
void ApplyOverride(const VX_ModelOverride* o, VX_CRenderStreamNode* n) {
  if (!o) return;
  VX_StageSet set{o->type, o->shader, o->textureCount < 3 ? o->textureCount : 3, {}, {}};
  for (int i = 0; i < 3; ++i) set.listIds[i] = o->listIds[i], set.types[i] = o->stageTypes[i] & 0xFFFF;
  VX_CRenderStreamNode::SetStagesFromSet(o->type, &set, n);
}

// Fills and queues one node, or passes the item over; both return 1. FreeNode leaves the node at
// the head of the free list until QueueNode takes it, so an early return has nothing to give back.
int DrawItemNode(VXSTEAM_CRenderer* r, const VX_ModelPayload& p, const VX_ModelOverride* const overrides[kOverrideTypes],
                 VX_CModel* model, VX_CModelInstance* instance, const VX_Matrix& base, DrawItem item) {
  uint32_t skeleton = uint32_t(model->GetVertexFloat(kSkeleton, item.mesh, 0));
  uint32_t flags = model->GetNodeWord(kFlags, skeleton, 0);
  if (flags & kHidden) return 1;
  KS_CEventInstance* motion = MotionOf(instance, skeleton);
  VX_Matrix world = base;
  // Applied before the culling test, so the sphere is tested where the moved mesh will be drawn.
  if (motion) world.MultiplyBy(VX_Matrix::Translation(motion->GetFloat(8), motion->GetFloat(9), motion->GetFloat(10)));
  float sphere[4];
  for (uint32_t i = 0; i < 4; ++i) sphere[i] = model->GetVertexFloat(kSphereX + i, item.mesh, 0);
  if (!(flags & kNeverCulled) && VX_RendererSetup::IsSphereCulled(world, sphere)) return 1;
  const uint32_t* vertexRun = model->GetMeshBinding(item.mesh);
  const uint32_t* indexRun = model->GetPartBinding(model->GetPartNumber(item.mesh, item.part));
  VX_CRenderStreamNode* n = r->FreeNode();
  if (!n || !vertexRun || !indexRun) return 1;
  // Clear leaves flags, colours, keys and the stage count alone, so these are assigned below.
  n->Clear();
  n->kind = kNodeGeometry;
  n->drawFlags = kModelDrawFlags | kExVectors;
  n->placement = p.placement;
  if (flags & kDepthAlways) n->placement |= kPlaceDepthAlways;
  if (flags & kDepthWriteOff) n->placement |= kPlaceDepthWriteOff;
  if (flags & kDepthGreaterEqual) n->placement |= kPlaceDepthGreaterEqual;
  n->item = p.instanceId;
  n->boneSource = int32_t(skeleton);
  n->argument = 0;
  n->vertexRun = *vertexRun;
  n->indexRun = *indexRun;
  n->blendMode = BlendOf(model->GetNodeWord(kBlendKind, skeleton, 0), p.blendMode);
  uint32_t material = model->GetPartWord(item.mesh, item.part);
  float factor[4];  // a, r, g, b
  MaterialColour(instance, material, p.frame, factor);
  // Scales alpha alone, on top of the material's: 0.5 from each gives 0.25, and a colour alpha of
  // 255 becomes 64.
  if (motion) factor[0] *= motion->GetFloat(11);
  n->colorCount = p.colorCount;
  // The handler has already refused more than 10 colours, the size of the node's array.
  for (uint32_t i = 0; i < p.colorCount; ++i) n->colors[i] = Modulate(p.colors[i], factor);
  n->addColor = p.addColor;
  // Must precede AddLayers, since AddStage writes at this index.
  n->stageCount = 0;
  AddLayers(model, material, p.frame, n);
  if (model->GetVertexFloat(kAlphaTest, item.mesh, 0) > 0) n->drawFlags |= kDrawAlphaTested;
  // Set before the overrides, whose shader replaces this one.
  n->shader = p.shader == kNoShader ? kDefaultShader : p.shader;
  n->position = p.exPosition;
  n->angle = p.exAngle;
  n->scale = p.exScale;
  VX_CMeshInst* meshInst = instance ? instance->GetMeshInst(item.mesh) : nullptr;
  // The general override is held back when bit 0 of the mesh instance's state is set; a missing
  // mesh instance counts as unset.
  if (!meshInst || !(meshInst->state & 1)) ApplyOverride(overrides[0], n);
  uint32_t selected = (flags >> 16) & 0xF;
  // Comes second, so its shader wins over the general override's while the stages of both remain.
  // Flags 0x30000 select type 3; the values 0 and 6 to 15 select none.
  if (selected >= 1 && selected <= 5) ApplyOverride(overrides[selected], n);
  n->primitive = 0;
  n->camera = 0;
  n->world = world;
  // Negated for the inserter's ordering: mesh values 10 and 20 become -10 and -20, so among opaque
  // nodes 10 is drawn first and among blended nodes 20 is.
  n->depth = -model->GetVertexFloat(kDepth, item.mesh, 0);
  float second = model->GetVertexFloat(kSecondKey, item.mesh, 0);
  n->secondKey = second < 0 ? second : 0.0f;
  VX_CCamera* camera = VX_CameraList::Get()->Get(VX_RendererSetup::CameraIndex());
  float range = camera ? camera->farZ - camera->nearZ : 0.0f;
  // Coefficients of a line over distance z, fog[0] + z * fog[1], that is 1 at the near plane and 0
  // at the far one: near 1 and far 101 give 1.01 and -0.01. A missing camera or zero range gives 0
  // for both, which also avoids the division.
  n->fog[0] = range != 0 ? camera->farZ / range : 0.0f;
  n->fog[1] = range != 0 ? -1.0f / range : 0.0f;
  // The low two bits must equal exactly 1 for the translucent layer; 2 and 3 go to the other one.
  uint32_t layer = (flags & 3) == 1 ? p.translucentLayer : p.layer;
  r->QueueNode(layer, VXSTEAM_CRenderInserter::Get());
  return 1;
}

// Returns the number of matrices at *bones, capped at the palette size, or 0 with *bones untouched
// when the instance, node or matrices are missing.
uint32_t ModelBones(int32_t skeleton, uint32_t item, const VX_Matrix** bones) {
  VX_CModelInstance* instance = VX_ModelObjTable::Get().Get(item);
  VX_CNodeInst* node = instance ? instance->GetNodeInst(uint32_t(skeleton)) : nullptr;
  const VX_Matrix* first = node ? VX_MatrixPool::Get().GetMatrix(node, 0) : nullptr;
  if (!first) return 0;
  *bones = first;
  return node->matrixCount < VXSTEAM_CRenderer::kBonePalette ? node->matrixCount : VXSTEAM_CRenderer::kBonePalette;
}

}  // namespace

void VX_InstallModelDrawing(VXSTEAM_CRenderer* renderer) {
  renderer->SetCommandHandler(kCmdModel, VX_DrawModelCommand);
  renderer->SetBoneSource(ModelBones);
}

int VX_DrawModelCommand(VXSTEAM_CRenderer* r, uint32_t offset) {
  const VX_RenderCommand* c = nullptr;
  // The record size counts its 8-byte head. This test also keeps the c->size - 8 below from
  // wrapping around.
  if (!VX_RenderCommandBuffer::Get()->GetCommand(offset, &c) || c->size < 8 + sizeof(VX_ModelPayload)) return 0;
  VX_ModelPayload p;
  std::memcpy(&p, c->Payload(), sizeof(p));
  // The product is taken in 64 bits, so a huge override count cannot wrap to a small size and
  // pass.
  if (p.colorCount > 10 || sizeof(p) + uint64_t(p.overrideCount) * sizeof(VX_ModelOverride) > c->size - 8) return 0;
  VX_CModel* model = VX_ModelTable::Get().Get(p.modelId);
  if (!model) return 0;
  VX_CModelInstance* instance = VX_ModelObjTable::Get().Get(p.instanceId);
  const auto* records = reinterpret_cast<const VX_ModelOverride*>(c->Payload() + sizeof(p));
  const VX_ModelOverride* overrides[kOverrideTypes] = {};
  // A later record of the same type replaces an earlier one, and types from 6 up are ignored. The
  // pointers lead into the command buffer, so they hold only while this command runs.
  for (uint32_t i = 0; i < p.overrideCount; ++i)
    if (records[i].type < kOverrideTypes) overrides[records[i].type] = &records[i];
  bool lists = model->ListsDrawItems() != 0;
  // Bit 0x4000 drops the translation just for models that list their draw items.
  VX_Matrix base = BaseMatrix(p, lists && (p.placement & 0x4000));
  if (lists) {
    for (uint32_t i = 0; i < model->GetPartCount(); ++i) {
      uint32_t mesh, part, third;
      // Nodes queued for earlier items stay queued when this fails.
      if (!model->GetRecord12(i, &mesh, &part, &third)) return 0;
      DrawItemNode(r, p, overrides, model, instance, base, {mesh, part});
    }
    return 1;
  }
  // Nodes with equal sort keys keep arrival order, so this loop order decides how they are drawn.
  for (uint32_t mesh = 0; mesh < model->GetMeshCount(); ++mesh)
    for (uint32_t part = 0; part < model->GetMeshWord(mesh); ++part)
      DrawItemNode(r, p, overrides, model, instance, base, {mesh, part});
  return 1;
}

// Gives each mesh a vertex run and each of its parts an index run. A failure returns at once, and
// the runs appended and bound before it stay as they are.
int VX_BuildModelBuffers(uint32_t modelId) {
  VX_CModel* model = VX_ModelTable::Get().Get(modelId);
  VX_StreamTable* streams = VX_StreamTable::Get();
  if (!model) return 0;
  uint32_t vertexStream = VX_RendererSetup::StreamId(kStreamModel);
  uint32_t indexStream = VX_RendererSetup::StreamId(kStreamStaticIndex);
  for (uint32_t mesh = 0; mesh < model->GetMeshCount(); ++mesh) {
    uint32_t run = 0;
    if (!streams->Append(&vertexStream, model->GetMeshVertexCount(mesh), &run)) return 0;
    uint8_t* vertices = streams->GetOffset(&run);
    if (!vertices || !model->CopyMeshVertices(vertices, kVertexStride, mesh)) return 0;
    model->BindMesh(mesh, &run);
    for (uint32_t part = 0; part < model->GetMeshWord(mesh); ++part) {
      if (!streams->Append(&indexStream, model->GetPartIndexCount(mesh, part), &run)) return 0;
      uint8_t* indices = streams->GetOffset(&run);
      if (!indices || !model->CopyPartIndices(indices, 2, mesh, part)) return 0;
      model->BindPart(model->GetPartNumber(mesh, part), &run);
    }
  }
  return 1;
}
