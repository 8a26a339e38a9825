// The four vertex layouts the shaders and vertex buffers share: simple (16 bytes),
// sprite (48), model (80) and particle (44), each ending in the end marker.
#pragma once
#include "host/gfx/gfx_types.h"

extern const host::gfx::VertexElement kVX_SimpleLayout[];
extern const host::gfx::VertexElement kVX_SpriteLayout[];
extern const host::gfx::VertexElement kVX_ModelLayout[];
extern const host::gfx::VertexElement kVX_ParticleLayout[];
