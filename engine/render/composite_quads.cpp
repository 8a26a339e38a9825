/*
 * Builds quads that combine a sprite with a palette, a mask or further texture layers, and issues
 * them as commands. There are two routes. Quads with vertices of their own reserve and write them
 * at once through Runs, then pass the run numbers to Command1004Ex. The others fill a sprite
 * record from FromSprite and Stages and give it to Command100D; that record points at local
 * variables, which must live until the call returns. RecordTrail prepares its data from a work
 * record and ends in TileWipe.
 */
#include "engine/render/composite_quads.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "engine/render/command_execution.h"
#include "engine/render/device_renderer.h"
#include "engine/render/draw_commands.h"
#include "engine/render/render_ids.h"
#include "engine/render/renderer_setup.h"
#include "engine/render/sprite_vertex.h"
#include "engine/render/vertex_buffer.h"

namespace {

enum : uint32_t {
  kShaderScreenTex = 5,
  kShaderPaletteQuad = 11,
  kShaderBillboard = 19,
  kShaderLayerAlpha = 26,
  kShaderLayerMask = 39,
  kShaderLayerMaskMul = 40,
  kShaderWipe = 41,
  kShaderScreenComp = 54,
};
using render_ids::kStageDiffuse;
using render_ids::kStagePalette;
// Layer stages are numbered upwards from kStageExTexture0, so layers 0, 1 and 2 use types 15, 16
// and 17.
enum : uint32_t { kStageLayerPalette = 0x30C, kStageExTexture0 = 15 };
enum : uint32_t { kModeAdd = 2, kModeMultiply = 5 };
constexpr uint32_t kScreenSpace = 2;
constexpr uint32_t kScreenCopyTarget = 3;
constexpr uint32_t kPrimitiveStrip = 0;
constexpr uint32_t kPrimitiveList = 1;

// Vertices and indices of a shader draw, reserved together.
struct Runs {
  uint32_t vertexRun = 0, indexRun = 0;
  void* vertices = nullptr;
  uint16_t* indices = nullptr;
  // False means that one of the two did not fit and nothing may be written. Callers put this call
  // last in their checks, so that bad arguments do not use up stream space.
  bool Reserve(uint32_t stream, uint32_t vertexCount, uint32_t indexCount) {
    vertices = VX_ReserveVertices(stream, vertexCount, &vertexRun);
    indices = vertices ? static_cast<uint16_t*>(VX_ReserveVertices(kStreamIndex, indexCount, &indexRun)) : nullptr;
    return indices != nullptr;
  }
};

// Index order for strips whose vertices are already written in drawing order.
void Sequence(uint16_t* out, uint32_t n) {
  for (uint32_t i = 0; i < n; ++i) out[i] = uint16_t(i);
}

// The sprite-with-stages record every sprite-based function starts from.
VX_MultiTexSpriteParam FromSprite(const VX_SpriteQuadParam& q, const uint32_t* shader) {
  VX_MultiTexSpriteParam m;
  // The record keeps the pointer, so the caller's shader variable must outlive the command call.
  m.shader = shader;
  m.depth = q.depth;
  m.color = q.color;
  m.addColor = q.addColor;
  m.blendMode = q.blendMode;
  m.flags = q.flags;
  m.layer = q.layer;
  for (int i = 0; i < 4; ++i) {
    m.corners[i] = q.corners[i];
    // Just the first coordinate set comes from the sprite; the sets for layers are filled in by
    // the callers that have layers.
    m.uv0[i] = q.uvs[i];
  }
  return m;
}

// Stage lists of a sprite-based draw: diffuse, the palette when there is one, layers.
struct Stages {
  // Room for the diffuse stage, one palette and the greatest number of layers. Add does not test
  // for the end, so functions that take a layer count limit it to kMaxSpriteLayers first.
  uint32_t lists[2 + VX_Draw::kMaxSpriteLayers] = {};
  uint32_t indices[2 + VX_Draw::kMaxSpriteLayers] = {};
  uint32_t types[2 + VX_Draw::kMaxSpriteLayers] = {};
  uint32_t colors[2 + VX_Draw::kMaxSpriteLayers] = {};
  uint32_t count = 0;

  void Add(uint32_t list, uint32_t index, uint32_t type, uint32_t color) {
    lists[count] = list, indices[count] = index, types[count] = type, colors[count] = color;
    ++count;
  }
  void AddSprite(const VX_SpriteQuadParam& q) {
    Add(q.listId ? *q.listId : 0, q.textureIndex, kStageDiffuse, 0xFFFFFFFF);
    // The palette stage depends on the list pointer and not on a sprite flag. When it is missing,
    // the layers move up one place in the arrays but keep their stage types.
    if (q.paletteListId) Add(*q.paletteListId, q.paletteIndex, kStageLayerPalette, 0xFFFFFFFF);
  }
  void AddLayer(const VX_SpriteLayerParam& l, uint32_t i) {
    Add(l.listId ? *l.listId : 0, l.textureIndex, kStageExTexture0 + i, l.color);
  }
  // Hands out pointers to this object's own arrays, so it is called after the last Add, and the
  // object must stay alive until the command has been issued.
  void Into(VX_MultiTexSpriteParam* m) const {
    m->stageCount = count;
    m->listIds = lists;
    m->textureIndices = indices;
    m->stageTypes = types;
    m->stageColors = colors;
  }
};

VX_Vector2* UvSet(VX_MultiTexSpriteParam* m, uint32_t set) { return set == 1 ? m->uv1 : set == 2 ? m->uv2 : m->uv3; }

// Layer i becomes stage EXTEXTURE0 + i and texture coordinate set i + 1.
void AddLayers(VX_MultiTexSpriteParam* m, Stages* s, uint32_t count, const VX_SpriteLayerParam* layers) {
  for (uint32_t i = 0; i < count; ++i) {
    s->AddLayer(layers[i], i);
    for (int k = 0; k < 4; ++k) UvSet(m, i + 1)[k] = layers[i].uvs[k];
  }
}

// A work record's strength word as the wipe shader's 0 to 255.
uint32_t ClampStrength(int32_t strength) { return uint32_t(std::clamp(strength, 0, 255)); }

// The corner nearest to a point, by squared distance.
int Nearest(const VX_Vector2* corners, float x, float y) {
  int best = 0;
  float bestDistance = 0.0f;
  for (int i = 0; i < 4; ++i) {
    // The comparison is strict, so of two equally near corners the lower index wins.
    const float dx = corners[i].x - x, dy = corners[i].y - y, d = dx * dx + dy * dy;
    if (i == 0 || d < bestDistance) best = i, bestDistance = d;
  }
  return best;
}

VX_Vector2 Lerp(const VX_Vector2& a, const VX_Vector2& b, float t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }

// The tile wipe's placement: like a sprite's, but 0x20000 only turns depth writes off.
uint32_t WipePlacement(uint32_t flags) {
  // The two flags are removed first and then translated by hand, because VX_SpritePlacement would
  // turn kSpriteNoDepth into no depth test as well.
  uint32_t p = VX_SpritePlacement(flags & ~uint32_t(kSpriteNoDepth | kSpriteAlphaTestOff), 1);
  if (flags & kSpriteNoDepth) p |= kPlaceDepthWriteOff;
  if (flags & kSpriteAlphaTestOff) p |= kPlaceAlphaTestOff;
  return p;
}

int32_t Wrap(int64_t index, uint32_t size) {
  if (size == 0) return 0;
  // The remainder keeps the sign of the index in C++: -3 in a map of 10 gives -3, which becomes 7.
  // An empty map answers 0 above, before the division.
  int64_t m = index % int64_t(size);
  return int32_t(m < 0 ? m + size : m);
}

}  // namespace

namespace VX_Draw {

uint32_t SpriteLayersShader(uint32_t count, uint32_t mode0, uint32_t mode1) {
  if (count == 0) return kShaderScreenTex;
  // Alpha, add and multiply families per count; mixed add-first families after them.
  const uint32_t alpha = 26 + (count - 1), add = 29 + (count - 1), mul = 32 + (count - 1);
  if (count == 1) return mode0 == kModeAdd ? add : mode0 == kModeMultiply ? mul : alpha;
  // The second mode matters just when the first layer adds. Add then multiply gives 37 for two
  // layers and 38 for three; add then any other mode gives 35 and 36. The mode of a third layer is
  // not asked for.
  if (mode0 == kModeAdd) {
    if (mode1 == kModeAdd) return add;
    if (mode1 == kModeMultiply) return 37 + (count - 2);
    return 35 + (count - 2);
  }
  return mode0 == kModeMultiply ? mul : alpha;
}

int PaletteQuadScreen(const uint32_t* listId, uint32_t textureIndex, const uint32_t* paletteListId,
                      uint32_t paletteIndex, uint32_t mustBeZero, const VX_Vector2* position,
                      const VX_Vector2* corners, const VX_Vector2* uvs) {
  Runs runs;
  // A nonzero mustBeZero refuses the quad.
  if (mustBeZero != 0 || !corners || !uvs || !runs.Reserve(kStreamSpriteLarge, 4, 4)) return 0;
  auto* v = static_cast<VX_SpriteVertex*>(runs.vertices);
  for (int i = 0; i < 4; ++i) v[i] = {corners[i].x, corners[i].y, 0.0f, {{uvs[i].x, uvs[i].y}}, 0xFFFFFFFF};
  Sequence(runs.indices, 4);
  const uint32_t shader = kShaderPaletteQuad;
  const uint32_t lists[2] = {listId ? *listId : 0, paletteListId ? *paletteListId : 0};
  const uint32_t indices[2] = {textureIndex, paletteIndex};
  const uint32_t types[2] = {kStageDiffuse, kStagePalette};
  // The position goes to the draw as a vector and is not added to the corners, which are written
  // as given.
  const VX_Vector4 at{position ? position->x : 0.0f, position ? position->y : 0.0f, 0, 0};
  return Command1004Ex(&runs.vertexRun, &runs.indexRun, &shader, 0.0f, 2, kPlaceDepthWriteOff, kScreenSpace, 2, lists,
                       indices, types, 0, kPrimitiveStrip, &at, nullptr, nullptr, nullptr, 0xFFFFFFFF, 0, nullptr);
}

// Cuts a quad into segments along its edges from corner 0 to 1 and from corner 2 to 3, and joins
// the two edges with a triangle strip.
int StripQuad(const VX_StripQuadParam* q, uint32_t segments) {
  Runs runs;
  // There is one pair of vertices more than there are segments: two segments make six vertices, at
  // fractions 0, 0.5 and 1.
  const uint32_t count = 2 * segments + 2;
  if (!q || !segments || !q->corners || !q->uvs || !runs.Reserve(kStreamSpriteLarge, count, count)) return 0;
  auto* v = static_cast<VX_SpriteVertex*>(runs.vertices);
  const VX_Vector2 *c = q->corners, *t = q->uvs;
  for (uint32_t i = 0; i <= segments; ++i) {
    float f = float(i) / float(segments);
    VX_Vector2 a = Lerp(c[0], c[1], f), b = Lerp(c[2], c[3], f), ta = Lerp(t[0], t[1], f), tb = Lerp(t[2], t[3], f);
    v[2 * i] = {a.x, a.y, q->depth, {{ta.x, ta.y}}, q->color};
    v[2 * i + 1] = {b.x, b.y, q->depth, {{tb.x, tb.y}}, q->color};
  }
  Sequence(runs.indices, count);
  const uint32_t shader = kShaderScreenTex;
  const uint32_t lists[2] = {q->listId ? *q->listId : 0, q->paletteListId ? *q->paletteListId : 0};
  const uint32_t indices[2] = {q->textureIndex, q->paletteIndex};
  const uint32_t types[2] = {kStageDiffuse, kStagePalette};
  // Both stages are filled in, but the count passed on is 1 when there is no palette, so the
  // second entry is then not part of the draw.
  return Command1004Ex(&runs.vertexRun, &runs.indexRun, &shader, q->depth, q->blendMode, q->placement, 0,
                       q->paletteListId ? 2 : 1, lists, indices, types, q->layer, kPrimitiveStrip, q->exPosition,
                       q->exAngle, q->exScale, nullptr, q->color, q->addColor, nullptr);
}

int Quad3D(const uint32_t* listId, uint32_t textureIndex, const VX_Vector3* corners, const VX_Vector2* uvs,
           const VX_Vector4* exPosition, uint32_t color, uint32_t blendMode, uint32_t layer, float depth,
           uint32_t placement) {
  Runs runs;
  if (!corners || !uvs || !runs.Reserve(kStreamModelDynamic, 4, 4)) return 0;
  auto* v = static_cast<uint8_t*>(runs.vertices);
  // The first three values of -1 mark the vertex as bound to no bone, and the weights after them
  // are 0.
  const float noBone[6] = {-1, -1, -1, 0, 0, 0};
  for (int i = 0; i < 4; ++i) {
    // Position comes first and the texture coordinates stand at places 9 and 10; the fields
    // between and after them are not used by this quad and stay 0.
    const float thirteen[13] = {corners[i].x, corners[i].y, corners[i].z, 0, 0, 0, 0, 0, 0, uvs[i].x, uvs[i].y, 0, 0};
    // Model vertices are 80 bytes apart. The colour is stored in each vertex, so the draw itself
    // is given plain white.
    VX_SetBasic3DVertex(v + 80 * i, thirteen, color, noBone);
  }
  Sequence(runs.indices, 4);
  const uint32_t shader = kShaderBillboard, list = listId ? *listId : 0, type = kStageDiffuse;
  return Command1004Ex(&runs.vertexRun, &runs.indexRun, &shader, depth, blendMode, placement, 0, 1, &list,
                       &textureIndex, &type, layer, kPrimitiveStrip, exPosition, nullptr, nullptr, nullptr, 0xFFFFFFFF,
                       0, nullptr);
}

int SpriteWithScreenTexture(const VX_SpriteQuadParam* q) {
  if (!q) return 0;
  const uint32_t shader = kShaderScreenComp;
  VX_MultiTexSpriteParam m = FromSprite(*q, &shader);
  Stages s;
  s.AddSprite(*q);
  // The target's list is looked up for each call, and a missing target becomes list 0.
  const uint32_t* target = VXSTEAM_CRenderer::Get()->GetPostEffectTarget(kScreenCopyTarget);
  s.Add(target ? *target : 0, 0, kStageExTexture0, 0xFFFFFFFF);
  s.Into(&m);
  return Command100D(&m);
}

int SpriteWithMask(const VX_SpriteQuadParam* q, uint32_t strength, const VX_SpriteLayerParam* layer) {
  if (!q || !q->paletteListId || !layer) return 0;
  const uint32_t shader = kShaderWipe;
  VX_MultiTexSpriteParam m = FromSprite(*q, &shader);
  Stages s;
  s.AddSprite(*q);
  s.AddLayer(*layer, 0);
  s.Into(&m);
  for (int i = 0; i < 4; ++i) m.uv1[i] = layer->uvs[i];
  // The wipe shader takes its strength through the x of the position vector, scaled from 0 to 255
  // down to 0 to 1: 51 becomes 0.2.
  m.exPosition.x = float(strength) / 255.0f;
  return Command100D(&m);
}

int SpriteLayers(const VX_SpriteQuadParam* q, uint32_t count, const VX_SpriteLayerParam* layers) {
  if (!q || (count && !layers)) return 0;
  // The limit comes before the layers are read and before Stages is filled, so extra layers are
  // dropped and the rest are still drawn.
  if (count > kMaxSpriteLayers) count = kMaxSpriteLayers;
  // Modes are read just for layers that exist, which allows a null array when the count is 0.
  const uint32_t shader = SpriteLayersShader(count, count > 0 ? layers[0].mode : 0, count > 1 ? layers[1].mode : 0);
  VX_MultiTexSpriteParam m = FromSprite(*q, &shader);
  Stages s;
  s.AddSprite(*q);
  AddLayers(&m, &s, count, layers);
  s.Into(&m);
  return Command100D(&m);
}

// Unlike SpriteLayers, this takes one layer as a mask, and the layer's mode chooses between two
// shaders: multiply or everything else.
int SpriteLayer(const VX_SpriteQuadParam* q, const VX_SpriteLayerParam* layer) {
  if (!q || !layer) return 0;
  const uint32_t shader = layer->mode == kModeMultiply ? kShaderLayerMaskMul : kShaderLayerMask;
  VX_MultiTexSpriteParam m = FromSprite(*q, &shader);
  Stages s;
  s.AddSprite(*q);
  s.AddLayer(*layer, 0);
  s.Into(&m);
  for (int i = 0; i < 4; ++i) m.uv1[i] = layer->uvs[i];
  return Command100D(&m);
}

// Covers a rectangle with grid cells and shrinks each cell by its level, so the picture disappears
// cell by cell. One map gives the level and another the side from which a cell closes.
int TileWipe(const VX_SpriteQuadParam* q, uint32_t strength, const VX_SpriteLayerParam* layer, const float* rect,
             uint32_t exColor, const VX_TileWipeMaps& maps) {
  if (!q || !q->paletteListId || !layer || !rect || maps.cellSize == 0) return 0;
  const float x = rect[0], y = rect[1], w = rect[2], h = rect[3];
  if (w < 0 || h < 0) return 0;
  const int32_t cell = int32_t(maps.cellSize);
  const int32_t x0 = int32_t(x), y0 = int32_t(y);
  // Cells lie on multiples of the cell size, not on the rectangle's edge: with x = 10, w = 30 and
  // cells of 16, columns 0 to 2 are needed, and the first and last are cut.
  const int32_t firstColumn = int32_t(std::floor(x / cell)), lastColumn = int32_t(std::ceil((x + w) / cell));
  const int32_t firstRow = int32_t(std::floor(y / cell)), lastRow = int32_t(std::ceil((y + h) / cell));
  const uint32_t columns = uint32_t(lastColumn - firstColumn), rows = uint32_t(lastRow - firstRow);
  const uint64_t cells = uint64_t(columns) * rows;
  Runs runs;
  // Indices are 16 bits wide, so four vertices per cell allow at most 16383 cells. An empty
  // rectangle on a grid line has no cells and is refused too.
  if (cells == 0 || cells * 4 > 0xFFFF || !runs.Reserve(kStreamSpriteLarge, uint32_t(4 * cells), uint32_t(6 * cells)))
    return 0;
  const float z = VX_ProjectedDepth(q->depth, q->flags);
  // Distance from 0 in cells, rounded up: 40 with cells of 16 gives 2 and a remainder, so 3.
  const int32_t R = std::abs(y0 / cell) + (y0 % cell ? 1 : 0), C = std::abs(x0 / cell) + (x0 % cell ? 1 : 0);
  // With R = 2, C = 3 and a stride of 64 the start is 64 - 3 + 1 = 62. It can be negative near the
  // origin, so Wrap brings it into each map separately, as the maps may differ in size.
  const int64_t start = int64_t(R - 1) * maps.rowStride - C + 1;
  int32_t dirRow = Wrap(start, maps.directionSize), levelRow = Wrap(start, maps.levelSize);
  auto* v = static_cast<VX_SpriteVertex*>(runs.vertices);
  uint32_t quad = 0;
  for (int32_t row = firstRow; row < lastRow; ++row) {
    int32_t di = dirRow, li = levelRow;
    for (int32_t col = firstColumn; col < lastColumn; ++col, ++quad) {
      // Cuts the cell to the rectangle: in the example above, column 0 runs from 10 to 16 and
      // column 2 from 32 to 40.
      float left = std::max(x, float(col * cell)), right = std::min(x + w, float((col + 1) * cell));
      float top = std::max(y, float(row * cell)), bottom = std::min(y + h, float((row + 1) * cell));
      // Direction 4 matches none of the cases below, so without a direction map the cells stay
      // whole.
      uint32_t d = maps.directions && maps.directionSize ? maps.directions[di] : 4;
      int32_t level = maps.levels && maps.levelSize ? maps.levels[li] : 0;
      int32_t threshold = int32_t(maps.threshold), range = int32_t(maps.range ? maps.range : 1);
      // The part of the cell that is gone. With threshold 100 and range 20, level 130 gives 0,
      // level 110 gives 0.5 and level 90 gives 1. The range was raised to at least 1, so the
      // division is defined.
      float f = level - threshold > range ? 0.0f
                : level < threshold       ? 1.0f
                                          : float(threshold - level + range) / float(range);
      // One edge moves towards the opposite one: a cell from 16 to 32 with f at 0.5 and direction
      // 0 ends at 24. At 1 the quad has no area but keeps its four vertices, so the index count
      // still matches.
      if (d == 0) bottom -= f * (bottom - top);
      if (d == 2) top += f * (bottom - top);
      if (d == 1) left += f * (right - left);
      if (d == 3) right -= f * (right - left);
      const float px[4] = {left, right, left, right}, py[4] = {top, top, bottom, bottom};
      for (int k = 0; k < 4; ++k) {
        // Coordinates follow the edges after shrinking, so the texture is cut off and not
        // squeezed. Just corners 0 and 3 of the coordinates are used, so the texture is assumed to
        // lie straight across the rectangle.
        float fx = w > 0 ? (px[k] - x) / w : 0.0f, fy = h > 0 ? (py[k] - y) / h : 0.0f;
        VX_SpriteVertex& out = v[4 * quad + k];
        out = {px[k], py[k], z, {}, q->color};
        out.uv[0][0] = q->uvs[0].x + (q->uvs[3].x - q->uvs[0].x) * fx;
        out.uv[0][1] = q->uvs[0].y + (q->uvs[3].y - q->uvs[0].y) * fy;
        out.uv[1][0] = layer->uvs[0].x + (layer->uvs[3].x - layer->uvs[0].x) * fx;
        out.uv[1][1] = layer->uvs[0].y + (layer->uvs[3].y - layer->uvs[0].y) * fy;
      }
      di = maps.directionSize ? (di + 1) % int32_t(maps.directionSize) : 0;
      li = maps.levelSize ? (li + 1) % int32_t(maps.levelSize) : 0;
    }
    // Map positions run forwards along a row but go back by one stride for each row further down.
    dirRow = Wrap(int64_t(dirRow) - maps.rowStride, maps.directionSize);
    levelRow = Wrap(int64_t(levelRow) - maps.rowStride, maps.levelSize);
  }
  VX_WriteQuadIndices(runs.indices, quad);
  const uint32_t shader = kShaderWipe;
  Stages s;
  s.AddSprite(*q);
  s.AddLayer(*layer, 0);
  const VX_Vector4 strengthVector{float(strength) / 255.0f, 0, 0, 0};
  return Command1004Ex(&runs.vertexRun, &runs.indexRun, &shader, z, q->blendMode, WipePlacement(q->flags),
                       kScreenSpace, s.count, s.lists, s.indices, s.types, q->layer, kPrimitiveList, &strengthVector,
                       nullptr, nullptr, nullptr, exColor, q->addColor, s.colors);
}

int TrailSprite(const VX_SpriteQuadParam* q, int32_t strength, uint32_t count, const VX_SpriteLayerParam* layers) {
  if (!q || (count && !layers)) return 0;
  if (count > kMaxSpriteLayers) count = kMaxSpriteLayers;
  const uint32_t shader = count ? kShaderWipe : kShaderScreenTex;
  VX_MultiTexSpriteParam m = FromSprite(*q, &shader);
  Stages s;
  s.AddSprite(*q);
  AddLayers(&m, &s, count, layers);
  s.Into(&m);
  // The strength is signed here, so it is limited before scaling: -5 becomes 0 and 300 becomes 1.
  m.exPosition.x = float(ClampStrength(strength)) / 255.0f;
  return Command100D(&m);
}

// Draws a part's rectangle as a tile wipe, with time, range, strength and both maps taken from the
// work record. TileWipe's own conditions still apply, so a sprite without a palette returns 0.
int RecordTrail(const VX_SpriteQuadParam* q, const VX_SpriteLayerParam* layer, const uint8_t* work, const float* rect,
                const VX_Matrix& partMatrix) {
  if (!q || !layer || !work || !rect) return 0;
  const int64_t base = VX_TrailWork::Word(work, VX_TrailWork::kBase);
  const int64_t range = VX_TrailWork::Word(work, VX_TrailWork::kRange);
  const int32_t clock = VX_TrailWork::Word(work, VX_TrailWork::kClock);
  // Once the clock has passed base plus range there is nothing left to draw. The sum is made in 64
  // bits, so large words cannot overflow.
  if (base + range < clock) return 0;
  // The part's corners on the screen and the rectangle around them; the texture
  // coordinates of the corners that land top-left and bottom-right span the wipe.
  const float x = rect[0], y = rect[1], w = rect[2], h = rect[3];
  const float cell[4][2] = {{x, y}, {x + w, y}, {x, y + h}, {x + w, y + h}};
  VX_Vector2 screen[4];
  for (int i = 0; i < 4; ++i) {
    const float cx = cell[i][0], cy = cell[i][1];
    // Points are rows, so the translation stands in row 3 of the matrix; the cell lies at z 0 and
    // row 2 drops out.
    screen[i] = {cx * partMatrix.At(0, 0) + cy * partMatrix.At(1, 0) + partMatrix.At(3, 0),
                 cx * partMatrix.At(0, 1) + cy * partMatrix.At(1, 1) + partMatrix.At(3, 1)};
  }
  float left = screen[0].x, right = screen[0].x, top = screen[0].y, bottom = screen[0].y;
  for (const VX_Vector2& c : screen) {
    left = std::min(left, c.x), right = std::max(right, c.x);
    top = std::min(top, c.y), bottom = std::max(bottom, c.y);
  }
  // On a part mirrored left to right, the top-left of the screen is nearest to corner 1 and the
  // bottom-right to corner 2. Their coordinates then run backwards across the box, which keeps the
  // picture mirrored.
  const int first = Nearest(screen, left, top), last = Nearest(screen, right, bottom);
  VX_SpriteQuadParam wipe = *q;
  // Corners 0 and 3 are the ones TileWipe reads, so the other two may keep their old values.
  wipe.uvs[0] = q->uvs[first], wipe.uvs[3] = q->uvs[last];
  VX_SpriteLayerParam over = *layer;
  over.uvs[0] = layer->uvs[first], over.uvs[3] = layer->uvs[last];
  VX_TileWipeMaps maps;
  // The clock serves as the threshold, so cells with lower levels are already gone; a negative
  // clock counts as 0 before it becomes unsigned.
  maps.threshold = uint32_t(std::max(clock, 0));
  maps.cellSize = VX_TrailWork::kCellSize;
  maps.range = uint32_t(std::max<int64_t>(range, 1));
  maps.directionSize = VX_TrailWork::kDirectionCount;
  // The maps are read in place, so the work record must stay valid until TileWipe returns.
  maps.directions = work + VX_TrailWork::kDirections;
  maps.levelSize = VX_TrailWork::kLevelCount;
  maps.levels = work + VX_TrailWork::kLevels;
  maps.rowStride = VX_TrailWork::kRowStride;
  const float box[4] = {left, top, right - left, bottom - top};
  return TileWipe(&wipe, ClampStrength(VX_TrailWork::Word(work, VX_TrailWork::kStrength)), &over, box, q->color, maps);
}

}  // namespace VX_Draw

int32_t VX_TrailWork::Word(const uint8_t* work, uint32_t n) {
  int32_t v = 0;
  // The number counts 4-byte words, so word 3 starts at byte 12. Copying the bytes avoids any
  // demand on the alignment of the record.
  std::memcpy(&v, work + 4 * n, 4);
  return v;
}
