// The replay record as the framework sees it: the file image that replay saves and loads
// move, its header, the playback state and the copy of a replay-list header. Also the
// replay and network queries and the player-level point table. A stand-in until the
// replay and result screens exist.
#pragma once
#include <cstdint>

class GAME_CReplayData {
 public:
  static constexpr uint32_t kFileSize = 361960;
  static constexpr uint32_t kHeaderOffset = 8;
  static constexpr uint32_t kHeaderSize = 528;
  static constexpr uint32_t kPlaybackPaused = 1;

  // Clears the record and gives its header the defaults of a new replay, made now.
  void Reset();
  uint8_t* Header() { return image + kHeaderOffset; }
  // The playback display toggle: while it is on, objects that may be hidden are not drawn.
  int IsHudHidden() const { return hudHidden != 0; }

  uint8_t image[kFileSize];
  uint32_t playbackState = 0;
  uint32_t hudHidden = 0;
  uint8_t listHeader[kHeaderSize];
  uint32_t resumedMatch = 0;  // the recorded network match was joined while running
  // Playback: 2 fast play; the frame played and each round's recorded length.
  static constexpr uint32_t kPlaybackFast = 2;
  static constexpr uint32_t kRounds = 10;
  uint32_t playbackFrame = 0;
  uint32_t recordedFrames[kRounds] = {};
};

GAME_CReplayData* GetReplayData();

bool IsReplayPlaybackMode();
bool IsNetworkMatchMode();
// 0 for a spectator, else whether side is the game work's current side.
bool IsLocalNetworkSide(int side);

// The 64-bit value at (row 0-100, column 0-2) of the point table; 0 outside it.
uint64_t GetPointTableEntry(int row, int column);
// The highest level, 100 down to 1, whose threshold the total reaches; 1 when none.
int GetLevelFromPoints(uint32_t low, uint32_t high);
