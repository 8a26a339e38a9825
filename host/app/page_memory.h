// Large zero-filled memory that costs nothing until written: the system hands out zero
// pages on first touch, so a buffer made for the worst case holds only what is used.
// Small sizes come from the heap, zero-filled. Owns its memory; movable, not copyable.
#pragma once
#include <cstddef>
#include <cstdint>

namespace host {

class PageMemory {
 public:
  PageMemory() = default;
  // Zero-filled bytes; Data() is null when the system refuses them (or for 0 bytes).
  explicit PageMemory(size_t bytes);
  ~PageMemory();
  PageMemory(PageMemory&& other) noexcept;
  PageMemory& operator=(PageMemory&& other) noexcept;
  PageMemory(const PageMemory&) = delete;
  PageMemory& operator=(const PageMemory&) = delete;

  uint8_t* Data() const { return data_; }
  size_t Size() const { return size_; }
  // Every byte reads as zero again; mapped pages go back to the system until next written.
  void Discard();

 private:
  void Free();

  uint8_t* data_ = nullptr;
  size_t size_ = 0;
  bool mapped_ = false;
};

// Makes the whole pages inside [data, data + bytes) present and writable in one call, for a
// buffer about to be written whole (a file read, an inflate). Faulting them in one at a time
// during the copy costs more than the copy on some virtual machines (ten times, under
// shadow paging). Pages already present are left as they are; does nothing for small
// buffers or where the system lacks the call.
void PopulatePages(void* data, size_t bytes);

// Hands the heap's free pages back to the system: a scene's freed buffers stop counting
// toward the process's resident size once it ends. Costs a walk of the heap; not per frame.
void ReturnFreePages();

}  // namespace host
