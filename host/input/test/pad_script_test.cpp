#include "host/input/pad_script.h"

#include <gtest/gtest.h>

#include <string>

#include "host/app/window.h"
#include "host/input/input_system.h"
#include "host/input/keyboard.h"
#include "host/input/pads.h"
#include "host/input/scripted_input.h"

namespace host {
namespace {

using script::PadStep;

// A script played on the scripted input back end; Buttons runs n input updates and answers
// the pad's buttons after each.
class PadScriptRun : public ::testing::Test {
 protected:
  void SetUp() override {
    SelectInputBackend(InputBackend::Scripted);
    ASSERT_EQ(InitInput(), 1);
    script::Reset();
  }
  void TearDown() override {
    script::Reset();
    ShutdownInput();
  }
  void Start(const char* text) {
    std::vector<PadStep> steps;
    std::string error;
    ASSERT_EQ(script::ParsePadScript(text, &steps, &error), 1) << error;
    script::StartPadScript(steps);
  }
  static std::vector<uint16_t> Buttons(int n) {
    std::vector<uint16_t> seen;
    for (int i = 0; i < n; ++i) {
      UpdateInput();
      XPadState state;
      EXPECT_EQ(GetXPadState(0, state), 1);
      seen.push_back(state.buttons);
    }
    return seen;
  }
  static uint16_t Next() { return Buttons(1)[0]; }
};

TEST_F(PadScriptRun, StepsHoldTheirButtonsUntilTheNextStep) {
  Start("# title\n2 a\t # confirm\n\n4 -\r\n5 start+up\n");
  EXPECT_EQ(Buttons(7), (std::vector<uint16_t>{0, 0, kXPadA, kXPadA, 0, kXPadStart | kXPadUp, kXPadStart | kXPadUp}));
  EXPECT_EQ(script::PadScriptFrame(), 7u);
}

// The steps before a sync line play until the game's sync point cuts them short; the steps
// after it count from there, frame 1 being the first update after the sync.
TEST_F(PadScriptRun, ASyncLineHoldsTheRestUntilTheGamesSyncPoint) {
  Start("1 a\n3 -\n5 b\nsync\n1 right\n3 -\nsync\n2 y\n");
  EXPECT_EQ(Buttons(3), (std::vector<uint16_t>{0, kXPadA, kXPadA}));
  script::SyncPadScript();  // before the b at frame 5: it is never pressed
  EXPECT_EQ(Buttons(4), (std::vector<uint16_t>{kXPadRight, kXPadRight, 0, 0}));
  EXPECT_EQ(script::PadScriptFrame(), 5u);
  script::SyncPadScript();
  EXPECT_EQ(Buttons(2), (std::vector<uint16_t>{0, kXPadY}));
  script::SyncPadScript();  // no sync line left: the script goes on as it was
  EXPECT_EQ(Buttons(1), (std::vector<uint16_t>{kXPadY}));
}

// A "sync menu" line waits for the menu's sync point: a battle's start leaves it waiting,
// and a menu's sync point leaves a battle's "sync" line waiting.
TEST_F(PadScriptRun, ASyncLineWaitsForItsOwnKindOfSyncPoint) {
  Start("1 a\nsync menu\n1 down\nsync\n1 b\n");
  Next();
  EXPECT_EQ(Next(), kXPadA);
  script::SyncPadScript(script::kSyncBattle);
  EXPECT_EQ(Next(), kXPadA) << "a battle's start does not end a wait for the menu";
  script::SyncPadScript(script::kSyncMenu);
  EXPECT_EQ(Next(), kXPadDown);
  script::SyncPadScript(script::kSyncMenu);
  EXPECT_EQ(Next(), kXPadDown) << "the menu's sync point does not end a wait for a battle";
  script::SyncPadScript(script::kSyncBattle);
  EXPECT_EQ(Next(), kXPadB);
}

// A "sync select", "sync room", "sync title", "sync ask" or "sync network" line waits for its
// own sync point only.
TEST_F(PadScriptRun, ASyncLineOfAKindWaitsForItsOwnPoint) {
  const struct {
    const char* line;
    script::SyncPoint point;
  } cases[] = {{"sync select", script::kSyncSelect}, {"sync room", script::kSyncRoom}, {"sync title", script::kSyncTitle},
               {"sync ask", script::kSyncAsk}, {"sync network", script::kSyncNetwork}};
  for (const auto& c : cases) {
    script::Reset();
    Start((std::string("1 a\n") + c.line + "\n1 left\n").c_str());
    Next();
    EXPECT_EQ(Next(), kXPadA);
    for (script::SyncPoint other : {script::kSyncBattle, script::kSyncMenu, script::kSyncSelect, script::kSyncRoom,
                                    script::kSyncTitle, script::kSyncAsk, script::kSyncNetwork})
      if (other != c.point) script::SyncPadScript(other);
    EXPECT_EQ(Next(), kXPadA) << c.line << " ended at another sync point";
    script::SyncPadScript(c.point);
    EXPECT_EQ(Next(), kXPadLeft) << c.line;
  }
}

// Keyboard keys ride on the steps like buttons: held from their step until the next one.
TEST_F(PadScriptRun, KeysAreHeldFromTheirStepUntilTheNext) {
  Start("1 key:10\n3 a+key:1c+key:d0\n4 -\n");
  std::vector<std::string> seen;
  for (int frame = 0; frame < 5; ++frame) {
    UpdateInput();
    uint8_t keys[256] = {};
    ASSERT_EQ(ReadKeyboard(keys), 1);
    std::string held;
    for (uint8_t key : {uint8_t(0x10), uint8_t(0x1C), uint8_t(0xD0)}) held += keys[key] & 0x80 ? "1" : "0";
    XPadState state;
    ASSERT_EQ(GetXPadState(0, state), 1);
    seen.push_back(held + (state.buttons & kXPadA ? "a" : "-"));
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"000-", "100-", "100-", "011a", "000-"}));
}

// A "computer" line takes no frame: it counts once the step before it has played, also
// when a sync point cuts the steps before it short; a new script hands the fighting back.
TEST_F(PadScriptRun, AComputerLineHandsTheFightingToTheComputerFromItsPlace) {
  Start("2 a\ncomputer\n3 b\n");
  EXPECT_EQ(Buttons(2), (std::vector<uint16_t>{0, 0}));
  EXPECT_EQ(script::PadScriptLetsComputerFight(), 0);
  EXPECT_EQ(Buttons(2), (std::vector<uint16_t>{kXPadA, kXPadB}));
  EXPECT_EQ(script::PadScriptLetsComputerFight(), 1);

  script::Reset();
  Start("9 a\ncomputer\nsync\ncomputer\n1 x\n");
  EXPECT_EQ(Next(), 0);
  EXPECT_EQ(script::PadScriptLetsComputerFight(), 0) << "a new script starts with people fighting";
  script::SyncPadScript();
  EXPECT_EQ(script::PadScriptLetsComputerFight(), 1) << "the line before the sync point was cut short";
  EXPECT_EQ(Next(), kXPadX);
}

// An "end" line quits once the step before it has played, like the window's close.
TEST_F(PadScriptRun, AnEndLineQuitsAfterTheStepBeforeIt) {
  Start("2 a\nend\n3 b\n");
  Msg msg;
  while (PeekMsg(msg)) {
  }
  EXPECT_EQ(Buttons(2), (std::vector<uint16_t>{0, 0}));
  EXPECT_EQ(PeekMsg(msg), 0);
  EXPECT_EQ(Next(), kXPadA);
  ASSERT_EQ(PeekMsg(msg), 1);
  EXPECT_EQ(msg.kind, MsgKind::Quit);
  EXPECT_EQ(msg.param, 0u);
}

TEST(PadScript, ABadScriptIsRefusedWithItsLine) {
  const struct {
    const char* text;
    const char* error;
  } cases[] = {
      {"10\n", "pad script line 1: a frame and buttons are expected"},
      {"1 a\nx1 b\n", "pad script line 2: bad frame x1"},
      {"-1 a\n", "pad script line 1: bad frame -1"},
      {"4294967296 a\n", "pad script line 1: bad frame 4294967296"},
      {"5 a\n5 b\n", "pad script line 2: frames must rise"},
      {"5 a\n\n3 b\n", "pad script line 3: frames must rise"},
      {"1 a+jump\n", "pad script line 1: unknown button jump"},
      {"1 a+\n", "pad script line 1: unknown button "},
      {"1 A\n", "pad script line 1: unknown button A"},
      {"1 key:0\n", "pad script line 1: unknown button key:0"},
      {"1 key:100\n", "pad script line 1: unknown button key:100"},
      {"1 key:1C\n", "pad script line 1: unknown button key:1C"},
      {"1 key:\n", "pad script line 1: unknown button key:"},
      {"1 key:1+key:2+key:3+key:4+key:5\n", "pad script line 1: unknown button key:5"},
      {"1 a\n5 sync\n", "pad script line 2: unknown button sync"},
      {"1 a\nsync\n4 b\n2 a\n", "pad script line 4: frames must rise"},
      {"5 a\ncomputer\n5 b\n", "pad script line 3: frames must rise"},
      {"1 computer\n", "pad script line 1: unknown button computer"},
  };
  for (const auto& c : cases) {
    std::vector<PadStep> steps;
    std::string error;
    EXPECT_EQ(script::ParsePadScript(c.text, &steps, &error), 0) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
  }
  std::vector<PadStep> steps;
  std::string error;
  EXPECT_EQ(script::ParsePadScript(std::string(script::kPadScriptMaxBytes + 1, '#'), &steps, &error), 0);
  EXPECT_EQ(error, "pad script line 0: the script is larger than 1 MiB");
  EXPECT_EQ(script::ParsePadScript("9 a\nsync\n1 b\n", &steps, &error), 1) << error;  // frames rise anew
  EXPECT_EQ(script::ParsePadScript("computer\n0 a\nsync\ncomputer\n0 b\n", &steps, &error), 1) << error;
  EXPECT_EQ(script::ParsePadScript("4294967295 -", &steps, &error), 1);
  ASSERT_EQ(steps.size(), 1u);
  EXPECT_EQ(steps[0].frame, 4294967295u);
}

}  // namespace
}  // namespace host
