// netpeer --play: the game's own replay playback (the theater's, game mode 8) run on one
// replay file in the game's data folder (the current folder), in a window through host/
// or headless with KS_RENDERER=null; the run quits when the replay's battle ends.
#pragma once
#include <string>

// The sample data set's replay, beside the saves the theater lists.
inline constexpr const char* kSampleReplayPath = "Save/Replay/replay0.dat";

// A file that is no sound replay record is refused on stderr, nothing played, status 1;
// else the game's status once the playback ends.
int PlayReplayFile(const char* program, const std::string& path);
