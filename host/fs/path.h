// Paths as the game writes them ("data\chr\ab.pac", mixed case from Windows) turned into
// paths of this system: '\' becomes '/', and a name that does not exist as written is
// looked up without regard to ASCII case, one folder level at a time.
#pragma once
#include <string>
#include <string_view>

namespace host::fs {

// The path with every '\' turned into '/'.
std::string FromGamePath(std::string_view path);

// The existing file or folder the game path names. Each level that does not exist as
// written is matched case-insensitively in its parent (the first match in name order
// wins); from the first level with no match on, the rest is kept as written, so the
// answer also serves to create a new file beside existing folders.
std::string Resolve(std::string_view gamePath);

}  // namespace host::fs
