/*
 * Turns the current player's key triggers into replay playback state and draws the key-help bar
 * that goes with it. UpdatePlaybackControls acts on at most one key per call, testing the toggles
 * first, then the seek, then the play keys. DrawPlaybackOverlay only reads what that left in
 * overlayHidden and playbackState. A seek request stands until the next update clears it, so its
 * consumer has to look between two updates.
 */
#include <cstdint>

#include "Scene/Consumer/cons_FrontEndPanels.h"
#include "Scene/Consumer/cons_LocalizeDraw.h"
#include "Scene/Consumer/cons_MenuSE.h"
#include "Scene/Consumer/cons_ResidentPack.h"
#include "Scene/Consumer/cons_TextKeyword.h"
#include "Scene/Consumer/cons_UISprite.h"
#include "engine/core/trace_log.h"
#include "game/framework/key_queries.h"
#include "game/framework/menu_key_context.h"
#include "game/framework/save_block.h"
#include "game/framework/save_data_manager.h"
#include "game/online/replay_data.h"

namespace {

enum PlaybackButton : uint32_t {
  kToggleOverlay = 11,
  kToggleHud = 14,
  kSeekEnd = 18,
  kPausePlay = 3,
  kFastPlayKey = 16,
  kStepKey = 15,
};
constexpr uint32_t kSeekIdle = 0, kSeekRequested = 1;
constexpr uint32_t kSeekMinimumFrame = 10;
constexpr uint32_t kOverlayMenuKeyContext = 16;
constexpr uint32_t kOverlayLayer = 0x22;
constexpr uint32_t kFightingFlag = 0x80;  // the battle's pause-allowed flag
constexpr uint32_t kOverlayWhite = 0xFFFFFFFF;

bool Pressed(uint32_t button) { return GAME_IsKeyTrigger(kCurrentSidePlayer, button, VX_String32{}) != 0; }

// Toggles a hidden word with the sound of its new value.
void Toggle(uint32_t& hidden) {
  hidden = hidden ? 0 : 1;
  if (hidden)
    PlayMenuSE_Electric();
  else
    PlayMenuSE_ChainSnap();
}

// A colour scaled by 0.4 when pausing is not allowed now.
uint32_t Greyed(uint32_t colour, bool allowed) {
  if (allowed) return colour;
  // Alpha is kept and only the three colour bytes are scaled: 0xFFFFFFFF becomes 0xFF666666, as
  // 255 * 0.4 is 102.
  uint32_t out = colour & 0xFF000000u;
  for (int shift : {0, 8, 16}) out |= uint32_t(float((colour >> shift) & 0xFF) * 0.4f) << shift;
  return out;
}

void DrawOverlayImage(const char* name, float x, float y, uint32_t colour) {
  uint32_t handle = 0;
  FindResidentTexture(nullptr, &handle, name, nullptr);
  DrawUISprite(handle, x, y, 0.5f, colour, kBlendNormal, kOverlayLayer, 0, 1.0f, 1.0f, nullptr, 0);
}

void DrawOverlayFrame(float x, float y, float width, float height) {
  uint32_t handle = 0;
  FindResidentTexture(nullptr, &handle, "rp_waku.hip", nullptr);
  DrawUISprite3(handle, x, y, width, height, 0.5f, kOverlayLayer, kOverlayWhite, 0, kBlendNormal, nullptr);
}

void DrawGlyph(const char* keyword, float x, float y, uint32_t colour) {
  DrawTextIcon(GetResidentGroup_Johchu(), LookupDeviceKeyword(keyword), x, y, 0.5f,
               int32_t(kOverlayLayer), colour, 1, nullptr, int32_t(kBlendNormal));
}

void DrawHint(const char* text, float x, float y, uint32_t colour) {
  KS_SpriteDrawParam hint;
  hint.x = x;
  hint.y = y;
  hint.text = text;
  hint.colour = colour;
  hint.renderLayer = kOverlayLayer;
  DrawLocalizeText(&hint);
}

}  // namespace

void ReplayData::UpdatePlaybackControls() {
  // Drops the request raised by the previous call, so one press gives one seek. A value other than
  // idle or requested is left alone and blocks new seeks below.
  if (seekRequest == kSeekRequested) seekRequest = kSeekIdle;
  if (Pressed(kToggleOverlay)) {
    Toggle(overlayHidden);
    return;
  }
  if (Pressed(kToggleHud)) {
    Toggle(hudHidden);
    return;
  }
  if (Pressed(kSeekEnd)) {
    // Before frame 10 of a round the press is swallowed without a sound.
    if (seekRequest != kSeekIdle || frameInRound < kSeekMinimumFrame) return;
    const uint32_t next = roundIndex + 1;
    // With a stored word of 3, round index 1 asks for round 2, while index 2 raises no request and
    // only plays the other sound.
    if (next < Get32(kLastRoundOffset)) {
      seekRequest = kSeekRequested;
      seekTarget = next;
      PlayMenuSE_ChainSnap();
    } else {
      PlayMenuSE_08();
    }
    return;
  }
  // A step ends in the first call that gets here; that call only falls back to paused and does not
  // look at the play keys.
  if (playbackState == kSingleStep) {
    playbackState = kPlaybackPaused;
    return;
  }
  uint32_t next = playbackState;
  // Leaving pause goes to normal play, so a fast speed held before the pause is not remembered.
  if (Pressed(kPausePlay))
    next = playbackState == kPlaybackPaused ? kPlay : kPlaybackPaused;
  else if (Pressed(kFastPlayKey))
    next = playbackState == kFastPlay ? kPlay : kFastPlay;
  else if (Pressed(kStepKey))
    next = kSingleStep;
  // Each key branch picks a state other than the current one, so equality means that no play key
  // was pressed.
  if (next == playbackState) return;
  playbackState = next;
  VX_TraceLine("playback %u", next);
  PlayMenuSE_02();
}

void ReplayData::DrawPlaybackOverlay() {
  if (overlayHidden) return;
  ReplayBattleLink* battle = GetReplayBattleLink();
  // Without a battle link, pausing counts as not allowed and the pause and seek hints are greyed.
  const bool pauseAllowed = battle && (battle->FlagWord() & kFightingFlag) != 0;
  // The saved offset moves both rows together: -20 puts them at 621 and 535.
  const float offset = float(CSaveDataManager::GetSaveData()->GetI32(kSaveHudOffset16));
  const float y1 = offset + 641.0f, y2 = offset + 555.0f;
  // Paired with the restore at the end, so a return added between the two would leave this key
  // context set.
  GAME_SetMenuKeyContext(kOverlayMenuKeyContext);
  DrawOverlayFrame(257.0f, y1, 921.0f, 36.0f);
  DrawOverlayImage("rp_gage.hip", 292.0f, y1 - 15.0f, kOverlayWhite);
  DrawGlyph("West", 258.0f, y1 + 2.0f, kOverlayWhite);
  DrawOverlayImage("rp_window.hip", 627.0f, y1 - 15.0f, kOverlayWhite);
  DrawGlyph("North", 597.0f, y1 + 2.0f, kOverlayWhite);
  DrawOverlayImage("rp_pause.hip", 977.0f, y1 - 15.0f, Greyed(kOverlayWhite, pauseAllowed));
  DrawGlyph("Start", 893.0f, y1 + 2.0f, Greyed(kOverlayWhite, pauseAllowed));

  DrawOverlayFrame(981.0f, y2, 197.0f, 75.0f);
  DrawGlyph("L1", 987.0f, y2 + 2.0f, kOverlayWhite);
  DrawHint("RP_Komaokuri", 987.0f, y2 + 38.0f, kOverlayWhite);
  // The active mode's label is drawn a second time over itself; fast play below is marked the same
  // way.
  if (playbackState == kSingleStep) DrawHint("RP_Komaokuri", 987.0f, y2 + 38.0f, kOverlayWhite);
  DrawGlyph("OK", 1036.0f, y2 + 2.0f, kOverlayWhite);
  // The label names what the key will do next; a single step counts as not playing and shows the
  // play text.
  const bool playing = playbackState == kPlay || playbackState == kFastPlay;
  DrawHint(playing ? "RP_TempStop" : "RP_Play", 1036.0f, y2 + 38.0f, kOverlayWhite);
  DrawGlyph("R1", 1085.0f, y2 + 2.0f, kOverlayWhite);
  DrawHint("RP_FastPlay", 1085.0f, y2 + 38.0f, kOverlayWhite);
  if (playbackState == kFastPlay) DrawHint("RP_FastPlay", 1085.0f, y2 + 38.0f, kOverlayWhite);
  DrawGlyph("R2", 1134.0f, y2 + 2.0f, Greyed(kOverlayWhite, pauseAllowed));
  DrawHint("RP_SeekEnd", 1134.0f, y2 + 38.0f, Greyed(kOverlayWhite, pauseAllowed));
  GAME_RestoreMenuKeyContext();
}
