/*
 * Gives out zero-filled memory from a private mapping or, below 64 KB, from the heap; mapped_
 * records which, and both release and discarding depend on it.
 */
#include "host/app/page_memory.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <utility>

namespace host {
namespace {

// Below this the heap is cheaper than a mapping of its own.
constexpr size_t kMapThreshold = 64 * 1024;
// Below this a few faults cost less than the call.
constexpr size_t kPopulateThreshold = 64 * 1024;

}  // namespace

PageMemory::PageMemory(size_t bytes) : size_(bytes) {
  if (bytes == 0) return;
  if (bytes >= kMapThreshold) {
    void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p != MAP_FAILED) {
      data_ = static_cast<uint8_t*>(p);
      mapped_ = true;
    }
  } else {
    data_ = static_cast<uint8_t*>(std::calloc(bytes, 1));
  }
  // A refused mapping is not retried on the heap; size 0 keeps Size() in line with the null
  // pointer.
  if (!data_) size_ = 0;
}

PageMemory::~PageMemory() { Free(); }

// The source is left empty, so its destructor releases nothing.
PageMemory::PageMemory(PageMemory&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      mapped_(std::exchange(other.mapped_, false)) {}

PageMemory& PageMemory::operator=(PageMemory&& other) noexcept {
  if (this != &other) {
    Free();
    data_ = std::exchange(other.data_, nullptr);
    size_ = std::exchange(other.size_, 0);
    mapped_ = std::exchange(other.mapped_, false);
  }
  return *this;
}

void PageMemory::Discard() {
  if (!data_) return;
  // Dropped private anonymous pages read as zero on the next touch; heap memory, or a refused
  // call, needs the bytes cleared by hand.
  if (!mapped_ || madvise(data_, size_, MADV_DONTNEED) != 0) std::memset(data_, 0, size_);
}

void PageMemory::Free() {
  if (mapped_)
    munmap(data_, size_);
  else
    std::free(data_);
  data_ = nullptr;
  size_ = 0;
  mapped_ = false;
}

void PopulatePages(void* data, size_t bytes) {
#ifdef MADV_POPULATE_WRITE
  static const uintptr_t page = uintptr_t(sysconf(_SC_PAGESIZE));
  if (!data || bytes < kPopulateThreshold) return;
  // The start rounds up and the end down, so no page shared with neighbouring data is touched.
  // With 4096-byte pages, 307200 bytes at offset 100 give 4096 to 307200, 74 pages.
  const uintptr_t start = (reinterpret_cast<uintptr_t>(data) + page - 1) & ~(page - 1);
  const uintptr_t end = (reinterpret_cast<uintptr_t>(data) + bytes) & ~(page - 1);
  if (end > start) madvise(reinterpret_cast<void*>(start), end - start, MADV_POPULATE_WRITE);
#else
  (void)data;
  (void)bytes;
#endif
}

void ReturnFreePages() { malloc_trim(0); }

}  // namespace host
