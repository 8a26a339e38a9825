/*
 * Drives a key controller one frame at a time with hand-made button masks and checks what its
 * queries read from the recorded history. The tests set the held mask through ScriptedKeys, step,
 * then ask for triggers, releases, repeats, hold lengths and direction patterns. The last test
 * puts two such pads behind a system manager and asks the same through the per-player queries,
 * which also depend on UI focus and on the current side.
 */
#include "game/framework/key_controler.h"

#include <gtest/gtest.h>

#include "Scene/Consumer/cons_UIFocusStack.h"
#include "game/framework/game_work.h"
#include "game/framework/key_queries.h"
#include "game/framework/system_manager.h"
#include "game/framework/test/mask_keys.h"

namespace {

class ScriptedKeys : public MaskKeys {
 public:
  // A mask held for several frames lengthens one history entry; a new entry starts when the mask
  // changes.
  void Step(uint32_t mask, int frames = 1) {
    held = mask;
    for (int i = 0; i < frames; ++i) UpdateHistory();
  }
};

constexpr uint32_t A = 1u << 14, B = 1u << 13;

TEST(KeyControler, MasksAndOppositeDirections) {
  ScriptedKeys k;
  k.Step(kMaskUp | kMaskDown | kMaskRight);
  EXPECT_EQ(k.TestOn(0xFFFFFFFF), kMaskRight);
  EXPECT_EQ(k.rawMask, kMaskRight);
  EXPECT_EQ(k.TestTrigger(0xFFFFFFFF), kMaskRight);
  // Left and right cancel here, so right counts as released although its bit is still held.
  k.Step(kMaskRight | kMaskLeft | A);
  EXPECT_EQ(k.TestOn(0xFFFFFFFF), A);
  EXPECT_EQ(k.TestTrigger(0xFFFFFFFF), A);
  EXPECT_EQ(k.TestRelease(0xFFFFFFFF), kMaskRight);
  // An injected mask is taken as it is, opposites included; bits past the count are dropped.
  k.injectedMask = kMaskUp | kMaskDown | (1u << 30);
  // The injection lasts for one step, which clears the flag. Bit 30 lies past the 26 buttons that
  // MaskKeys sets up, and rawMask still shows the device: right and left cancelled, A left.
  k.injectionPending = 1;
  k.UpdateHistory();
  EXPECT_EQ(k.TestOn(0xFFFFFFFF), kMaskUp | kMaskDown);
  EXPECT_EQ(k.injectionPending, 0u);
  EXPECT_EQ(k.rawMask, A);
}

TEST(KeyControler, HistoryKeepsTheLastFiftyChanges) {
  ScriptedKeys k;
  // A and B alternate so that each step opens an entry, held for 2, 3 or 1 frames in turn.
  for (uint32_t i = 1; i <= 60; ++i) k.Step(i & 1 ? A : B, static_cast<int>(i % 3) + 1);
  const GAME_CKeyRingBuffer* entry = k.Newest();
  // Steps 60 down to 11 are the fifty entries kept; one more Older goes round the ring to the
  // newest.
  for (uint32_t i = 60; i > 10; --i) {
    EXPECT_EQ(entry->mask, i & 1 ? A : B) << i;
    EXPECT_EQ(entry->frames, i % 3 + 1) << i;
    entry = GAME_KeyControler::Older(entry);
  }
  EXPECT_EQ(entry, k.Newest());
  k.ResetHistory();
  EXPECT_EQ(k.Newest()->frames, 0u);
  EXPECT_EQ(k.TestOn(0xFFFFFFFF), 0u);
}

TEST(KeyControler, ASavedStateComesBackWithItsHistoryAndMasks) {
  ScriptedKeys k;
  for (uint32_t i = 1; i <= 7; ++i) k.Step(i & 1 ? A : B, static_cast<int>(i % 3) + 1);
  GAME_KeyControler::State saved;
  k.SaveState(&saved);
  const GAME_CKeyRingBuffer* newest = k.Newest();
  const uint32_t pressed = k.pressedMask, frames = k.GetHeldFrames();
  // Past the end of the ring and back.
  for (uint32_t i = 0; i < 60; ++i) k.Step(i & 1 ? kMaskUp : kMaskDown);
  // Sixty changes have overwritten the whole ring of fifty, so the restore has to bring back the
  // entries as well as the position.
  k.RestoreState(saved);
  EXPECT_EQ(k.Newest(), newest);
  EXPECT_EQ(k.GetHeldFrames(), frames);
  EXPECT_EQ(k.pressedMask, pressed);
  const GAME_CKeyRingBuffer* entry = k.Newest();
  for (uint32_t i = 7; i >= 1; --i) {
    EXPECT_EQ(entry->mask, i & 1 ? A : B) << i;
    EXPECT_EQ(entry->frames, i % 3 + 1) << i;
    entry = GAME_KeyControler::Older(entry);
  }
  // The next step goes on from the saved history.
  k.Step(A);
  // A was already held when the state was saved, so it is no new press and its count goes from 2
  // to 3.
  EXPECT_EQ(k.TestTrigger(0xFFFFFFFF), 0u);
  EXPECT_EQ(k.GetHeldFrames(), frames + 1);
}

TEST(KeyControler, RepeatCountsFromTheLatestChange) {
  ScriptedKeys k;
  k.Step(A);
  EXPECT_EQ(k.TestRepeat(A, 8, 4), 1);
  for (uint32_t frames = 2; frames <= 20; ++frames) {
    k.Step(A);
    // With a delay of 8 and an interval of 4 the first repeat comes at frame 8 + 4 = 12, not at 8.
    const bool want = frames == 12 || frames == 16 || frames == 20;
    EXPECT_EQ(k.TestRepeat(A, 8, 4), want ? 1 : 0) << frames;
  }
  k.Step(A | B);  // another button starts a new entry
  EXPECT_EQ(k.TestRepeat(A, 8, 4), 0);
  EXPECT_EQ(k.GetHeldFrames(), 1u);
  // Eleven more frames bring the new entry to 12, where the repeat fires again.
  k.Step(A | B, 11);
  EXPECT_EQ(k.TestRepeat(A, 8, 4), 1);
}

TEST(KeyControler, DownThenUp) {
  ScriptedKeys k;
  k.Step(0, 20);
  k.Step(kMaskDown, 5);
  k.Step(kMaskUp);
  EXPECT_EQ(k.IsDownThenUp(), 1);
  k.Step(kMaskUp);
  EXPECT_EQ(k.IsDownThenUp(), 0);  // up held too long
  // The pattern also fails on a gap of 12 frames between down and up, and on down held for 12.
  k.Step(kMaskDown, 5);
  k.Step(0, 12);
  k.Step(kMaskUp);
  EXPECT_EQ(k.IsDownThenUp(), 0);
  k.Step(kMaskDown, 12);
  k.Step(kMaskUp);
  EXPECT_EQ(k.IsDownThenUp(), 0);
  EXPECT_EQ(k.IsForwardHeld(0), 0u);
  k.Step(kMaskLeft);
  // The argument turns the facing round: left is forward for 1 and back for 0.
  EXPECT_EQ(k.IsForwardHeld(1), kMaskLeft);
  EXPECT_EQ(k.IsBackHeld(0), kMaskLeft);
}

TEST(KeyControler, ExternallyDrivenOnlyRefreshesTheRawMask) {
  ScriptedKeys k;
  k.externallyDriven = 1;
  k.held = kMaskUp | kMaskDown | A;
  k.Update();
  // On this path opposite directions stay in rawMask, and no history is recorded.
  EXPECT_EQ(k.rawMask, kMaskUp | kMaskDown | A);
  EXPECT_EQ(k.Newest()->frames, 0u);
  EXPECT_EQ(k.TestTrigger(0xFFFFFFFF), 0u);
  k.externallyDriven = 0;
  k.Update();
  EXPECT_EQ(k.TestOn(0xFFFFFFFF), A);
}

TEST(KeyQueries, FocusBlockAndCurrentSide) {
  ScriptedKeys pad0, pad1;
  VX_SystemManager manager;
  manager.menuKey[0] = &pad0;
  manager.menuKey[1] = &pad1;
  VX_SetSystemManager(&manager);
  VX_String32 menu, other;
  menu.Assign("menu");
  other.Assign("other");
  PushUIExclusiveName(menu);

  pad1.Step(A);
  // Button numbers are logical: 1, 3 and 12 accept A, 4 accepts B. Player 7 and button 99 are out
  // of range and read as not pressed.
  EXPECT_NE(GAME_IsKeyTrigger(1, 1, menu), 0u);
  EXPECT_NE(GAME_IsKeyTrigger(1, 3, menu), 0u);
  EXPECT_EQ(GAME_IsKeyTrigger(1, 2, menu), 0u);
  EXPECT_EQ(GAME_IsKeyTrigger(0, 1, menu), 0u);
  EXPECT_EQ(GAME_IsKeyTrigger(1, 1, other), 0u);
  EXPECT_NE(GAME_IsKeyOnAny(1, 3), 0u);
  EXPECT_EQ(GAME_IsKeyTrigger(7, 1, menu), 0u);
  EXPECT_EQ(GAME_IsKeyOn(1, 99, menu), 0u);

  // Pad 0 is never stepped, so a nonzero answer can only come from the pad of side 1.
  GAME_GetGameWork().CurrentSide = 1;
  EXPECT_NE(GAME_IsKeyOn(kCurrentSidePlayer, 12, menu), 0u);
  EXPECT_EQ(GAME_IsKeyRepeat(kCurrentSidePlayer, 12, menu), 1);
  pad1.Step(B);
  EXPECT_NE(GAME_IsKeyOn(kCurrentSidePlayer, 4, menu), 0u);

  GetUIInputState()->BlockInput();
  EXPECT_EQ(GAME_IsKeyOn(1, 4, menu), 0u);
  EXPECT_EQ(GAME_IsKeyOnAny(1, 4), 0u);
  GetUIInputState()->ResetUIState();
  PushUIExclusiveName(menu);

  // Nonzero start values show that the call clears both outputs even when it returns 0.
  int32_t a = 5, b = 6;
  EXPECT_EQ(GAME_CallKeyOwner15(&a, &b, other), 0);
  EXPECT_EQ(a + b, 0);
  EXPECT_EQ(GAME_CallKeyOwner(0, 0, 10, 10, menu), 0);

  PopUIExclusiveName(menu);
  GAME_GetGameWork().CurrentSide = 0;
  // The manager and pads are locals, so the global pointer must be cleared before they go.
  VX_SetSystemManager(nullptr);
}

}  // namespace
