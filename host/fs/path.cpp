/*
 * Rebuilds a game path from the left, one level at a time, in the spelling found on disk. A path
 * that exists as written is returned at once, and a folder is scanned by FindFolded only for a
 * level that Exists does not find.
 */
#include "host/fs/path.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

#include <algorithm>
#include <vector>

namespace host::fs {
namespace {

bool Exists(const std::string& path) {
  // lstat looks at the link itself, so a link with a missing target still counts as existing.
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

// The name in the folder equal to `name` without regard to case; empty when none.
std::string FindFolded(const std::string& folder, const std::string& name) {
  DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
  if (!dir) return {};
  std::vector<std::string> matches;
  while (dirent* entry = ::readdir(dir))
    if (::strcasecmp(entry->d_name, name.c_str()) == 0) matches.emplace_back(entry->d_name);
  ::closedir(dir);
  if (matches.empty()) return {};
  // Byte order puts capitals first: of "AB.pac" and "ab.pac", "AB.pac" wins whatever order readdir
  // gives.
  return *std::min_element(matches.begin(), matches.end());
}

}  // namespace

std::string FromGamePath(std::string_view path) {
  std::string out(path);
  std::replace(out.begin(), out.end(), '\\', '/');
  return out;
}

std::string Resolve(std::string_view gamePath) {
  std::string path = FromGamePath(gamePath);
  if (path.empty() || Exists(path)) return path;

  std::string resolved = path[0] == '/' ? "/" : "";
  size_t at = resolved.size();
  bool matching = true;
  while (at <= path.size()) {
    size_t end = path.find('/', at);
    if (end == std::string::npos) end = path.size();
    std::string part = path.substr(at, end - at);
    at = end + 1;
    if (part.empty()) continue;
    // Taken before the slash is added: at the first level of a relative path it is empty, which
    // FindFolded reads as ".".
    std::string folder = resolved;
    if (!resolved.empty() && resolved.back() != '/') resolved += '/';
    if (matching && part != "." && part != ".." && !Exists(resolved + part)) {
      std::string found = FindFolded(folder, part);
      if (found.empty())
        matching = false;
      else
        part = found;
    }
    resolved += part;
  }
  // The loop skips empty parts, so a slash at the end has to be put back here.
  if (!path.empty() && path.back() == '/') resolved += '/';
  return resolved;
}

}  // namespace host::fs
