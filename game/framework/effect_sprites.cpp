/*
 * Builds the parameters of shader-driven effect draws and appends them as render commands. The
 * distortion, gradation and flash sprites share one path: Sprite fills the common fields, the
 * caller adds what its shader needs, and Emit attaches the shader and texture stages and issues
 * the command. The floor decal instead reserves room in the frame's streams, writes four
 * transformed vertices there and issues a mesh command that refers to the reserved runs. A draw
 * answers the result of its command, or 0 when the decal's reservation does not fit.
 */
#include "game/framework/effect_sprites.h"

#include "engine/core/angle.h"
#include "engine/render/command_execution.h"
#include "engine/render/draw_commands.h"
#include "engine/render/render_stream_node.h"
#include "engine/render/renderer_setup.h"
#include "engine/render/vertex_buffer.h"

namespace {

// Stage types of the sprite stages.
constexpr uint32_t kStageDiffuse = 1;
constexpr uint32_t kStageRefraction = 10;
constexpr uint32_t kStagePalette = 0x30C;
constexpr uint32_t kStageExTexture0 = 15;

constexpr uint32_t kNoColor = 0xFFFFFFFF;

void CopyQuad(VX_Vector2* to, const VX_Vector2* from) {
  for (int i = 0; i < 4; ++i) to[i] = from[i];
}

// The fields every stage sprite of this file takes from its caller.
VX_MultiTexSpriteParam Sprite(float depth, uint32_t color, uint32_t blendMode, uint32_t spriteFlags, uint32_t layer,
                              const VX_Vector2* corners, const VX_Vector2* uvs) {
  VX_MultiTexSpriteParam p;
  p.depth = depth;
  p.color = color;
  p.blendMode = blendMode;
  p.flags = spriteFlags;
  p.layer = layer;
  CopyQuad(p.corners, corners);
  CopyQuad(p.uv0, uvs);
  return p;
}

// A shader and its texture stages; stages carry no colour of their own.
struct Stages {
  // The three arrays run in parallel, one entry per stage, and only the first count entries are in
  // use.
  uint32_t shader;
  uint32_t count;
  uint32_t lists[3], textures[3], types[3];
};

// The parameter block is given pointers into s, which callers pass as a temporary. After the call
// those pointers dangle, so p must not be issued again without a new Emit.
int Emit(VX_MultiTexSpriteParam* p, const Stages& s) {
  static const uint32_t kNoColors[3] = {kNoColor, kNoColor, kNoColor};
  p->shader = &s.shader;
  p->stageCount = s.count;
  p->listIds = s.lists;
  p->textureIndices = s.textures;
  p->stageTypes = s.types;
  p->stageColors = kNoColors;
  return VX_Draw::Command100D(p);
}

// Stage 0 is the picture, read with uv0 at the given texture index; stage 1 is the mask, read with
// uv1 and taken from index 0 of its list. The gradation and flash sprites differ only in the
// shader they pass here.
int DrawMaskedSprite(uint32_t shader, const uint32_t* listId, uint32_t textureIndex, const uint32_t* maskList,
                     const VX_Vector2* corners, const VX_Vector2* uvs, const VX_Vector4* exPosition,
                     const VX_Vector4* exScale, const VX_Vector2* maskUVs, float depth, uint32_t color,
                     uint32_t addColor, uint32_t blendMode, uint32_t spriteFlags, uint32_t layer) {
  VX_MultiTexSpriteParam p = Sprite(depth, color, blendMode, spriteFlags, layer, corners, uvs);
  p.addColor = addColor;
  CopyQuad(p.uv1, maskUVs);
  p.exPosition = *exPosition;
  p.exScale = *exScale;
  return Emit(&p, {shader, 2, {*listId, *maskList}, {textureIndex, 0}, {kStageDiffuse, kStageExTexture0}});
}

}  // namespace

int GAME_ReserveStreams(uint32_t vertexStream, uint32_t vertexCount, uint32_t indexCount,
                        GAME_StreamReservation* out) {
  out->vertices = static_cast<uint8_t*>(VX_ReserveVertices(vertexStream, vertexCount, &out->vertexRun));
  // Indices are reserved only after the vertices have fitted. When the indices then fail,
  // out->vertices is still set, so callers must test the result and not that pointer.
  out->indices = out->vertices ? static_cast<uint16_t*>(VX_ReserveVertices(kStreamIndex, indexCount, &out->indexRun))
                               : nullptr;
  return out->indices ? 1 : 0;
}

int VX_DrawDistortionSprite(const uint32_t* refractionList, uint32_t refractionIndex, const uint32_t* paletteList,
                            uint32_t paletteIndex, const uint32_t* diffuseList, float depth, uint32_t color,
                            uint32_t blendMode, uint32_t spriteFlags, uint32_t layer, const VX_Vector2* corners,
                            const VX_Vector2* uvs, const VX_Vector2* vector, int32_t angle) {
  VX_MultiTexSpriteParam p = Sprite(depth, color, blendMode, spriteFlags, layer, corners, uvs);
  // One vector carries both controls: x and y are the caller's vector, z and w the cosine and sine
  // of the angle. Dividing by 1000 brings the integer results to unit scale, so 1000 becomes 1.0.
  p.exPosition = {vector->x, vector->y, float(VX_Cos(angle)) / 1000.0f, float(VX_Sin(angle)) / 1000.0f};
  // The palette comes last so that it can be dropped by count alone: without a palette list two
  // stages are used, and the third entries are only filler. The diffuse texture is taken from
  // index 0 of its list.
  return Emit(&p, {16,
                   paletteList ? 3u : 2u,
                   {*refractionList, *diffuseList, paletteList ? *paletteList : 0},
                   {refractionIndex, 0, paletteIndex},
                   {kStageRefraction, kStageDiffuse, kStagePalette}});
}

int VX_DrawGradationSprite(const uint32_t* listId, uint32_t textureIndex, const uint32_t* maskList,
                           const VX_Vector2* corners, const VX_Vector2* uvs, const VX_Vector4* exPosition,
                           const VX_Vector4* exScale, const VX_Vector2* maskUVs, float depth, uint32_t color,
                           uint32_t addColor, uint32_t blendMode, uint32_t spriteFlags, uint32_t layer,
                           uint32_t bilinear) {
  // Any non-zero bilinear value selects the second shader of the pair.
  return DrawMaskedSprite(bilinear ? 47 : 46, listId, textureIndex, maskList, corners, uvs, exPosition, exScale,
                          maskUVs, depth, color, addColor, blendMode, spriteFlags, layer);
}

int VX_DrawFlashSprite(const uint32_t* listId, uint32_t textureIndex, const uint32_t* maskList,
                       const VX_Vector2* corners, const VX_Vector2* uvs, const VX_Vector4* exPosition,
                       const VX_Vector4* exScale, const VX_Vector2* maskUVs, float depth, uint32_t color,
                       uint32_t addColor, uint32_t blendMode, uint32_t spriteFlags, uint32_t layer, uint32_t bilinear) {
  return DrawMaskedSprite(bilinear ? 49 : 48, listId, textureIndex, maskList, corners, uvs, exPosition, exScale,
                          maskUVs, depth, color, addColor, blendMode, spriteFlags, layer);
}

int VX_DrawFloorDecal(const uint32_t* listId, uint32_t textureIndex, uint32_t blendMode, uint32_t color,
                      const VX_Vector2* position, const VX_Vector2* size, const VX_Vector2* uvA, const VX_Vector2* uvB,
                      float angle) {
  GAME_StreamReservation runs;
  if (!GAME_ReserveStreams(kStreamModelDynamic, 4, 4, &runs)) return 0;
  const float hw = size->x * 0.5f, hh = size->y * 0.5f;
  // The corners are centred on the origin, so the turn is about the decal's own middle before it
  // is moved into place. With size 2 x 4, position (10, 5) and angle 0, the first corner (-1, 0,
  // 2) lands at (9, -1, 7).
  const VX_Vector3 corners[4] = {{-hw, 0, hh}, {-hw, 0, -hh}, {hw, 0, hh}, {hw, 0, -hh}};
  const VX_Vector2 uv[4] = {{uvA->x, uvA->y}, {uvA->x, uvB->y}, {uvB->x, uvA->y}, {uvB->x, uvB->y}};
  const VX_Matrix place =
      VX_Matrix::Multiply(VX_Matrix::RotationY(angle), VX_Matrix::Translation(position->x, -1.0f, position->y));
  const float blend[6] = {};
  for (int k = 0; k < 4; ++k) {
    VX_Vector3 p = VX_Vector3::TransformCoord(corners[k], place);
    const float v[13] = {p.x, p.y, p.z, 0, 0, 0, 0, 0, 0, uv[k].x, uv[k].y, 0, 0};
    // Vertices lie 80 bytes apart in the reserved run, so this step must match the vertex size of
    // the stream. In v, the position fills the first three floats and the texture coordinates the
    // tenth and eleventh.
    VX_SetBasic3DVertex(runs.vertices + 80 * k, v, color, blend);
    runs.indices[k] = uint16_t(k);
  }
  const uint32_t shader = 18, stageType = kStageDiffuse;
  return VX_Draw::Command1004Ex(&runs.vertexRun, &runs.indexRun, &shader, 0.0f, blendMode,
                                kPlaceDepthGreaterEqual | kPlaceDepthWriteOff | kPlaceLast, 1, 1, listId,
                                &textureIndex, &stageType, 7, 0, nullptr, nullptr, nullptr, nullptr, 0, 0, nullptr);
}
