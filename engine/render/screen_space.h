// Screen-space shader kinds, which place their vertices through WORLD in pixels of a
// SCREENWIDTH x SCREENHEIGHT screen stretched over the viewport: the screen size a kind
// measures in, and the pixels of the target a node of such a kind can touch (the device
// then resolves only those after a multisampled frame was resolved once).
#pragma once
#include <cstdint>

#include "host/gfx/gfx_types.h"

class VX_CShader;
class VX_CRenderStreamNode;

// The screen size of the kind's effect; false when it has none.
bool ShaderScreenSize(VX_CShader* kind, float* width, float* height);

// The pixels of a width x height target that a geometry node of a screen-space kind can
// touch, a pixel wider on each side; false when the node's kind places its vertices
// otherwise or its vertices cannot be read.
bool ScreenNodeArea(const VX_CRenderStreamNode* node, uint32_t width, uint32_t height, host::gfx::Rect* area);
