// The particle batch command: its payload is the batch's index in the particle system.
#include "engine/asset/particle_system.h"
#include "engine/render/render_command_buffer.h"

int VX_AppendParticleBatch(uint32_t index) {
  return VX_RenderCommandBuffer::Get()->Append(VX_ParticleSystem::kParticleCommand, &index, sizeof(index));
}
