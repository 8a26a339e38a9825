// Model drawing: the handler of render command 0x1003 turns every visible part of a model
// into a geometry node (world matrix with mirror, culling by bounding sphere, material
// blend, depth states, texture stages with animated UVs, colours modulated by the
// material motion's colour and the mesh's motion alpha) queued into the translucent or
// the other layer of the payload. The model's vertices and indices are written once into
// the static streams beforehand. Main thread only.
#pragma once
#include <cstdint>

class VXSTEAM_CRenderer;

// Registers the model handler and the bone source of model nodes with the renderer.
void VX_InstallModelDrawing(VXSTEAM_CRenderer* renderer);
// The handler itself: 1 when done, 0 for a bad payload or a failing draw-item query.
int VX_DrawModelCommand(VXSTEAM_CRenderer* renderer, uint32_t offset);
// Writes model `modelId`'s meshes and parts into the static model and index streams and
// binds the runs to the model; 0 when a stream is full or the model is missing.
int VX_BuildModelBuffers(uint32_t modelId);
