// Room notices push into a ring of six rows and slide in; the voice panel shows only in a
// voice session.
#include <gtest/gtest.h>

#include "Scene/Consumer/cons_FrontEndRecords.h"
#include "game/online/network_mode.h"
#include "game/online/network_session.h"

namespace {

// The head moves on before a notice is written, so the first one in a fresh ring lands in slot 1
// and slot 0 is filled last.
TEST(FrontEndRecords, ANoticeTakesTheNextRowAndPushesTheOthersDown) {
  RoomNotices notices;
  PushRoomNotice(&notices, "NTWK_PlayerCome", "Alice", 0xFFFFFFFF);
  EXPECT_EQ(notices.head, 1);
  EXPECT_EQ(notices.slots[1].framesLeft, 300);
  EXPECT_STREQ(notices.slots[1].prefix.c_str(), "Alice");
  EXPECT_EQ(notices.slots[1].slideX, -200.0f);
  EXPECT_EQ(notices.slots[1].y, 37.0f);
  PushRoomNotice(&notices, "NTWK_PlayerLeaved", "Bob", 0xFFFF4040);
  // A push only sets the older row's target, 2 * 37; the updates move its y there.
  EXPECT_EQ(notices.slots[1].targetY, 74.0f) << "the older notice moves down a row";
  EXPECT_EQ(notices.slots[2].y, 37.0f);
  for (int i = 0; i < 4; ++i) PushRoomNotice(&notices, "NTWK_SpectatorCome", "C", 0xFF8080FF);
  // Two pushes left the head at 2; four more take it through 3, 4 and 5 and round to 0.
  EXPECT_EQ(notices.head, 0) << "six rows, round";
  notices.SetAwayPrompt();
  EXPECT_EQ(notices.awayPrompt, 1);
  notices.ClearAwayPrompt();
  EXPECT_EQ(notices.awayPrompt, 0);
}

TEST(FrontEndRecords, TheVoicePanelShowsOnlyInAVoiceSession) {
  VoicePanel panel;
  // Clears any room left in the shared session, so the call below must leave the panel's frames at
  // 0.
  GAME_GetNetworkSession()->Reinitialise();
  ShowVoicePanel(&panel);
  EXPECT_EQ(panel.showFrames, 0);
}

}  // namespace
