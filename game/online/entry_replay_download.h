// The replay attached to a leaderboard entry, fetched for the leaderboards menu: start
// the download by the entry's file handle, poll it each frame, and show its progress. A
// finished download becomes the replay record only when it is one whole record.
#pragma once
#include <cstdint>

// 0 begun; anything else refused (a download already runs, or no task could start).
int GAME_StartEntryReplayDownload(uint64_t handle);
// 0 while pending, 1 the record is in and verifies, 2 it does not, 3 the download failed.
int GAME_PollEntryReplayDownload();
float GAME_GetEntryReplayProgress();
