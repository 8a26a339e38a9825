// Loading a layout pack into a layer of the UI-object manager: every image of the image
// pack becomes a one-texture list registered under its entry name, every animation file is
// added in archive order (its index is the animation number scripts use) and the script
// file is attached. A scene layer's images decode when first drawn, from the pack's bytes,
// which must outlive the layer's use of them.
#pragma once
#include <cstddef>
#include <cstdint>

#include "engine/core/pac_archive.h"

// Registers the pack's images on the layer; answers how many could be made.
uint32_t GAME_RegisterLayoutImages(const VX_PacArchive& images, uint32_t layer);
// Adds the animation files and attaches the script; 0 when the script does not fit.
int GAME_AttachLayoutScript(const VX_PacArchive& animations, const void* script, size_t size, uint32_t layer);
