/*
 * Tables that tell the device where each attribute sits in a vertex, by byte offset, type and
 * usage; the offsets must agree with what the vertex setters write and with the strides of the
 * buffer factories.
 */
#include "engine/render/vertex_layouts.h"

using namespace host::gfx;

const VertexElement kVX_SimpleLayout[] = {
    {0, 0, kDeclFloat3, 0, kUsagePosition, 0},
    {0, 12, kDeclColor, 0, kUsageColor, 0},
    kDeclEnd,
};

const VertexElement kVX_SpriteLayout[] = {
    {0, 0, kDeclFloat3, 0, kUsagePosition, 0}, {0, 12, kDeclFloat2, 0, kUsageTexCoord, 0},
    {0, 20, kDeclFloat2, 0, kUsageTexCoord, 1}, {0, 28, kDeclFloat2, 0, kUsageTexCoord, 2},
    {0, 36, kDeclFloat2, 0, kUsageTexCoord, 3}, {0, 44, kDeclColor, 0, kUsageColor, 0},
    kDeclEnd,
};

// The last element starts at 68 and takes 12 bytes, which gives the stride of 80.
const VertexElement kVX_ModelLayout[] = {
    {0, 0, kDeclFloat3, 0, kUsagePosition, 0},     {0, 12, kDeclFloat3, 0, kUsageNormal, 0},
    {0, 24, kDeclFloat3, 0, kUsageTangent, 0},     {0, 36, kDeclFloat2, 0, kUsageTexCoord, 0},
    {0, 44, kDeclFloat2, 0, kUsageTexCoord, 1},    {0, 52, kDeclColor, 0, kUsageColor, 0},
    {0, 56, kDeclFloat3, 0, kUsageBlendIndices, 0}, {0, 68, kDeclFloat3, 0, kUsageBlendWeight, 0},
    kDeclEnd,
};

// Position has four floats here, so the colour sits at 16, not at 12 as in the simple layout.
const VertexElement kVX_ParticleLayout[] = {
    {0, 0, kDeclFloat4, 0, kUsagePosition, 0},  {0, 16, kDeclColor, 0, kUsageColor, 0},
    {0, 20, kDeclFloat2, 0, kUsageTexCoord, 0}, {0, 28, kDeclFloat2, 0, kUsageTexCoord, 1},
    {0, 36, kDeclFloat2, 0, kUsageBlendWeight, 0},
    kDeclEnd,
};
