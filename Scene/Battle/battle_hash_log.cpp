/*
 * Collects a hash for each step of a battle and writes them out when it ends. BeginBattle must
 * come first: it reads the settings, empties the buffers and records frame 0; RecordStep then
 * counts up. An empty `path_` means no log is kept, so EndBattle, by clearing it, also stops
 * logging until the next BeginBattle, while the observer stays installed across battles.
 */
#include "Scene/Battle/battle_hash_log.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>

#include "Scene/Battle/battle_ObjectMngr.h"
#include "engine/core/fatal_error.h"
#include "host/fs/file.h"
#include "host/fs/safe_write.h"

BATTLE_CHashLog* BATTLE_CHashLog::GetInstance() {
  static BATTLE_CHashLog log;
  return &log;
}

void BATTLE_CHashLog::SetObserver(Observer observer, void* context, bool hashed) {
  observer_ = observer;
  context_ = context;
  observerHashed_ = hashed;
}

void BATTLE_CHashLog::BeginBattle() {
  const char* path = std::getenv(kEnvironment);
  path_ = path ? path : "";
  const char* dump = std::getenv(kDumpEnvironment);
  // -1 matches no frame, so nothing is dumped without a log. Text that is not a number parses as 0
  // and dumps the starting frame.
  dumpFrame_ = dump && *dump && !path_.empty() ? std::strtoll(dump, nullptr, 10) : -1;
  dump_.clear();
  hashes_.clear();
  if (!path_.empty()) hashes_.reserve(kReservedFrames);
  frame_ = 0;
  Record();
}

void BATTLE_CHashLog::RecordStep() {
  ++frame_;
  Record();
}

void BATTLE_CHashLog::Record() {
  const bool logged = !path_.empty();
  if (!logged && !observer_) return;
  const bool dumped = logged && int64_t(frame_) == dumpFrame_;
  // The dump is filled by the same HashState call, so text and hash describe one state.
  const uint64_t hash = logged || observerHashed_
                            ? BATTLE_CObjectManager::GetInstance()->HashState(frame_, dumped ? &dump_ : nullptr)
                            : 0;
  if (!path_.empty()) hashes_.push_back(hash);
  if (observer_) observer_(context_, frame_, hash);
}

std::string BATTLE_CHashLog::Format(const std::vector<uint64_t>& hashes) {
  std::string text;
  // 16 digits and a newline each: 100 hashes take 1,700 bytes.
  text.reserve(hashes.size() * 17);
  char line[20];
  for (uint64_t hash : hashes) {
    std::snprintf(line, sizeof line, "%016" PRIx64 "\n", hash);
    text += line;
  }
  return text;
}

void BATTLE_CHashLog::EndBattle() {
  // The old log is moved aside before the write, which would otherwise replace it.
  if (!path_.empty()) {
    // A run of several battles keeps the one before as well (a battle ended by a challenger
    // is followed at once by the next).
    host::fs::RenameFile(path_, path_ + kPreviousSuffix);
    const std::string text = Format(hashes_);
    if (host::fs::WriteFileSafely(path_, text.data(), text.size(), host::fs::WriteMode::Replace) !=
        host::fs::WriteResult::Written)
      VX_LogError("%s: cannot write %s", kEnvironment, path_.c_str());
    const std::string dumpPath = path_ + ".dump";
    if (!dump_.empty() && host::fs::WriteFileSafely(dumpPath, dump_.data(), dump_.size(),
                                                    host::fs::WriteMode::Replace) != host::fs::WriteResult::Written)
      VX_LogError("%s: cannot write %s", kDumpEnvironment, dumpPath.c_str());
  }
  dump_.clear();
  dump_.shrink_to_fit();
  path_.clear();
  hashes_.clear();
  hashes_.shrink_to_fit();
}
