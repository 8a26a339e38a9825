// The frame's render commands: producers append self-describing records (opcode, record
// size, payload) to one fixed byte buffer; once per frame the render controller walks it
// from the start, hands each record's offset to the renderer and resets it. Appending to a
// full buffer drops the command. Main thread only.
#pragma once
#include <cstdint>

struct VX_RenderCommand {
  uint32_t opcode;
  uint32_t size;  // payload size + 8
  // payload follows
  const uint8_t* Payload() const { return reinterpret_cast<const uint8_t*>(this) + 8; }
};

class VX_RenderCommandBuffer {
 public:
  static constexpr uint32_t kCapacity = 0x80000;
  static constexpr uint32_t kMaxPayload = 0x10000;

  static VX_RenderCommandBuffer* Get();
  ~VX_RenderCommandBuffer();

  int Init(uint32_t capacity);
  // 1 when stored, 0 when the record would pass the capacity (nothing is written).
  int Append(uint32_t opcode, const void* payload, uint32_t size);
  // Room for a record of size payload bytes, its head written, for the caller to fill in
  // place (a large payload then is copied once); null when it would pass the capacity.
  uint8_t* Reserve(uint32_t opcode, uint32_t size);
  int HasNext() const { return cursor_ < used_ ? 1 : 0; }
  // Passes the current record's offset out and moves past it; test HasNext first.
  int Next(uint32_t* offset);
  int GetCommand(uint32_t offset, const VX_RenderCommand** record) const;
  int Reset();

  uint32_t Used() const { return used_; }
  uint32_t Capacity() const { return capacity_; }

 private:
  uint8_t* buffer_ = nullptr;
  uint32_t capacity_ = 0;
  uint32_t used_ = 0;
  uint32_t cursor_ = 0;
};
