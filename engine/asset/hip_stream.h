// Pieces shared by the HIP decoders: the bounded destination and the walk over scheme-A
// runs. Internal to the texture readers.
#pragma once
#include <cstdint>
#include <cstring>

#include "engine/core/byte_view.h"

// A locked surface: rows of rowLength pixels of pixelSize bytes, each row pitch bytes after
// the one before (a surface's rows may be longer than the image's), at most capacity bytes.
struct VX_HipOutput {
  uint8_t* base;
  uint64_t capacity;
  uint32_t rowLength;
  uint32_t height;
  uint32_t pixelSize;
  uint64_t pitch;

  // The pixel's address, or null when it lies outside the surface.
  uint8_t* At(uint64_t row, uint64_t col) const {
    if (row >= height || col >= rowLength) return nullptr;
    uint64_t offset = row * pitch + col * pixelSize;
    return offset + pixelSize <= capacity ? base + offset : nullptr;
  }
  // Writes a value of srcSize bytes, widening one byte to a word when the output asks.
  void Put(uint64_t row, uint64_t col, uint32_t value, uint32_t srcSize) const {
    uint8_t* p = At(row, col);
    if (!p) return;
    if (pixelSize == 4 && srcSize == 1) value &= 0xFF;
    std::memcpy(p, &value, pixelSize);
  }
  // Writes the value to count pixels along the row from (row, col), as that many Puts
  // would: pixels past the row's end or the capacity are skipped. One bounds check a run,
  // not a pixel, where a declared size makes runs long.
  void PutRun(uint64_t row, uint64_t col, uint64_t count, uint32_t value, uint32_t srcSize) const {
    if (row >= height || col >= rowLength) return;
    const uint64_t offset = row * pitch + col * pixelSize;
    if (offset >= capacity) return;
    if (count > rowLength - col) count = rowLength - col;
    if (count > (capacity - offset) / pixelSize) count = (capacity - offset) / pixelSize;
    if (pixelSize == 4 && srcSize == 1) value &= 0xFF;
    uint8_t* p = base + offset;
    switch (pixelSize) {
      case 1:
        std::memset(p, int(value & 0xFF), count);
        break;
      case 2:
        for (uint64_t i = 0; i < count; ++i) std::memcpy(p + i * 2, &value, 2);
        break;
      case 4:
        for (uint64_t i = 0; i < count; ++i) std::memcpy(p + i * 4, &value, 4);
        break;
      default:
        for (uint64_t i = 0; i < count; ++i) std::memcpy(p + i * pixelSize, &value, pixelSize);
    }
  }
};

// Calls run(first pixel, count, value) for each scheme-A run (a value of elementSize bytes
// then an 8-bit count) until total pixels are covered, the data ends, or run answers false.
template <typename Run>
void VX_ForEachHipRun(const VX_ByteView& data, uint32_t elementSize, uint64_t total, Run run) {
  uint64_t at = 0, pixel = 0;
  while (pixel < total && data.Has(at, uint64_t(elementSize) + 1)) {
    uint32_t value = elementSize == 1 ? data.U8(at) : elementSize == 2 ? data.U16(at) : data.U32(at);
    uint32_t count = data.U8(at + elementSize);
    at += elementSize + 1;
    if (count > total - pixel) count = uint32_t(total - pixel);
    if (count && !run(pixel, count, value)) return;
    pixel += count;
  }
}
