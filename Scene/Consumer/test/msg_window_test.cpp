// The message windows through the front-end frame with pad 0's keys: yes/no and OK
// windows answered by decide, cancel and the countdown, the result that reads on one
// frame only, the five deaf frames, the invitation window over window 0, and what opening
// an open window, re-opening it and closing it from outside do to the focus and the keys.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Scene/Consumer/cons_MsgWindow.h"
#include "Scene/Consumer/cons_UIFocusStack.h"
#include "Scene/Consumer/test/menu_harness_fixture.h"
#include "engine/render/text_queue.h"
#include "game/framework/menu_key_context.h"

namespace {

using Keys = ScriptedMenuKeys;

class MessageWindows : public MenuHarness {
 protected:
  void SetUp() override {
    MenuHarness::SetUp();
    Localize({{"ASK", u"Go on?"}, {"MSGW_OK", u"OK"}, {"MSGW_NG", u"Cancel"}});
  }
  // Opens window w with the request and runs it up to the frame its keys count from.
  int32_t OpenAndWait(int32_t w, const GAME_CMessageBoxParam& request) {
    const int32_t ticket = MsgWindow_Open(GetMessageWindow(w), request);
    while (GetMessageWindow(w)->frameCounter < MsgWindow::kFirstInputFrame - 1) Frame();
    TakeCues();
    return ticket;
  }
  static GAME_CMessageBoxParam YesNo() {
    GAME_CMessageBoxParam r;
    r.text.Assign("ASK");
    MsgWindow_SetYesNo(&r);
    return r;
  }
};

TEST_F(MessageWindows, AYesNoWindowOpensOnNGAndAnswersCancelWithTwoAndOKWithOne) {
  MsgWindow* w = GetMessageWindow(0);
  int32_t ticket = MsgWindow_Open(w, YesNo());
  EXPECT_EQ(w->buttonCursor, 1) << "MSGW_NG is selected";
  Frame();
  EXPECT_EQ(TakeCues(), std::vector<std::string>{"zmmse_04.wav"});
  while (w->frameCounter < MsgWindow::kFirstInputFrame - 1) Frame();
  Press(Keys::kCancel);
  EXPECT_EQ(MsgWindow_GetResultIf(w, ticket), 2);
  EXPECT_EQ(w->open, 0);
  EXPECT_EQ(TakeCues(), std::vector<std::string>{"zmmse_01.wav"});
  ticket = OpenAndWait(0, YesNo());
  Press(Keys::kUp);
  EXPECT_EQ(w->buttonCursor, 0);
  Press(Keys::kDecide);
  EXPECT_EQ(MsgWindow_GetResultIf(w, ticket), 1);
  EXPECT_EQ(TakeCues(), (std::vector<std::string>{"zmmse_02.wav", "zmmse_00.wav"}));
  EXPECT_EQ(GetUIExclusiveNameStack()->depth, 0) << "the window gave its focus back";
}

TEST_F(MessageWindows, AnOKWindowAnswersOneToDecideCancelAndItsCountdown) {
  GAME_CMessageBoxParam ok;
  ok.text.Assign("ASK");
  for (uint32_t key : {Keys::kDecide, Keys::kCancel, 0u}) {
    ok.countdown = key ? 0 : 10;
    const int32_t ticket = OpenAndWait(0, ok);
    int32_t answer = 0;
    for (int f = 0; f < 20 && !answer; ++f) {
      key ? Press(key) : Frame();
      answer = MsgWindow_GetResultIf(GetMessageWindow(0), ticket);
    }
    EXPECT_EQ(answer, 1) << key;
  }
}

// Reads 0 on every frame but the one the window closed in; keys on frames 1 to 5 count for
// nothing.
TEST_F(MessageWindows, TheAnswerReadsOnOneFrameAndTheFirstFiveFramesAreDeaf) {
  MsgWindow* w = GetMessageWindow(0);
  const int32_t ticket = MsgWindow_Open(w, YesNo());
  std::vector<int32_t> results;
  for (int f = 1; f <= 8; ++f) {
    Press(f <= 5 ? Keys::kCancel : f == 6 ? Keys::kCancel : 0);
    results.push_back(MsgWindow_GetResultIf(w, ticket));
  }
  EXPECT_EQ(results, (std::vector<int32_t>{0, 0, 0, 0, 0, 2, 0, 0}));
  EXPECT_EQ(MsgWindow_GetResultIfText(w, "ASK"), 0);
}

TEST_F(MessageWindows, TheInvitationWindowTakesTheKeysOverWindowZero) {
  const int32_t ticket0 = OpenAndWait(0, YesNo());
  GAME_CMessageBoxParam invite = YesNo();
  invite.cancellable = 1;
  const int32_t ticket1 = OpenAndWait(1, invite);
  EXPECT_STREQ(GetUIExclusiveName()->c_str(), "MsgWindowForInvite");
  EXPECT_EQ(GetUIExclusiveNameStack()->depth, 1) << "window 0's push stays underneath";
  EXPECT_STREQ(MsgWindow_GetSavedFocusName(GetMessageWindow(1))->c_str(), "MsgWindow");
  Press(Keys::kCancel);
  EXPECT_EQ(MsgWindow_GetResultIf(GetMessageWindow(1), ticket1), 2);
  EXPECT_EQ(MsgWindow_GetResultIf(GetMessageWindow(0), ticket0), 0);
  EXPECT_TRUE(GetMessageWindow(0)->open);
  EXPECT_STREQ(GetUIExclusiveName()->c_str(), "MsgWindow");
  Press(Keys::kCancel);
  EXPECT_EQ(MsgWindow_GetResultIf(GetMessageWindow(0), ticket0), 2);
}

// An open window keeps its owner's question: a second open is refused with ticket 0 and
// the count stays, so no ticket can read another owner's answer. A re-open (flag 0x2)
// shows the new request under one push, and one close leaves the stack as before.
TEST_F(MessageWindows, AnOpenWindowRefusesAnotherQuestionAndAReopenPushesOnce) {
  MsgWindow* w = GetMessageWindow(0);
  const int32_t first = MsgWindow_Open(w, YesNo());
  GAME_CMessageBoxParam other;
  other.text.Assign("OTHER");
  EXPECT_EQ(MsgWindow_Open(w, other), 0);
  EXPECT_EQ(w->openCount, first);
  EXPECT_STREQ(w->request.text.text, "ASK");
  other.flags = GAME_CMessageBoxParam::kReopen;
  const int32_t second = MsgWindow_Open(w, other);
  EXPECT_EQ(second, first + 1);
  EXPECT_STREQ(w->request.text.text, "OTHER");
  EXPECT_EQ(GetUIExclusiveNameStack()->depth, 1);
  while (w->frameCounter < MsgWindow::kFirstInputFrame - 1) Frame();
  Press(Keys::kDecide);
  EXPECT_EQ(MsgWindow_GetResultIf(w, second), 1);
  EXPECT_EQ(MsgWindow_GetResultIf(w, first), 0);
  EXPECT_EQ(GetUIExclusiveNameStack()->depth, 0);
}

// Opening picks the key context (8 over 7, else 0); closing, by an answer or by the owner,
// gives the previous one back.
TEST_F(MessageWindows, ClosingGivesTheKeyContextBackAsAnAnswerDoes) {
  GAME_SetMenuKeyContext(7);
  GAME_CMessageBoxParam notice;
  MsgWindow_ClearButtons(&notice);
  MsgWindow_Open(GetMessageWindow(0), notice);
  EXPECT_EQ(GAME_GetMenuKeyContext(), 8u);
  MsgWindow_Close(GetMessageWindow(0));
  EXPECT_EQ(GAME_GetMenuKeyContext(), 7u);
  EXPECT_EQ(GetUIExclusiveNameStack()->depth, 0);
  GAME_SetMenuKeyContext(3);
  OpenAndWait(0, YesNo());
  EXPECT_EQ(GAME_GetMenuKeyContext(), 0u);
  Press(Keys::kDecide);
  EXPECT_EQ(GAME_GetMenuKeyContext(), 3u);
}

// Only the allowed pads answer.
TEST_F(MessageWindows, AWindowHearsOnlyItsAllowedPads) {
  ScriptedMenuKeys pad1(1);
  GAME_CMessageBoxParam r = YesNo();
  r.allowedPads[1] = 1;
  const int32_t ticket = OpenAndWait(0, r);
  Press(Keys::kCancel);
  EXPECT_EQ(MsgWindow_GetResultIf(GetMessageWindow(0), ticket), 0);
  pad1.Hold(Keys::kCancel);
  Frame();
  EXPECT_EQ(MsgWindow_GetResultIf(GetMessageWindow(0), ticket), 2);
}

// A notice that names a file shows it on a line of its own under the text, in the system
// font, and the window grows by that line.
TEST_F(MessageWindows, ANoticeShowsTheFileItNamesUnderItsText) {
  ASSERT_EQ(VX_TextQueue::Get()->Init(VX_TextQueue::kEntries, VX_TextQueue::kFonts), 1);
  GAME_CMessageBoxParam notice;
  notice.text.Assign("ASK");
  MsgWindow* w = GetMessageWindow(0);
  MsgWindow_Open(w, notice);
  Frames(20);
  const int32_t plainHeight = w->height;
  MsgWindow_Close(w);
  Frames(2);
  notice.fileName.Assign("data/char/char_pk_img.pac");
  MsgWindow_Open(w, notice);
  Frames(19);
  VX_TextQueue::Get()->Clear();
  Frame();
  ASSERT_EQ(VX_TextQueue::Get()->Count(), 1u);
  const VX_TextQueueEntry* line = VX_TextQueue::Get()->Entry(0);
  EXPECT_STREQ(static_cast<const char*>(line->text), "data/char/char_pk_img.pac");
  EXPECT_EQ(line->x, 640.0f);
  EXPECT_GT(line->y, 384.0f - float(w->height) / 2.0f);
  EXPECT_LT(line->y, 384.0f + float(w->height) / 2.0f);
  EXPECT_EQ(line->param.layer, MsgWindow::kLayer);
  EXPECT_EQ(line->param.flags, kTextAlignCentre | kTextMiddle);
  EXPECT_GT(w->height, plainHeight + 10) << "one more line";
  VX_TextQueue::Get()->Clear();
}

}  // namespace
