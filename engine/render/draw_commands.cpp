/*
 * Turns the arguments of each draw call into one command payload and queues it in
 * VX_RenderCommandBuffer. Most calls take the same path: Start checks the size and clears the
 * scratch area, the head is filled, After finds the array behind it, and Emit appends the bytes.
 * Polygon and Command1007 go to the buffer without the scratch area. Null pointer arguments mostly
 * stand for defaults, and a payload above kMaxPayload is not queued.
 */
#include "engine/render/draw_commands.h"

#include <cstring>

#include "engine/render/render_command_buffer.h"
#include "engine/render/render_ids.h"

namespace {

using render_ids::kNoShader;
constexpr uint32_t kMaxPayload = VX_RenderCommandBuffer::kMaxPayload;
// Defaults for the ex vectors: zero for position and angle, one for scale.
const VX_Vector4 kZero4{0, 0, 0, 0};
const VX_Vector4 kOne4{1, 1, 1, 1};

// One payload is built at a time (main thread only), so one scratch area serves all.
uint8_t* Scratch() {
  // The contents last only until the next Start, so a payload must be emitted before another is
  // begun.
  alignas(16) static uint8_t scratch[kMaxPayload];
  return scratch;
}

// Answers null when the size is over the limit, before any byte is written. Clearing the whole
// size means that fields a caller leaves unset go out as zero and not as remains of the previous
// command. The size is 64 bits wide so that a huge item count times the item size cannot wrap to a
// small number and pass the check.
template <typename Head>
Head* Start(uint64_t size) {
  if (size > kMaxPayload) return nullptr;
  std::memset(Scratch(), 0, size);
  return reinterpret_cast<Head*>(Scratch());
}

// The array begins sizeof(Head) bytes in, which matches the callers' size sums only if the pointer
// passed has the payload's own type.
template <typename Item, typename Head>
Item* After(Head* head) {
  return reinterpret_cast<Item*>(reinterpret_cast<uint8_t*>(head) + sizeof(Head));
}

// The size must be the one given to Start; having passed the limit there, it loses nothing in the
// cast to 32 bits.
int Emit(uint32_t opcode, uint64_t size) {
  return VX_RenderCommandBuffer::Get()->Append(opcode, Scratch(), static_cast<uint32_t>(size));
}

// Only a null pointer brings the fallback; a pointed-to 0 is kept as 0.
uint32_t Or(const uint32_t* p, uint32_t fallback) { return p ? *p : fallback; }
VX_Vector4 Or(const VX_Vector4* p, const VX_Vector4& fallback) { return p ? *p : fallback; }
VX_Matrix OrIdentity(const VX_Matrix* p) { return p ? *p : VX_Matrix::Identity(); }
void Put3(float* out, const VX_Vector3* v, float fallback) {
  out[0] = v ? v->x : fallback;
  out[1] = v ? v->y : fallback;
  out[2] = v ? v->z : fallback;
}

// One payload shape serves five opcodes, and only the argument differs in use: a target for copy
// and begin, a colour for the colour clear, 0 where the command has none to pass.
int AppendStateCommand(uint32_t opcode, uint32_t layer, float depth, uint32_t placement, uint32_t argument) {
  auto* p = Start<VX_StatePayload>(sizeof(VX_StatePayload));
  p->layer = layer;
  p->depth = depth;
  p->placement = placement;
  p->argument = argument;
  return Emit(opcode, sizeof(VX_StatePayload));
}

}  // namespace

namespace VX_Draw {

int Model(const uint32_t* modelId, const uint32_t* instanceId, const VX_Vector3* translation, const VX_Vector3* scale,
          const VX_Vector3* rotation, const uint32_t* shader, uint32_t frame, uint32_t blendMode, uint32_t placement,
          uint32_t addColor, uint32_t layer, uint32_t translucentLayer, const VX_Vector4* exPosition,
          const VX_Vector4* exScale, const VX_Vector4* exAngle, uint32_t colorCount, const uint32_t* colors,
          uint32_t overrideCount, const VX_ModelOverride* overrides) {
  // The colours are copied into the payload head, not behind it, so their count has a limit of its
  // own that the size check below does not cover.
  if (colorCount > kMaxModelColors) return 0;
  uint64_t size = sizeof(VX_ModelPayload) + uint64_t(overrideCount) * sizeof(VX_ModelOverride);
  auto* p = Start<VX_ModelPayload>(size);
  if (!p) return 0;
  p->modelId = Or(modelId, 0);
  p->instanceId = Or(instanceId, 0);
  p->translucentLayer = translucentLayer;
  p->layer = layer;
  Put3(p->translation, translation, 0.0f);
  Put3(p->scale, scale, 1.0f);
  Put3(p->rotation, rotation, 0.0f);
  p->shader = Or(shader, kNoShader);
  p->frame = frame;
  p->blendMode = blendMode;
  p->placement = placement;
  p->colorCount = colorCount;
  // With a count but no array the count still goes out, and the colours stay zero from Start.
  if (colorCount && colors) std::memcpy(p->colors, colors, colorCount * 4);
  p->addColor = addColor;
  p->exPosition = Or(exPosition, kZero4);
  p->exScale = Or(exScale, kOne4);
  p->exAngle = Or(exAngle, kZero4);
  p->overrideCount = overrideCount;
  // The size already includes room for the overrides, so a null array leaves that many zeroed
  // entries behind the head.
  if (overrideCount && overrides)
    std::memcpy(After<VX_ModelOverride>(p), overrides, overrideCount * sizeof(VX_ModelOverride));
  return Emit(kCmdModel, size);
}

int Command1004Ex(const uint32_t* vertexRun, const uint32_t* indexRun, const uint32_t* shader, float depth,
                  uint32_t blendMode, uint32_t placement, uint32_t space, uint32_t stageCount, const uint32_t* listIds,
                  const uint32_t* textureIndices, const uint32_t* stageTypes, uint32_t layer, uint32_t primitive,
                  const VX_Vector4* exPosition, const VX_Vector4* exAngle, const VX_Vector4* exScale,
                  const VX_Matrix* world, uint32_t color, uint32_t addColor, const uint32_t* stageColors) {
  // The stages follow the head, so their number is bounded only by what fits in kMaxPayload.
  uint64_t size = sizeof(VX_ShaderDrawPayload) + uint64_t(stageCount) * sizeof(VX_ShaderStagePayload);
  auto* p = Start<VX_ShaderDrawPayload>(size);
  if (!p) return 0;
  p->vertexRun = Or(vertexRun, 0);
  p->indexRun = Or(indexRun, 0);
  p->shader = Or(shader, kNoShader);
  p->layer = layer;
  p->depth = depth;
  p->blendMode = blendMode;
  p->placement = placement;
  p->space = space;
  p->stageCount = stageCount;
  p->primitive = primitive;
  p->exPosition = Or(exPosition, kZero4);
  p->exAngle = Or(exAngle, kZero4);
  p->exScale = Or(exScale, kOne4);
  p->world = OrIdentity(world);
  p->color = color;
  p->addColor = addColor;
  VX_ShaderStagePayload* s = After<VX_ShaderStagePayload>(p);
  // The four arrays run in parallel and each may be null by itself. With only listIds given, stage
  // i gets its list, index 0, type 0 and colour 0xFFFFFFFF.
  for (uint32_t i = 0; i < stageCount; ++i) {
    s[i].list = listIds ? listIds[i] : 0;
    s[i].index = textureIndices ? textureIndices[i] : 0;
    s[i].type = stageTypes ? stageTypes[i] : 0;
    s[i].color = stageColors ? stageColors[i] : 0xFFFFFFFF;
  }
  return Emit(kCmdShaderDraw, size);
}

int Command1004(const VX_ShaderDrawParam* d) {
  if (!d) return 0;
  // The ex vectors are passed by address and so are never null: the defaults do not apply to them,
  // and an exScale left at zero goes out as zero. The pointer members may still be null.
  return Command1004Ex(d->vertexRun, d->indexRun, d->shader, d->depth, d->blendMode, d->placement, d->space,
                       d->stageCount, d->listIds, d->textureIndices, d->stageTypes, d->layer, d->primitive,
                       &d->exPosition, &d->exAngle, &d->exScale, d->world, d->color, d->addColor, d->stageColors);
}

void Command1005(const uint32_t* listId, uint32_t textureIndex, const uint32_t* shader, uint32_t blendMode,
                 uint32_t placement, uint32_t pointCount, const VX_Vector3* positions, const uint32_t* colors,
                 float halfWidth, uint32_t layer, float firstV, float vPerLength, const float* widthFactors) {
  // Width factors add one 4-byte value per point, so 10 points with factors need 40 bytes more
  // than 10 without.
  uint64_t perPoint = sizeof(VX_RibbonPoint) + (widthFactors ? 4 : 0);
  uint64_t size = sizeof(VX_RibbonPayload) + uint64_t(pointCount) * perPoint;
  auto* p = Start<VX_RibbonPayload>(size);
  // With no return value, the caller is not told that a ribbon too long for one payload was
  // dropped.
  if (!p) return;
  p->texture = {Or(listId, 0), textureIndex};
  p->shader = Or(shader, kNoShader);
  p->layer = layer;
  p->blendMode = blendMode;
  p->placement = placement;
  p->halfWidth = halfWidth;
  p->pointCount = pointCount;
  p->firstV = firstV;
  p->vPerLength = vPerLength;
  // Flag 1 records that the factors follow the points; without them the payload ends at the last
  // point.
  p->flags = widthFactors ? 1 : 0;
  VX_RibbonPoint* points = After<VX_RibbonPoint>(p);
  for (uint32_t i = 0; i < pointCount; ++i) {
    Put3(points[i].position, positions ? &positions[i] : nullptr, 0.0f);
    points[i].color = colors ? colors[i] : 0xFFFFFFFF;
  }
  // The factors lie together behind the last point, not between the points, so factor i belongs to
  // point i. The cast-free start address is simply one past the point array.
  if (widthFactors) std::memcpy(points + pointCount, widthFactors, pointCount * 4ull);
  Emit(kCmdRibbon, size);
}

int Command1006(const VX_Vector2* p0, const VX_Vector2* p1, float z, uint32_t color, uint32_t blendMode, uint32_t layer,
                uint32_t placement) {
  auto* p = Start<VX_Line2DPayload>(sizeof(VX_Line2DPayload));
  p->placement = placement;
  p->layer = layer;
  // A null end point stays at 0, 0 from Start.
  if (p0) p->p0[0] = p0->x, p->p0[1] = p0->y;
  if (p1) p->p1[0] = p1->x, p->p1[1] = p1->y;
  p->z = z;
  p->color0 = p->color1 = color;
  p->blendMode = blendMode;
  return Emit(kCmdLine2D, sizeof(VX_Line2DPayload));
}

int Command1007(const VX_RectDrawParam* param) {
  // The parameter record is itself the payload, so there are no defaults to fill in: whatever the
  // caller left in its fields is queued. A null record or the kNoLayer mark queues nothing.
  if (!param || param->layer == VX_RectDrawParam::kNoLayer) return 0;
  return VX_RenderCommandBuffer::Get()->Append(kCmdRect, param, sizeof(VX_RectDrawParam));
}

// Written straight into the command buffer: a text's glyph quads are the largest payloads
// of a frame, and a scratch copy of them would be cleared and copied once more.
int Polygon(const VX_PolygonDrawParam* d) {
  if (!d || d->vertexCount == 0) return 0;
  const uint64_t vertexBytes = uint64_t(d->vertexCount) * sizeof(VX_PolygonVertex);
  const uint64_t size = sizeof(VX_PolygonPayload) + vertexBytes + kPolygonTailBytes;
  // Start is not used here, so the limit is checked by hand, and before the size is narrowed to 32
  // bits for Reserve.
  if (size > kMaxPayload) return 0;
  uint8_t* out = VX_RenderCommandBuffer::Get()->Reserve(kCmdPolygon, uint32_t(size));
  if (!out) return 0;
  // The head is built in a zeroed local and copied over, so unset fields are zero and nothing is
  // asked of the alignment of the reserved bytes.
  VX_PolygonPayload p{};
  p.texture = {Or(d->listId, 0), d->textureIndex};
  // Without a palette list the palette index is dropped too, and both stay 0.
  if (d->paletteListId) p.palette = {*d->paletteListId, d->paletteIndex};
  p.shader = Or(d->shader, kNoShader);
  p.layer = d->layer;
  p.scale[0] = p.scale[1] = 1.0f;
  p.depth = d->depth;
  p.reserved = d->reserved;
  p.addColor = d->addColor;
  p.blendMode = d->blendMode;
  p.flags = d->flags;
  p.vertexCount = d->vertexCount;
  std::memcpy(out, &p, sizeof p);
  // Start's clearing does not reach the reserved bytes, so head, vertices and tail must together
  // write all of them; this is why missing vertices are zeroed explicitly.
  if (d->vertices)
    std::memcpy(out + sizeof p, d->vertices, vertexBytes);
  else
    std::memset(out + sizeof p, 0, vertexBytes);
  std::memset(out + sizeof p + vertexBytes, 0, kPolygonTailBytes);
  return 1;
}

int SpriteEx(const uint32_t* listId, uint32_t textureIndex, const uint32_t* paletteListId, uint32_t paletteIndex,
             const uint32_t* shader, float depth, uint32_t color, uint32_t addColor, uint32_t blendMode, uint32_t flags,
             uint32_t layer, const VX_Vector2* corners, const VX_Vector2* uvs, const VX_Vector4* exPosition,
             const VX_Vector4* exAngle, const VX_Vector4* exScale, uint32_t perVertexColors, uint32_t color1,
             uint32_t color2, uint32_t color3) {
  auto* p = Start<VX_SpritePayload>(sizeof(VX_SpritePayload));
  p->texture = {Or(listId, 0), textureIndex};
  if (paletteListId) p->palette = {*paletteListId, paletteIndex};
  p->shader = Or(shader, kNoShader);
  p->layer = layer;
  p->depth = depth;
  p->color0 = color;
  p->addColor = addColor;
  p->blendMode = blendMode;
  p->flags = flags;
  // Missing corners or coordinates leave all four points at zero; no default quad is made up.
  for (int i = 0; i < 4; ++i) {
    if (corners) p->corners[i] = corners[i];
    if (uvs) p->uvs[i] = uvs[i];
  }
  p->exPosition = Or(exPosition, kZero4);
  p->exAngle = Or(exAngle, kZero4);
  p->exScale = Or(exScale, kOne4);
  // The first corner takes color in either case. Without perVertexColors the other three repeat
  // it, and color1 to color3 are ignored.
  p->colors[0] = perVertexColors ? color1 : color;
  p->colors[1] = perVertexColors ? color2 : color;
  p->colors[2] = perVertexColors ? color3 : color;
  return Emit(kCmdSprite, sizeof(VX_SpritePayload));
}

int Command100D(const VX_MultiTexSpriteParam* d) {
  if (!d) return 0;
  uint64_t size = sizeof(VX_MultiTexSpritePayload) + uint64_t(d->stageCount) * sizeof(VX_MultiTexStagePayload);
  auto* p = Start<VX_MultiTexSpritePayload>(size);
  if (!p) return 0;
  p->shader = Or(d->shader, kNoShader);
  p->layer = d->layer;
  p->depth = d->depth;
  p->color = d->color;
  p->addColor = d->addColor;
  p->blendMode = d->blendMode;
  p->flags = d->flags;
  // Corners and the four coordinate sets are arrays inside the record, so they are copied whole
  // and have no null case; the same holds for the ex vectors below.
  for (int i = 0; i < 4; ++i) {
    p->corners[i] = d->corners[i];
    p->uv0[i] = d->uv0[i];
    p->uv1[i] = d->uv1[i];
    p->uv2[i] = d->uv2[i];
    p->uv3[i] = d->uv3[i];
  }
  p->exPosition = d->exPosition;
  p->exAngle = d->exAngle;
  p->exScale = d->exScale;
  p->world = OrIdentity(d->world);
  p->stageCount = d->stageCount;
  VX_MultiTexStagePayload* s = After<VX_MultiTexStagePayload>(p);
  for (uint32_t i = 0; i < d->stageCount; ++i) {
    s[i].list = d->listIds ? d->listIds[i] : 0;
    s[i].index = d->textureIndices ? d->textureIndices[i] : 0;
    s[i].type = d->stageTypes ? d->stageTypes[i] : 0;
    s[i].color = d->stageColors ? d->stageColors[i] : 0xFFFFFFFF;
    // A stage without its own transform gets offset 0 and scale 1, not the zero scale that Start's
    // clearing would leave.
    s[i].uvOffset[0] = d->uvOffsets ? d->uvOffsets[i].x : 0.0f;
    s[i].uvOffset[1] = d->uvOffsets ? d->uvOffsets[i].y : 0.0f;
    s[i].uvScale[0] = d->uvScales ? d->uvScales[i].x : 1.0f;
    s[i].uvScale[1] = d->uvScales ? d->uvScales[i].y : 1.0f;
  }
  return Emit(kCmdMultiTexSprite, size);
}

int Command(uint32_t layer, float depth, uint32_t placement, uint32_t target) {
  return AppendStateCommand(kCmdCopyToPostEffect, layer, depth, placement, target);
}
int Command1012(uint32_t layer, float depth, uint32_t placement, uint32_t color) {
  return AppendStateCommand(kCmdClearColor, layer, depth, placement, color);
}
int Command1013(uint32_t layer, float depth, uint32_t placement) {
  return AppendStateCommand(kCmdClearDepth, layer, depth, placement, 0);
}
int Command1014(uint32_t layer, float depth, uint32_t placement, uint32_t target) {
  return AppendStateCommand(kCmdBeginPostEffect, layer, depth, placement, target);
}
// The argument is 0 here, while Command1014And1015 passes its target with the end command as well.
int Command1015(uint32_t layer, float depth, uint32_t placement) {
  return AppendStateCommand(kCmdEndPostEffect, layer, depth, placement, 0);
}

// Queues a begin and an end at the same layer and depth, told apart by their placement values.
// Both are appended before the results are joined, and the answer is 1 only when both succeeded.
int Command1014And1015(uint32_t layer, float depth, uint32_t target) {
  int begun = AppendStateCommand(kCmdBeginPostEffect, layer, depth, 0x1000000, target);
  int ended = AppendStateCommand(kCmdEndPostEffect, layer, depth, 0x2000000, target);
  return begun && ended;
}

}  // namespace VX_Draw
