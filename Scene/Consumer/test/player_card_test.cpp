// Player cards read back from the commands they append: the fighters' order on the
// ranking pages, the bars and win ratios, the name's colour by completion, the next
// level's points, the side labels, and the shared page turned with the left and right
// keys (wrapping at both ends).
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Scene/Consumer/cons_PlayerCard.h"
#include "Scene/Consumer/cons_ResidentPack.h"
#include "Scene/Consumer/cons_UISprite.h"
#include "Scene/Consumer/test/menu_harness_fixture.h"
#include "game/framework/game_env.h"
#include "game/framework/roster.h"
#include "game/online/player_levels.h"

namespace {

using Keys = ScriptedMenuKeys;

class PlayerCards : public MenuHarness {
 protected:
  void SetUp() override {
    MenuHarness::SetUp();
    Localize({{"RANK_Criminal16", u"Legend"}, {"NTWK_InfomationError", u"No data"}});
    CResidentPack* johchu = GetResidentGroup_Johchu();
    for (int32_t i = 0; i < johchu->textureCount[CResidentPack::kCommon]; ++i)
      images[TextureListOfHandle(johchu->textureHandles[CResidentPack::kCommon][i])] =
          johchu->textureNames[CResidentPack::kCommon][i].text;
    *GetPlayerCardPageState() = PlayerCardPageState{};
    card.state = PlayerCardData::kValid;
    std::snprintf(card.name, sizeof card.name, "Ann");
  }
  // The images of the sprites drawn since the last call, with their top edges, in order
  // (the commands stay in `recorded`).
  std::vector<std::pair<std::string, float>> Sprites() {
    recorded = Take();
    std::vector<std::pair<std::string, float>> out;
    for (const RecordedCommand& c : recorded)
      if (c.opcode == kCmdSprite) {
        const VX_SpritePayload& s = c.As<VX_SpritePayload>();
        out.push_back({images[s.texture.list], s.corners[0].y});
      }
    return out;
  }
  // The fighters whose icons a ranking page shows, top to bottom.
  std::vector<int32_t> RankedIcons(int32_t page) {
    GetPlayerCardPageState()->page = page;
    DrawPlayerCardPage(640, 384, 0.5f, 100, &card, -1, 0, 0);
    std::vector<int32_t> out;
    for (const auto& [name, y] : Sprites())
      for (int32_t f = 0; f < kRosterSize; ++f) {
        std::string code = kRosterCodes[f];
        for (char& ch : code) ch = char(std::tolower(uint8_t(ch)));
        if (name == "icon2_" + code + "_color.hip") out.push_back(f);
      }
    return out;
  }
  int Count(const std::vector<std::string>& names) {
    int n = 0;
    for (const auto& [name, y] : Sprites())
      for (const std::string& image : names) n += name == image;
    return n;
  }
  int Bars() { return Count({"ks15dcode_gagefill.hip"}); }
  int Icons() { return Count({"icon.hip", "iconsub.hip", "iconbig.hip"}); }
  std::vector<uint32_t> GlyphColours() {
    std::vector<uint32_t> out;
    for (const RecordedCommand& c : recorded)
      if (c.opcode == kCmdPolygon) {
        const auto* v = reinterpret_cast<const VX_PolygonVertex*>(c.payload.data() + sizeof(VX_PolygonPayload));
        out.push_back(v[0].color);
      }
    return out;
  }

  std::map<uint32_t, std::string> images;
  PlayerCardData card{};
};

TEST_F(PlayerCards, AProfileWithoutMatchesKeepsTheRosterOrderAndDrawsNoBars) {
  std::vector<int32_t> first8 = {0, 1, 2, 3, 4, 5, 6, 7};
  for (int32_t page = 1; page <= 3; ++page) {
    EXPECT_EQ(RankedIcons(page), first8) << page;
    DrawPlayerCardPage(640, 384, 0.5f, 100, &card, -1, 0, 0);
    EXPECT_EQ(Bars(), 0) << "no bars on page " << page;
  }
}

TEST_F(PlayerCards, RankingsSortByUseRankedMatchesAndRatingDescending) {
  card.profile.SetCounters(5, 10, 5, 0);
  card.profile.SetCounters(9, 2, 1, 30);
  card.profile.SetCounters(3, 10, 9, 1);
  card.profile.SetRating(9, 2645.0f);
  card.profile.SetRating(3, 1000.0f);
  // Total use 32, 11, 10; ranked 10, 10, 2; ratings 37 and 19. Equal values end up in the
  // order the exchanges leave, not the roster's.
  EXPECT_EQ(RankedIcons(1), (std::vector<int32_t>{9, 3, 5, 0, 4, 1, 6, 7}));
  EXPECT_EQ(RankedIcons(2), (std::vector<int32_t>{3, 5, 9, 0, 4, 1, 6, 7}));
  EXPECT_EQ(RankedIcons(3), (std::vector<int32_t>{3, 9, 2, 0, 4, 5, 6, 7}));
  GetPlayerCardPageState()->page = 2;
  DrawPlayerCardPage(640, 384, 0.5f, 100, &card, -1, 0, 0);
  EXPECT_EQ(Bars(), 8) << "every row's win bar, scaled by the first row's ranked matches";
}

// (10 + 10) x 100 / (3 + 10 + 10) = 86 keeps the name white; with 4 it is 83: red.
TEST_F(PlayerCards, TheNameTurnsRedBelowEightySixPercentCompletion) {
  card.profile.SetCounters(0, 10, 0, 0);
  for (const auto& [incomplete, colour] : std::vector<std::pair<int32_t, uint32_t>>{{3, 0xFFFFFFFF}, {4, 0xFFFF0000}}) {
    card.profile.SetIncompleteGames(incomplete);
    DrawPlayerCardPage(640, 384, 0.5f, 100, &card, -1, 0, 0);
    Sprites();
    const std::vector<uint32_t> colours = GlyphColours();  // the name is the card's first text
    ASSERT_FALSE(colours.empty());
    EXPECT_EQ(colours[0], colour) << incomplete;
  }
}

TEST_F(PlayerCards, TheSideLabelsAndTheNextLevelsPoints) {
  card.profile.SetPoints(GetPointsForLevel(100) + 5);
  EXPECT_EQ(GetLevelFromPoints(card.profile.GetPoints()), 100);
  EXPECT_EQ(GetPointsForLevel(101), GetPointsForLevel(100));
  EXPECT_EQ(GetGradeFromLevel(4), 0);
  EXPECT_EQ(GetGradeFromLevel(59), 10);
  EXPECT_EQ(GetGradeFromLevel(100), 16);
  DrawPlayerCardPage(640, 384, 0.5f, 100, &card, -1, 0, 0);
  EXPECT_EQ(Icons(), 1) << "only the page arrows' icon";
  DrawPlayerCardPage(640, 384, 0.5f, 100, &card, 1, 1, 1);
  EXPECT_EQ(Icons(), 3) << "the arrows, Player2 and Ready";
}

// The left and right keys turn the page while a card was drawn in the previous frame, for
// every card at once, wrapping at both ends.
TEST_F(PlayerCards, ThePageTurnsOnlyAfterADrawnCardAndWraps) {
  const int32_t count = GetPlayerCardPageCount();
  EXPECT_EQ(count, GAME_CGameEnv::GetMaxCharacter(GAME_GetCurrentSystemSettings()) + 5);
  Press(Keys::kLeft);
  EXPECT_EQ(GetPlayerCardPageState()->page, 0) << "no card was drawn";
  DrawPlayerCardPage(354, 480, 0.5f, 100, &card, 0, 1, 0);
  DrawPlayerCardPage(939, 480, 0.5f, 100, &card, 1, 0, 1);
  Press(Keys::kLeft);
  EXPECT_EQ(GetPlayerCardPageState()->page, count - 1);
  DrawPlayerCardPage(354, 480, 0.5f, 100, &card, 0, 1, 0);
  Press(Keys::kRight);
  EXPECT_EQ(GetPlayerCardPageState()->page, 0);
}

// A block received from another player, laid out by hand: the 1,024-byte profile with,
// at byte 128, the summary of its last match (+0 recording time, +8 save time, +16 and
// +48 the two 32-byte names, +80 and +81 the fighters, +82 the result). The card takes
// the block whole and the summary as its replay entry, dated by the save time, or by the
// recording time when it was never saved.
TEST(PlayerData, TheCardTakesTheBlockAndItsLastMatchAsAReplayEntry) {
  const struct {
    uint64_t recorded, saved, dated;
  } cases[] = {{1700000000, 1700003600, 1700003600}, {1700000000, 0, 1700000000}};
  for (const auto& c : cases) {
    GAME_CPlayerProfile in{};
    in.bytes[0] = 252;
    in.bytes[96] = 0x39;  // 57 points
    uint8_t* summary = in.bytes + 128;
    std::memcpy(summary + 0, &c.recorded, 8);
    std::memcpy(summary + 8, &c.saved, 8);
    std::memcpy(summary + 16, "Ann", 3);
    std::memset(summary + 48, 'B', 32);  // a name that fills its 32 bytes
    summary[80] = 7, summary[81] = 18, summary[82] = 2;
    auto out = std::make_unique<PlayerCardData>();
    out->replaySummary.result = 5;
    CopyPlayerData(out.get(), in);
    EXPECT_EQ(std::memcmp(out->profile.bytes, in.bytes, sizeof in.bytes), 0);
    EXPECT_EQ(out->profile.GetPoints(), 57u);
    const ReplayListEntry& e = out->replaySummary;
    EXPECT_EQ(e.date.time, int64_t(c.dated)) << "saved " << c.saved;
    EXPECT_EQ(std::string(e.names[0]), "Ann");
    EXPECT_EQ(std::string(e.names[1], sizeof e.names[1]), std::string(32, 'B'));
    EXPECT_EQ(e.fighters[0], 7);
    EXPECT_EQ(e.fighters[1], 18);
    EXPECT_EQ(e.result, 2);
  }
}

}  // namespace
