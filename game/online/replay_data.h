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

  // The battle's per-frame inputs, in network play (4) and replay playback (8) only:
  // StartRound begins round `round` at frame 0, RecordInput keeps the held mask of a
  // side's battle key controller, FeedInput injects the kept mask into the pad's
  // controller, AdvanceFrame moves to the next frame (at most kRoundFrames).
  static constexpr uint32_t kRoundFrames = 9000;
  void StartRound(int round);
  void RecordInput(int side);
  void FeedInput(int pad);
  void AdvanceFrame();

  uint8_t image[kFileSize];
  uint32_t playbackState = 0;
  uint32_t hudHidden = 0;
  uint8_t listHeader[kHeaderSize];
  uint32_t round = 0;
  uint32_t frame = 0;
  uint32_t inputs[2][kRoundFrames] = {};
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
