/*
 * Encodes 32-bit BGRA pixels through libpng row by row, swapping blue and red in one reused row
 * buffer, and returns true only when both the encoding and the closing of the file succeed.
 */
#include "host/gfx/png_writer.h"

#include <png.h>

#include <cstdio>
#include <vector>

namespace host::gfx {

bool WritePngBgra(const std::string& path, uint32_t width, uint32_t height, const uint8_t* pixels, uint32_t pitch) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  bool ok = false;
  std::vector<uint8_t> row(size_t(width) * 4);
  // libpng reports an error by jumping back here with a nonzero value, which skips the block with
  // ok still false and reaches the cleanup.
  if (png && info && !setjmp(png_jmpbuf(png))) {
    png_init_io(png, file);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (uint32_t y = 0; y < height; ++y) {
      const uint8_t* src = pixels + size_t(y) * pitch;
      for (uint32_t x = 0; x < width; ++x) {
        row[x * 4 + 0] = src[x * 4 + 2];
        row[x * 4 + 1] = src[x * 4 + 1];
        row[x * 4 + 2] = src[x * 4 + 0];
        row[x * 4 + 3] = src[x * 4 + 3];
      }
      png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    ok = true;
  }
  png_destroy_write_struct(&png, &info);
  // Closing flushes buffered bytes and can itself fail.
  return std::fclose(file) == 0 && ok;
}

}  // namespace host::gfx
