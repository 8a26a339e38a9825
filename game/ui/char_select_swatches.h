// The character select's colour swatches: the 8-bit swatch image (palette entries 1 to 3
// carry its three colours) is registered 24 times, as "charpal00.hip" to "charpal23.hip",
// each with a list of 20 custom palettes whose palette i shows fighter i's colour c at the
// three colour indices that fighter's swatch uses, read from colour c's first palette (a
// pack holds eight palettes a colour, as the battle reads it). A swatch element then picks
// its fighter by palette number.
#pragma once
#include <cstdint>

#include "engine/core/pac_archive.h"

constexpr uint32_t kSwatchPalettePacks = 20;  // the roster and fighter 11's alternate version
constexpr uint32_t kSwatchColours = 24;

// The three colour indices of pack i's swatch; fighters 15 to 17 take theirs from the
// current system settings. Indices outside a palette answer 0.
void GAME_SwatchIndices(uint32_t pack, uint32_t (&indices)[3]);

// Registers the 24 swatches on the scene layer. A missing swatch image registers nothing;
// a pack with 8c palettes or fewer gives colour c its first palette; an empty pack leaves
// its palettes black.
void GAME_BuildColourSwatches(const VX_PacArchive& swatchImages, const VX_PacArchive (&palettePacks)[kSwatchPalettePacks]);
