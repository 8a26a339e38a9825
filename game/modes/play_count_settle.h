// The play-count settlement panel: a menu screen listing each play counter's earned money
// and points, then adding them to the save. The menus' notice opens it
// (StartPlayCountSettlement), the front-end frame runs it (UpdatePlayCountSettlement), and
// a top-mode switch settles whatever panel is still open (ProcessPlayCountSettleRequest),
// so counters are settled exactly once. Main thread only.
#pragma once
#include <cstdint>

struct PlayCountSettleRequest {
  static constexpr int32_t kFirstDecideFrame = 41;
  static constexpr int32_t kClosingFrames = 10;

  int32_t frameCounter = 0;
  uint32_t active = 0;
  uint32_t closing = 0;
};

PlayCountSettleRequest& GetPlayCountSettleRequest();
// Opens the panel and answers 0; answers 1, changing nothing, while it is already open.
int StartPlayCountSettlement();
// One frame of an open panel: decide (from its 41st counted frame) closes it, and once it
// has slid away the counters are settled and input goes back to the menu underneath.
void UpdatePlayCountSettlement();
// Settles and closes a panel left open when the top mode changes.
void ProcessPlayCountSettleRequest();
// The panel's top edge for the frame counter while opening or closing.
float PlayCountSettlePanelTop(int32_t frameCounter, uint32_t closing);
