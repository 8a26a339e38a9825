/*
 * Turns a render command, found by its offset in the command buffer, into a node queued in a
 * layer. A geometry handler keeps one order: check the payload, take the spare node, reserve the
 * runs, write them, fill the node's fields and call Queue last. QueueNode is given no node, since
 * it is the renderer's spare one that goes into the layer; a handler that stops earlier has queued
 * nothing. ShaderDraw differs in that its payload already names filled runs, and the State
 * handlers queue nodes without vertices. VX_InstallCommandExecution ties the handlers to their
 * opcodes, so it has to run before commands are executed.
 */
#include "engine/render/command_execution.h"

#include <cmath>
#include <cstring>

#include "engine/asset/camera.h"
#include "engine/asset/texture_list.h"
#include "engine/render/device_renderer.h"
#include "engine/render/draw_payloads.h"
#include "engine/render/render_command_buffer.h"
#include "engine/render/render_ids.h"
#include "engine/render/renderer_setup.h"
#include "engine/render/sprite_vertex.h"
#include "engine/render/stream_table.h"
#include "engine/render/text_nodes.h"
#include "engine/render/vertex_buffer.h"

namespace {

using render_ids::kNoShader;
using render_ids::kScreenTexShader;
using render_ids::kScreenTexBiLinearShader;
constexpr uint32_t kScreenNoTexShader = 4;
constexpr uint32_t kWorldNoTexShader = 0;
// Bits 20 to 23 of a placement are compared as one field: 0x123456 gives 0x100000 and picks the
// plain inserter, while 0x300000 does not, although bit 20 is set there too.
constexpr uint32_t kPlainInserterMask = 0xF00000;
constexpr uint32_t kPlainInserterValue = 0x100000;
using render_ids::kStageDiffuse;
using render_ids::kStagePalette;
constexpr uint32_t kPaletteVariant = 0x80;

enum Primitive : uint32_t { kStrip = 0, kList = 1, kFan = 2, kLineList = 3, kLineStrip = 4 };

// Draw-flag values of the handlers.
constexpr uint32_t kDrawWorldLines = 0x3004100;
constexpr uint32_t kDrawScreenLines = 0x7001100;
constexpr uint32_t kDrawQuadList = 0x7041102;
constexpr uint32_t kDrawSprite = 0x7741102;
constexpr uint32_t kDrawMultiTexSprite = 0x7F41102;
constexpr uint32_t kDrawScreenShader = 0x7FC1111;
constexpr uint32_t kDrawWorldShader = 0x7FDD111;

// Neutral offset and scale for stages whose payload brings none; MultiTexSprite passes its own
// instead.
const float kNoOffset[2] = {0.0f, 0.0f};
const float kUnitScale[2] = {1.0f, 1.0f};

// The command's payload when it holds at least `head` bytes.
const uint8_t* PayloadOf(uint32_t offset, uint32_t head, uint32_t* size) {
  const VX_RenderCommand* c = nullptr;
  // The command's size includes its 8-byte header. The test for less than 8 has to come first,
  // because the subtraction is unsigned: a size of 4 would wrap to a huge payload and pass the
  // second test.
  if (!VX_RenderCommandBuffer::Get()->GetCommand(offset, &c) || c->size < 8 || c->size - 8 < head) return nullptr;
  *size = c->size - 8;
  return c->Payload();
}

// On null the size is left unset, so callers look at the pointer before they use it.
template <typename T>
const T* Read(uint32_t offset, uint32_t* size) {
  return reinterpret_cast<const T*>(PayloadOf(offset, sizeof(T), size));
}

// Finds the array that follows the fixed head of a payload, or null when the payload is too short
// for it. A count of 0 gives a valid pointer just past the head, so callers that need at least one
// item test the count themselves.
template <typename Item, typename Head>
const Item* Items(const Head* head, uint32_t size, uint64_t count) {
  // The 64-bit count keeps the product from wrapping: 0x10000000 items of 16 bytes would come to 0
  // in 32 bits and pass as fitting.
  if (sizeof(Head) + count * sizeof(Item) > size) return nullptr;
  return reinterpret_cast<const Item*>(reinterpret_cast<const uint8_t*>(head) + sizeof(Head));
}

// Any nonzero value of plain selects the _Less inserter, so callers may pass a masked flag as it
// is.
int Queue(VXSTEAM_CRenderer* r, uint32_t layer, int plain) {
  VX_LooseListInserter* inserter = plain ? static_cast<VX_LooseListInserter*>(VXSTEAM_CRenderInserter_Less::Get())
                                         : static_cast<VX_LooseListInserter*>(VXSTEAM_CRenderInserter::Get());
  return r->QueueNode(layer, inserter);
}

int PlainByPlacement(uint32_t placement) { return (placement & kPlainInserterMask) == kPlainInserterValue; }

// A payload with kNoShader leaves the choice to its handler; ShaderDraw and Ribbon do not come
// through here and use the payload's shader unchanged.
uint32_t ShaderOr(uint32_t shader, uint32_t fallback) { return shader == kNoShader ? fallback : shader; }

uint16_t* ReserveIndices(uint32_t count, uint32_t* run) {
  return static_cast<uint16_t*>(VX_ReserveVertices(kStreamIndex, count, run));
}

// Reserves the node's vertex and index runs; the vertices, or null when either does not fit.
template <typename V>
V* ReserveRuns(VX_CRenderStreamNode* n, uint32_t stream, uint32_t vertices, uint32_t indexCount, uint16_t** indices) {
  // The run numbers go straight into the node, so the node must be taken before its runs are
  // reserved.
  auto* v = static_cast<V*>(VX_ReserveVertices(stream, vertices, &n->vertexRun));
  *indices = v ? ReserveIndices(indexCount, &n->indexRun) : nullptr;
  // When the indices do not fit, the vertices reserved a moment before stay in their stream with
  // no node drawing them.
  return *indices ? v : nullptr;
}

// The fields a screen sprite quad (0x100B, 0x100D) takes from its payload.
template <typename Payload>
void SpriteFields(VX_CRenderStreamNode* n, const Payload* p, uint32_t drawFlags) {
  // Stages are not touched here: Sprite and MultiTexSprite add their own, in different ways.
  n->primitive = kList;
  n->shader = ShaderOr(p->shader, kScreenTexShader);
  n->addColor = p->addColor;
  n->blendMode = p->blendMode;
  n->position = p->exPosition;
  n->angle = p->exAngle;
  n->scale = p->exScale;
  n->placement = VX_SpritePlacement(p->flags, 0);
  // The palette variant bit follows the same flag that makes AddTextureStages add the palette
  // stage. The two have to agree, or the shader variant and the bound stages would not match.
  n->drawFlags = drawFlags | (p->flags & kSpritePalette ? kPaletteVariant : 0);
  // The node keeps the payload's depth as it came, while the vertices carry the z that
  // VX_ProjectedDepth makes from it.
  n->depth = p->depth;
}

// The main texture and, with sprite flag 0x1, the palette stage.
void AddTextureStages(VX_CRenderStreamNode* n, const VX_TexRef& texture, const VX_TexRef& palette, uint32_t flags) {
  // Stage indices are 16 bits wide in the node; the cast drops anything above, so 65537 would
  // select texture 1.
  n->AddStage(&texture.list, uint16_t(texture.index), kStageDiffuse, 0xFFFFFFFF, kNoOffset, kUnitScale);
  if (!(flags & kSpritePalette)) return;
  // The two palette flags become bits 0x100 and 0x200 of the stage type, on top of the palette
  // type itself.
  uint16_t type = kStagePalette | (flags & kSpritePaletteFlag100 ? 0x100 : 0) | (flags & kSpritePaletteFlag200 ? 0x200 : 0);
  n->AddStage(&palette.list, uint16_t(palette.index), type, 0xFFFFFFFF, kNoOffset, kUnitScale);
}

// Answers 1 because a command without work is done, not failed.
int Nothing(VXSTEAM_CRenderer*, uint32_t) { return 1; }

int Line3D(VXSTEAM_CRenderer* r, uint32_t offset) {
  uint32_t size;
  const auto* p = Read<VX_Line3DPayload>(offset, &size);
  VX_CRenderStreamNode* n = p ? VX_SpareNode(r) : nullptr;
  if (!n) return 0;
  uint16_t* i = nullptr;
  // Simple vertices are addressed as bytes, 16 apart, which is why the second one is written at v
  // + 16.
  auto* v = ReserveRuns<uint8_t>(n, kStreamSimple, 2, 2, &i);
  if (!v) return 0;
  VX_SetSimpleVertex(v, p->p0[0], p->p0[1], p->p0[2], p->color0);
  VX_SetSimpleVertex(v + 16, p->p1[0], p->p1[1], p->p1[2], p->color1);
  // Indices count from the start of this node's own vertex run, so each draw begins again at 0.
  i[0] = 0, i[1] = 1;
  n->primitive = kLineList;
  n->shader = kWorldNoTexShader;
  n->blendMode = p->blendMode;
  n->drawFlags = kDrawWorldLines;
  return Queue(r, p->layer, 0);
}

// Reserves nothing: the vertices and indices were written before the command was issued, and the
// payload hands over their run numbers.
int ShaderDraw(VXSTEAM_CRenderer* r, uint32_t offset) {
  uint32_t size;
  const auto* p = Read<VX_ShaderDrawPayload>(offset, &size);
  // The payload must hold all the stages it announces, including those past kMaxStages that the
  // loop below leaves out.
  const auto* stages = p ? Items<VX_ShaderStagePayload>(p, size, p->stageCount) : nullptr;
  VX_CRenderStreamNode* n = stages ? VX_SpareNode(r) : nullptr;
  if (!n) return 0;
  n->vertexRun = p->vertexRun;
  n->indexRun = p->indexRun;
  n->shader = p->shader;
  n->primitive = p->primitive;
  n->blendMode = p->blendMode;
  n->world = p->world;
  n->position = p->exPosition;
  n->angle = p->exAngle;
  n->scale = p->exScale;
  n->addColor = p->addColor;
  n->colorCount = 1;
  n->colors[0] = p->color;
  n->placement = p->placement;
  // Space 2 takes the screen draw flags and any other value the world ones. Bit 0 of the placement
  // asks for the palette variant, as the palette flag does for sprites.
  n->drawFlags = (p->space == 2 ? kDrawScreenShader : kDrawWorldShader) | (p->placement & 1 ? kPaletteVariant : 0);
  n->depth = p->depth;
  for (uint32_t s = 0; s < p->stageCount && s < VX_CRenderStreamNode::kMaxStages; ++s)
    n->AddStage(&stages[s].list, uint16_t(stages[s].index), uint16_t(stages[s].type), stages[s].color, kNoOffset,
                kUnitScale);
  return Queue(r, p->layer, PlainByPlacement(p->placement));
}

// Draws a textured band through a row of points, turned towards the camera. Each point yields two
// vertices, one on either side, and the whole is a single triangle strip.
int Ribbon(VXSTEAM_CRenderer* r, uint32_t offset) {
  uint32_t size;
  const auto* p = Read<VX_RibbonPayload>(offset, &size);
  // One point has no neighbour to take a direction from, so at least two are needed.
  if (!p || p->pointCount < 2) return 0;
  // Flag 0x1 adds one float per point, a width factor. The factors stand together after the last
  // point, not between the points, so both arrays must fit before either is read.
  uint64_t perPoint = sizeof(VX_RibbonPoint) + (p->flags & 1 ? 4 : 0);
  if (sizeof(VX_RibbonPayload) + perPoint * p->pointCount > size) return 0;
  const auto* pts = Items<VX_RibbonPoint>(p, size, p->pointCount);
  const float* factors = p->flags & 1 ? reinterpret_cast<const float*>(pts + p->pointCount) : nullptr;
  const VX_CCamera* camera = VX_CameraList::Get()->Get(VX_RendererSetup::CameraIndex());
  // Without a camera the band turns towards a default vector instead of being dropped.
  VX_Vector3 eye = camera ? camera->eye : VX_Vector3();
  VX_CRenderStreamNode* n = VX_SpareNode(r);
  if (!n) return 0;
  const uint32_t count = 2 * p->pointCount;
  uint16_t* idx = nullptr;
  auto* v = ReserveRuns<VX_SpriteVertex>(n, kStreamSpriteLarge, count, count, &idx);
  if (!v) return 0;
  auto at = [&](uint32_t k) { return VX_Vector3{pts[k].position[0], pts[k].position[1], pts[k].position[2]}; };
  const uint32_t last = p->pointCount - 1;
  float walked = 0.0f;
  for (uint32_t k = 0; k <= last; ++k) {
    VX_Vector3 here = at(k);
    // Inner points take the direction from the previous to the next point, which smooths the bend;
    // the first and last have one neighbour and use that single segment.
    VX_Vector3 tangent = k == 0 ? VX_Vector3::Sub(at(1), at(0))
                         : k == last ? VX_Vector3::Sub(at(last), at(last - 1))
                                     : VX_Vector3::Sub(at(k + 1), at(k - 1));
    // The length is added before it is used, so a point's coordinate covers the path up to and
    // including that point.
    if (k > 0) walked += VX_Vector3::Sub(here, at(k - 1)).Length();
    float half = p->halfWidth * (factors ? factors[k] : 1.0f);
    // The cross product is at right angles to both the path and the line to the eye, so the band
    // shows its flat side. It is brought to unit length first, which makes the full width twice
    // half, whatever the spacing of the points.
    VX_Vector3 side = VX_Vector3::Scale(VX_Vector3::Cross(tangent, VX_Vector3::Sub(eye, here)).Normalize(), half);
    // Without a rate per length the coordinate goes by point number: four points get 0, 0.25, 0.5
    // and 0.75, and 1 is not reached. With a rate of 0.5, a first value of 0 and points 2 apart it
    // runs 0, 1, 2 and so on.
    float vCoord = p->vPerLength == 0.0f ? float(k) / float(p->pointCount) : p->firstV + p->vPerLength * walked;
    VX_Vector3 a = VX_Vector3::Sub(here, side), b = VX_Vector3::Add(here, side);
    v[2 * k] = {a.x, a.y, a.z, {{0.0f, vCoord}}, pts[k].color};
    v[2 * k + 1] = {b.x, b.y, b.z, {{1.0f, vCoord}}, pts[k].color};
  }
  // The vertices were written in pairs, side by side, so counting upwards already gives the
  // strip's order.
  for (uint32_t k = 0; k < count; ++k) idx[k] = uint16_t(k);
  n->primitive = kStrip;
  n->AddStage(&p->texture.list, uint16_t(p->texture.index), kStageDiffuse, 0xFFFFFFFF, kNoOffset, kUnitScale);
  n->shader = p->shader;
  n->blendMode = p->blendMode;
  n->placement = p->placement;
  n->drawFlags = kDrawWorldLines;
  return Queue(r, p->layer, 0);
}

// Works like Line3D, but both ends share one z and the payload's placement also decides which
// inserter is used.
int Line2D(VXSTEAM_CRenderer* r, uint32_t offset) {
  uint32_t size;
  const auto* p = Read<VX_Line2DPayload>(offset, &size);
  VX_CRenderStreamNode* n = p ? VX_SpareNode(r) : nullptr;
  if (!n) return 0;
  uint16_t* i = nullptr;
  auto* v = ReserveRuns<uint8_t>(n, kStreamSimple, 2, 2, &i);
  if (!v) return 0;
  VX_SetSimpleVertex(v, p->p0[0], p->p0[1], p->z, p->color0);
  VX_SetSimpleVertex(v + 16, p->p1[0], p->p1[1], p->z, p->color1);
  i[0] = 0, i[1] = 1;
  n->primitive = kLineList;
  n->shader = kScreenNoTexShader;
  n->blendMode = p->blendMode;
  n->drawFlags = kDrawScreenLines;
  n->placement = p->placement;
  return Queue(r, p->layer, PlainByPlacement(p->placement));
}

// Filled and outlined rectangles share the same four vertices and five indices; the primitive
// alone tells them apart.
int Rectangle(VXSTEAM_CRenderer* r, uint32_t offset) {
  uint32_t size;
  const auto* p = Read<VX_RectDrawParam>(offset, &size);
  VX_CRenderStreamNode* n = p ? VX_SpareNode(r) : nullptr;
  if (!n) return 0;
  uint16_t* i = nullptr;
  auto* v = ReserveRuns<uint8_t>(n, kStreamSimple, 4, 5, &i);
  if (!v) return 0;
  VX_Vector2 c[4];
  // With kRectCorners the payload gives four free corners. Otherwise corner[0] is the position and
  // corner[1] the size: (10, 20) and (30, 40) become (10, 20), (10, 60), (40, 60), (40, 20), which
  // walks round the edge as the outline needs.
  if (p->flags & kRectCorners) {
    for (int k = 0; k < 4; ++k) c[k] = p->corner[k];
  } else {
    float x = p->corner[0].x, y = p->corner[0].y, w = p->corner[1].x, h = p->corner[1].y;
    c[0] = {x, y}, c[1] = {x, y + h}, c[2] = {x + w, y + h}, c[3] = {x + w, y};
  }
  for (int k = 0; k < 4; ++k) VX_SetSimpleVertex(v + 16 * k, c[k].x, c[k].y, p->depth, p->color);
  // The last index returns to corner 0 and closes the line strip. In a fan it adds the triangle 0,
  // 3, 0, which has no area.
  const uint16_t order[5] = {0, 1, 2, 3, 0};
  std::memcpy(i, order, sizeof(order));
  n->primitive = p->flags & kRectFilled ? kFan : kLineStrip;
  n->shader = kScreenNoTexShader;
  n->blendMode = p->blendMode;
  n->drawFlags = kDrawScreenLines;
  const uint32_t none = 0;
  n->placement = (p->flags & kRectNoDepthWrite ? uint32_t(kPlaceDepthWriteOff) : none) |
                 (p->flags & kRectNoDepthTest ? uint32_t(kPlaceDepthTestOff) : none) |
                 (p->flags & kRectFirst ? uint32_t(kPlaceFirst) : none) | (p->flags & kRectLast ? uint32_t(kPlaceLast) : none);
  n->depth = p->depth;
  return Queue(r, p->layer, p->flags & kRectPlain);
}

// Writes quad q of a quad list: corners in the order top-left, top-right, bottom-left,
// bottom-right, with the texture coordinates of those corners and V negated.
void PutSizedQuad(VX_SpriteVertex* v, float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
                  float z, uint32_t color) {
  const float px[4] = {x0, x1, x0, x1}, py[4] = {y0, y0, y1, y1};
  // All four arrays are indexed by the same corner, so corner 1 is (x1, y0) with (u1, -v0).
  // Swapping u0 with u1 before the call mirrors the picture and leaves the quad in place.
  const float pu[4] = {u0, u1, u0, u1}, pv[4] = {v0, v0, v1, v1};
  for (int k = 0; k < 4; ++k) v[k] = {px[k], py[k], z, {{pu[k], -pv[k]}}, color};
}

// Places a quad of the size from the position: on an axis whose anchor flag is clear
// the pivot (in texture pixels, scaled) lands on the position; with the flag the quad
// is centred on it.
void Place(float pos, float size, float pivot, float scale, int centred, float* lo, float* hi) {
  *lo = centred ? pos - size * 0.5f : pos - pivot * scale;
  *hi = *lo + size;
}

// Common ending of the sized sprite, its list and the polygon. It leaves the sort depth to the
// caller, because the first two store it negated and the polygon does not.
void FinishSized(VX_CRenderStreamNode* n, const VX_TexRef& texture, const VX_TexRef& palette, uint32_t shader,
                 uint32_t flags, uint32_t addColor, uint32_t blend) {
  AddTextureStages(n, texture, palette, flags);
  n->primitive = kList;
  n->shader = ShaderOr(shader, kScreenTexShader);
  n->addColor = addColor;
  n->blendMode = blend;
  // The limited form ignores the sprite flags for no depth and for no alpha test.
  n->placement = VX_SpritePlacement(flags, 1);
  n->drawFlags = kDrawQuadList | (flags & kSpritePalette ? kPaletteVariant : 0);
}

// An unknown texture list gives a size of 0 by 0. SizedSprite then collapses to an empty quad,
// while SizedSpriteList keeps its quads and sets their texture coordinates to 0.
void TextureSize(const VX_TexRef& texture, float* w, float* h) {
  VX_CTextureList* list = VX_TextureListTable::Get()->Get(texture.list);
  *w = list ? float(list->GetWidth()) : 0.0f;
  *h = list ? float(list->GetHeight()) : 0.0f;
}

int SizedSprite(VXSTEAM_CRenderer* r, uint32_t offset) {
  uint32_t size;
  const auto* p = Read<VX_SizedSpritePayload>(offset, &size);
  VX_CRenderStreamNode* n = p ? VX_SpareNode(r) : nullptr;
  if (!n) return 0;
  uint16_t* i = nullptr;
  auto* v = ReserveRuns<VX_SpriteVertex>(n, kStreamSpriteLarge, 4, 6, &i);
  if (!v) return 0;
  float tw, th, x0, x1, y0, y1;
  TextureSize(p->texture, &tw, &th);
  // With position 100, a texture 64 wide, scale 2 and pivot 16 the quad spans 68 to 196; with the
  // anchor flag it spans 36 to 164 and the pivot plays no part.
  Place(p->position[0], tw * p->scale[0], p->pivot[0], p->scale[0], p->flags & kSpriteAnchorX, &x0, &x1);
  Place(p->position[1], th * p->scale[1], p->pivot[1], p->scale[1], p->flags & kSpriteAnchorY, &y0, &y1);
  float u0 = p->uv0[0], u1 = p->uv1[0], v0 = p->uv0[1], v1 = p->uv1[1];
  if (p->flags & kSpriteMirrorU) std::swap(u0, u1);
  if (p->flags & kSpriteMirrorV) std::swap(v0, v1);
  PutSizedQuad(v, x0, y0, x1, y1, u0, v0, u1, v1, p->z, p->color);
  VX_WriteQuadIndices(i, 1);
  FinishSized(n, p->texture, p->palette, p->shader, p->flags, p->addColor, p->blendMode);
  n->depth = -p->z;
  return Queue(r, p->layer, 0);
}

// Shares the polygon's payload head, but here vertexCount counts entries, each of which makes a
// whole quad. All entries are placed from the same origin, so it is their pivots and sizes that
// set them apart.
int SizedSpriteList(VXSTEAM_CRenderer* r, uint32_t offset) {
  uint32_t size;
  const auto* p = Read<VX_PolygonPayload>(offset, &size);
  const auto* entries = p ? Items<VX_SizedSpriteEntry>(p, size, p->vertexCount) : nullptr;
  // Items accepts a count of 0, so an empty list is turned away here.
  if (!entries || p->vertexCount == 0) return 0;
  VX_CRenderStreamNode* n = VX_SpareNode(r);
  if (!n) return 0;
  const uint32_t count = p->vertexCount;
  uint16_t* i = nullptr;
  auto* v = ReserveRuns<VX_SpriteVertex>(n, kStreamSpriteLarge, 4 * count, 6 * count, &i);
  if (!v) return 0;
  float tw, th;
  TextureSize(p->texture, &tw, &th);
  for (uint32_t k = 0; k < count; ++k) {
    const VX_SizedSpriteEntry& e = entries[k];
    float x0, x1, y0, y1;
    Place(p->origin[0], e.size[0] * p->scale[0], e.pivot[0], p->scale[0], p->flags & kSpriteAnchorX, &x0, &x1);
    Place(p->origin[1], e.size[1] * p->scale[1], e.pivot[1], p->scale[1], p->flags & kSpriteAnchorY, &y0, &y1);
    // Entries give their part of the texture in pixels: origin 32 and size 64 in a texture 256
    // wide become 0.125 to 0.375. A width of 0 would divide by zero, hence the test.
    float u0 = tw > 0 ? e.origin[0] / tw : 0.0f, u1 = tw > 0 ? (e.origin[0] + e.size[0]) / tw : 0.0f;
    float v0 = th > 0 ? e.origin[1] / th : 0.0f, v1 = th > 0 ? (e.origin[1] + e.size[1]) / th : 0.0f;
    if (p->flags & kSpriteMirrorU) std::swap(u0, u1);
    if (p->flags & kSpriteMirrorV) std::swap(v0, v1);
    PutSizedQuad(v + 4 * k, x0, y0, x1, y1, u0, v0, u1, v1, p->depth, 0xFFFFFFFF);
  }
  VX_WriteQuadIndices(i, count);
  FinishSized(n, p->texture, p->palette, p->shader, p->flags, p->addColor, p->blendMode);
  n->depth = -p->depth;
  return Queue(r, p->layer, 0);
}

int Polygon(VXSTEAM_CRenderer* r, uint32_t offset) {
  uint32_t size;
  const auto* p = Read<VX_PolygonPayload>(offset, &size);
  const auto* src = p ? Items<VX_PolygonVertex>(p, size, p->vertexCount) : nullptr;
  // Quads are whole groups of four vertices; a remainder is not drawn.
  const uint32_t quads = src ? p->vertexCount / 4 : 0;
  VX_CRenderStreamNode* n = quads ? VX_SpareNode(r) : nullptr;
  if (!n) return 0;
  uint16_t* i = nullptr;
  auto* v = ReserveRuns<VX_SpriteVertex>(n, kStreamSpriteLarge, 4 * quads, 6 * quads, &i);
  if (!v) return 0;
  // Vertices keep the payload's order, so each group of four must already have the corner order
  // that VX_WriteQuadIndices expects. V is negated here just as PutSizedQuad does.
  for (uint32_t k = 0; k < 4 * quads; ++k) v[k] = {src[k].x, src[k].y, p->depth, {{src[k].u, -src[k].v}}, src[k].color};
  VX_WriteQuadIndices(i, quads);
  FinishSized(n, p->texture, p->palette, p->shader, p->flags, p->addColor, p->blendMode);
  n->depth = p->depth;
  return Queue(r, p->layer, 1);
}

// A screen sprite whose four corners have no alpha, drawn by a kind whose alpha is the
// texel's times the corner's, leaves every pixel to the alpha test: it costs only fill.
bool DrawsNothing(const VX_SpritePayload* p) {
  const uint32_t shader = ShaderOr(p->shader, kScreenTexShader);
  // A sprite with another shader, or with the alpha test off, may still change pixels at zero
  // alpha, so it is not skipped.
  if ((shader != kScreenTexShader && shader != kScreenTexBiLinearShader) ||
      (VX_SpritePlacement(p->flags, 0) & kPlaceAlphaTestOff))
    return false;
  // Combining the colours with OR lets one test cover four alphas: a single corner of 0x01000000
  // makes the result 1 and the sprite is drawn.
  return ((p->color0 | p->colors[0] | p->colors[1] | p->colors[2]) >> 24) == 0;
}

int Sprite(VXSTEAM_CRenderer* r, uint32_t offset) {
  uint32_t size;
  const auto* p = Read<VX_SpritePayload>(offset, &size);
  // Leaves before a node or stream space is taken, and answers 1 because leaving the sprite out is
  // the correct result, not a failure.
  if (p && DrawsNothing(p)) return 1;
  VX_CRenderStreamNode* n = p ? VX_SpareNode(r) : nullptr;
  if (!n) return 0;
  uint16_t* i = nullptr;
  auto* v = ReserveRuns<VX_SpriteVertex>(n, kStreamSpriteLarge, 4, 6, &i);
  if (!v) return 0;
  const float z = VX_ProjectedDepth(p->depth, p->flags);
  // The first corner's colour is a field of its own in the payload and the other three are an
  // array; here they become one list in corner order.
  const uint32_t colors[4] = {p->color0, p->colors[0], p->colors[1], p->colors[2]};
  for (int k = 0; k < 4; ++k) v[k] = {p->corners[k].x, p->corners[k].y, z, {{p->uvs[k].x, p->uvs[k].y}}, colors[k]};
  VX_WriteQuadIndices(i, 1);
  AddTextureStages(n, p->texture, p->palette, p->flags);
  SpriteFields(n, p, kDrawSprite);
  return Queue(r, p->layer, 1);
}

int MultiTexSprite(VXSTEAM_CRenderer* r, uint32_t offset) {
  uint32_t size;
  const auto* p = Read<VX_MultiTexSpritePayload>(offset, &size);
  const auto* stages = p ? Items<VX_MultiTexStagePayload>(p, size, p->stageCount) : nullptr;
  VX_CRenderStreamNode* n = stages ? VX_SpareNode(r) : nullptr;
  if (!n) return 0;
  uint16_t* i = nullptr;
  auto* v = ReserveRuns<VX_SpriteVertex>(n, kStreamSpriteLarge, 4, 6, &i);
  if (!v) return 0;
  const float z = VX_ProjectedDepth(p->depth, p->flags);
  for (int k = 0; k < 4; ++k)
    v[k] = {p->corners[k].x,
            p->corners[k].y,
            z,
            {{p->uv0[k].x, p->uv0[k].y}, {p->uv1[k].x, p->uv1[k].y}, {p->uv2[k].x, p->uv2[k].y}, {p->uv3[k].x, p->uv3[k].y}},
            p->color};
  VX_WriteQuadIndices(i, 1);
  // Stages come from the payload with their own type, colour, offset and scale, so no palette
  // stage is added from the flags; a palette has to be among them.
  for (uint32_t s = 0; s < p->stageCount && s < VX_CRenderStreamNode::kMaxStages; ++s)
    n->AddStage(&stages[s].list, uint16_t(stages[s].index), uint16_t(stages[s].type), stages[s].color,
                stages[s].uvOffset, stages[s].uvScale);
  SpriteFields(n, p, kDrawMultiTexSprite);
  // The other sprite handlers keep the identity matrix set by VX_SpareNode.
  n->world = p->world;
  return Queue(r, p->layer, 1);
}

// Queues a node that changes state or targets between draws. It goes through the same layers and
// the same inserter as most geometry, so its depth and placement decide where it falls among the
// draws.
int StateNode(VXSTEAM_CRenderer* r, uint32_t offset, uint32_t kind) {
  uint32_t size;
  const auto* p = Read<VX_StatePayload>(offset, &size);
  // The layer is checked before a node is taken, so a refused command leaves the spare node
  // untouched.
  if (!p || p->layer >= r->LayerCount()) return 0;
  VX_CRenderStreamNode* n = VX_SpareNode(r);
  if (!n) return 0;
  n->kind = kind;
  n->depth = p->depth;
  n->placement = p->placement;
  n->argument = p->argument;
  return Queue(r, p->layer, 0);
}

// A handler receives just the renderer and an offset, so the node kind is built into the function:
// one instance per kind, all sharing StateNode.
template <uint32_t Kind>
int State(VXSTEAM_CRenderer* r, uint32_t offset) {
  return StateNode(r, offset, Kind);
}

}  // namespace

uint32_t VX_SpritePlacement(uint32_t flags, int limited) {
  uint32_t p = (flags & kSpritePalette) ? uint32_t(kPlacePalette) : 0u;
  // The variant bits, and the first and last flags below, are copied without translation, so they
  // must keep the same positions in sprite flags and in placements.
  p |= flags & kSpriteVariantMask;
  // The sense is reversed: a sprite that does not ask for the depth test gets a depth comparison
  // that always passes.
  if (!(flags & kSpriteDepthTest)) p |= kPlaceDepthAlways;
  if (!limited) {
    if (flags & kSpriteNoDepth) p |= kPlaceDepthTestOff | kPlaceDepthWriteOff;
    if (flags & kSpriteAlphaTestOff) p |= kPlaceAlphaTestOff;
  }
  return p | (flags & (kSpriteFirst | kSpriteLast));
}

float VX_ProjectedDepth(float depth, uint32_t flags) {
  if (flags & kSpriteFlatZ) return 0.0f;
  const VX_CCamera* camera = VX_CameraList::Get()->Get(VX_RendererSetup::CameraIndex());
  if (!camera) return 0.0f;
  // View comes before projection because vectors are rows here; the point (0, 0, depth, 1)
  // therefore needs just rows 2 and 3 of the product.
  VX_Matrix m = VX_Matrix::Multiply(camera->view, camera->projection);
  float z = depth * m.At(2, 2) + m.At(3, 2);
  float w = depth * m.At(2, 3) + m.At(3, 3);
  // With z = 0.5 and w = 2 the result is 0.25. A w of 0 has no projection and gives 0 instead of a
  // division by zero.
  return w != 0.0f ? z / w : 0.0f;
}

VX_CRenderStreamNode* VX_SpareNode(VXSTEAM_CRenderer* r) {
  VX_CRenderStreamNode* n = r->FreeNode();
  if (!n) return nullptr;
  // Nodes are used again from frame to frame, so whatever a handler does not set must come from
  // the defaults below and not from an earlier draw.
  n->Clear();
  n->kind = kNodeGeometry;
  n->drawFlags = 0;
  n->depth = 0.0f;
  n->secondKey = 0.0f;
  n->argument = 0;
  n->boneSource = -1;
  n->stageCount = 0;
  n->colorCount = 0;
  n->addColor = 0;
  n->world = VX_Matrix::Identity();
  n->position = VX_Vector4();
  n->angle = VX_Vector4();
  n->scale = VX_Vector4{1, 1, 1, 1};
  n->fog[0] = n->fog[1] = 0.0f;
  n->primitive = 0;
  n->blendMode = 0;
  n->placement = 0;
  return n;
}

void* VX_ReserveVertices(uint32_t stream, uint32_t count, uint32_t* run) {
  VX_StreamTable* table = VX_StreamTable::Get();
  // Callers name a stream by its constant; the setup translates that into the id under which the
  // stream table knows it.
  const uint32_t id = VX_RendererSetup::StreamId(stream);
  // Append fills in the run, and the run is then turned into the address to write to. A count of 0
  // is refused, so callers see an empty draw as one that does not fit.
  if (count == 0 || !table->Append(&id, count, run)) return nullptr;
  return table->GetOffset(run);
}

// Each call names one opcode and one function, so a new command needs a line here besides its
// handler.
void VX_InstallCommandExecution(VXSTEAM_CRenderer* r) {
  r->SetCommandHandler(kCmdLine3D, &Line3D);
  r->SetCommandHandler(kCmdNop1, &Nothing);
  r->SetCommandHandler(kCmdNop2, &Nothing);
  r->SetCommandHandler(kCmdShaderDraw, &ShaderDraw);
  r->SetCommandHandler(kCmdRibbon, &Ribbon);
  r->SetCommandHandler(kCmdLine2D, &Line2D);
  r->SetCommandHandler(kCmdRect, &Rectangle);
  r->SetCommandHandler(kCmdSizedSprite, &SizedSprite);
  r->SetCommandHandler(kCmdSizedSpriteList, &SizedSpriteList);
  r->SetCommandHandler(kCmdPolygon, &Polygon);
  r->SetCommandHandler(kCmdSprite, &Sprite);
  r->SetCommandHandler(kCmdMultiTexSprite, &MultiTexSprite);
  r->SetCommandHandler(kCmdCopyToPostEffect, &State<kNodeCopyToPostEffect>);
  r->SetCommandHandler(kCmdStateNode, &State<kNodeNothing>);
  r->SetCommandHandler(kCmdClearColor, &State<kNodeClearColor>);
  r->SetCommandHandler(kCmdClearDepth, &State<kNodeClearDepth>);
  r->SetCommandHandler(kCmdBeginPostEffect, &State<kNodeBeginPostEffectTarget>);
  r->SetCommandHandler(kCmdEndPostEffect, &State<kNodeEndPostEffectTarget>);
  VX_InstallTextNodes(r);
}
