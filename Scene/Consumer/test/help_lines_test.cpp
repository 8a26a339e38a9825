// The help and control-tips lines, the notice line, the room notices and the voice panel:
// who may change a line, how lines fade in, over each other and under a message window,
// how long a notice stays, how room notices stack, and the voice panel's slide.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "Scene/Consumer/cons_FrontEndRecords.h"
#include "Scene/Consumer/cons_LocalizeDraw.h"
#include "Scene/Consumer/cons_MenuTextRecord.h"
#include "Scene/Consumer/cons_MsgWindow.h"
#include "Scene/Consumer/cons_NoticeLine.h"
#include "Scene/Consumer/cons_UIFocusStack.h"
#include "Scene/Consumer/test/menu_harness_fixture.h"
#include "engine/core/refusal_log.h"
#include "game/framework/game_work.h"
#include "game/online/network_mode.h"
#include "game/online/network_session.h"
#include "game/online/voice_chat_manager.h"

namespace {

class HelpLines : public MenuHarness {
 protected:
  void SetUp() override {
    MenuHarness::SetUp();
    Localize({{"HELLO", u"Hello"}, {"OTHER", u"Other"}, {"NOTICE", u"Notice"}});
  }
  static float Width(const char* id) {
    KS_SpriteDrawParam p;
    p.text = id;
    return float(MeasureLocalizeText(&p));
  }
  CMenuTextRecord* help = GetHelpLine();
};

TEST_F(HelpLines, OnlyTheFocusOwnerChangesALineAndEveryCallKeepsItAlive) {
  PushUIExclusiveName(VX_String32::Of("Owner"));
  UIText_SetIfOwner(help, nullptr, "HELLO", VX_String32::Of("Owner"), 0, 0);
  EXPECT_STREQ(help->text.text, "HELLO");
  EXPECT_EQ(help->width, Width("HELLO"));
  help->keepAlive = 0;
  help->frames = 7;
  UIText_SetIfOwner(help, nullptr, "HELLO", VX_String32::Of("Owner"), 0, 0);
  EXPECT_EQ(help->keepAlive, 3);
  EXPECT_EQ(help->frames, 7) << "the same text again only refreshes the line";
  help->keepAlive = 0;
  UIText_SetIfOwner(help, nullptr, "OTHER", VX_String32::Of("Someone"), 0, 0);
  EXPECT_EQ(help->keepAlive, 3) << "whoever calls keeps it alive";
  EXPECT_STREQ(help->text.text, "HELLO") << "only the owner changes the text";
}

// The new text rises by 0.1 a frame while the previous one falls; the band slides in from
// the right; the control-tips line sits in a compact box.
TEST_F(HelpLines, ANewTextFadesInOverTheOldOneAndTheBandSlidesIn) {
  UIText_SetIfOwner(help, nullptr, "HELLO", VX_String32{}, 0, 0);
  for (int f = 0; f < 10; ++f) CMenuTextRecord::Draw(help);
  EXPECT_EQ(help->opacity, 1.0f);
  EXPECT_LT(help->x, CMenuTextRecord::kRestX);
  UIText_SetIfOwner(help, nullptr, "OTHER", VX_String32{}, 0, 0);
  EXPECT_STREQ(help->previousText.text, "HELLO");
  std::vector<float> rising, falling;
  for (int f = 0; f < 10; ++f) {
    help->keepAlive = 3;
    CMenuTextRecord::Draw(help);
    rising.push_back(help->opacity);
    falling.push_back(help->previousOpacity);
  }
  EXPECT_NEAR(rising[0], 0.1f, 1e-6f);
  EXPECT_NEAR(rising[9], 1.0f, 1e-6f);
  EXPECT_NEAR(falling[0], 0.9f, 1e-6f);
  EXPECT_NEAR(falling[9], 0.0f, 1e-6f);
  for (int f = 0; f < 60; ++f) CMenuTextRecord::Draw(help);
  EXPECT_NEAR(float(help->x), -200.0f, 5.0f) << "the full band's left edge, eased in whole pixels";
  CMenuTextRecord* tips = GetControlTipsLine();
  UIText_SetIfOwner(tips, nullptr, "HELLO", VX_String32{}, 0, 0);
  EXPECT_EQ(tips->compact, 1);
  for (int f = 0; f < 80; ++f) {
    tips->keepAlive = 3;
    CMenuTextRecord::Draw(tips);
  }
  EXPECT_EQ(tips->x, 1180 - int32_t(Width("HELLO"))) << "a box ending at x 1180";
}

// The control-tips box sits 43 pixels above the help line's band: on the sample images
// nothing drawn for the tips, frame and glow included, reaches down into the help band.
TEST_F(HelpLines, TheTipsBoxStaysAboveTheHelpBand) {
  CMenuTextRecord* tips = GetControlTipsLine();
  UIText_SetIfOwner(help, nullptr, "HELLO", VX_String32{}, 0, 0);
  UIText_SetIfOwner(tips, nullptr, "OTHER", VX_String32{}, 0, 0);
  const auto drawnRows = [this](CMenuTextRecord* line) {
    for (int f = 0; f < 60; ++f) {
      line->keepAlive = 3;
      CMenuTextRecord::Draw(line);
    }
    Take();
    line->keepAlive = 3;
    CMenuTextRecord::Draw(line);
    float top = 768.0f, bottom = 0.0f;
    for (const RecordedCommand& c : Commands(kCmdSprite))
      for (const auto& corner : c.As<VX_SpritePayload>().corners) {
        top = std::min(top, corner.y);
        bottom = std::max(bottom, corner.y);
      }
    return std::pair{top, bottom};
  };
  const auto [tipsTop, tipsBottom] = drawnRows(tips);
  const auto [helpTop, helpBottom] = drawnRows(help);
  EXPECT_LT(tipsTop, tipsBottom) << "the tips box was drawn";
  EXPECT_LE(tipsBottom, helpTop) << "the tips box reaches into the help band";
  EXPECT_LE(helpBottom, 768.0f);
}

// While a message window is open the line fades out by 0.2 a frame, unless it was set in
// text mode 1.
TEST_F(HelpLines, AMessageWindowFadesTheLineOutUnlessItWasSetToStay) {
  for (int32_t mode : {0, 1}) {
    CMenuTextRecord::Init(help);
    UIText_SetIfOwner(help, nullptr, mode ? "OTHER" : "HELLO", VX_String32{}, mode, 0);
    for (int f = 0; f < 5; ++f) {
      help->keepAlive = 3;
      CMenuTextRecord::Draw(help);
    }
    ASSERT_EQ(help->fade, 1.0f);
    GAME_CMessageBoxParam notice;
    MsgWindow_Open(GetMessageWindow(0), notice);
    std::vector<float> fades;
    for (int f = 0; f < 3; ++f) {
      help->keepAlive = 3;
      CMenuTextRecord::Draw(help);
      fades.push_back(help->fade);
    }
    MsgWindow_Close(GetMessageWindow(0));
    if (mode == 0) {
      EXPECT_NEAR(fades[0], 0.8f, 1e-6f);
      EXPECT_NEAR(fades[2], 0.4f, 1e-6f);
    } else {
      EXPECT_EQ(fades, (std::vector<float>{1.0f, 1.0f, 1.0f}));
    }
  }
}

TEST_F(HelpLines, ANoticeStaysLongerTheWiderItIsAndFadesOutByItself) {
  SetNoticeText("NOTICE");
  NoticeLine* line = GetNoticeLine();
  EXPECT_EQ(line->framesLeft, int32_t(Width("NOTICE") * 0.3f + 120.0f));
  EXPECT_EQ(line->fade, 0.0f);
  for (int f = 0; f < 30; ++f) UpdateNoticeLine(line);
  EXPECT_EQ(line->fade, 1.0f);
  SetNoticeText("NOTICE");
  EXPECT_EQ(line->fade, 1.0f) << "the same text does not restart the fade";
  const int32_t frames = line->framesLeft;
  for (int f = 0; f < frames + 40; ++f) UpdateNoticeLine(line);
  EXPECT_LT(line->fade, 0.01f);
}

// Six slots: the seventh push takes the first one's; an older notice rises 37 pixels; a
// change to scene 20 drops them all.
TEST_F(HelpLines, RoomNoticesStackInSixSlotsAndSceneTwentyDropsThem) {
  RoomNotices* notices = GetRoomNotices();
  *notices = RoomNotices{};
  PushRoomNotice(notices, "NTWK_PlayerCome", "Ann", 0xFFFFFFFF);
  const int32_t first = notices->head;
  EXPECT_EQ(notices->slots[first].y, 37.0f);
  PushRoomNotice(notices, "NTWK_PlayerLeaved", "Bob", 0xFFFF4040);
  EXPECT_EQ(notices->slots[first].targetY, 74.0f);
  for (int f = 0; f < 30; ++f) UpdateRoomNotices(notices);
  EXPECT_NEAR(notices->slots[first].y, 74.0f, 0.01f) << "the older one rose";
  for (int k = 0; k < 5; ++k) PushRoomNotice(notices, "NTWK_SpectatorCome", "Cy", 0xFF8080FF);
  EXPECT_EQ(notices->head, first) << "the seventh push took the first slot";
  EXPECT_STREQ(notices->slots[first].prefix.text, "Cy");
  GAME_GetGameWork().SceneId = 20;
  UpdateRoomNotices(notices);
  for (const RoomNotices::Slot& slot : notices->slots) EXPECT_EQ(slot.framesLeft, 0);
  GAME_GetGameWork().SceneId = 0;
}

// A notice's prefix is a member's name, drawn as it stands: never looked up as a text key
// (which would show another text for a name that is one, and log a missing key for others).
TEST_F(HelpLines, ARoomNoticeDrawsTheMembersNameAsItStands) {
  RoomNotices* notices = GetRoomNotices();
  *notices = RoomNotices{};
  PushRoomNotice(notices, "NOTICE", "Quillon", 0xFFFFFFFF);
  UpdateRoomNotices(notices);
  EXPECT_EQ(VX_RefusalCount("the text tables: has no text for the key \"Quillon\"; the key is shown instead"), 0u);
  EXPECT_EQ(VX_RefusalCount("the text tables: has no text for the key \"NOTICE\"; the key is shown instead"), 0u);
  *notices = RoomNotices{};
}

// In a player-match room the panel slides in over 15 frames, from a top of -80 to 20, and
// out again once its frames run out.
TEST_F(HelpLines, TheVoicePanelSlidesInAndOut) {
  GAME_CNetworkSession* session = GAME_GetNetworkSession();
  session->room.settings.roomFlags = GAME_CNetworkSession::kPlayerMatchRoom;
  session->room.members[0].presence = GAME_CMemberRecord::kPresent;
  session->room.self = 0;
  VoicePanel* panel = GetVoicePanel();
  *panel = VoicePanel{};
  ShowVoicePanel(panel);
  std::vector<int32_t> slides;
  for (int f = 0; f < 16; ++f) {
    UpdateVoicePanel(panel);
    slides.push_back(panel->slide);
  }
  EXPECT_EQ(slides[14], 15);
  EXPECT_EQ(-80 + 100 * slides[14] / 15, 20);
  panel->showFrames = 0;
  for (int f = 0; f < 15; ++f) UpdateVoicePanel(panel);
  EXPECT_EQ(panel->slide, 0);
  EXPECT_EQ(panel->direction, -1);
  session->Reinitialise();
}

uint64_t g_voiceClock = 10000;
uint64_t VoiceClock() { return g_voiceClock; }

// The front-end frame shows the voice panel when a member of a player-match room starts
// speaking (heard now, silent the frame before), for 300 frames; talking on does not
// show it again, starting anew after a silence does.
TEST_F(HelpLines, AMemberWhoStartsSpeakingShowsTheVoicePanel) {
  VXSTEAM_CVoiceChatManager* voice = VXSTEAM_CVoiceChatManager::Get();
  voice->SetClock(VoiceClock);
  voice->Start();
  voice->MarkPeer(7);
  const uint8_t frame[12] = {12, 0, 0x01, 0xFF, 4, 0, 0, 0, 1, 2, 3, 4};  // four bytes of voice
  GAME_CNetworkSession* session = GAME_GetNetworkSession();
  session->Reinitialise();
  session->room.state = GAME_CRoomBlock::kInRoom;
  session->room.settings.roomFlags = GAME_CNetworkSession::kPlayerMatchRoom;
  for (int i : {0, 1}) session->room.members[i].presence = GAME_CMemberRecord::kPresent;
  session->room.self = 0;
  session->room.members[1].address = VX_NetAddress::FromId(7);
  session->room.members[1].st.flags = GAME_CMemberState::kVoiceOn;
  VoicePanel* panel = GetVoicePanel();
  *panel = VoicePanel{};
  GetUIInputState()->UpdateFrontEnd();
  EXPECT_EQ(panel->showFrames, 0) << "nobody speaks";
  ASSERT_TRUE(voice->Receive(frame, sizeof frame, 7));
  GetUIInputState()->UpdateFrontEnd();
  EXPECT_EQ(panel->showFrames, VoicePanel::kShownFrames - 1) << "shown, then drawn once";
  EXPECT_EQ(panel->direction, 1);
  panel->showFrames = 5;
  g_voiceClock += 100;
  GetUIInputState()->UpdateFrontEnd();
  EXPECT_EQ(panel->showFrames, 4) << "still speaking: not shown again";
  g_voiceClock += 300;
  GetUIInputState()->UpdateFrontEnd();
  ASSERT_TRUE(voice->Receive(frame, sizeof frame, 7));
  GetUIInputState()->UpdateFrontEnd();
  EXPECT_EQ(panel->showFrames, VoicePanel::kShownFrames - 1) << "speaking again after a silence";
  voice->Stop();
  voice->SetClock(nullptr);
  *panel = VoicePanel{};
  session->Reinitialise();
}

}  // namespace
