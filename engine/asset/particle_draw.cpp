/*
 * Draws a particle batch when its command comes up in the render command buffer. The command
 * carries a batch index; the handler looks the batch up, turns each particle's draw record into a
 * quad, and queues one geometry node whose textures, blending and depth switches come from the
 * batch key. The draw records must already be filled, since they are read here as they stand.
 */
#include "engine/asset/particle_draw.h"

#include <cstring>

#include "engine/asset/particle_manager.h"
#include "engine/asset/particle_system.h"
#include "engine/render/command_execution.h"
#include "engine/render/device_renderer.h"
#include "engine/render/render_command_buffer.h"
#include "engine/render/renderer_setup.h"

namespace {

constexpr uint32_t kDrawFlags = 0x700A002;
constexpr uint32_t kShader = 7;
constexpr uint32_t kPaletteShader = 8;
constexpr uint32_t kStageDiffuse = 1;
constexpr uint32_t kStagePalette = 0xC;
constexpr uint32_t kNoPalette = 0xFFFFFFFF;
constexpr uint32_t kPrimitiveList = 1;

// Position (w 1), colour, texture coordinates, corner offset, angle and roll.
struct ParticleVertex {
  float position[4];
  uint32_t colour;
  float uv[2];
  float corner[2];
  float turn[2];
};
// Eleven four-byte values without padding.
static_assert(sizeof(ParticleVertex) == 44);

const float kNoOffset[2] = {0, 0};
const float kUnitScale[2] = {1, 1};

}  // namespace

void VX_InstallParticleDrawing(VXSTEAM_CRenderer* renderer) {
  renderer->SetCommandHandler(VX_ParticleSystem::kParticleCommand, VX_DrawParticleBatch);
}

int VX_DrawParticleBatch(VXSTEAM_CRenderer* r, uint32_t offset) {
  const VX_RenderCommand* c = nullptr;
  if (!VX_RenderCommandBuffer::Get()->GetCommand(offset, &c) || c->size < 12) return 0;
  uint32_t index;
  std::memcpy(&index, c->Payload(), 4);
  VX_ParticleSystem& system = VX_ParticleSystem::Get();
  const VX_CParticleScene* batch = system.GetScene(index);
  VX_CRenderStreamNode* n = r->FreeNode();
  if (!batch || !batch->sortLength || !n) return 0;
  uint32_t count = batch->sortLength;
  n->Clear();
  auto* v = static_cast<ParticleVertex*>(VX_ReserveVertices(kStreamParticle, 4 * count, &n->vertexRun));
  auto* indices = v ? static_cast<uint16_t*>(VX_ReserveVertices(kStreamIndex, 6 * count, &n->indexRun)) : nullptr;
  // Indices are reserved after the vertices succeed, so this one test covers both failures.
  if (!indices) return 0;
  for (uint32_t k = 0; k < count; ++k) {
    const VX_ParticleDrawRecord& d = system.GetBatchParticle(batch, k)->draw;
    // Pushes depth half a unit away from zero: 3 becomes 3.5 and -3 becomes -3.5, while 0 goes to
    // -0.5.
    float z = d.position.z > 0 ? d.position.z + 0.5f : d.position.z - 0.5f;
    for (int corner = 0; corner < 4; ++corner) {
      ParticleVertex& out = v[4 * k + corner];
      // All four vertices share the particle's centre; the corner offset and the turn are passed
      // along without being applied here.
      out = {{d.position.x, d.position.y, z, 1.0f},
             d.colour,
             {d.uv[corner][0], d.uv[corner][1]},
             {d.corner[corner][0], d.corner[corner][1]},
             {d.angle, d.roll}};
    }
    const uint16_t base = uint16_t(4 * k);
    // Corners run top left, top right, bottom left, bottom right, and the two triangles share the
    // edge from 1 to 2. Particle 2 starts at vertex 8 and gets 8, 10, 9, 9, 10, 11.
    const uint16_t order[6] = {0, 2, 1, 1, 2, 3};
    for (int i = 0; i < 6; ++i) indices[6 * k + i] = uint16_t(base + order[i]);
  }
  const VX_ParticleBatchKey& key = batch->key;
  VX_ParticleManager& manager = VX_ParticleManager::Get();
  // A page index outside the manager's table falls back to 0.
  uint32_t page = key.texturePage < manager.GetPageCount() ? manager.GetPages()[key.texturePage] : 0;
  n->kind = kNodeGeometry;
  n->drawFlags = kDrawFlags;
  n->stageCount = 0;
  n->AddStage(&page, 0, kStageDiffuse, 0xFFFFFFFF, kNoOffset, kUnitScale);
  n->shader = kShader;
  if (key.paletteList != kNoPalette) {
    n->AddStage(&key.paletteList, uint16_t(key.paletteEntry), kStagePalette, 0xFFFFFFFF, kNoOffset, kUnitScale);
    n->shader = kPaletteShader;
  }
  n->placement = key.batchValue;
  if (key.blendId) n->placement |= kPlaceDepthWriteOff;
  if (!key.switchA) n->placement |= kPlaceDepthTestOff;
  if (key.switchC) n->placement |= 0x20000;
  if (key.switchE) n->placement |= 0x10000;
  n->blendMode = key.blendId;
  n->primitive = kPrimitiveList;
  // PrepareDraw has already moved the positions into world space, so a further world matrix would
  // apply that move twice.
  n->world = VX_Matrix::Identity();
  n->boneSource = -1;
  n->colorCount = 0;
  n->depth = -key.depth;
  n->secondKey = 0;
  return r->QueueNode(key.layer, VXSTEAM_CRenderInserter::Get());
}
