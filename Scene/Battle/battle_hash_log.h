// The battle's per-frame state hashes. The battle scene reports the start of a battle and
// every simulated step; each gets the object manager's state hash, frame 0 (the start) with
// the debug parameters. With KS_HASH_LOG=<file> in the environment a battle's hashes are
// written to that file, one per line, when the battle ends, so the logs of two machines can
// be compared line by line, and the previous battle's log is kept as "<file>.previous";
// tests install an observer instead. Nothing is hashed while
// neither is there. With KS_HASH_DUMP=<frame> as well, that frame's text dump (every field
// by name) is written beside the log, to "<log>.dump", when the battle ends, so the first
// frame two logs differ at can be looked into. Main thread only.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

class BATTLE_CHashLog {
 public:
  // Called with each battle frame's number (0 the start) and hash.
  using Observer = void (*)(void* context, uint32_t frame, uint64_t hash);
  static constexpr const char* kEnvironment = "KS_HASH_LOG";
  static constexpr const char* kDumpEnvironment = "KS_HASH_DUMP";
  static constexpr const char* kPreviousSuffix = ".previous";
  // Room for ten rounds of 9,000 frames with their presentation: nothing allocates while
  // a battle runs below it.
  static constexpr size_t kReservedFrames = 120000;

  static BATTLE_CHashLog* GetInstance();

  // Frame 0 of a new battle; reads the environment.
  void BeginBattle();
  // After a simulated step.
  void RecordStep();
  // Writes the log of the battle, when there is one, and forgets its hashes.
  void EndBattle();
  // With `hashed` false the observer is told each frame with a hash of 0 (a harness that
  // only follows the frames need not pay for the hash).
  void SetObserver(Observer observer, void* context, bool hashed = true);

  uint32_t Frame() const { return frame_; }
  // The hash of each frame of the running battle, while a log is kept.
  const std::vector<uint64_t>& Hashes() const { return hashes_; }
  // The log's text: one 16-digit hexadecimal hash per line.
  static std::string Format(const std::vector<uint64_t>& hashes);

 private:
  void Record();

  uint32_t frame_ = 0;
  std::string path_;
  int64_t dumpFrame_ = -1;
  std::string dump_;
  std::vector<uint64_t> hashes_;
  Observer observer_ = nullptr;
  void* context_ = nullptr;
  bool observerHashed_ = true;
};
