// The HUD pictures of a battle: which entry of each HUD pack is registered under which UI
// name. Pictures are told apart by their widths.
#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Scene/Battle/battle_hud_images.h"
#include "engine/core/fatal_error.h"
#include "engine/core/file_slot_table.h"
#include "engine/core/pac_unpack.h"
#include "game/framework/class_generator_steam.h"
#include "game/framework/game_work.h"
#include "game/framework/test/render_recording.h"
#include "game/ui/etc_manager.h"
#include "tools/kit/battle_packs.h"
#include "tools/kit/dds.h"
#include "tools/kit/hip.h"
#include "tools/kit/pac.h"

namespace {

using kit::Bytes;
using kit::PacEntry;

// Every pixel has the same colour, so only the size tells one picture from another. The checks
// never look at the height.
Bytes Hip(uint32_t width, uint32_t height = 8) {
  kit::HipImage image;
  image.width = width;
  image.height = height;
  image.pixels.assign(size_t(width) * height, 0xFF808080u);
  return kit::WriteHip(image);
}

// A square picture with a single level; its side is the width that the checks look for.
Bytes Dds(uint32_t side) {
  kit::DdsImage image;
  image.width = image.height = side;
  image.levels.push_back(kit::ArgbBytes(std::vector<uint32_t>(size_t(side) * side, 0xFF00FF00u)));
  return kit::WriteDds(image);
}

Bytes Palette() { return kit::WriteHipPalette(std::vector<uint32_t>(256, 0xFF102030u)); }

// Gives each test an empty scene layer and a versus battle on stage 1. A test fills file slots
// with packs, calls the registering functions and then asks the manager by name what it holds.
// Manager, slot table, list table and game work are shared by the whole program, so both SetUp and
// TearDown clean up.
class HudImagesTest : public RenderRecording {
 protected:
  void SetUp() override {
    RenderRecording::SetUp();
    GAME_SetClassGenerator(&platform);  // every list and texture kind
    VX_TextureListTable::Get()->Create(VX_TextureListTable::kCapacity);
    manager->ClearSceneLayer();
    VX_ResetErrorLog();
    GAME_CGameWork& work = GAME_GetGameWork();
    work.GameMode = kModeVersus;
    work.StageId = 1;
    work.BattleSlot[0] = GAME_CBattleSlot();
    work.BattleSlot[1] = GAME_CBattleSlot();
    work.BattleSlot[0].Fighter = 2;  // "vs"
    work.BattleSlot[1].Fighter = 4;  // "pk"
  }
  void TearDown() override {
    // The names refer to texture lists by number, so they are dropped before the lists are cleared
    // below.
    manager->ClearSceneLayer();
    // The range takes in the slots filled here, 68 to 73 and 112.
    for (uint32_t slot = 58; slot <= 120; ++slot) GAME_GetFileSlotTable()->Free(slot);
    VX_TextureListTable::Get()->Clear();
    RenderRecording::TearDown();
  }
  // Copies the bytes into the buffer of the slot, so a temporary pack may be passed. A failed
  // Store ends only this function, not the test that called it.
  static void Fill(uint32_t slot, const Bytes& bytes) {
    ASSERT_EQ(GAME_GetFileSlotTable()->Store(slot, uint32_t(bytes.size())), 1);
    std::memcpy(GAME_GetFileSlotTable()->GetBuffer(slot), bytes.data(), bytes.size());
  }
  // The width of the picture registered under the name, 0 when the name is not registered.
  uint32_t Width(const char* name, int32_t* palette = nullptr, uint32_t* textureNo = nullptr) const {
    uint32_t list = 0;
    if (!manager->GetTextureInfo(name, &list, textureNo, palette, nullptr)) return 0;
    VX_CTextureList* textures = VX_TextureListTable::Get()->Get(list);
    // A name whose list number leads to no list also gives 0, so 0 means "no usable picture" in
    // the checks.
    return textures ? textures->GetWidth() : 0;
  }

  GAME_CETCManager* manager = GAME_CETCManager::GetInstance();
  GAMESTEAM_CClassGenerator platform;
};

// The inner packs are found by position, not by name: the stage pictures are the fifth pack here
// and also in the next test, where the packs are just called a to e.
TEST_F(HudImagesTest, TheHudPackRegistersEachPictureUnderItsOwnName) {
  Fill(68, kit::WritePac({
               {"img.pac", kit::WritePac({{"cp_a.hip", Hip(10)}, {"cp_b.hip", Hip(11)}})},
               {"pal_img.pac", kit::WritePac({{"cp_p0.hip", Hip(12)}, {"cp_p1.hip", Hip(13)}, {"cp_p2.hip", Hip(14)}})},
               {"pal.pac", kit::WritePac({{"p0.hpl", Palette()}, {"p1.hpl", Palette()}})},
               {"dds.pac", kit::WritePac({{"cp_d.dds", Dds(16)}})},
               {"stage.pac", kit::WritePac({{"cpstg_base.hip", Hip(20)},
                                            {"cpstg_mdlt.hip", Hip(21)},
                                            {"cpstg_mdlt_b.hip", Hip(22)},
                                            {"cp_mdlt.hip", Hip(23)}})},
               {"more.pac", kit::WritePac({{"cp_e.hip", Hip(30)}})},
           }));
  BATTLE_RegisterHudImages();
  EXPECT_EQ(Width("cp_a.hip"), 10u);
  EXPECT_EQ(Width("cp_b.hip"), 11u);
  int32_t palette = -1;
  EXPECT_EQ(Width("cp_p1.hip", &palette), 13u);
  ASSERT_GE(palette, 0);
  // The palette sits in a list of its own, apart from the picture, and the name ties the two
  // together.
  EXPECT_EQ(VX_TextureListTable::Get()->Get(uint32_t(palette))->Count(), 1u);
  // Only the pictures that have a palette of their entry number.
  EXPECT_EQ(Width("cp_p2.hip"), 0u);
  EXPECT_EQ(Width("cp_d.dds"), 16u);
  // The variable still holds the list number from cp_p1.hip, so the -1 checked below was written
  // by this call: the picture has no palette.
  Width("cp_a.hip", &palette);
  EXPECT_EQ(palette, -1);
  // The last entry with the stage's code at characters 6 to 9; a code elsewhere counts not.
  EXPECT_EQ(Width("cpstg_mdlt.hip"), 22u);
  // The chosen entry goes under the fixed stage name, not under its own, so its entry name stays
  // unknown.
  EXPECT_EQ(Width("cpstg_mdlt_b.hip"), 0u);
  EXPECT_EQ(Width("cp_e.hip"), 30u);
}

// None of these three stages finds its code in the pack, so entry 0 (width 20) is shown. The width
// of 21 would mean that the entry was taken for its equal name.
TEST_F(HudImagesTest, AStageWithoutAPictureShowsTheFirstOne) {
  for (int32_t stage : {2, 32, -1}) {
    // Without this, the name left by the previous round could satisfy the check.
    manager->ClearSceneLayer();
    GAME_GetGameWork().StageId = stage;
    // The four empty packs keep the stage pictures in fifth place.
    Fill(68, kit::WritePac({{"a", kit::WritePac({})},
                            {"b", kit::WritePac({})},
                            {"c", kit::WritePac({})},
                            {"d", kit::WritePac({})},
                            {"e", kit::WritePac({{"cpstg_base.hip", Hip(20)}, {"cpstg_mdlt.hip", Hip(21)}})}}));
    BATTLE_RegisterHudImages();
    EXPECT_EQ(Width("cpstg_mdlt.hip"), 20u) << stage;
  }
}

// The five fighter packs with pictures of "vs", "pk", "hx" and the boss form "i7"; widths
// encode the slot and the entry (slot * 10 + entry).
void FillFighterPacks(bool duplicate) {
  // Entry 2 of slot 69 becomes 69 * 10 + 2 = 692 pixels wide, so a wrong width names both the pack
  // and the entry it came from.
  auto pack = [](uint32_t slot, const std::vector<std::string>& names) {
    std::vector<PacEntry> entries;
    for (size_t i = 0; i < names.size(); ++i) entries.push_back({names[i], Hip(uint32_t(slot * 10 + i))});
    return kit::WritePac(entries);
  };
  // A free function cannot reach the protected Fill of the fixture, so the copy is repeated here
  // without the check of Store.
  auto Fill = [](uint32_t slot, const Bytes& bytes) {
    GAME_GetFileSlotTable()->Store(slot, uint32_t(bytes.size()));
    std::memcpy(GAME_GetFileSlotTable()->GetBuffer(slot), bytes.data(), bytes.size());
  };
  // The last digit is the side plus one: side 0 takes vs1 (entry 2) and side 1 takes pk2 (entry
  // 3). A boss form swaps the letters for i7 and keeps the digit.
  Fill(69, pack(69, {"cmn15_ch_e_xx1.hip", "cmn15_ch_e_xx2.hip", "cmn15_ch_e_vs1.hip", "cmn15_ch_e_pk2.hip",
                     "cmn15_ch_e_i71.hip", "cmn15_ch_e_i72.hip"}));
  std::vector<std::string> plates = {"cmn_ch_l_xx.hip", "cmn_ch_l_yy.hip", "cmn_ch_l_vs.hip", "cmn_ch_l_hx.hip",
                                     "cmn_ch_l_pk.hip", "cmn_ch_l_i7.hip"};
  // The copy comes last, as entry 6, so width 706 instead of 702 shows that the later entry wins.
  if (duplicate) plates.push_back("cmn_ch_l_vs.hip");
  Fill(70, pack(70, plates));
  // These widths are 2, 4 and 8 and do not follow the slot and entry rule. There is no "vs"
  // banner, which forces the default for side 0.
  std::vector<PacEntry> banners = {{"cmn_bl_b_xx.dds", Dds(2)}, {"cmn_bl_b_pk.dds", Dds(4)}, {"cmn_bl_b_i7.dds", Dds(8)}};
  Fill(71, kit::WritePac(banners));
  // Digit 0 ends up under the "w" name and digit 1 under the "l" name. With pk0 left out, side 1
  // has to fall back for "w" but still finds its "l" picture.
  Fill(72, pack(72, {"cmn_nm_b_xx0.hip", "cmn_nm_b_vs0.hip", "cmn_nm_b_vs1.hip", "cmn_nm_b_pk1.hip",
                     "cmn_nm_b_i70.hip", "cmn_nm_b_i71.hip"}));
  // The first two entries are the defaults of side 0 and side 1. "vs" is missing here, so side 0
  // gets entry 0, width 730.
  Fill(73, pack(73, {"cmn_nm_c_xx.hip", "cmn_nm_c_yy.hip", "cmn_nm_c_pk.hip"}));
}

struct Expected {
  const char* name;
  uint32_t width;
};

// Side 0 is "vs" and side 1 is "pk". In the cmn_ch_l names the first digit is the side; a second
// digit of 0 gives the fighter's own plate, and 1 gives the "hx" plate on both sides.
TEST_F(HudImagesTest, FighterPicturesGoUnderTheSideNamesWithDefaultsForMissingOnes) {
  FillFighterPacks(true);
  BATTLE_RegisterFighterPictures(BATTLE_GetHudForms());
  const Expected expected[] = {
      {"cmn_ch_e_1p.hip", 692}, {"cmn_ch_e_2p.hip", 693},
      {"cmn_ch_l_00.hip", 706},  // the later of two equal names
      {"cmn_ch_l_01.hip", 703}, {"cmn_ch_l_10.hip", 704}, {"cmn_ch_l_11.hip", 703},
      {"cmn_bl_b_1p.dds", 2},    // missing: entry 0
      {"cmn_bl_b_2p.dds", 4},
      {"cmn_nm_b_1pw.hip", 721}, {"cmn_nm_b_1pl.hip", 722},
      {"cmn_nm_b_2pw.hip", 720},  // missing: entry 0
      {"cmn_nm_b_2pl.hip", 723},
      {"cmn_nm_c_1p.hip", 730},  // missing: entry 0 for side 0, 1 for side 1
      {"cmn_nm_c_2p.hip", 732},
  };
  for (const Expected& e : expected) EXPECT_EQ(Width(e.name), e.width) << e.name;
}

TEST_F(HudImagesTest, OnlyFighterElevenInItsBossFormShowsTheBossPictures) {
  FillFighterPacks(false);
  GAME_CGameWork& work = GAME_GetGameWork();
  work.BattleSlot[1].BossFlag = 1;  // fighter 4: the normal pictures
  BATTLE_HudForms forms = BATTLE_GetHudForms();
  EXPECT_EQ(forms.bossForm[1], 0);
  for (int side = 0; side < 2; ++side) {
    work.BattleSlot[side].Fighter = 11;
    work.BattleSlot[side].BossFlag = 1;
  }
  // The forms are a copy of the state at the time of the call, so they are fetched again after the
  // slots have changed.
  forms = BATTLE_GetHudForms();
  EXPECT_EQ(forms.bossForm[0], 1);
  EXPECT_EQ(forms.bossForm[1], 1);
  BATTLE_RegisterFighterPictures(forms);
  // Both sides are now the same boss, so they share the i7 plate, banner and names; only cmn_ch_e
  // has a picture for each side. The "hx" plates (703) do not change with the boss form.
  const Expected expected[] = {
      {"cmn_ch_e_1p.hip", 694}, {"cmn_ch_e_2p.hip", 695}, {"cmn_ch_l_00.hip", 705}, {"cmn_ch_l_10.hip", 705},
      {"cmn_ch_l_01.hip", 703}, {"cmn_ch_l_11.hip", 703}, {"cmn_bl_b_1p.dds", 8},   {"cmn_bl_b_2p.dds", 8},
      {"cmn_nm_b_1pw.hip", 724}, {"cmn_nm_b_2pw.hip", 724}, {"cmn_nm_b_1pl.hip", 725}, {"cmn_nm_b_2pl.hip", 725},
  };
  for (const Expected& e : expected) EXPECT_EQ(Width(e.name), e.width) << e.name;
}

// With no entry 0 there is no default to fall back on either, so the functions have to leave the
// manager and the list table as they were.
TEST_F(HudImagesTest, EmptyPacksRegisterNothing) {
  for (uint32_t slot : {68u, 69u, 70u, 71u, 72u, 73u, 112u}) Fill(slot, kit::WritePac({}));
  const uint32_t lists = VX_TextureListTable::Get()->Count();
  BATTLE_RegisterHudImages();
  BATTLE_RegisterFighterPictures(BATTLE_GetHudForms());
  BATTLE_RegisterDynamicImages();
  EXPECT_EQ(VX_TextureListTable::Get()->Count(), lists);
  EXPECT_EQ(Width("cmn_ch_e_1p.hip"), 0u);
}

// Unlike the other pictures, these are told apart by the texture number within one list, which
// follows the entry order of the inner pack.
TEST_F(HudImagesTest, DynamicPicturesShareOneListWithATextureEach) {
  Fill(112, kit::WritePac({{"dynamic.pac", kit::WritePac({{"cp_dyn0.hip", Hip(40)}, {"cp_dyn1.hip", Hip(41)},
                                                          {"cp_dyn2.hip", Hip(42)}})}}));
  BATTLE_RegisterDynamicImages();
  uint32_t lists[3] = {}, numbers[3] = {};
  const char* names[3] = {"cp_dyn0.hip", "cp_dyn1.hip", "cp_dyn2.hip"};
  for (int j = 0; j < 3; ++j) ASSERT_EQ(manager->GetTextureInfo(names[j], &lists[j], &numbers[j], nullptr, nullptr), 1);
  EXPECT_EQ(lists[0], lists[1]);
  EXPECT_EQ(lists[1], lists[2]);
  EXPECT_EQ((std::vector<uint32_t>{numbers[0], numbers[1], numbers[2]}), (std::vector<uint32_t>{0, 1, 2}));
  VX_CTextureList* list = VX_TextureListTable::Get()->Get(lists[0]);
  EXPECT_EQ(list->Count(), 3u);
  // The list reports the width of its first texture, so Width() would give 40 for all three names.
  // That is why the test reads lists and numbers directly.
  EXPECT_EQ(list->GetWidth(), 40u);
}

// The sample data set's HUD packs, as the load task leaves them in their slots.
TEST_F(HudImagesTest, TheSampleBattleRegistersEveryHudName) {
  // mkdtemp writes the real folder name over the six X characters, so this must be a writable
  // array and not a pointer to a literal.
  char pattern[] = "/tmp/ks_battle_hud_XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::string root = pattern;
  ASSERT_TRUE(kit::WriteBattlePacks(root));
  const std::pair<uint32_t, const char*> files[] = {{68, "cockpit_img.pac"}, {69, "cmn_ch_e.pac"}, {70, "cmn_ch_l.pac"},
                                                    {71, "cmn_bl_b.pac"},    {72, "cmn_nm_b.pac"}, {73, "cmn_nm_c.pac"},
                                                    {112, "cockpit_dynamicimg.pac"}};
  for (const auto& [slot, name] : files) {
    std::ifstream in(root + "/etc/" + name, std::ios::binary);
    Fill(slot, Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
  }
  // The bytes are in the slots by now and the streams are closed, so the folder can go before any
  // further check can end the test.
  std::filesystem::remove_all(root);
  // Only the cockpit pack needs unpacking in its slot before its entries can be read; the others
  // are used just as they were loaded.
  ASSERT_EQ(GAME_UnpackFileSlot(68), 1);
  GAME_GetGameWork().StageId = 0;
  BATTLE_RegisterHudImages();
  BATTLE_RegisterFighterPictures(BATTLE_GetHudForms());
  BATTLE_RegisterDynamicImages();
  // Starts at -1, the value for "no palette", so the check below passes only if the face picture
  // came with a palette list.
  int32_t palette = -1;
  EXPECT_NE(Width("cp_face.hip", &palette), 0u);
  EXPECT_GE(palette, 0);
  for (const char* name : {"cp_gauge.hip", "cp_timer.hip", "cp_round.dds", "cpstg_mdlt.hip", "cp_burst.hip",
                           "cmn_ch_e_1p.hip", "cmn_ch_e_2p.hip", "cmn_ch_l_00.hip", "cmn_ch_l_01.hip", "cmn_ch_l_10.hip",
                           "cmn_ch_l_11.hip", "cmn_bl_b_1p.dds", "cmn_bl_b_2p.dds", "cmn_nm_b_1pw.hip",
                           "cmn_nm_b_1pl.hip", "cmn_nm_b_2pw.hip", "cmn_nm_b_2pl.hip", "cmn_nm_c_1p.hip",
                           "cmn_nm_c_2p.hip", "cp_dyn00.hip", "cp_dyn01.hip"})
    EXPECT_NE(Width(name), 0u) << name;
  EXPECT_EQ(Width("cpstg_mdlt.hip"), 64u);
}

}  // namespace
