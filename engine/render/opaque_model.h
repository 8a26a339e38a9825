// Whether a model node's every fragment has alpha 1: the model kinds multiply the diffuse
// texel, the vertex colour and EXCOLOR0, so they do when the node's diffuse textures are
// opaque throughout, its vertices' colours have alpha 255 and so has its EXCOLOR0. Such a
// node passes the renderer's alpha test (which drops alpha 0 only) whatever it draws.
#pragma once

class VX_CRenderStreamNode;

bool ModelNodeIsOpaque(const VX_CRenderStreamNode* node);
