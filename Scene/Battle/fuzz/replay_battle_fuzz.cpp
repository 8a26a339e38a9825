// Arbitrary replay-record bytes played back by a whole mode-8 battle for 300 battle frames,
// through the battle scene's step and the re-simulation harness. The first eight bytes of
// an input are the record's rounds-to-win and round-time words, the rest is laid over the
// round blocks from their start (seeds, frame counts, input words, results, burst marks),
// so short inputs already reach what the battle reads; the rest of the record is zero. The
// ninth byte also picks the playback state and whether the frames are drawn. Whatever the
// words, the battle runs its frames without reading outside the record. The frames are not
// hashed one by one (the hash reads the state, not the record): only the last one is, with
// its dump. The battle's start costs as much as 300 frames, and 600 frames reached no more
// code than 300 over the kept corpus, so 300 it is.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "Scene/Battle/test/resim_fixture.h"
#include "engine/core/fatal_error.h"
#include "host/app/dialog.h"
#include "host/app/window.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    host::SelectBackend(host::Backend::Null);
    host::SetMessageBoxHook([](const char*, const char*) {});
    VX_SetMainThread();
    return true;
  }();
  (void)ready;
  std::vector<uint8_t> record(ReplayData::kFileSize, 0);
  const size_t words = size < 8 ? size : 8;
  std::memcpy(record.data() + ReplayData::kRoundsToWinOffset, data, words);
  const size_t rest = size - words;
  const size_t room = ReplayData::kLastRoundOffset - ReplayData::kRoundBlocksOffset;
  std::memcpy(record.data() + ReplayData::kRoundBlocksOffset, data + words, rest < room ? rest : room);
  RunOptions options;
  options.maxFrames = 300;
  options.hashFrames = false;
  static std::string dump;
  dump.clear();
  options.dumpFrame = int32_t(options.maxFrames);
  options.dump = &dump;
  const uint8_t choice = size > 8 ? data[8] : 0;
  options.playbackState = choice % 4;
  options.draw = (choice & 4) ? DrawPattern::kRandom : DrawPattern::kNever;
  options.drawSeed = choice;
  Resimulation::RunPlayback(MatchDescription(), record, options);
  return 0;
}
