/*
 * Finds the folders from the environment and the system; a variable set to nothing counts as
 * unset.
 */
#include "host/app/paths.h"

#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace host {

std::string DocumentsDir() {
  if (const char* xdg = std::getenv("XDG_DOCUMENTS_DIR"); xdg && *xdg) return xdg;
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/Documents";
  return ".";
}

std::string WorkingDir() {
  std::vector<char> path(4096);
  // getcwd fails when the path does not fit in 4096 bytes.
  return ::getcwd(path.data(), path.size()) ? std::string(path.data()) : std::string(".");
}

}  // namespace host
