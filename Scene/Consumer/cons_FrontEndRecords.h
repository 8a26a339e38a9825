// Small shared records of the front end: the room notices a network room shows (pushed
// here; UpdateRoomNotices advances and draws them), the voice-chat panel (shown here;
// UpdateVoicePanel slides and draws it), and which pad asks for the pause menu this frame.
#pragma once
#include <cstdint>

#include "engine/core/name_buffer.h"

struct RoomNotices {
  static constexpr int32_t kSlots = 6;
  static constexpr int32_t kShownFrames = 300;
  static constexpr float kRowHeight = 37.0f;
  static constexpr float kSlideStart = -200.0f;

  struct Slot {
    int32_t framesLeft = 0;
    VX_String64 text;    // a text ID
    VX_String64 prefix;  // a player's name
    float y = 0.0f, targetY = 0.0f;
    uint32_t colour = 0;
    float slideX = 0.0f;
  };

  void SetAwayPrompt() { awayPrompt = 1; }
  void ClearAwayPrompt() { awayPrompt = 0; }

  int32_t head = 0;
  int32_t reserved = 0;  // the word after head, cleared by every push
  Slot slots[kSlots];
  int32_t awayPrompt = 0;
};

struct VoicePanel {
  static constexpr int32_t kShownFrames = 300;
  static constexpr int32_t kSlideFrames = 15;
  int32_t showFrames = 0;
  int32_t slide = 0;  // 0 hidden to 15 fully shown
  int32_t direction = 0;
};

RoomNotices* GetRoomNotices();
// The next slot takes the notice for 300 frames, sliding in from the left; every slot's
// row moves down one; "chain_snap.wav" plays.
void PushRoomNotice(RoomNotices* notices, const char* text, const char* prefix, uint32_t colour);

VoicePanel* GetVoicePanel();
// Shows the panel for 300 frames while the network session carries voice (its flag 0x2).
void ShowVoicePanel(VoicePanel* panel);
// Once a frame: a room member who starts speaking (heard now, not in the frame before)
// shows the panel.
void ShowVoicePanelWhenSpeechStarts(VoicePanel* panel);

// One frame of the room's notices (newest first, rising as newer ones arrive, fading out
// after 270 frames), its prompt and the network on/off icon; nothing on scenes 14, 15, 20.
void UpdateRoomNotices(RoomNotices* notices);
// One frame of the voice panel in a player-match room: the band at the top with the six
// peers and their voice state, sliding in or out over 15 frames.
void UpdateVoicePanel(VoicePanel* panel);

// The pad whose start button (logical button 5) asks for the pause menu this frame, or -1:
// in story, network, replay and tutorial battles the current side's; else side 0's when
// that side is a person, else side 1's under the same rule.
int32_t GetPauseRequestingPad();
