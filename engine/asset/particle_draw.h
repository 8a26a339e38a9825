// Drawing a particle batch (render command 0x100C): four camera-facing corners per
// particle from its draw record, in the batch's sorted order, into one node of the
// batch's layer with the batch's texture page, palette, blend and depth switches.
#pragma once
#include <cstdint>

class VXSTEAM_CRenderer;

void VX_InstallParticleDrawing(VXSTEAM_CRenderer* renderer);
int VX_DrawParticleBatch(VXSTEAM_CRenderer* renderer, uint32_t offset);
