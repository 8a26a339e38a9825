// The persistent layer: its loading from the preloaded slots, the now-loading indicator
// that shows only while a scene loads, and the break-in indicator's signal and end.
#include <cstring>

#include "engine/core/file_slot_table.h"
#include "game/modes/abyss_mode.h"
#include "game/ui/etc_static.h"
#include "game/ui/test/etc_fixture.h"

namespace {

class EtcStatic : public EtcTest {
 protected:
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
  loading->kind = ETCObjectStatic_CBase::kLoadingIndicator;
  EXPECT_TRUE(Frame(1).empty());
  // A scene in a loading phase sets the bit; the next layer-1 frame shows and clears it.
  manager->stateBits |= GAME_CETCManager::kSceneLoading;
  EXPECT_EQ(Frame(1).size(), 1u);
  EXPECT_EQ(manager->stateBits, 0u);
  EXPECT_TRUE(Frame(1).empty()) << "the first frame of the run phase hides it again";
  manager->stateBits |= GAME_CETCManager::kSceneLoading;
  manager->Update(0);
  EXPECT_NE(manager->stateBits, 0u) << "only the persistent layer's update clears the bit";
}

TEST_F(EtcStatic, TheBreakIsSignalledOnlyByTheScriptAndEndsWhenAcknowledged) {
  LoadIndicators();
  ETCStatic_BeginBreakIntoMain();
  GAME_CETCObjParam* indicator = manager->First(1);
  ASSERT_NE(indicator, nullptr);
  EXPECT_EQ(indicator->kind, ETCObjectStatic_CBase::kBreakIndicator);
  Frame(1);
  ASSERT_EQ(Count(1), 3u);
  for (GAME_CETCObjParam* child = GAME_CETCManager::Next(indicator); child; child = GAME_CETCManager::Next(child))
    EXPECT_EQ(child->kind, ETCObjectStatic_CBase::kBreakIndicator);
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
  Run(3, 1);
  EXPECT_EQ(Count(1), 0u) << "switch 0 cleared, every loop runs out";
}

TEST_F(EtcStatic, InAbyssModeAnAcknowledgedBreakDeletesTheIndicatorsAndTheirLayerFollowsTheOverlay) {
  LoadIndicators();
  GAME_GetGameWork().GameMode = kModeAbyss;
  GetAbyssState()->abyssLayerFlag = 1;
  ETCStatic_BeginBreakIntoMain();
  GAME_CETCObjParam* indicator = manager->First(1);
  manager->staticSet.currentObject = indicator;
  manager->staticSet.SetIndicatorLayer();
  EXPECT_EQ(indicator->renderLayer, 41u);
  GetAbyssState()->abyssLayerFlag = 0;
  manager->staticSet.SetIndicatorLayer();
  EXPECT_EQ(indicator->renderLayer, 135u);
  Frame(1);
  ETCStatic_SetBreakState();
  Frame(1);
  EXPECT_EQ(indicator->deleted, 1u);
  Frame(1);
  EXPECT_EQ(Count(1), 0u);
}

TEST_F(EtcStatic, TheLayerLoadsFromTheTwoPreloadedPacks) {
  const kit::Bytes images = kit::WritePac({{"spin.hip", Image(8, 8)}});
  const kit::Bytes animations = kit::WritePac({{"a.jon", kit::WriteUiLayout({{"spin.bmp"}, {}, {}})}});
  const kit::Bytes script = kit::WriteUiScript({{{"NowLoadingMain", {Ui("Wait", {9})}}}, {}});
  const kit::Bytes imagePack = kit::WritePac({{"static_img.pac", images}});
  const kit::Bytes staticPack = kit::WritePac({{"animations.pac", animations}, {"static.etc", script}});
  GAME_CFileSlotTable* slots = GAME_GetFileSlotTable();
  for (auto [slot, bytes] : {std::pair{11u, &imagePack}, std::pair{1u, &staticPack}}) {
    ASSERT_EQ(slots->Store(slot, uint32_t(bytes->size())), 1);
    std::memcpy(slots->GetBuffer(slot), bytes->data(), bytes->size());
  }
  const uint32_t before = manager->animationFileCount[1];
  ASSERT_EQ(GAME_LoadStaticUILayer(), 1);
  uint32_t list = GAME_CETCObjParam::kNoList;
  EXPECT_EQ(manager->GetTextureInfo("spin.hip", &list, nullptr, nullptr, nullptr), 1);
  EXPECT_NE(VX_TextureListTable::Get()->Get(list), nullptr);
  EXPECT_EQ(manager->animationFileCount[1], before + 1);
  EXPECT_NE(Create("NowLoadingMain", 1), nullptr);

  ASSERT_EQ(slots->Store(1, 64), 1);
  EXPECT_EQ(GAME_LoadStaticUILayer(), 0);
  slots->FreeAll();
}

}  // namespace
