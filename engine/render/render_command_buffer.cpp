/*
 * Packs records back to back, with used_ marking the write end and cursor_ the read position. Init
 * must provide the memory before anything can be stored. Next gives out offsets, GetCommand turns
 * them into records in place, and Reset rewinds both marks but keeps the memory.
 */
#include "engine/render/render_command_buffer.h"

#include <cstring>

VX_RenderCommandBuffer* VX_RenderCommandBuffer::Get() {
  static VX_RenderCommandBuffer instance;
  return &instance;
}

VX_RenderCommandBuffer::~VX_RenderCommandBuffer() {
  delete[] buffer_;
  buffer_ = nullptr;
}

int VX_RenderCommandBuffer::Init(uint32_t capacity) {
  delete[] buffer_;
  buffer_ = new uint8_t[capacity];
  capacity_ = capacity;
  used_ = 0;
  cursor_ = 0;
  return 1;
}

int VX_RenderCommandBuffer::Append(uint32_t opcode, const void* payload, uint32_t size) {
  if (size && !payload) return 0;
  uint8_t* out = Reserve(opcode, size);
  if (!out) return 0;
  if (size) std::memcpy(out, payload, size);
  return 1;
}

uint8_t* VX_RenderCommandBuffer::Reserve(uint32_t opcode, uint32_t size) {
  // Summed in 64 bits so a huge size cannot wrap. With 100 of 120 bytes used, a 12-byte payload
  // fits and 13 does not.
  if (!buffer_ || uint64_t(used_) + size + 8 > capacity_) return nullptr;
  uint32_t head[2] = {opcode, size + 8};
  std::memcpy(buffer_ + used_, head, 8);
  uint8_t* payload = buffer_ + used_ + 8;
  used_ += size + 8;
  return payload;
}

int VX_RenderCommandBuffer::Next(uint32_t* offset) {
  *offset = cursor_;
  uint32_t size = 0;
  std::memcpy(&size, buffer_ + cursor_ + 4, 4);
  // A record never holds less than its head, so a damaged size cannot stall the walk.
  cursor_ += size < 8 ? used_ - cursor_ : size;
  return 1;
}

int VX_RenderCommandBuffer::GetCommand(uint32_t offset, const VX_RenderCommand** record) const {
  if (offset >= used_ || !record) return 0;
  *record = reinterpret_cast<const VX_RenderCommand*>(buffer_ + offset);
  return 1;
}

int VX_RenderCommandBuffer::Reset() {
  used_ = 0;
  cursor_ = 0;
  return 1;
}
