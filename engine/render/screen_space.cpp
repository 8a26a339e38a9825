/*
 * Finds the pixels a screen-space node can touch by placing its vertices on the CPU: through
 * WORLD, then scaled from the effect's screen size to the target's. The bounds are gathered over
 * the node's whole vertex run. Where they cannot be told, the answer is false and the caller's
 * rectangle stays untouched, so the caller has to reckon with the whole target.
 */
#include "engine/render/screen_space.h"

#include <cmath>
#include <cstring>

#include "engine/render/render_ids.h"
#include "engine/render/render_stream_node.h"
#include "engine/render/shader.h"
#include "engine/render/stream_table.h"
#include "engine/render/vertex_buffer.h"

namespace {

// Kinds whose vertex program is the plain screen placement of the position.
bool PlacesOnScreen(uint32_t shader) {
  // List a kind here only if its vertex program does nothing beyond this placement; otherwise the
  // area would miss pixels it draws.
  switch (shader) {
    case 4:   // screen, untextured
    case 5:   // screen, textured
    case 10:  // screen, textured, volume up
    case render_ids::kScreenTexBiLinearShader:
    case render_ids::kBloomDrawShader:
      return true;
    default:
      return false;
  }
}

}  // namespace

// On false, width may already have been written, so use neither value then.
bool ShaderScreenSize(VX_CShader* kind, float* width, float* height) {
  VXSTEAM_CShader* shader = kind ? kind->Platform() : nullptr;
  host::gfx::Effect* effect = shader ? shader->GetEffect() : nullptr;
  if (!effect) return false;
  const host::gfx::EffectHandle w = effect->GetParameterBySemantic(0, "SCREENWIDTH"),
                                h = effect->GetParameterBySemantic(0, "SCREENHEIGHT");
  return w && h && effect->GetValue(w, width, 1) == 1 && effect->GetValue(h, height, 1) == 1;
}

bool ScreenNodeArea(const VX_CRenderStreamNode* n, uint32_t width, uint32_t height, host::gfx::Rect* area) {
  // Without WORLD the shader keeps whatever WORLD it was last given.
  if (n->kind != kNodeGeometry || !PlacesOnScreen(n->shader) || !(n->drawFlags & kDrawWorld)) return false;
  float screenWidth = 0, screenHeight = 0;
  // Written as !(x > 0) so that NaN is turned down too; x <= 0 would let it through.
  if (!ShaderScreenSize(VX_ShaderTable::Get()->Get(n->shader), &screenWidth, &screenHeight) || !(screenWidth > 0) ||
      !(screenHeight > 0))
    return false;
  VX_StreamTable* streams = VX_StreamTable::Get();
  const VX_StreamRun* run = streams->GetRun(n->vertexRun);
  VX_CVertexBuffer* buffer = run ? streams->GetStream(run->stream) : nullptr;
  const uint8_t* bytes = buffer ? streams->GetOffset(&n->vertexRun) : nullptr;
  if (!bytes || run->count == 0 || buffer->Stride() < 3 * sizeof(float)) return false;
  const VX_Matrix& m = n->world;
  // Starts inside out, so the first vertex sets all four sides.
  float left = INFINITY, top = INFINITY, right = -INFINITY, bottom = -INFINITY;
  for (uint32_t i = 0; i < run->count; ++i) {
    float p[3];
    std::memcpy(p, bytes + size_t(i) * buffer->Stride(), sizeof p);
    // Row vector times matrix, with the translation in m[12] and m[13]. On a 1280-wide screen and
    // a 640-wide target, a placed x of 320 becomes 160.
    const float x = (p[0] * m.m[0] + p[1] * m.m[4] + p[2] * m.m[8] + m.m[12]) / screenWidth * float(width);
    const float y = (p[0] * m.m[1] + p[1] * m.m[5] + p[2] * m.m[9] + m.m[13]) / screenHeight * float(height);
    // fmin and fmax ignore a NaN, so without this test such a vertex would silently drop out of
    // the bounds.
    if (!std::isfinite(x) || !std::isfinite(y)) return false;
    left = std::fmin(left, x), right = std::fmax(right, x);
    top = std::fmin(top, y), bottom = std::fmax(bottom, y);
  }
  // Far outside the target: the whole target is as good.
  const float limit = 1e6f;
  // The limit also keeps the integer casts below in range. Sides round outward before the extra
  // pixel: 10.2 to 20.7 becomes 9 to 22.
  if (left < -limit || top < -limit || right > limit || bottom > limit) return false;
  *area = {int32_t(std::floor(left)) - 1, int32_t(std::floor(top)) - 1, int32_t(std::ceil(right)) + 1,
           int32_t(std::ceil(bottom)) + 1};
  return true;
}
