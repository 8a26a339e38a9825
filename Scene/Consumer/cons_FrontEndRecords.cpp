/*
 * Holds the front end's notice ring and voice panel as function-local statics, which all callers
 * share through the getters, and finds the pad that asks for pause. Speech detection goes through
 * ShowVoicePanel, so the room check there covers both ways of showing the panel.
 */
#include "Scene/Consumer/cons_FrontEndRecords.h"

#include "Scene/Consumer/cons_MenuSE.h"
#include "game/framework/game_work.h"
#include "game/framework/key_queries.h"
#include "game/online/network_mode.h"
#include "game/online/network_session.h"

namespace {

constexpr uint32_t kStartButton = 5;
constexpr int32_t kNoPad = -1;

bool PressedStart(int32_t pad) { return pad >= 0 && GAME_IsKeyTrigger(pad, kStartButton, VX_String32{}) != 0; }

}  // namespace

RoomNotices* GetRoomNotices() {
  static RoomNotices notices;
  return &notices;
}

void PushRoomNotice(RoomNotices* notices, const char* text, const char* prefix, uint32_t colour) {
  // head moves first, so it indexes the newest notice. After slot 5 comes slot 0: a seventh push
  // overwrites the oldest notice even if it has frames left.
  notices->head = (notices->head + 1) % RoomNotices::kSlots;
  RoomNotices::Slot& slot = notices->slots[notices->head];
  slot.framesLeft = RoomNotices::kShownFrames;
  PlayMenuSE_ChainSnap();
  notices->reserved = 0;
  slot.text.Assign(text);
  slot.prefix.Assign(prefix);
  slot.y = slot.targetY = 0.0f;
  slot.colour = colour;
  slot.slideX = RoomNotices::kSlideStart;
  // This also moves the new slot, from 0 to 37, while the one before goes from 37 to 74. Copying y
  // afterwards starts the new notice in its row; older ones keep their y.
  for (RoomNotices::Slot& s : notices->slots) s.targetY += RoomNotices::kRowHeight;
  slot.y = slot.targetY;
}

VoicePanel* GetVoicePanel() {
  static VoicePanel panel;
  return &panel;
}

void ShowVoicePanel(VoicePanel* panel) {
  if (!GAME_GetNetworkSession()->IsPlayerMatchRoom()) return;
  panel->showFrames = VoicePanel::kShownFrames;
  panel->direction = 1;
}

void ShowVoicePanelWhenSpeechStarts(VoicePanel* panel) {
  // Who spoke in the frame before, by member index.
  static bool spoke[GAME_CNetworkSession::kMembers] = {};
  const GAME_CNetworkSession* session = GAME_GetNetworkSession();
  bool started = false;
  for (int32_t i = 0; i < GAME_CNetworkSession::kMembers; ++i) {
    const GAME_CMemberRecord& member = session->room.members[i];
    const bool speaks = session->IsInRoom() && member.IsPresent() && member.Has(GAME_CMemberState::kVoiceOn) &&
                        GAME_IsPeerSpeaking(member.address.Id());
    started |= speaks && !spoke[i];
    // Stored for absent members too, as false, so speaking after a return counts as a start.
    spoke[i] = speaks;
  }
  if (started) ShowVoicePanel(panel);
}

int32_t GetPauseRequestingPad() {
  const GAME_CGameWork& work = GAME_GetGameWork();
  switch (work.GameMode) {
    case kModeStory:
    case kModeNetwork:
    case kModeReplay:
    case kModeTutorial: {
      const int32_t pad = work.GetCurrentSidePad();
      return PressedStart(pad) ? pad : kNoPad;
    }
    default:
      // Side 0 wins when both press in the same frame.
      for (int side = 0; side < 2; ++side)
        if (work.IsPlayerHuman(side) && PressedStart(work.PadOfSide[side])) return work.PadOfSide[side];
      return kNoPad;
  }
}
