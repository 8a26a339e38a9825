/*
 * Checks PopulatePages against the system's own record of which pages are present, on fresh
 * mappings where untouched pages start out absent. Contents, the page after the buffer and the
 * cases that must do nothing are checked too.
 */
#include "host/app/page_memory.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <vector>

namespace {

const size_t kPage = size_t(sysconf(_SC_PAGESIZE));

// How many of the whole pages inside [data, data + bytes) are present.
size_t PresentPages(const uint8_t* data, size_t bytes) {
  const uintptr_t start = (reinterpret_cast<uintptr_t>(data) + kPage - 1) & ~(kPage - 1);
  const uintptr_t end = (reinterpret_cast<uintptr_t>(data) + bytes) & ~(kPage - 1);
  std::vector<unsigned char> present((end - start) / kPage);
  if (mincore(reinterpret_cast<void*>(start), end - start, present.data()) != 0) return 0;
  size_t n = 0;
  // Only the lowest bit of mincore's byte tells presence; the others are not to be relied on.
  for (unsigned char p : present) n += p & 1;
  return n;
}

// Headers may define the flag while the running kernel refuses it, so one page is tried for real.
bool SystemPopulates() {
#ifdef MADV_POPULATE_WRITE
  void* probe = mmap(nullptr, kPage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  const bool ok = probe != MAP_FAILED && madvise(probe, kPage, MADV_POPULATE_WRITE) == 0;
  if (probe != MAP_FAILED) munmap(probe, kPage);
  return ok;
#else
  return false;
#endif
}

struct Case {
  const char* name;
  size_t bytes;
  size_t offset;  // from the mapping's start
  bool populated;
};

TEST(PopulatePages, MakesTheWholePagesOfALargeBufferPresentAndLeavesItsBytes) {
  if (!SystemPopulates()) GTEST_SKIP() << "the system cannot populate pages";
  const Case cases[] = {
      {"aligned, 1 MB", 1 << 20, 0, true},
      {"unaligned start, 300 KB", 300 * 1024, 100, true},
      {"below the threshold, 32 KB", 32 * 1024, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Two spare pages keep the page after the buffer inside the mapping: rounding the end up takes
    // less than one, the check itself takes the other.
    const size_t mapped = c.offset + c.bytes + 2 * kPage;
    auto* map = static_cast<uint8_t*>(mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
    ASSERT_NE(map, MAP_FAILED);
    uint8_t* data = map + c.offset;
    // Bytes already written stay; the rest stays zero.
    std::memset(data, 0x5A, 100);
    // The bytes just written made their own page present; if all were present already, the check
    // after the call would prove nothing.
    ASSERT_LT(PresentPages(data, c.bytes), c.bytes / kPage);
    host::PopulatePages(data, c.bytes);
    // Rounds as PopulatePages does, since an unaligned buffer holds fewer whole pages than its
    // size suggests: 74 instead of 75 for 300 KB at offset 100 with 4096-byte pages.
    const size_t whole = ((reinterpret_cast<uintptr_t>(data) + c.bytes) & ~(kPage - 1)) -
                         ((reinterpret_cast<uintptr_t>(data) + kPage - 1) & ~(kPage - 1));
    if (c.populated)
      EXPECT_EQ(PresentPages(data, c.bytes), whole / kPage);
    else
      EXPECT_LT(PresentPages(data, c.bytes), whole / kPage);
    for (size_t i = 0; i < c.bytes; ++i)
      if (data[i] != (i < 100 ? 0x5A : 0)) FAIL() << "byte " << i << " changed";
    const uintptr_t after = (reinterpret_cast<uintptr_t>(data) + c.bytes + kPage - 1) & ~(kPage - 1);
    EXPECT_EQ(PresentPages(reinterpret_cast<const uint8_t*>(after), kPage), 0u) << "the page after the buffer stays out";
    munmap(map, mapped);
  }
}

TEST(PopulatePages, ANullOrEmptyBufferIsLeftAlone) {
  // The size is over the threshold, so the null test alone has to stop this call.
  host::PopulatePages(nullptr, 1 << 20);
  uint8_t byte = 7;
  host::PopulatePages(&byte, 0);
  EXPECT_EQ(byte, 7);
}

}  // namespace
