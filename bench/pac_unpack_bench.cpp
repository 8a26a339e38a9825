// Opening a large compressed pack through the request path (file size, slot, request,
// reader thread, file controller, unpack) beside zlib's own uncompress of the same stream.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <zlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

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

// Argument 1: read and unpack, the whole path; 0: the read alone, to show its share.
void BM_RequestPathOpensCompressedPack(benchmark::State& state) {
  const bool unpack = state.range(0) != 0;
  Fixture& data = Data();
  VX_FileRequestQueue queue;
  queue.Create(VX_FileRequestQueue::kRecordCount);
  VX_PacDecodeQueue decoder;
  VXWin_CFileReader_Thread reader(&queue, &decoder);
  reader.Start(VX_FileRequestQueue::kRecordCount);
  std::vector<VX_CFileHandleNode> handles(VX_FileRequestQueue::kRecordCount);
  VX_LooseList busy, free;
  for (VX_CFileHandleNode& h : handles) free.PushBack(&h);
  GAME_CFileSlotTable* slots = GAME_GetFileSlotTable();

  for (auto _ : state) {
    uint32_t size = reader.GetFileSize(data.path.c_str(), 0);
    slots->Store(kSlot, size);
    uint32_t index = 0;
    VX_FileRequest::Request(&queue, slots->GetBuffer(kSlot), data.path.c_str(), 0, 0, 0, &index);
    while (!VX_FileRequest::IsDone(&queue, index)) {
      VX_ServeFileRequests(&queue, &reader, &busy, &free);
      std::this_thread::yield();
    }
    VX_FileRequest::Release(&queue, index);
    if (unpack && (!GAME_UnpackFileSlot(kSlot) || slots->GetSize(kSlot) != data.archive.size()))
      state.SkipWithError("unpack failed");
    benchmark::DoNotOptimize(slots->GetBuffer(kSlot));
  }
  slots->Free(kSlot);
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(data.archive.size()));
}

void BM_RawZlibUncompress(benchmark::State& state) {
  Fixture& data = Data();
  const uint8_t* stream = data.packed.data() + kPackedHeaderSize;
  const uLong streamSize = data.packed.size() - kPackedHeaderSize;
  for (auto _ : state) {
    std::unique_ptr<uint8_t[]> out(new uint8_t[data.archive.size()]);
    uLongf length = data.archive.size();
    if (uncompress(out.get(), &length, stream, streamSize) != Z_OK) state.SkipWithError("uncompress failed");
    benchmark::DoNotOptimize(out.get());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(data.archive.size()));
}

BENCHMARK(BM_RawZlibUncompress)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_RequestPathOpensCompressedPack)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
