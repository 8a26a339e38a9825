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
// A finished download's bytes taken as the replay record: 1 when they are one whole record
// and it verifies, 2 when not; bytes of any other size leave the record as it was.
int GAME_TakeEntryReplay(const void* data, uint32_t size);
