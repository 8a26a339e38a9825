// Writing a whole file so that a crash or a full disk never leaves it half written: the
// bytes go to a temporary file beside it, are flushed to disk, and the temporary file is
// renamed over the old one (or, when asked, only where no file of that name exists).
// Temporary files are named ".<name>.XXXXXX.tmp", so no pattern of the game's folder
// scans can list them; a write removes the ones an interrupted write left in its folder.
// A write holds a lock on its temporary file until it has its final name, so several
// processes may write into one folder at once: none removes another's file under way.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace host::fs {

enum class WriteMode { Replace, KeepExisting };

enum class WriteResult { Written, Failed, Exists };

// The folder must exist. On failure the old file, if any, is unchanged, and errno tells why.
WriteResult WriteFileSafely(std::string_view gamePath, const void* data, size_t size, WriteMode mode);

// Tests only: while set, a write stops after flushing its temporary file and before the
// rename, as a process killed there would, and answers Failed.
void SetInterruptBeforeRename(bool interrupt);

// Tests only: called with the folder at two steps of every write, where another process's
// write in the same folder could run its clean-up (null: nothing is called).
enum class WriteStep { Created, Flushed };
using WriteStepHook = void (*)(WriteStep step, const std::string& folder);
void SetWriteStepHook(WriteStepHook hook);

}  // namespace host::fs
