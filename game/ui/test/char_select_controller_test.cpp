// The character-select logic driven frame by frame with two scripted pads over a
// hand-made hit map: pointers, colours, the random cell, slot order and stepping back,
// joins, the countdown and the exit timing.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Scene/Consumer/cons_MsgWindow.h"
#include "Scene/Consumer/cons_UIFocusStack.h"
#include "engine/core/random.h"
#include "game/framework/fade_controller.h"
#include "game/framework/game_work.h"
#include "game/framework/key_config.h"
#include "game/framework/save_block.h"
#include "game/framework/save_data_manager.h"
#include "game/framework/test/scripted_menu_keys.h"
#include "game/online/network_mode.h"
#include "game/online/network_session.h"
#include "game/ui/char_select_controller.h"
#include "game/ui/test/etc_fixture.h"
#include "tools/kit/hip.h"

namespace {

using C = CharSelectController;
using Keys = ScriptedMenuKeys;

// An 8-bit 640 x 720 map: 0 empty, a 40-pixel cell of value f + 1 around each portrait,
// and the random cell (255) around (0, 0).
kit::Bytes HandMadeHitMap(uint32_t width = 640, uint32_t format = 1) {
  kit::HipImage map;
  map.width = width;
  map.height = 720;
  map.format = format;
  map.pixels.assign(size_t(width) * 720, 0);
  auto fill = [&](float cx, float cy, uint32_t value) {
    for (int y = int(cy) + 320 - 20; y < int(cy) + 320 + 20; ++y)
      for (int x = int(cx) + 320 - 20; x < int(cx) + 320 + 20; ++x)
        if (x >= 0 && y >= 0 && x < int(width) && y < 720) map.pixels[size_t(y) * width + x] = value;
  };
  for (uint32_t f = 0; f < 19; ++f) fill(C::kPortraitPositions[f].x, C::kPortraitPositions[f].y, f + 1);
  fill(0, 0, 255);
  for (uint32_t y = 0; y < 720; ++y) map.pixels[size_t(y) * width + width - 1] = 1;  // column 639
  return kit::WriteHip(map);
}

class CharSelectControllerTest : public EtcTest {
 protected:
  void SetUp() override {
    EtcTest::SetUp();
    GetUIInputState()->ResetUIState();
    GAME_InitFade();
    GAME_FadeReset(-1);
    // No key configuration saved, as before any save is loaded: the colour keys are the
    // fixed ones (a program booted before in this process loaded one).
    CSaveDataManager::GetSaveData()->Fill(kSaveKeyBytes, 0, 2 * kKeyConfigSize);
    pads[0] = std::make_unique<Keys>(0);
    pads[1] = std::make_unique<Keys>(1);
    GAME_CGameWork& work = GAME_GetGameWork();
    work.Flags = 0;
    for (int side = 0; side < 2; ++side) {
      work.PlayerRecord[side].Init();
      work.PlayerRecord[side].PresetFlag = 0;
      work.PlayerRecord[side].ControlStyle = 0;
      work.BattleSlot[side] = GAME_CBattleSlot();
    }
    for (uint32_t& f : work.FighterEnabled) f = 1;
    map = HandMadeHitMap();
    ASSERT_EQ(c.LoadHitMap(map.data(), map.size()), 1);
  }
  void TearDown() override {
    pads[0].reset();
    pads[1].reset();
    GAME_GetGameWork().Flags = 0;
    EtcTest::TearDown();
  }

  // Both sides human (versus-like) or side 1 played by the computer.
  void Start(uint32_t mode, bool twoPlayers = true) {
    GAME_CGameWork& work = GAME_GetGameWork();
    work.GameMode = mode;
    work.PlayerRecord[0].State = 1;
    work.PlayerRecord[1].State = twoPlayers ? 1 : 0;
    for (auto& pad : pads) pad->Hold(0);
    c.Setup();
    c.frameCounter = 46;  // past the opening frames
    for (int s = 0; s < 2; ++s) c.inputDelay[s] = 0;
  }
  // One frame with the pads holding the masks.
  int32_t Frame(uint32_t pad0 = 0, uint32_t pad1 = 0) {
    pads[0]->Hold(pad0);
    pads[1]->Hold(pad1);
    return c.Step();
  }
  void Press(int pad, uint32_t mask) {
    Frame(pad == 0 ? mask : 0, pad == 1 ? mask : 0);
    Frame();
  }
  void ConfirmWith(int pad, uint32_t mask) {
    Press(pad, mask);
    for (int s = 0; s < 2; ++s) c.inputDelay[s] = 0;
  }
  // The fighter's second row of colours.
  static void Unlock(int fighter, bool open) {
    CSaveDataManager::GetInstance()->Live().SetU8(kSaveCharacterUnlocks + fighter, open ? 1 : 0);
  }

  C& c = GAME_CETCManager::GetInstance()->charSelectController;
  std::unique_ptr<Keys> pads[2];
  kit::Bytes map;
};

TEST_F(CharSelectControllerTest, HitMapAnswersByPixelAndRefusesOtherMaps) {
  struct Case {
    int x, y, answer;
  } cases[] = {{-57, 198, 0}, {68, 64, 18}, {0, 0, 254}, {-300, -300, -1}, {319, 0, 0},
               {320, 0, -1},  {-321, 0, -1}, {0, 400, -1}, {0, -321, -1}};
  for (const Case& k : cases) EXPECT_EQ(c.HitTestPortraitMap(k.x, k.y), k.answer) << k.x << "," << k.y;
  // A wider-pixel map, a run-coded one, a short one and none at all answer -1 everywhere.
  kit::HipImage wide;
  wide.width = wide.height = 700;
  wide.format = 16;
  wide.pixels.assign(700 * 700, 1);
  kit::HipImage runs = wide;
  runs.format = 1;
  runs.scheme = kit::HipScheme::RunA;
  std::vector<kit::Bytes> refused = {kit::WriteHip(wide), kit::WriteHip(runs), {}};
  kit::Bytes shortMap = HandMadeHitMap();
  shortMap.resize(shortMap.size() - 1);
  refused.push_back(shortMap);
  for (const kit::Bytes& bad : refused) {
    EXPECT_EQ(c.LoadHitMap(bad.data(), bad.size()), 0);
    EXPECT_EQ(c.HitTestPortraitMap(-57, 198), -1);
    EXPECT_EQ(c.HitTestPortraitMap(0, 0), -1);
  }
}

TEST_F(CharSelectControllerTest, PointerAtTheMapEdgeKeepsTheFighterButStillConfirms) {
  Start(kModeVersus);
  c.pointer[0] = {318, 0};
  Frame(Keys::kRight);  // 323 clamps nowhere; column 643 lies outside the 640-wide map
  EXPECT_EQ(c.fighter[0], 0);
  c.pointer[0] = {320, 0};
  c.fighter[0] = 4;
  Frame();
  EXPECT_EQ(c.fighter[0], 4);
  c.pointer[0] = {319, 0};
  Frame();
  EXPECT_EQ(c.fighter[0], 0);  // column 639 carries fighter 0 in the fixture
  c.fighter[0] = 4;
  c.pointer[0] = {320, 10};
  c.hitMap.assign(c.hitMap.size(), 0);
  ConfirmWith(0, Keys::kDecide);
  EXPECT_EQ(c.slotState[0], uint32_t(C::kSlotConfirmed));
  EXPECT_EQ(c.fighter[0], 4);
}

TEST_F(CharSelectControllerTest, ColourKeysAndTheSubStepMoveTakenColoursOn) {
  Start(kModeVersus);
  // Both on fighter 0 with the first confirm key: the second gets colour 1.
  c.fighter[1] = 0;
  c.pointer[1] = C::kPortraitPositions[0];
  ConfirmWith(0, Keys::kDecide);
  ConfirmWith(1, Keys::kDecide);
  EXPECT_EQ(c.colour[0], 0u);
  EXPECT_EQ(c.colour[1], 1u);
  // In the sub-step a taken 11 becomes 0.
  Start(kModeVersus);
  c.fighter[1] = 0;
  c.slotState[0] = C::kSlotConfirmed;
  c.colour[0] = 11;
  c.colourMode[1] = 1;
  c.colour[1] = 11;
  ConfirmWith(1, Keys::kDecide);
  EXPECT_EQ(c.colour[1], 0u);
}

TEST_F(CharSelectControllerTest, ColourBrowsingSkipsLockedSecondRowColours) {
  struct Case {
    uint32_t from, key;
    bool secondRowUnlocked;
    uint32_t to;
  } cases[] = {
      {23, Keys::kDown, true, 0},  {0, Keys::kUp, true, 23},   {0, Keys::kUp, false, 11},
      {11, Keys::kDown, true, 12}, {11, Keys::kDown, false, 0}, {5, Keys::kRight, true, 17},
      {5, Keys::kRight, false, 5}, {17, Keys::kLeft, true, 5},  {4, Keys::kDown, false, 5},
  };
  for (const Case& k : cases) {
    Start(kModeVersus);
    c.fighter[0] = 14;
    Unlock(14, k.secondRowUnlocked);
    c.colourMode[0] = 1;
    c.colour[0] = k.from;
    Frame(k.key);
    EXPECT_EQ(c.colour[0], k.to) << k.from << " key " << k.key;
    EXPECT_EQ(c.inputDelay[0], (k.from >= 12) != (k.to >= 12) ? 30 : 0) << k.from;
  }
}

TEST_F(CharSelectControllerTest, RandomCellDrawsAnotherFighterOnItsSlotsFrames) {
  Start(kModeVersus);
  VX_Random::CreateGenerators(2);
  VX_Random::GetTable()[0].Seed(7);
  for (uint32_t s = 0; s < 2; ++s) {
    c.pointer[s] = {0, 0};
    c.fighter[s] = 3;
  }
  for (uint32_t frame = 48; frame < 48 + 16; ++frame) {
    c.frameCounter = frame;
    const int32_t before[2] = {c.fighter[0], c.fighter[1]};
    Frame();
    for (uint32_t s = 0; s < 2; ++s) {
      if (frame % 8 == 4 * s) EXPECT_NE(c.fighter[s], before[s]) << frame;
      else EXPECT_EQ(c.fighter[s], before[s]) << frame;
    }
  }
  // With no other portrait enabled the fighter stays.
  for (uint32_t f = 0; f < 19; ++f) c.portraitEnabled[f] = f == 5;
  c.fighter[0] = 5;
  c.frameCounter = 64;
  Frame();
  EXPECT_EQ(c.fighter[0], 5);
}

TEST_F(CharSelectControllerTest, OnePlayerChoosesTheComputersSlotThenStageAndStepsBack) {
  Start(kModeTraining, false);
  ASSERT_EQ(c.playerState[0], uint32_t(C::kChoosingSlot));
  ASSERT_EQ(c.playerState[1], uint32_t(C::kIdle));
  ConfirmWith(0, Keys::kDecide);
  EXPECT_EQ(c.playerSlot[0], 1u);
  EXPECT_EQ(c.slotState[1], uint32_t(C::kSlotChoosing));
  ConfirmWith(0, Keys::kDecide);
  EXPECT_EQ(c.playerState[0], uint32_t(C::kChoosingStage));
  EXPECT_EQ(c.flags & C::kStageWindows, C::kStageWindows);
  // Cancel: stage -> the computer's slot -> the own slot.
  Press(0, Keys::kBack);
  EXPECT_EQ(c.playerState[0], uint32_t(C::kChoosingSlot));
  EXPECT_EQ(c.playerSlot[0], 1u);
  EXPECT_EQ(c.flags & C::kStageWindows, 0u);
  EXPECT_EQ(c.inputDelay[0], 30);
  Press(0, Keys::kBack);
  EXPECT_EQ(c.playerSlot[0], 0u);
  EXPECT_EQ(c.slotState[1], uint32_t(C::kSlotFree));
  EXPECT_EQ(c.slotState[0], uint32_t(C::kSlotChoosing));
  // Nothing left to step back: the question for the pad of side 0.
  Frame(Keys::kBack);
  EXPECT_EQ(c.dialogRequest, GAME_GetGameWork().GetSideValue(0));
}

// Inside the network mode (a training a room waits in, or a waiting battle of the network
// menus) the question names the way back, and yes ends the screen with the return flag
// instead of asking for the main menu; outside it yes asks for the main menu.
TEST_F(CharSelectControllerTest, TheQuestionLeadsBackIntoTheNetworkModeWhileItRuns) {
  using W = GAME_CNetworkModeWork;
  GAME_CNetworkModeWork* network = GAME_GetNetworkModeWork();
  GAME_CNetworkSession* session = GAME_GetNetworkSession();
  const struct {
    uint32_t step;
    bool inRoom;
    const char* text;
    bool back;
  } cases[] = {{W::kPlayerTrainingWait, true, "NTWK_DoYouGoBackToRoom", true},
               {W::kRankBattleWait, false, "NTWK_DoYouGoBackToNetworkMenu", true},
               {W::kNone, false, "BTPM_ReturnToMainMenuYesNo", false},
               {W::kTaskEnd, false, "BTPM_ReturnToMainMenuYesNo", false}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.text);
    network->stepId = k.step;
    session->Reinitialise();
    if (k.inRoom) session->room.state = GAME_CRoomBlock::kInRoom;
    GAME_GetGameWork().RequestedTopMode = 0;
    MsgWindow_ResetAll();
    Start(kModeTraining, false);
    Frame(Keys::kBack);
    ASSERT_GE(c.dialogRequest, 0);
    Frame();
    MsgWindow* window = GetMessageWindow(0);
    ASSERT_TRUE(MsgWindow_IsOpen(window));
    EXPECT_STREQ(window->request.text.text, k.text);
    window->Answer(1);
    EXPECT_EQ(Frame(), 0);
    EXPECT_EQ((c.flags & C::kReturnToNetwork) != 0, k.back);
    EXPECT_EQ(GAME_GetGameWork().RequestedTopMode, k.back ? 0u : 2u);
  }
  network->stepId = W::kNone;
  session->Reinitialise();
  GAME_GetGameWork().RequestedTopMode = 0;
  MsgWindow_ResetAll();
}

TEST_F(CharSelectControllerTest, CpuLevelSubStepFollowsTheComputersFighterInMode5) {
  Start(kModeSingleBattle, false);
  ConfirmWith(0, Keys::kDecide);
  ASSERT_EQ(c.playerSlot[0], 1u);
  ConfirmWith(0, Keys::kDecide);
  EXPECT_EQ(c.cpuLevelSelect[1], 1u);
  Press(0, Keys::kRight);
  Press(0, Keys::kRight);
  Press(0, Keys::kRight);  // 2 -> 3 -> 4 -> 0
  EXPECT_EQ(c.cpuLevel[1], 0u);
  Press(0, Keys::kLeft);
  EXPECT_EQ(c.cpuLevel[1], 4u);
  Press(0, Keys::kDecide);
  EXPECT_EQ(c.slotState[1], uint32_t(C::kSlotConfirmed));
  EXPECT_TRUE(c.IsSelectionComplete());
}

TEST_F(CharSelectControllerTest, AJoinTakesTheSlotOver) {
  Start(kModeTraining, false);
  ConfirmWith(0, Keys::kDecide);
  ASSERT_EQ(c.playerSlot[0], 1u);
  c.countdownFrames = 100;
  c.JoinPlayer(1);
  EXPECT_EQ(c.playerState[1], uint32_t(C::kChoosingSlot));
  EXPECT_EQ(c.playerSlot[1], 1u);
  EXPECT_EQ(c.playerState[0], uint32_t(C::kChoosingStage));
  EXPECT_EQ(c.cpu[1], 0u);
  // A join of a confirmed slot takes it off every step-back list.
  Start(kModeTraining, false);
  ConfirmWith(0, Keys::kDecide);
  ConfirmWith(0, Keys::kDecide);
  c.JoinPlayer(1);
  EXPECT_EQ(c.stepBackCount[0], 1u);
  EXPECT_EQ(c.stepBackList[0][0], 0);
  EXPECT_EQ(c.stepBackList[0][1], -1);
}

TEST_F(CharSelectControllerTest, CountdownRunsOutAndCompletesEveryOpenChoice) {
  Start(kModeSinglePlayer);
  c.colour[0] = 20;  // locked: becomes 0
  c.fighter[1] = c.fighter[0];
  c.pointer[1] = c.pointer[0];
  c.colour[1] = 20;
  c.countdownFrames = 2;
  Frame();
  EXPECT_EQ(c.seconds, 1u);
  Frame();
  EXPECT_EQ(c.seconds, 0u);
  EXPECT_EQ(c.slotState[0], uint32_t(C::kSlotConfirmed));
  EXPECT_EQ(c.slotState[1], uint32_t(C::kSlotConfirmed));
  EXPECT_EQ(c.colour[0], 0u);
  EXPECT_EQ(c.colour[1], 1u);
  EXPECT_EQ(c.stagePhase, uint32_t(C::kNoStage));
  EXPECT_EQ(c.finished, 1u);
  // An open stage choice is decided with the entries under the cursors.
  Start(kModeTraining);
  c.flags |= C::kCountdown;
  c.stageCursor = 5;
  c.countdownFrames = 1;
  Frame();
  EXPECT_EQ(c.stagePhase, uint32_t(C::kStageDecided));
  EXPECT_EQ(c.stageCursor, 5u);
  EXPECT_EQ(c.finished, 1u);
  // The abyss never counts: 99 stays.
  Start(kModeAbyss);
  for (int i = 0; i < 10; ++i) Frame();
  EXPECT_EQ(c.seconds, 99u);
  EXPECT_EQ(c.flags & C::kCountdown, 0u);
}

TEST_F(CharSelectControllerTest, AnswersOneExactly101FramesAfterTheLastChoice) {
  Start(kModeArcade, false);
  Frame(Keys::kDecide);
  ASSERT_EQ(c.finished, 1u);
  GAME_GetGameWork().Flags |= 0x1;
  int frames = 1;
  while (!Frame() && frames < 200) ++frames;
  EXPECT_EQ(frames, 101);
  EXPECT_EQ(GAME_GetGameWork().Flags & 0x1, 0u);
}

TEST_F(CharSelectControllerTest, JoinFlagOpensAtFrame45) {
  Start(kModeArcade, false);
  c.frameCounter = 0;
  for (int i = 0; i < 45; ++i) Frame();
  EXPECT_EQ(GAME_GetGameWork().Flags & 0x1, 0u);
  Frame();
  EXPECT_EQ(GAME_GetGameWork().Flags & 0x1, 0x1u);
}

}  // namespace
