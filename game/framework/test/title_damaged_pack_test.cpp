// The real program booted on the sample data with its title pack damaged (removed, cut in
// half, zeroed, replaced by garbage), without a graphics device, unpaced, played with a
// scripted pad: the title comes up empty, reaches its menu and still takes a start to the
// main menu; the damage is one line of the error log, naming the file, however often the
// title is built on it. Without the main menu's graphic group and music pack the menu
// still opens, the missing files named.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Scene/Consumer/cons_MainMenu.h"
#include "engine/core/fatal_error.h"
#include "engine/core/file_slot_table.h"
#include "engine/core/pac_archive.h"
#include "engine/core/pac_unpack.h"
#include "engine/core/refusal_log.h"
#include "game/framework/test/garbage_bytes.h"
#include "game/framework/test/booted_program_fixture.h"
#include "Scene/Battle/battle_scene.h"
#include "engine/render/text_queue.h"
#include "game/ui/etc_manager.h"
#include "game/ui/ranking_fonts.h"
#include "game/ui/title_loop.h"

namespace {

constexpr char kTitlePack[] = "data/etc/title.pac";
constexpr int32_t kAttractRankingState = 5;

enum class TitleDamage { kRemoved, kHalf, kZeroed, kGarbage };
const char* const kTitleDamageNames[] = {"Removed", "CutInHalf", "Zeroed", "Garbage"};
void PrintTo(TitleDamage damage, std::ostream* os) { *os << kTitleDamageNames[int(damage)]; }

class TitleDamagedPackTest : public BootedProgramTest, public ::testing::WithParamInterface<TitleDamage> {
 protected:
  void Boot() {
    VX_ResetErrorLog();
    std::remove("assert.txt");
    BootedProgramTest::Boot();
  }

  static std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  static void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
  }
};

// One damage a run: the program boots once per process.
TEST_P(TitleDamagedPackTest, AnEmptyTitleStillTakesStartAndNamesThePackOnce) {
  const std::string path = PathOf(kTitlePack);
  const std::string original = ReadFile(path);
  ASSERT_GT(original.size(), 64u);
  switch (GetParam()) {
    case TitleDamage::kRemoved: std::filesystem::remove(path); break;
    case TitleDamage::kHalf: WriteFile(path, original.substr(0, original.size() / 2)); break;
    case TitleDamage::kZeroed: WriteFile(path, std::string(original.size(), '\0')); break;
    case TitleDamage::kGarbage: {
      const std::vector<uint8_t> bytes = GarbageBytes(original.size());
      WriteFile(path, std::string(bytes.begin(), bytes.end()));
      break;
    }
  }
  Boot();
  ASSERT_TRUE(RunUntil([&] { return SceneRuns<SCENE_CTitleLoop>() && TitleMenuShown(); }))
      << "the title menu never came";
  EXPECT_EQ(GAME_CETCManager::GetInstance()->titleLoopState.objectHandle, 0u) << "an empty title has no objects";

  Press(host::kXPadStart);
  ASSERT_TRUE(RunUntil([&] { return SceneRuns<SCENE_CMainMenu>(); })) << "a start did not reach the main menu";
  // Back to the title, built on the same damaged pack again, once the menu takes keys.
  ASSERT_TRUE(RunUntil([&] { return GetMainMenuWork()->frameCounter > MainMenuWork::kFirstInputFrame; }));
  Press(host::kXPadB);
  ASSERT_TRUE(RunUntil([&] { return SceneRuns<SCENE_CTitleLoop>() && TitleMenuShown(); }))
      << "the main menu did not lead back to the title";

  const std::string log = Log();
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
  EXPECT_EQ(log.rfind(std::string(kTitlePack) + ": ", 0), 0u) << log;
  EXPECT_GE(VX_RefusalCount(kTitlePack), 2u) << "each title build meets the damage";
}

// A missing "gr_mainmenu" and music pack are named and the menu opens and takes keys
// without them, instead of waiting for ever.
using MainMenuMissingPackTest = TitleDamagedPackTest;
TEST_F(MainMenuMissingPackTest, TheMenuOpensWithoutItsGroupAndMusicAndNamesThem) {
  for (const char* missing : {"data/gr/gr_mainmenu_cmn.pac", "data/sound/bgm/46_mainmenu.pac"})
    ASSERT_TRUE(std::filesystem::remove(PathOf(missing))) << missing;
  Boot();
  ASSERT_TRUE(RunUntil([&] { return SceneRuns<SCENE_CTitleLoop>() && TitleMenuShown(); }));
  Press(host::kXPadStart);
  ASSERT_TRUE(RunUntil([&] { return GetMainMenuWork()->frameCounter > MainMenuWork::kFirstInputFrame; }))
      << "the menu waits for its missing files";
  Press(host::kXPadB);
  ASSERT_TRUE(RunUntil([&] { return SceneRuns<SCENE_CTitleLoop>() && TitleMenuShown(); }))
      << "the menu takes no keys";
  const std::string log = Log();
  EXPECT_NE(log.find("gr_mainmenu_cmn.pac"), std::string::npos) << log;
  EXPECT_NE(log.find("data/sound/bgm/46_mainmenu.pac"), std::string::npos) << log;
}

// A title begun at the maker logo never shows the ranking pages: it keeps its pack without
// their fonts and backgrounds (most of the pack), every other part as it was, and its
// logo, menu and script still work.
using TitlePackTest = TitleDamagedPackTest;
TEST_F(TitlePackTest, ATitleWithoutRankingPagesKeepsItsPackWithoutTheirParts) {
  std::string whole = ReadFile(PathOf(kTitlePack));
  ASSERT_GT(whole.size(), 16u);
  uint32_t unpacked = 0;
  std::memcpy(&unpacked, whole.data() + 8, 4);
  whole.resize(std::max<size_t>(whole.size(), unpacked));
  ASSERT_EQ(GAME_UnpackPacked(whole.data(), uint32_t(whole.size())), 1);
  Boot();
  ASSERT_TRUE(RunUntil([&] { return SceneRuns<SCENE_CTitleLoop>() && TitleMenuShown(); }));
  EXPECT_NE(GAME_CETCManager::GetInstance()->titleLoopState.objectHandle, 0u) << "the title menu has its object";
  const GAME_CFileSlotTable* slots = GAME_GetFileSlotTable();
  const uint32_t kept = slots->GetSize(SCENE_CTitleLoop::kTitleSlot);
  EXPECT_LT(kept, unpacked / 2) << "the ranking pages' parts are still held";
  const VX_PacArchive original(whole.data(), unpacked);
  const VX_PacArchive pack(slots->GetBuffer(SCENE_CTitleLoop::kTitleSlot), kept);
  ASSERT_EQ(pack.GetCount(), original.GetCount());
  ASSERT_GE(pack.GetCount(), uint32_t(SCENE_CTitleLoop::kSubFiles));
  for (uint32_t i = 0; i < pack.GetCount(); ++i) {
    EXPECT_STREQ(pack.GetName(i), original.GetName(i)) << i;
    if (i == SCENE_CTitleLoop::kFontImages || i == SCENE_CTitleLoop::kBackgrounds) {
      EXPECT_EQ(pack.GetSize(i), 0u) << i;
      continue;
    }
    ASSERT_EQ(pack.GetSize(i), original.GetSize(i)) << i;
    EXPECT_EQ(std::memcmp(pack.GetData(i), original.GetData(i), pack.GetSize(i)), 0) << i;
  }
  EXPECT_EQ(VX_RefusalCount(kTitlePack), 0u);
}

// A title entered for the ranking pages as the attract sequence (as an arcade run's end
// enters it) keeps its pack whole and has its ranking fonts: shared values 0 to 5 name
// fonts 0 to 5 of the ranking font factory. The pages run to their end, then the logo.
TEST_F(TitlePackTest, ATitleEnteredForTheAttractPagesKeepsTheirFonts) {
  const std::string packed = ReadFile(PathOf(kTitlePack));
  ASSERT_GT(packed.size(), 16u);
  uint32_t unpacked = 0;
  std::memcpy(&unpacked, packed.data() + 8, 4);
  Boot();
  ASSERT_TRUE(RunUntil([&] { return SceneRuns<SCENE_CTitleLoop>() && TitleMenuShown(); }));
  TitleLoopState& title = GAME_CETCManager::GetInstance()->titleLoopState;
  FindTask<SCENE_CTitleLoop>()->Kill();
  title.state = kAttractRankingState;
  title.stateFrames = 0;
  SCENE_CTitleLoopFactory factory;
  SCENE_CBattle::SceneTasks()->AddTask(&factory, SCENE_CBase::kPriority);
  Frame();  // the old title goes
  ASSERT_TRUE(RunUntil([&] { return SceneRuns<SCENE_CTitleLoop>() && title.stateFrames > 0; }));
  ASSERT_EQ(title.state, kAttractRankingState);
  EXPECT_EQ(GAME_GetFileSlotTable()->GetSize(SCENE_CTitleLoop::kTitleSlot), unpacked) << "the pack is kept whole";
  const KS_CellGrid grids[] = {{128, 64, 16, 32, 8},   {128, 128, 16, 32, 8}, {512, 512, 32, 32, 12},
                               {256, 256, 32, 64, 8}, {128, 128, 16, 32, 8}, {512, 512, 32, 32, 12}};
  for (uint32_t i = 0; i < 6; ++i) {
    uint32_t font = 0;
    UiManager()->GetSharedValue(i, &font);
    const auto* ranking = dynamic_cast<const KS_CFontRankingCells*>(VX_TextQueue::Get()->GetFont(font));
    ASSERT_NE(ranking, nullptr) << "shared value " << i << " names no ranking font";
    EXPECT_EQ(ranking->Grid().cellWidth, grids[i].cellWidth) << i;
    EXPECT_EQ(ranking->Grid().textureWidth, grids[i].textureWidth) << i;
  }
  ASSERT_TRUE(RunUntil([&] { return title.state == 1; }, 20000)) << "the pages run to their end, then the logo";
  EXPECT_EQ(VX_RefusalCount(kTitlePack), 0u);
}

INSTANTIATE_TEST_SUITE_P(Damages, TitleDamagedPackTest,
                         ::testing::Values(TitleDamage::kRemoved, TitleDamage::kHalf, TitleDamage::kZeroed, TitleDamage::kGarbage),
                         [](const ::testing::TestParamInfo<TitleDamage>& info) {
                           return std::string(kTitleDamageNames[int(info.param)]);
                         });

}  // namespace
