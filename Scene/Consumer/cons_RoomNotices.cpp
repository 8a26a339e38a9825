// The network room's overlays drawn by the front-end frame: the stack of room notices with
// the room's prompt and the network on/off icon, and the voice panel.
#include <algorithm>

#include "Scene/Consumer/cons_FrontEndPanels.h"
#include "Scene/Consumer/cons_FrontEndRecords.h"
#include "Scene/Consumer/cons_LocalizeDraw.h"
#include "Scene/Consumer/cons_MenuDraw.h"
#include "Scene/Consumer/cons_ResidentPack.h"
#include "Scene/Consumer/cons_SpriteDrawParam.h"
#include "Scene/Consumer/cons_TextKeyword.h"
#include "Scene/Consumer/cons_UISprite.h"
#include "engine/core/color.h"
#include "game/framework/game_work.h"
#include "game/online/network_mode.h"
#include "game/online/network_session.h"

namespace {

constexpr int32_t kRoomNoticeLayer = 68;
// Notices fade over their last 30 frames: 15 frames left draws at half strength, 30 or more at
// full.
constexpr int32_t kRoomNoticeFadeFrames = 30;
constexpr float kNoticeTop = 635.0f;
constexpr float kBandAlpha = 0.6f;
constexpr uint32_t kLocalName = 0xFF00FF00;

bool SceneDropsNotices(uint32_t scene) { return scene == 14 || scene == 15 || scene == 20; }

}  // namespace

// Moves, ages and draws the notices in one call, so it must run once a frame. Where notices are
// dropped their remaining time is zeroed, so they do not come back when the scene changes.
void UpdateRoomNotices(RoomNotices* notices) {
  if (!GetResidentGroup_Johchu()->ready || SceneDropsNotices(GAME_GetGameWork().SceneId)) {
    for (RoomNotices::Slot& slot : notices->slots) slot.framesLeft = 0;
    return;
  }
  for (int32_t k = 0; k < RoomNotices::kSlots; ++k) {
    // Walks the ring backwards from head. Adding kSlots before the remainder keeps the index from
    // going negative: head 0 and k 1 give kSlots - 1.
    RoomNotices::Slot& slot = notices->slots[(notices->head - k + RoomNotices::kSlots) % RoomNotices::kSlots];
    // Covers 30 percent of the remaining distance each frame: from 0 towards 100 it passes 30, 51
    // and 65.7. Expired slots move too.
    slot.y = 0.7f * slot.y + 0.3f * slot.targetY;
    slot.slideX *= 0.7f;
    if (slot.framesLeft > 0) --slot.framesLeft;
  }
  for (int32_t k = 0; k < RoomNotices::kSlots; ++k) {
    const RoomNotices::Slot& slot = notices->slots[(notices->head - k + RoomNotices::kSlots) % RoomNotices::kSlots];
    // The time was counted down above, so a notice that entered with one frame left is no longer
    // drawn.
    if (slot.framesLeft <= 0) continue;
    const float a = std::min(float(slot.framesLeft) / float(kRoomNoticeFadeFrames), 1.0f);
    DrawTipsLine(slot.text.text, slot.prefix.text[0] ? slot.prefix.text : nullptr, slot.slideX - 182.0f,
                 slot.y + kNoticeTop, WithAlpha(0xFF000000, kBandAlpha * a), VX_ColorScale(slot.colour, a, 1, 1, 1), kRoomNoticeLayer);
  }
  const GAME_CNetworkModeWork* network = GAME_GetNetworkModeWork();
  const bool training = network->stepId == GAME_CNetworkModeWork::kPlayerTrainingWait;
  const bool ranked = network->stepId == GAME_CNetworkModeWork::kRankBattleWait;
  if (training && notices->awayPrompt)
    DrawTipsLine("NTWK_PleaseGoBackRoom", nullptr, -182.0f, 634.0f, WithAlpha(0xFF000000, kBandAlpha), 0xFFFFFFFF,
                 kRoomNoticeLayer);
  if (training || ranked) {
    // The two waiting steps take their network state from different tests.
    const bool online = ranked ? network->IsWaitBattleRunning() : network->IsNetworkUsable();
    const int32_t icon = LookupTextKeyword(VX_String32::Of(online ? "NetworkOn" : "NetworkOff"), nullptr);
    DrawTextIcon(nullptr, icon, 619.0f, 683.0f, 0.0f, kRoomNoticeLayer, 0xFFFFFFFF, 1, nullptr, int32_t(kBlendNormal));
  }
}

// Draws the panel at its current slide, then counts showFrames down and moves the slide for the
// next frame.
void UpdateVoicePanel(VoicePanel* panel) {
  const GAME_CNetworkSession* session = GAME_GetNetworkSession();
  if (!session->IsPlayerMatchRoom()) return;
  // True for a single frame, since the count goes on below zero; direction stays -1 until the
  // slide reaches 0 and the next line stops the work.
  if (panel->showFrames == 0) panel->direction = -1;
  if (panel->showFrames < 1 && panel->slide < 1) return;
  if (!session->Self()) {
    *panel = VoicePanel{};
    return;
  }
  // The top edge runs from -80, almost out of sight, to 20 when fully open. Multiplying before the
  // integer division keeps the steps in between.
  const float top = float(-80 + 100 * panel->slide / VoicePanel::kSlideFrames);
  DrawUISprite2(0.0f, top, 1280.0f, 90.0f, 1.0f, 0xB0000000, kBlendNormal, 0, 0, kRoomNoticeLayer, nullptr);
  KS_TextTransform identity;
  for (int32_t i = 0; i < GAME_CNetworkSession::kMembers; ++i) {
    // Members fill columns of two: member 3 is in column 1, row 1, at x 436 and 45 below the top.
    const float x = float(30 + 406 * (i / 2)), y = top + 10.0f + float(35 * (i % 2));
    DrawUISprite2(x, y, 406.0f, 35.0f, 1.0f, 0xFFFFFFFF, kBlendNormal, 1, 0, kRoomNoticeLayer, nullptr);
    const GAME_CMemberRecord& peer = session->room.members[i];
    if (!peer.IsPresent()) continue;
    // One byte longer than the profile's name and zero-filled, so a name that fills its whole
    // field still ends in a terminator.
    char name[sizeof peer.profile.name + 1] = {};
    std::copy(peer.profile.name, peer.profile.name + sizeof peer.profile.name, name);
    KS_SpriteDrawParam p;
    p.text = name;
    p.literal = 1;
    p.x = x + 16.0f, p.y = y;
    p.z = 1.0f;
    p.renderLayer = kRoomNoticeLayer;
    p.colour = &peer == session->Self() ? kLocalName : 0xFFFFFFFF;
    p.transform = &identity;
    p.maxWidth = 330;
    // The icon follows the drawn name, so the width is capped like the text: a name 100 wide puts
    // the icon 132 right of x.
    const int32_t width = std::min(DrawLocalizeText(&p), 330);
    if (peer.Has(GAME_CMemberState::kVoiceOn)) {
      const char* keyword = GAME_IsPeerSpeaking(peer.address.Id()) ? "Speak" : "Silent";
      const int32_t icon = LookupTextKeyword(VX_String32::Of(keyword), nullptr);
      DrawTextIcon(nullptr, icon, x + 16.0f + float(width) + 16.0f, y, 1.0f, kRoomNoticeLayer, 0xFFFFFFFF, 1, nullptr, int32_t(kBlendNormal));
    }
  }
  DrawUISprite4(MenuImage(nullptr, "miniwaku.hip"), 45.0f, top + 30.0f, 1185.0f, 35.0f, 1.0f, kRoomNoticeLayer, 0xFFFFFFFF, 0,
                kBlendNormal, nullptr);
  --panel->showFrames;
  panel->slide = std::clamp(panel->slide + panel->direction, 0, VoicePanel::kSlideFrames);
}
