#include "host/app/paths.h"

#include <cstdlib>

namespace host {

std::string DocumentsDir() {
  if (const char* xdg = std::getenv("XDG_DOCUMENTS_DIR"); xdg && *xdg) return xdg;
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/Documents";
  return ".";
}

}  // namespace host
