// What the information screen draws beyond its sprites, read back from the polygon
// commands on the null device with the kit's letter font: the "Extra Match" label at the
// object's alpha, a member slot's name, icon and rating (the rating not on the local
// network, nothing with its extra word clear), and the root's backdrop tiles.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "Scene/Consumer/test/front_end_fixture.h"
#include "game/framework/game_work.h"
#include "game/online/network_session.h"
#include "game/online/networker_steam.h"
#include "game/online/team_battle.h"
#include "game/ui/etc_manager.h"
#include "game/ui/team_btl_info_scene.h"
#include "tools/kit/front_end_packs.h"

namespace {

using T = TeamBtlInfo_CBase;

class TeamBtlInfoDraw : public FrontEndTest {
 protected:
  void SetUp() override {
    FrontEndTest::SetUp();
    Localize(kit::SampleEnglishTexts());
    Johchu();
    session = GAME_GetNetworkSession();
    session->Reinitialise();
    GAME_GetGameWork().SceneId = SCENE_CTeamBtlInfo::kSceneNumber;
    // Member 0 "Alba" holds team 1's first row with fighter 2.
    GAME_CMemberRecord& m = session->room.members[0];
    m.presence = GAME_CMemberRecord::kPresent;
    m.st.teamChoice = kTeam1;
    session->match.entries[0].orderPosition = 1;
    session->match.entries[0].character = 2;
    std::memcpy(session->match.team.names[0][0], "Alba", 4);
    VXSTEAM_CNetworker::Get()->localMode = 0;
    TakePolygons();
  }
  void TearDown() override {
    session->Reinitialise();
    VXSTEAM_CNetworker::Get()->localMode = 0;
    GAME_GetGameWork().SceneId = 0;
    FrontEndTest::TearDown();
  }
  // Draws one object of this kind; answers the quads it drew.
  Polygons DrawKind(uint32_t kind, uint32_t extra = 0, float alpha = 1.0f) {
    GAME_CETCObjParam o;
    o.kind = kind;
    o.position = {400.0f, 300.0f};
    o.alpha = alpha;
    o.renderLayer = 33;
    o.userInt[T::kTeamWord] = 0;
    o.userInt[T::kIndexWord] = 0;
    o.userInt[T::kExtraWord] = extra;
    T& set = GAME_CETCManager::GetInstance()->teamBtlInfo;
    set.currentObject = &o;
    set.Draw();
    set.currentObject = nullptr;
    return TakePolygons();
  }

  GAME_CNetworkSession* session = nullptr;
};

TEST_F(TeamBtlInfoDraw, TheExtraMatchLabelTakesTheObjectsAlpha) {
  const Polygons label = DrawKind(T::kExtraMatch, 0, 0.5f);
  EXPECT_EQ(label.Quads(), 10u) << "E-x-t-r-a M-a-t-c-h";
  ASSERT_FALSE(label.vertices.empty());
  EXPECT_EQ(label.vertices[0].color >> 24, 127u);
}

TEST_F(TeamBtlInfoDraw, AMemberSlotShowsNameIconAndRatingOnlyWithItsExtraWord) {
  EXPECT_EQ(DrawKind(T::kMemberSlot, 0).Quads(), 0u) << "a bare slot draws only its own sprite";
  const uint32_t online = DrawKind(T::kMemberSlot, 1).Quads();
  VXSTEAM_CNetworker::Get()->localMode = 1;
  const uint32_t local = DrawKind(T::kMemberSlot, 1).Quads();
  char psr[16];
  std::snprintf(psr, sizeof psr, "%d", session->room.profiles[0].block.GetCharacterPSR(2));
  EXPECT_EQ(online - local, uint32_t(std::strlen(psr)) + 3) << "the rating and its \"PSR\" label";
  EXPECT_GE(local, 4u) << "the name \"Alba\"";
}

TEST_F(TeamBtlInfoDraw, TheRootTilesItsBackdropOverTheScreenUnderItsTeamTitles) {
  const Polygons titles = DrawKind(T::kRoot);
  EXPECT_EQ(titles.Quads(), 10u) << "\"TEAM A\" and \"TEAM B\" as the sample spells them";
  uint32_t tiles = 0;
  for (const RecordedCommand& c : recorded) {
    if (c.opcode != kCmdSprite) continue;
    const VX_SpritePayload& p = c.As<VX_SpritePayload>();
    const float w = p.corners[1].x - p.corners[0].x;
    // The sample's 16-pixel "tail_00.hip", on every 128th pixel.
    tiles += w == 16.0f && int(p.corners[0].x) % 128 == 0 && int(p.corners[0].y) % 128 == 0;
  }
  EXPECT_EQ(tiles, 10u * 6u) << "128 pixels apart over 1280 x 768";
}

}  // namespace
