/*
 * Finds folder entries by wildcard in one go: First reads the whole folder, describes the matching
 * entries, sorts them and hands out the first one through Next. Later calls of Next only walk that
 * list in memory, so changes on disk stay unseen until another First, which begins by dropping the
 * old list with Close.
 */
#include "host/fs/find.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>

#include "host/fs/path.h"
#include "host/fs/wildcard.h"

namespace host::fs {
namespace {

// Seconds from 1601-01-01 to 1970-01-01.
constexpr uint64_t kEpochGap = 11644473600ull;

uint64_t WindowsTime(int64_t seconds, uint32_t nanoseconds) {
  // A time before 1970 wraps in the cast, and adding the gap wraps it back: second -1 becomes
  // 11644473599, so times from 1601 on come out right.
  return (static_cast<uint64_t>(seconds) + kEpochGap) * 10000000ull + nanoseconds / 100;
}

bool Describe(int dirFd, const char* name, FindEntry* entry) {
  struct statx sx;
  // Links are followed, so a link to a folder counts as a folder; a link whose target is gone
  // fails here and is not listed.
  if (::statx(dirFd, name, 0, STATX_BASIC_STATS | STATX_BTIME, &sx) != 0) return false;
  entry->name = name;
  entry->isFolder = S_ISDIR(sx.stx_mode) ? 1 : 0;
  entry->size = entry->isFolder ? 0 : sx.stx_size;
  const struct statx_timestamp& t = (sx.stx_mask & STATX_BTIME) ? sx.stx_btime : sx.stx_ctime;
  entry->creationTime = WindowsTime(t.tv_sec, t.tv_nsec);
  return true;
}

}  // namespace

int FindSearch::First(std::string_view gamePattern, FindEntry* out) {
  Close();
  std::string pattern = FromGamePath(gamePattern);
  size_t slash = pattern.rfind('/');
  std::string folder = slash == std::string::npos ? "." : Resolve(pattern.substr(0, slash + 1));
  std::string mask = slash == std::string::npos ? pattern : pattern.substr(slash + 1);

  DIR* dir = ::opendir(folder.c_str());
  if (!dir) {
    failed_ = (errno == ENOENT || errno == ENOTDIR) ? 0 : 1;
    return 0;
  }
  while (dirent* d = ::readdir(dir)) {
    if (std::string_view(d->d_name) == "." || std::string_view(d->d_name) == "..") continue;
    if (!MatchWildcard(mask.c_str(), d->d_name)) continue;
    FindEntry entry;
    if (Describe(::dirfd(dir), d->d_name, &entry)) matches_.push_back(std::move(entry));
  }
  ::closedir(dir);
  std::sort(matches_.begin(), matches_.end(), [](const FindEntry& a, const FindEntry& b) {
    int folded = ::strcasecmp(a.name.c_str(), b.name.c_str());
    // Names that differ only in case fall back to byte order, so readdir's order never shows.
    return folded != 0 ? folded < 0 : a.name < b.name;
  });
  return Next(out);
}

int FindSearch::Next(FindEntry* out) {
  if (next_ >= matches_.size()) return 0;
  *out = matches_[next_++];
  return 1;
}

void FindSearch::Close() {
  matches_.clear();
  next_ = 0;
  failed_ = 0;
}

}  // namespace host::fs
