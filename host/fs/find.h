// Directory search in the shape of the Windows one the game uses: a pattern whose last
// level holds the wildcards ("data\*.pac", "Save\Replay\replay*"), matches taken one at a
// time. Matches come in name order (ignoring case), "." and ".." are never listed, and
// folders are listed like files. A search belongs to one thread at a time.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace host::fs {

struct FindEntry {
  std::string name;
  uint64_t size = 0;
  // Creation time as a Windows file time: 100 ns steps since 1601-01-01 UTC. Where the
  // file system keeps no birth time, the last change time stands in.
  uint64_t creationTime = 0;
  int isFolder = 0;
};

class FindSearch {
 public:
  // Starts a search; answers 1 and the first match, 0 when nothing matches or the
  // folder cannot be read (Failed tells the two apart).
  int First(std::string_view gamePattern, FindEntry* out);
  // The next match: 1, or 0 once none is left.
  int Next(FindEntry* out);
  void Close();
  // 1 when the last First stopped on an error other than a missing folder.
  int Failed() const { return failed_; }

 private:
  std::vector<FindEntry> matches_;
  size_t next_ = 0;
  int failed_ = 0;
};

}  // namespace host::fs
