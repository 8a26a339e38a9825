// Opening a large compressed pack through the request path (file size, slot, request,
// reader thread, file controller, unpack) beside zlib's own uncompress of the same stream
// into a buffer made once (the baseline). The slot has held the pack before, as a scene's
// slot has when the pack is opened again.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "bench/side_by_side.h"
#include "engine/core/file_handle.h"
#include "engine/core/file_reader_thread.h"
#include "engine/core/file_request.h"
#include "engine/core/file_slot_table.h"
#include "engine/core/pac_decode_queue.h"
#include "engine/core/pac_unpack.h"
#include "tools/kit/pac.h"

namespace {

constexpr uint32_t kEntries = 64;
constexpr uint32_t kEntrySize = 1 << 20;  // 64 MB unpacked
constexpr uint32_t kSlot = 250;

// Content-like bytes: words drawn from a small vocabulary, which deflate to about a
// quarter of their size.
kit::Bytes EntryData(uint32_t seed) {
  uint32_t state = seed * 2654435761u + 1;
  auto next = [&state] { return (state = state * 1103515245u + 12345u) >> 16; };
  std::vector<std::string> words(512);
  for (std::string& w : words)
    for (uint32_t n = 3 + next() % 8; n > 0; --n) w += static_cast<char>('a' + next() % 26);
  kit::Bytes bytes;
  bytes.reserve(kEntrySize + 16);
  while (bytes.size() < kEntrySize) {
    const std::string& w = words[next() % words.size()];
    bytes.insert(bytes.end(), w.begin(), w.end());
    bytes.push_back(' ');
  }
  bytes.resize(kEntrySize);
  return bytes;
}

struct Fixture {
  Fixture() {
    std::vector<kit::PacEntry> entries;
    for (uint32_t i = 0; i < kEntries; ++i) entries.push_back({"entry" + std::to_string(i), EntryData(i)});
    archive = kit::WritePac(entries);
    packed = kit::WriteCompressedPac(archive);
    folder = std::filesystem::temp_directory_path() / ("ks_bench_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    path = (folder / "big.pac").string();
    kit::WriteFile(path, packed);
  }
  ~Fixture() { std::filesystem::remove_all(folder); }

  kit::Bytes archive, packed;
  std::filesystem::path folder;
  std::string path;
};

Fixture& Data() {
  static Fixture fixture;
  return fixture;
}

// The request path of one slot: the reader thread, its queue and the file controller.
class RequestPath {
 public:
  RequestPath() : handles_(VX_FileRequestQueue::kRecordCount) {
    queue_.Create(VX_FileRequestQueue::kRecordCount);
    reader_.Start(VX_FileRequestQueue::kRecordCount);
    for (VX_CFileHandleNode& h : handles_) free_.PushBack(&h);
  }
  ~RequestPath() { GAME_GetFileSlotTable()->Free(kSlot); }

  // Opens the pack into the slot, unpacked or as read; false when the archive is not there.
  bool Open(const Fixture& data, bool unpack) {
    GAME_CFileSlotTable* slots = GAME_GetFileSlotTable();
    uint32_t size = reader_.GetFileSize(data.path.c_str(), 0);
    slots->Store(kSlot, size);
    uint32_t index = 0;
    VX_FileRequest::Request(&queue_, slots->GetBuffer(kSlot), data.path.c_str(), 0, 0, 0, &index);
    while (!VX_FileRequest::IsDone(&queue_, index)) {
      VX_ServeFileRequests(&queue_, &reader_, &busy_, &free_);
      std::this_thread::yield();
    }
    VX_FileRequest::Release(&queue_, index);
    return !unpack || (GAME_UnpackFileSlot(kSlot) && slots->GetSize(kSlot) == data.archive.size());
  }

 private:
  VX_FileRequestQueue queue_;
  VX_PacDecodeQueue decoder_;
  VXWin_CFileReader_Thread reader_{&queue_, &decoder_};
  std::vector<VX_CFileHandleNode> handles_;
  VX_LooseList busy_, free_;
};

// Each iteration inflates the stream with zlib alone, then opens the pack: the two stand
// side by side under the same load. Times are the pack opens; the counters give the
// medians of both and their ratio.
void BM_PackOpenBesideUncompress(benchmark::State& state) {
  Fixture& data = Data();
  RequestPath path;
  const uint8_t* stream = data.packed.data() + kPackedHeaderSize;
  const uLong streamSize = data.packed.size() - kPackedHeaderSize;
  std::vector<uint8_t> out(data.archive.size());
  // The slot has held the pack once, as a scene's slot has when the pack is opened again.
  if (!path.Open(data, true)) return state.SkipWithError("unpack failed");
  std::vector<double> opens, inflates;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    uLongf length = data.archive.size();
    if (uncompress(out.data(), &length, stream, streamSize) != Z_OK) return state.SkipWithError("uncompress failed");
    benchmark::DoNotOptimize(out.data());
    inflates.push_back(bench::SecondsSince(start));
    start = std::chrono::steady_clock::now();
    if (!path.Open(data, true)) return state.SkipWithError("unpack failed");
    opens.push_back(bench::SecondsSince(start));
    state.SetIterationTime(opens.back());
  }
  state.counters["open_ms"] = bench::Median(opens) * 1e3;
  state.counters["uncompress_ms"] = bench::Median(inflates) * 1e3;
  state.counters["ratio"] = bench::Median(opens) / bench::Median(inflates);
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(data.archive.size()));
}

// The read alone, to show its share of the open.
void BM_PackRead(benchmark::State& state) {
  Fixture& data = Data();
  RequestPath path;
  for (auto _ : state)
    if (!path.Open(data, false)) return state.SkipWithError("read failed");
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(data.packed.size()));
}

}  // namespace

BENCHMARK(BM_PackOpenBesideUncompress)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(15);
BENCHMARK(BM_PackRead)->Unit(benchmark::kMillisecond)->MinTime(1.0);
