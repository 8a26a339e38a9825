// File-name patterns with the rules of the Windows directory search the game was written
// for: '*' and '?' wildcards, ASCII case ignored, "*.*" matching every name, "*." the
// names without an extension, and '?' before a dot or at the end also matching nothing.
#pragma once

namespace host::fs {

// 1 when the name matches the pattern.
int MatchWildcard(const char* pattern, const char* name);

}  // namespace host::fs
