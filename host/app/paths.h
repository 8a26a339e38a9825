// Folders the game writes under: the user's documents folder and the working directory.
#pragma once
#include <string>

namespace host {

// $XDG_DOCUMENTS_DIR, else $HOME/Documents, else the working directory; no trailing slash.
std::string DocumentsDir();
// The working directory, whole ("." when it cannot be told).
std::string WorkingDir();

}  // namespace host
