/*
 * Draws a built effect as textured quads, with one draw command for each layer and class that has
 * visible characters. The counters left by the last Evaluate size the vertex and index space; the
 * characters are then transformed here, relative to the text block, and the command's world matrix
 * places the block as a whole. Shader, blend mode and depth offset come from the layer's first
 * character and hold for the whole layer.
 */
#include "game/framework/text_effect_draw.h"

#include "Scene/Battle/battle_camera.h"
#include "engine/asset/font.h"
#include "engine/render/draw_commands.h"
#include "engine/render/renderer_setup.h"
#include "engine/render/vertex_buffer.h"
#include "game/framework/effect_sprites.h"
#include "game/framework/text_effect.h"

namespace {

constexpr uint32_t kWorldModelShader = 2;
constexpr uint32_t kScreenTexShader = 5;
constexpr uint32_t kScreenTexBiLinearShader = 45;
constexpr float kDegrees = 6.2831855f / 360.0f;

// World space wins when both flags are set.
uint32_t ShaderFor(const GAME_CTextEffectObject& first) {
  if (first.drawValueB) return kWorldModelShader;
  return first.drawValueA ? kScreenTexBiLinearShader : kScreenTexShader;
}

// Pivot, turn, scale, then move to the place.
VX_Matrix CharacterMatrix(const GAME_CTextEffectObject& o) {
  const GAME_TextEffectValues& v = o.values;
  VX_Matrix m = VX_Matrix::Translation(-v.vectorB.x, -v.vectorB.y, -v.vectorB.z);
  m.MultiplyBy(VX_Matrix::YawPitchRoll(v.vectorC.y * kDegrees, v.vectorC.x * kDegrees, v.vectorC.z * kDegrees));
  m.MultiplyBy(VX_Matrix::Scaling(v.scale.x, v.scale.y, v.scale.z));
  // With no pivot or turn, a corner at x -10 with scale 2, offset 5 and place 50 ends at -20 + 5 +
  // 50 = 35.
  m.MultiplyBy(VX_Matrix::Translation(v.vectorB.x + v.offset.x + o.place.x, v.vectorB.y + v.offset.y + o.place.y,
                                      v.vectorB.z + v.offset.z));
  return m;
}

// The vertex kind chosen here must agree with the stride and the stream that GAME_DrawTextEffect
// picks for the same shader.
void WriteVertex(uint8_t* at, uint32_t shader, const VX_Vector3& p, const VX_Vector2& uv, uint32_t color) {
  if (shader == kWorldModelShader) {
    const float v[13] = {p.x, p.y, p.z, 0, 0, 0, 0, 0, 0, uv.x, uv.y, 0, 0};
    const float noBone[6] = {-1, -1, -1, 0, 0, 0};
    VX_SetBasic3DVertex(at, v, color, noBone);
  } else {
    VX_SetSpriteVertex(at, p.x, p.y, p.z, uv.x, uv.y, color, 0, 0, 0, 0, 0, 0);
  }
}

}  // namespace

int GAME_DrawTextEffect(const uint32_t* effectId, const VX_Vector3* position, float depth, uint32_t placement,
                        uint32_t layer) {
  const GAME_CTextEffect* effect = GAME_CTextEffect::IsRunning(effectId);
  const VX_CFontBase* font = effect ? effect->GlyphFont() : nullptr;
  if (!font) return 0;

  float x = position->x, y = position->y;
  // The low byte aligns across, the next one down; other values keep the position as left or top
  // edge. A text 200 wide centred on x 640 starts at 540.
  switch (effect->layoutFlags & 0xFF) {
    case 1: x -= effect->textWidth * 0.5f; break;
    case 2: x -= effect->textWidth; break;
  }
  switch (effect->layoutFlags & 0xFF00) {
    case 0x100: y -= effect->textHeight * 0.5f; break;
    case 0x200: y -= effect->textHeight; break;
  }
  const VX_Matrix block = VX_Matrix::Translation(x, y, 0.0f);
  const uint32_t glyphList = font->GetTextureList(0), textureIndex = 0, stageType = 1;

  for (uint32_t l = 0; l < effect->layersUsed; ++l) {
    const auto* first = static_cast<const GAME_CTextEffectObject*>(effect->layers[l].head);
    for (uint32_t c = 0; c < GAME_CTextEffect::kClasses; ++c) {
      const uint32_t n = effect->counters[l][c];
      // Also keeps an empty layer's null head from being read, as its counters are 0.
      if (n == 0) continue;
      const uint32_t shader = ShaderFor(*first);
      const uint32_t stride = shader == kWorldModelShader ? 80 : 48;
      GAME_StreamReservation runs;
      if (!GAME_ReserveStreams(shader == kWorldModelShader ? kStreamModelDynamic : kStreamSprite, 4 * n, 6 * n, &runs))
        return 0;
      uint32_t quad = 0;
      // The bound by n keeps the writes inside the reservation.
      for (const VX_ListNode* node = first; node && quad < n; node = node->next) {
        const auto* o = static_cast<const GAME_CTextEffectObject*>(node);
        if (!o->visible || o->charClass != c) continue;
        const VX_Matrix m = CharacterMatrix(*o);
        for (uint32_t k = 0; k < 4; ++k) {
          VX_Vector3 p = VX_Vector3::TransformCoord({o->corners[k].x, o->corners[k].y, 0.0f}, m);
          WriteVertex(runs.vertices + stride * (4 * quad + k), shader, p, o->uvs[k], o->values.color);
        }
        // The manager's 1,024 objects make at most 4,096 vertices, so the index fits 16 bits.
        const uint16_t b = uint16_t(4 * quad);
        uint16_t* i = runs.indices + 6 * quad;
        i[0] = b, i[1] = b + 2, i[2] = b + 1, i[3] = b + 2, i[4] = b + 1, i[5] = b + 3;
        ++quad;
      }

      VX_Matrix world = block;
      if (shader == kWorldModelShader) {
        const float zoom = BATTLE_CCamera::GetInstance()->zoom;
        // Puts screen point (640, 384) at the origin and turns y upwards: at zoom 2, (740, 284)
        // becomes (200, 200).
        world.MultiplyBy(VX_Matrix::Translation(-640.0f, -384.0f, 0.0f));
        world.MultiplyBy(VX_Matrix::Scaling(zoom, -zoom, zoom));
      }
      VX_ShaderDrawParam draw;
      draw.vertexRun = &runs.vertexRun;
      draw.indexRun = &runs.indexRun;
      draw.shader = &shader;
      draw.depth = first->depthOffset + depth;
      draw.blendMode = first->drawMode;
      draw.placement = placement;
      draw.space = 1;
      draw.stageCount = 1;
      draw.listIds = &glyphList;
      draw.textureIndices = &textureIndex;
      draw.stageTypes = &stageType;
      draw.layer = layer;
      draw.primitive = 1;
      draw.world = &world;
      VX_Draw::Command1004(&draw);
    }
  }
  return 0;
}
