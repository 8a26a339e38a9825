// The character select of a network team battle through the whole renderer on the
// off-screen GL device: the kit's character select pack and the sample's texts loaded as
// the scene loads them, a team room built by hand (this machine in team A with two team
// mates, two members in team B, one watcher) at the team order step, and the screen's
// objects run for 30 frames. The member windows, the description, the team order window
// and both teams' VS panels show; the screen, shrunk by 4, matches the expected picture
// (KS_WRITE_EXPECTED=1 writes it from this run).
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "Scene/Consumer/cons_LocalizeText.h"
#include "Scene/Consumer/test/front_end_fixture.h"
#include "engine/core/pac_archive.h"
#include "engine/render/test/command_fixture.h"
#include "game/framework/class_generator_steam.h"
#include "game/framework/game_work.h"
#include "game/framework/test/png_fixture.h"
#include "game/online/char_select_link.h"
#include "game/online/network_session.h"
#include "game/ui/char_select_team_windows.h"
#include "game/ui/etc_layout_pack.h"
#include "game/ui/etc_manager.h"
#include "tools/kit/char_select_pack.h"
#include "tools/kit/front_end_packs.h"
#include "tools/kit/hip.h"
#include "tools/kit/tool_font.h"

namespace {

constexpr uint32_t kShrink = 4;
constexpr int kFrames = 30;
constexpr uint32_t kCharSelectScene = 7;
// The layout pack's parts: images, animations, script.
constexpr uint32_t kImagePart = 0, kAnimationPart = 5, kScriptPart = 6;

// Pixels of the region whose channels are each within 8 of the colour's.
uint32_t PixelsOfColour(const PngPicture& picture, const PngRegion& r, uint32_t rgb) {
  uint32_t count = 0;
  for (uint32_t y = r.y; y < r.y + r.height && y < picture.height; ++y)
    for (uint32_t x = r.x; x < r.x + r.width && x < picture.width; ++x) {
      const uint32_t p = picture.argb[size_t(y) * picture.width + x];
      bool near = true;
      for (int shift : {0, 8, 16}) {
        const int a = int(p >> shift & 0xFF), b = int(rgb >> shift & 0xFF);
        near = near && (a > b ? a - b : b - a) <= 8;
      }
      count += near;
    }
  return count;
}

class CharSelectTeamPicture : public CommandFixture {
 protected:
  void SetUp() override {
    CommandFixture::SetUp();
    r->SetClearColor(0xFF000000);
    GAMESTEAM_CClassGeneratorFactory factory;
    GAME_SetClassGenerator(factory.Create());
    ASSERT_NO_FATAL_FAILURE(AttachLetterFontAndTexts(&files, kit::SampleEnglishTexts()));
    manager = GAME_CETCManager::GetInstance();
    manager->ReleaseAllObjects();
    manager->ClearSceneLayer();
    session = GAME_GetNetworkSession();
    session->Reinitialise();
    GAME_CGameWork& work = GAME_GetGameWork();
    work.SceneId = kCharSelectScene;
    work.GameMode = kModeNetwork;
  }
  void TearDown() override {
    manager->ReleaseAllObjects();
    manager->ClearSceneLayer();
    manager->GetScriptFile(GAME_CETCManager::kSceneLayer)->Attach(nullptr, 0);
    manager->charSelectController.Reset();
    session->Reinitialise();
    GAME_CGameWork& work = GAME_GetGameWork();
    work.SceneId = 0;
    work.GameMode = 0;
    GAME_SetClassGenerator(nullptr);
    CommandFixture::TearDown();
  }
  void Keep(kit::Bytes bytes) { files.push_back(std::make_unique<kit::Bytes>(std::move(bytes))); }

  void LoadCharSelectPack() {
    Keep(kit::WriteCharSelectLayoutPack());
    const VX_PacArchive pack(files.back()->data(), files.back()->size());
    auto part = [&](uint32_t n) { return VX_PacArchive(pack.GetData(n), pack.GetSize(n)); };
    ASSERT_GT(GAME_RegisterLayoutImages(part(kImagePart), GAME_CETCManager::kSceneLayer), 0u);
    ASSERT_EQ(GAME_AttachLayoutScript(part(kAnimationPart), pack.GetData(kScriptPart), pack.GetSize(kScriptPart),
                                      GAME_CETCManager::kSceneLayer),
              1);
  }

  // Team A: members 0 (this machine, fighter 2), 2 (fighter 9, second in the order) and 4
  // (still choosing); team B: members 1 and 5; member 3 watches.
  void TeamRoom() {
    GAME_CRoomBlock& room = session->room;
    room.state = GAME_CRoomBlock::kInRoom;
    room.settings.roomFlags = GAME_kRuleTeamBattle;
    room.teamMode = 1;
    struct Member {
      uint8_t team;
      const char* name;
      int fighter;
      uint8_t order;
    } const members[6] = {{2, "Alba", 2, GAME_kOrderOpen}, {3, "Bram", 3, 1},  {2, "Cato", 9, 2},
                          {1, "Dora", -1, GAME_kOrderOpen}, {2, "Emil", -1, GAME_kOrderOpen}, {3, "Fenn", 12, 2}};
    for (int i = 0; i < 6; ++i) {
      GAME_CMemberRecord& m = room.members[i];
      m.presence = GAME_CMemberRecord::kPresent;
      m.st.state = kMemberTeamOrder;
      m.st.teamChoice = members[i].team;
      std::snprintf(m.profile.name, sizeof m.profile.name, "%s", members[i].name);
      GAME_CMemberEntry& e = session->match.entries[i];
      e.fixed = members[i].fighter >= 0 ? 1 : 0;
      e.character = uint8_t(members[i].fighter >= 0 ? members[i].fighter : 0);
      e.orderPosition = members[i].order;
    }
    room.memberCount = 6;
    room.self = 0, room.host = 0;
  }

  // The controller at the team order: both slots decided, 17 seconds left, the cursor on 0.
  void AtTeamOrder() {
    CharSelectController& c = manager->charSelectController;
    c.Reset();
    c.flags = CharSelectController::kCountdown;
    for (uint32_t s = 0; s < 2; ++s) c.slotState[s] = CharSelectController::kSlotConfirmed;
    c.fighter[0] = 2;
    c.fighter[1] = CharSelectController::kHidden;
    c.shownFighter[1][0] = c.shownFighter[1][1] = CharSelectController::kHidden;
    c.stagePhase = CharSelectController::kTeamOrder;
    c.seconds = 17;
    c.teamOrderCursor = 0;
  }

  GAME_CETCManager* manager = nullptr;
  GAME_CNetworkSession* session = nullptr;
};

TEST_F(CharSelectTeamPicture, TheTeamOrderShowsTheTeamsWindowsTheOrderWindowAndBothVsPanels) {
  LoadCharSelectPack();
  TeamRoom();
  AtTeamOrder();
  ASSERT_EQ(GAME_IsTeamBattleSession(), 1);
  ASSERT_EQ(GAME_GetTeamRole(), 1);
  ASSERT_NE(manager->CreateObjectByName("MainAct", 0, GAME_CETCManager::kSceneLayer), nullptr);
  for (int i = 0; i < kFrames; ++i) {
    manager->Update(GAME_CETCManager::kSceneLayer);
    manager->DrawObject(GAME_CETCManager::kSceneLayer);
    Frame();
  }
  for (uint32_t member = 0; member < 6; ++member)
    EXPECT_EQ(charsel::IsTeamWindowMade(member), member % 2 == 0) << "a window for each team A member only";

  const std::string shot = "char_select_team.png";
  ASSERT_EQ(r->GetDevice()->SaveSurfaceToPng(r->OffscreenTarget(), shot), host::gfx::Result::Ok);
  PngPicture picture;
  ASSERT_TRUE(ReadPng(shot, &picture));
  // Team A's VS window (red border) at (864, 52) and team B's (blue) at (864, 364).
  constexpr uint32_t kRedBorder = 0xE07070, kBlueBorder = 0x7070E0;
  EXPECT_GT(PixelsOfColour(picture, {864, 52, 272, 300}, kRedBorder), 500u) << "team A's VS window";
  EXPECT_GT(PixelsOfColour(picture, {864, 364, 272, 300}, kBlueBorder), 500u) << "team B's VS window";
  const PngPicture small = ShrinkPicture(picture, {0, 0, picture.width, picture.height}, kShrink);
  ExpectLikeExpectedPicture(small, std::string(KS_TEST_SOURCE_DIR) + "/data/char_select_team.png", 2.0);
}

}  // namespace
