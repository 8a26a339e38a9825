// The centred, framed text panel of the front end, drawn for one frame by text id. A
// header-only stand-in until the menus exist: it keeps the last panel asked for and counts
// the frames it was asked.
#pragma once
#include <cstdint>

#include "engine/core/name_buffer.h"

struct CInfoPanelState {
  VX_String32 textId;
  uint32_t frames = 0;
};

inline CInfoPanelState& GetInfoPanelState() {
  static CInfoPanelState state;
  return state;
}

inline void DrawInfoPanel(const char* textId, int32_t, int32_t, int32_t, float) {
  CInfoPanelState& state = GetInfoPanelState();
  state.textId.Assign(textId);
  ++state.frames;
}
