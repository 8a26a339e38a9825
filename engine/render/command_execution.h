// Execution of the frame's render commands: each handler reads its command's payload,
// writes the vertices and indices into the frame's streams, fills the spare stream node
// and queues it into its layer; nothing is drawn until the layers are drawn at the end of
// the frame. A command that does not fit (a stream or the node pool full, a short
// payload) answers 0 and leaves only a gap in the picture. Main thread only.
#pragma once
#include <cstdint>

class VXSTEAM_CRenderer;
class VX_CRenderStreamNode;

// Registers the handlers of every opcode but 0x1003 (models) and 0x100C (particle
// batches), which their owners register, and the text hooks of the end of the frame.
void VX_InstallCommandExecution(VXSTEAM_CRenderer* renderer);

// The placement flags a sprite command's draw flags ask for; quad lists and sized
// sprites honour fewer bits.
uint32_t VX_SpritePlacement(uint32_t spriteFlags, int limited);
// Vertex z of a screen sprite at a sort depth: z / w of (0, 0, depth) through camera 0.
float VX_ProjectedDepth(float depth, uint32_t spriteFlags);
// The renderer's spare node (the head of its free list) reset for a new draw: geometry,
// depth 0, no stages or colours, identity world, unit EXSCALE; null when the pool is empty.
VX_CRenderStreamNode* VX_SpareNode(VXSTEAM_CRenderer* renderer);
// Reserves count vertices of a stream (VX_RenderStream) or indices; null when it does not fit.
void* VX_ReserveVertices(uint32_t stream, uint32_t count, uint32_t* run);
