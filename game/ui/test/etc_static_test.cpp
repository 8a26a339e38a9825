// The persistent layer: its loading from the preloaded slots, the now-loading indicator
// that shows only while a scene loads, and the break-in indicator's signal and end.
#include <array>
#include <cstring>
#include <vector>

#include "engine/core/file_request.h"
#include "engine/core/file_slot_table.h"
#include "game/framework/scene_base.h"
#include "game/modes/abyss_mode.h"
#include "game/ui/etc_static.h"
#include "game/ui/test/etc_fixture.h"

namespace {

class EtcStatic : public EtcTest {
 protected:
  // Loads three entries into layer 1 with one 16 by 16 sprite as animation 0. "BreakIntoMain"
  // makes two children on entry 2 ("Glow"), the first with animation -1 and the second with
  // animation 0. JumpIfSwitch takes a label and then a switch, so both "BreakIntoMain" and "Glow"
  // loop for as long as their switch 0 is set.
  void LoadIndicators() {
    kit::UiLayout layout;
    layout.images = {"spin.bmp"};
    layout.parts = {{{0, 0, 16, 16}, {-8, -8, 16, 16}}};
    Load({{{"NowLoadingMain", {Ui("ChangeAnimation", {0}), Ui("SetLabel", {0}), Ui("Wait", {5}), Ui("JumpToLabel", {0})}},
           {"BreakIntoMain",
            {Ui("CreateIndicatorChild", {2, -1}), Ui("CreateIndicatorChild", {2, 0}), Ui("Wait", {40}), Ui("SignalBreak"),
             Ui("SetLabel", {0}), Ui("Wait", {1}), Ui("JumpIfSwitch", {0, 0})}},
           {"Glow", {Ui("SetLabel", {0}), Ui("Wait", {1}), Ui("JumpIfSwitch", {0, 0})}}},
          {}},
         {layout}, {{"spin.hip", Image(16, 16)}}, 1);
  }
};

TEST_F(EtcStatic, TheNowLoadingIndicatorShowsOnlyInFramesAfterASceneLoaded) {
  LoadIndicators();
  GAME_CETCObjParam* loading = Create("NowLoadingMain", 1);
  // The object was created by name like any other, so the test marks its kind by hand.
  loading->kind = ETCObjectStatic_CBase::kLoadingIndicator;
  EXPECT_TRUE(Frame(1).empty());
  // A scene in a loading phase sets the bit; the next layer-1 frame shows and clears it.
  manager->stateBits |= GAME_CETCManager::kSceneLoading;
  EXPECT_EQ(Frame(1).size(), 1u);
  EXPECT_EQ(manager->stateBits, 0u);
  EXPECT_TRUE(Frame(1).empty()) << "the first frame of the run phase hides it again";
  manager->stateBits |= GAME_CETCManager::kSceneLoading;
  // Updates layer 0, which must leave the bit for layer 1 to find.
  manager->Update(0);
  EXPECT_NE(manager->stateBits, 0u) << "only the persistent layer's update clears the bit";
}

TEST_F(EtcStatic, TheBreakIsSignalledOnlyByTheScriptAndEndsWhenAcknowledged) {
  LoadIndicators();
  ETCStatic_BeginBreakIntoMain();
  GAME_CETCObjParam* indicator = manager->First(1);
  ASSERT_NE(indicator, nullptr);
  EXPECT_EQ(indicator->kind, ETCObjectStatic_CBase::kBreakIndicator);
  // This frame runs the script up to its wait of 40, which creates the children. With the 39
  // silent frames below, the signal comes on frame 1 + 39 + 1 = 41.
  Frame(1);
  ASSERT_EQ(Count(1), 3u);
  for (GAME_CETCObjParam* child = GAME_CETCManager::Next(indicator); child; child = GAME_CETCManager::Next(child))
    EXPECT_EQ(child->kind, ETCObjectStatic_CBase::kBreakIndicator);
  // Children follow their parent in creation order, so the first one after the indicator is the
  // one made with animation -1.
  EXPECT_EQ(GAME_CETCManager::Next(indicator)->layout.GetChunkCount(), 0u) << "no animation for a negative number";
  EXPECT_EQ(GAME_CETCManager::Next(GAME_CETCManager::Next(indicator))->layout.GetChunkCount(), 1u);
  for (int frame = 0; frame < 39; ++frame) {
    Frame(1);
    ASSERT_EQ(ETCStatic_IsBreakSignalled(), 0) << frame;
  }
  Frame(1);
  EXPECT_EQ(ETCStatic_IsBreakSignalled(), 1);
  Run(20, 1);
  EXPECT_EQ(Count(1), 3u) << "the indicator holds until the break is acknowledged";
  ETCStatic_SetBreakState();
  EXPECT_EQ(ETCStatic_IsBreakSignalled(), 0);
  // Each loop tests its switch after a one-frame wait, so a few frames are enough for all three
  // scripts to end.
  Run(3, 1);
  EXPECT_EQ(Count(1), 0u) << "switch 0 cleared, every loop runs out";
}

TEST_F(EtcStatic, InAbyssModeAnAcknowledgedBreakDeletesTheIndicatorsAndTheirLayerFollowsTheOverlay) {
  LoadIndicators();
  GAME_GetGameWork().GameMode = kModeAbyss;
  GetAbyssState()->abyssLayerFlag = 1;
  ETCStatic_BeginBreakIntoMain();
  GAME_CETCObjParam* indicator = manager->First(1);
  // SetIndicatorLayer works on the set's current object. No script command is running here to
  // select one, so the test does it.
  manager->staticSet.currentObject = indicator;
  manager->staticSet.SetIndicatorLayer();
  EXPECT_EQ(indicator->renderLayer, 41u);
  GetAbyssState()->abyssLayerFlag = 0;
  manager->staticSet.SetIndicatorLayer();
  EXPECT_EQ(indicator->renderLayer, 135u);
  // Lets the script create its children first, so that the acknowledged break has all three
  // objects to delete.
  Frame(1);
  ETCStatic_SetBreakState();
  Frame(1);
  // Deletion takes two steps: one frame marks the object, which can still be read here, and the
  // next one frees it. The pointer must not be used after that.
  EXPECT_EQ(indicator->deleted, 1u);
  Frame(1);
  EXPECT_EQ(Count(1), 0u);
}

TEST_F(EtcStatic, TheLayerLoadsFromTheTwoPreloadedPacks) {
  const kit::Bytes images = kit::WritePac({{"spin.hip", Image(8, 8)}});
  const kit::Bytes animations = kit::WritePac({{"a.jon", kit::WriteUiLayout({{"spin.bmp"}, {}, {}})}});
  const kit::Bytes script = kit::WriteUiScript({{{"NowLoadingMain", {Ui("Wait", {9})}}}, {}});
  // The preloaded files are packs within packs: the images sit in an inner pack of their own,
  // while the static pack holds the animation pack next to the bare script.
  const kit::Bytes imagePack = kit::WritePac({{"static_img.pac", images}});
  const kit::Bytes staticPack = kit::WritePac({{"animations.pac", animations}, {"static.etc", script}});
  GAME_CFileSlotTable* slots = GAME_GetFileSlotTable();
  // Slot 11 takes the images and slot 1 the animations and script. Store has to come first, as it
  // makes the buffer of the given size that the copy fills.
  for (auto [slot, bytes] : {std::pair{11u, &imagePack}, std::pair{1u, &staticPack}}) {
    ASSERT_EQ(slots->Store(slot, uint32_t(bytes->size())), 1);
    std::memcpy(slots->GetBuffer(slot), bytes->data(), bytes->size());
  }
  const uint32_t before = manager->animationFileCount[1];
  ASSERT_EQ(GAME_LoadStaticUILayer(), 1);
  // Starts as "no list", so the lookup in the texture table below succeeds only if GetTextureInfo
  // filled in a real one.
  uint32_t list = GAME_CETCObjParam::kNoList;
  EXPECT_EQ(manager->GetTextureInfo("spin.hip", &list, nullptr, nullptr, nullptr), 1);
  EXPECT_NE(VX_TextureListTable::Get()->Get(list), nullptr);
  EXPECT_EQ(manager->animationFileCount[1], before + 1);
  EXPECT_NE(Create("NowLoadingMain", 1), nullptr);

  // Slot 1 now has a 64-byte buffer with no pack copied into it, and the load must report failure.
  ASSERT_EQ(slots->Store(1, 64), 1);
  EXPECT_EQ(GAME_LoadStaticUILayer(), 0);
  slots->FreeAll();
}


// The same layer run from a script assembled word by word from the file's byte layout,
// with the opcodes and argument counts as the layer defines them (not through the content
// kit, whose command names come from the program's own table).
namespace hand {

using Command = std::array<int32_t, 8>;  // opcode, then seven argument words
struct Entry {
  const char* name;
  std::vector<Command> commands;
};

constexpr int32_t kWait = 13, kChangeAnimation = 14, kSetLabel = 17, kJumpToLabel = 18, kJumpIfSwitch = 19,
                  kLoop = 20;
constexpr int32_t kChild = 228, kLayer = 229, kSignal = 230, kNothing = 231;

// Lays out header, entry table, command block and an empty name section in that order. For the
// fixture's three entries with 4, 12 and 3 commands, the table starts at 48, the block at 48 + 3 *
// 40 = 168, and the file ends at 168 + 19 * 32 = 776.
std::vector<uint8_t> Assemble(const std::vector<Entry>& entries) {
  std::vector<uint32_t> words(12, 0);  // eleven header words, padded to 48 bytes
  uint32_t commands = 0;
  for (const Entry& e : entries) commands += uint32_t(e.commands.size());
  const uint32_t entryTable = 48, block = entryTable + 40 * uint32_t(entries.size());
  words[2] = uint32_t(entries.size());
  words[4] = entryTable;
  words[6] = block;
  // Word 9, the name count, stays 0, and both name offsets point at the very end of the file,
  // which is still inside its bounds.
  words[8] = words[10] = block + 32 * commands;  // no names
  // Entries store the index of their first command within the shared block, so this runs on from
  // entry to entry: 0, 4 and 16 for the fixture's script.
  uint32_t first = 0;
  for (const Entry& e : entries) {
    // The name field is 32 bytes, and its zero fill supplies the terminator that the copy leaves
    // out. A name may therefore have at most 31 characters.
    uint32_t name[8] = {};
    std::memcpy(name, e.name, std::strlen(e.name));
    words.insert(words.end(), name, name + 8);
    words.push_back(first);
    words.push_back(uint32_t(e.commands.size()));
    first += uint32_t(e.commands.size());
  }
  // Commands must be written in the same order as the entries above, or the first-command indices
  // would point into another entry's commands.
  for (const Entry& e : entries)
    for (const Command& c : e.commands)
      for (int32_t word : c) words.push_back(uint32_t(word));
  std::vector<uint8_t> bytes(words.size() * 4);
  // Copies the words in the machine's own byte order, which on a little-endian machine gives the
  // low-byte-first words of the file.
  std::memcpy(bytes.data(), words.data(), bytes.size());
  return bytes;
}

}  // namespace hand

class HandScriptedStaticLayer : public EtcStatic {
 protected:
  // Entry 0 "NowLoadingMain": animation 0, loops forever. Entry 1 "BreakIntoMain": two
  // children on entry 2, then 120 frames of animating before it signals, then holds while
  // switch 0 is set and lingers 10 frames. Entry 2 "Glow": holds while switch 0 is set.
  void SetUp() override {
    EtcStatic::SetUp();
    kit::UiLayout layout;
    layout.images = {"spin.bmp"};
    layout.parts = {{{0, 0, 16, 16}, {-8, -8, 16, 16}}};
    // Loads only the layout and image, with an empty script; the assembled script is attached to
    // layer 1 afterwards and takes its place.
    Load({}, {layout}, {{"spin.hip", Image(16, 16)}}, 1);
    using hand::Command;
    // The loop command goes back to label 0 119 times after the first pass, which makes 120
    // one-frame waits before the signal. Label 1 then starts a second loop, which holds while
    // switch 0 is set.
    script_ = hand::Assemble(
        {{"NowLoadingMain",
          {Command{hand::kChangeAnimation, 0}, Command{hand::kSetLabel, 0}, Command{hand::kWait, 5},
           Command{hand::kJumpToLabel, 0}}},
         {"BreakIntoMain",
          {Command{hand::kLayer}, Command{hand::kChild, 2, -1}, Command{hand::kChild, 2, 0},
           Command{hand::kNothing, 7, 8, 9}, Command{hand::kSetLabel, 0}, Command{hand::kWait, 1},
           Command{hand::kLoop, 0, 0, 119}, Command{hand::kSignal}, Command{hand::kSetLabel, 1},
           Command{hand::kWait, 1}, Command{hand::kJumpIfSwitch, 1, 0}, Command{hand::kWait, 10}}},
         {"Glow", {Command{hand::kSetLabel, 0}, Command{hand::kWait, 1}, Command{hand::kJumpIfSwitch, 0, 0}}}});
    ASSERT_EQ(manager->GetScriptFile(1)->Attach(script_.data(), script_.size()), 1);
  }
  void TearDown() override {
    // The game mode and abyss flag belong to shared state that outlives the fixture, so they are
    // reset for the tests that follow.
    GAME_GetGameWork().GameMode = 0;
    GetAbyssState()->abyssLayerFlag = 0;
    EtcStatic::TearDown();
  }
  // The script is read in place, so these bytes must stay alive and unmoved while the layer uses
  // them. That is why they are a member and not a local of SetUp.
  std::vector<uint8_t> script_;
};

// A scene that waits the given number of frames for its loads.
class LoadingScene : public SCENE_CBase {
 public:
  void RequestLoads() override { NextPhase(); }
  void WaitLoads() override {
    // Moves on exactly once, when the count reaches loadFrames. This must be at least 1: with 0
    // the first comparison would already be 1 against 0 and the wait would not end.
    if (++waited == loadFrames) NextPhase();
  }
  void Build() override { NextPhase(); }
  void Frame() override {}
  void Leave() override {}
  uint32_t loadFrames = 0, waited = 0;
};

TEST_F(HandScriptedStaticLayer, TheLoadingIndicatorShowsWhileASceneWaitsForItsLoadsAndHidesOnItsFirstRunFrame) {
  VX_FileRequestQueue::Get()->Create(4);
  VX_FileRequestQueue::Get()->ErrorCode = 0;
  GAME_CETCObjParam* loading = Create("NowLoadingMain", 1);
  ASSERT_NE(loading, nullptr);
  loading->kind = ETCObjectStatic_CBase::kLoadingIndicator;
  LoadingScene scene;
  scene.loadFrames = 30;
  // The fade controller's task runs before the scene's in a frame; the frame is drawn after both.
  const auto frame = [&] {
    NewFrame();
    manager->Update(1);
    // Read before the scene's update, which may move to the next phase, so the pair names the
    // phase this frame really ran.
    const uint32_t phase = scene.phase;
    scene.Update();
    manager->DrawObject(1);
    return std::pair{phase, !Take().empty()};
  };
  uint32_t waitFrames = 0;
  // The limit of 60 frames keeps a scene that never reaches its run phase from hanging the test;
  // the check for phase 8 below then reports it.
  for (int i = 0; i < 60 && scene.phase < 8; ++i) {
    const auto [phase, drawn] = frame();
    // Phase 6 is the one that waits for the loads, and it must last the scene's 30 frames. Frames
    // of other phases are run but not judged.
    if (phase != 6) continue;
    // The bit a loading frame sets shows from the next frame's layer update on.
    if (++waitFrames > 1) {
      EXPECT_TRUE(drawn) << "frame " << waitFrames << " of the wait for the loads";
    }
  }
  EXPECT_EQ(waitFrames, 30u);
  ASSERT_EQ(scene.phase, 8u);
  for (int i = 0; i < 3; ++i) {
    const auto [phase, drawn] = frame();
    EXPECT_EQ(phase, 8u);
    EXPECT_FALSE(drawn) << "run frame " << i;
  }
  // The indicator is hidden through its flag and still exists, ready for the next load.
  EXPECT_EQ(loading->flags & GAME_CETCObjParam::kVisible, 0u);
}

TEST_F(HandScriptedStaticLayer, TheBreakIsSignalledOnlyWhenTheScriptSaysSoHoweverLongItAnimates) {
  ETCStatic_BeginBreakIntoMain();
  GAME_CETCObjParam* indicator = manager->First(1);
  ASSERT_NE(indicator, nullptr);
  EXPECT_STREQ(manager->GetScriptFile(1)->GetEntry(indicator->entryIndex).name, "BreakIntoMain");
  // The indicator has no parent, while the children it creates carry its handle.
  EXPECT_EQ(indicator->parentHandle, 0u);
  EXPECT_EQ(indicator->kind, ETCObjectStatic_CBase::kBreakIndicator);
  uint32_t frames = 0;
  // The limit ends the loop for a script that never signals, and the check against 1000 below
  // turns that into a failure.
  while (!ETCStatic_IsBreakSignalled() && frames < 1000) {
    Frame(1);
    ++frames;
  }
  EXPECT_GE(frames, 120u) << "the script animates 120 frames before it signals";
  EXPECT_LT(frames, 1000u);
  // Without an acknowledgement switch 0 stays set, so 200 more frames neither clear the signal nor
  // end any of the three scripts.
  Run(200, 1);
  EXPECT_EQ(ETCStatic_IsBreakSignalled(), 1) << "signalled stays signalled until acknowledged";
  EXPECT_EQ(Count(1), 3u);
  // A new break starts unsignalled again.
  ETCStatic_SetBreakState();
  EXPECT_EQ(ETCStatic_IsBreakSignalled(), 0);
  // Beginning again must bring the state back from acknowledged to started, or the new break would
  // not start from the beginning.
  ETCStatic_BeginBreakIntoMain();
  EXPECT_EQ(ETCStatic_IsBreakSignalled(), 0);
  EXPECT_EQ(manager->staticSet.breakState, ETCObjectStatic_CBase::kBreakStarted);
}

TEST_F(HandScriptedStaticLayer, ChildrenAreBreakIndicatorsAndANegativeAnimationLeavesTheLayoutEmpty) {
  ETCStatic_BeginBreakIntoMain();
  GAME_CETCObjParam* indicator = manager->First(1);
  // The children exist only once the indicator's script has run its first frame.
  Frame(1);
  ASSERT_EQ(Count(1), 3u);
  GAME_CETCObjParam* withoutAnimation = GAME_CETCManager::Next(indicator);
  GAME_CETCObjParam* withAnimation = GAME_CETCManager::Next(withoutAnimation);
  for (GAME_CETCObjParam* child : {withoutAnimation, withAnimation}) {
    EXPECT_EQ(child->kind, ETCObjectStatic_CBase::kBreakIndicator);
    EXPECT_EQ(child->parentHandle, indicator->handle);
    EXPECT_STREQ(manager->GetScriptFile(1)->GetEntry(child->entryIndex).name, "Glow");
  }
  EXPECT_EQ(withoutAnimation->layout.GetChunkCount(), 0u);
  EXPECT_EQ(withAnimation->layout.GetChunkCount(), 1u);
  // The parent counts its children whether or not they have an animation.
  EXPECT_EQ(indicator->childCount, 2u);
}

// Command 229 by game mode and the abyss run's layer flag; the acknowledged break by mode.
TEST_F(HandScriptedStaticLayer, TheIndicatorsLayerAndEndFollowTheGameMode) {
  struct Case {
    uint32_t mode, layerFlag, layer;
  };
  // Layer 41 needs both abyss mode and the flag: the flag alone, in mode 0, still gives 135.
  for (const Case c : {Case{kModeAbyss, 1, 41}, Case{kModeAbyss, 0, 135}, Case{0, 1, 135}, Case{2, 0, 135}}) {
    GAME_GetGameWork().GameMode = c.mode;
    GetAbyssState()->abyssLayerFlag = c.layerFlag;
    ETCStatic_BeginBreakIntoMain();
    GAME_CETCObjParam* indicator = manager->First(1);
    // Command 229 is the first in the script, so one frame is enough to set the layer.
    Frame(1);
    EXPECT_EQ(indicator->renderLayer, c.layer) << c.mode << " " << c.layerFlag;
    // Empties the layer so that First(1) finds the next case's indicator and not this one.
    manager->ReleaseAllObjects();
  }

  for (const uint32_t mode : {uint32_t(kModeAbyss), 0u}) {
    GAME_GetGameWork().GameMode = mode;
    // Created before the break, so it heads the list: the indicator is the object after it, and
    // walking on from there reaches just the break's three objects.
    GAME_CETCObjParam* loading = Create("NowLoadingMain", 1);
    loading->kind = ETCObjectStatic_CBase::kLoadingIndicator;
    ETCStatic_BeginBreakIntoMain();
    GAME_CETCObjParam* indicator = GAME_CETCManager::Next(loading);
    // The script signals after its 120 frames of waiting, well inside this limit.
    for (int i = 0; i < 200 && !ETCStatic_IsBreakSignalled(); ++i) Frame(1);
    ASSERT_EQ(Count(1), 4u);
    ETCStatic_SetBreakState();
    Frame(1);
    if (mode == kModeAbyss) {
      for (GAME_CETCObjParam* r = indicator; r; r = GAME_CETCManager::Next(r)) EXPECT_EQ(r->deleted, 1u);
      EXPECT_EQ(loading->deleted, 0u) << "the loading indicator is not a break indicator";
      Frame(1);
      EXPECT_EQ(Count(1), 1u) << "the indicator freed once its children were";
    } else {
      EXPECT_EQ(Count(1), 4u) << "the indicators only had switch 0 cleared";
      for (GAME_CETCObjParam* r = indicator; r; r = GAME_CETCManager::Next(r)) EXPECT_EQ(r->switches[0], 0u);
      // Switch 0 is set on a new object, and acknowledging a break must not clear it on other
      // kinds.
      EXPECT_NE(loading->switches[0], 0u);
      // The children end at their next switch test, but the indicator still waits 10 frames after
      // its loop, so 30 frames leave room for both.
      for (int i = 0; i < 30 && Count(1) > 1; ++i) Frame(1);
      EXPECT_EQ(Count(1), 1u) << "their scripts ran out";
    }
    manager->ReleaseAllObjects();
    // The break state is kept in the manager and not in the objects just released, so it has to be
    // put back separately.
    manager->staticSet.breakState = ETCObjectStatic_CBase::kBreakStarted;
  }
}

}  // namespace
