// The end-of-frame pass that turns the text queue into stream nodes: a system-font text
// becomes one text node (kind 6) carrying the quads of the embedded system font, a
// bitmap-font text one geometry node per sub-font that has glyphs in it. Both are queued
// with the plain inserter into the text's layer. Main thread only.
#pragma once
#include <cstdint>

class VXSTEAM_CRenderer;
class VX_CRenderStreamNode;

// 1 when every entry was walked; 0 when an index reservation failed (the rest waits).
int VX_BuildTextNodes(VXSTEAM_CRenderer* renderer);
// Draws a text node's quads like a geometry node; 1, or 0 when the draw failed.
int VX_DrawSystemTextNode(VXSTEAM_CRenderer* renderer, VX_CRenderStreamNode* node);
// Makes the renderer run the two above at the end of each frame.
void VX_InstallTextNodes(VXSTEAM_CRenderer* renderer);
