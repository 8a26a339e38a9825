// Writes 32-bit pixels (bytes B, G, R, A per pixel, rows top first) as a PNG file.
#pragma once
#include <cstdint>
#include <string>

namespace host::gfx {

bool WritePngBgra(const std::string& path, uint32_t width, uint32_t height, const uint8_t* pixels, uint32_t pitch);

}  // namespace host::gfx
