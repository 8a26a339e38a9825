// The network UI scene with its top menu through the whole renderer on the off-screen GL
// device: the sample's player plate and "gr_johchu" images and the kit's
// letter font with the sample's texts are uploaded as the game uploads them, the scene's
// frames run with the top menu opened by its command until the banner and the list have
// slid in, and the screen, shrunk by 4, matches the expected picture (KS_WRITE_EXPECTED=1
// writes it from this run). A four-member room is drawn the same way by the room's menu,
// and two matched ranked players by the pre-battle window.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Scene/Consumer/cons_LocalizeText.h"
#include "Scene/Consumer/cons_MenuBackdrop.h"
#include "Scene/Consumer/cons_MenuTextRecord.h"
#include "Scene/Consumer/cons_MsgWindow.h"
#include "Scene/Consumer/cons_ResidentPack.h"
#include "Scene/Consumer/cons_UIFocusStack.h"
#include "Scene/Consumer/test/front_end_fixture.h"
#include "engine/core/class_generator.h"
#include "engine/render/test/command_fixture.h"
#include "game/framework/class_generator_steam.h"
#include "game/framework/test/png_fixture.h"
#include "game/online/network_mode.h"
#include "game/online/network_ranked_menus.h"
#include "game/online/network_server.h"
#include "game/online/network_session.h"
#include "game/online/network_ui.h"
#include "game/online/network_ui_scene.h"
#include "game/online/match_result_scene.h"
#include "game/online/room_membership.h"
#include "game/online/search_results.h"
#include "Scene/Consumer/cons_PlayerCard.h"
#include "tools/kit/boot_packs.h"
#include "tools/kit/dds.h"
#include "tools/kit/front_end_packs.h"
#include "tools/kit/hip.h"
#include "tools/kit/network_packs.h"
#include "tools/kit/tool_font.h"
#include "host/online/test/hub_test_util.h"

namespace {

constexpr uint32_t kShrink = 4;
constexpr int kFrames = 40;

class NetworkUIPicture : public CommandFixture {
 protected:
  void SetUp() override {
    CommandFixture::SetUp();
    r->SetClearColor(0xFF000000);
    GAMESTEAM_CClassGeneratorFactory factory;
    GAME_SetClassGenerator(factory.Create());
    ASSERT_NO_FATAL_FAILURE(AttachLetterFontAndTexts(&files, kit::SampleEnglishTexts()));
    GetUIInputState()->ResetUIState();
    for (int32_t i = 0; i < 2; ++i) GetMessageWindow(i)->Init(i);
    CMenuTextRecord::Init(GetControlTipsLine());
    CMenuTextRecord::Init(GetHelpLine());
    *GetNetworkUIState() = NetworkUIState{};
    GAME_GetNetworkModeWork()->ClearEvents();
    // Each menu reopens on the item last chosen: the pictures show them as a fresh process has them.
    for (CMenuItemManager* menu : NetworkMenuTable()) menu->cursor = menu->scroll = 0;
    LeaveBackdropOut();
  }
  void TearDown() override {
    scene.reset();
    CloseAllNetworkMenus();
    *GetNetworkUIState() = NetworkUIState{};
    GAME_GetNetworkModeWork()->ClearEvents();
    GetUIInputState()->ResetUIState();
    GetResidentGroup("gr_network")->Reset();
    GetResidentGroup_Johchu()->Reset();
    LeaveBackdropOut();
    GAME_SetClassGenerator(nullptr);
    CommandFixture::TearDown();
  }
  // No test here loads the backdrop's group: the backdrop stays as at start, without a group,
  // so it draws nothing (pointed at an empty group, every one of its images would draw the
  // stand-in image over the next test's screen).
  static void LeaveBackdropOut() {
    MenuBackdrop::Reset();
    MenuBackdrop::Get()->group = nullptr;
  }
  void Keep(kit::Bytes bytes) { files.push_back(std::make_unique<kit::Bytes>(std::move(bytes))); }
  void Fill(CResidentPack* group, const kit::NamedHips& hips, const kit::NamedDds& dds) {
    group->Reset();
    for (const auto& [name, hip] : hips) {
      Keep(kit::WriteHip(hip));
      ASSERT_EQ(group->AddTexture(files.back()->data(), uint32_t(files.back()->size()), name.c_str(),
                                  CResidentPack::kHipImages, CResidentPack::kCommon), 1);
    }
    for (const auto& [name, image] : dds) {
      Keep(kit::WriteDds(image));
      ASSERT_EQ(group->AddTexture(files.back()->data(), uint32_t(files.back()->size()), name.c_str(),
                                  CResidentPack::kDdsImages, CResidentPack::kCommon), 1);
    }
    group->SortTextureNames();
    group->ready = 1;
  }
  // The scene's frames with the command's menu opened under the banner page, up to the one
  // whose drawing the next Frame shows. The scene stays until the test ends: leaving, it
  // forgets the groups' textures.
  void RunScene(uint32_t bannerPage, int32_t command) {
    NetworkUIState* state = GetNetworkUIState();
    state->bannerPage = bannerPage;
    state->scenePresent = 1;
    state->OpenMenu(command, -1, -1);
    scene = std::make_unique<SCENE_CNetworkUI>();
    for (int i = 0; i < kFrames; ++i) {
      scene->Frame();
      GetUIInputState()->UpdateFrontEnd();
      if (i + 1 < kFrames) Frame();
    }
  }
  // The screen, shrunk by 4, against the expected picture of that name; with a region, also
  // that region pixel for pixel against its own expected picture ("<name>_detail.png").
  void ExpectScreenLike(const std::string& shot, const std::string& expected, const PngRegion* detail = nullptr) {
    ASSERT_EQ(r->GetDevice()->SaveSurfaceToPng(r->OffscreenTarget(), shot), host::gfx::Result::Ok);
    PngPicture picture;
    ASSERT_TRUE(ReadPng(shot, &picture));
    const PngPicture small = ShrinkPicture(picture, {0, 0, picture.width, picture.height}, kShrink);
    const std::string data = std::string(KS_TEST_SOURCE_DIR) + "/data/";
    if (detail) {
      const std::string name = expected.substr(0, expected.size() - 4) + "_detail.png";
      ExpectLikeExpectedPicture(CutPicture(picture, *detail), data + name, 2.0);
    }
    ExpectLikeExpectedPicture(small, data + expected, 2.0);
  }

  std::unique_ptr<SCENE_CNetworkUI> scene;
};

TEST_F(NetworkUIPicture, TheTopMenuStandsUnderTheBannerAndThePlate) {
  // The off-screen device here takes a few dozen textures: the plate and the menus'
  // images; the backdrop (the menus' shared one) is left out.
  Fill(GetResidentGroup("gr_network"), {kit::NetworkImages()[0]}, {});
  Fill(GetResidentGroup_Johchu(), kit::SampleJohchuImages(), {});
  RunScene(NetworkUIState::kNetworkModeBanner, NetworkUIState::kOpenTopMenu);
  EXPECT_EQ(GetNetworkUIState()->bannerFrame, NetworkUIState::kBannerFrames);
  Frame();

  ExpectScreenLike("network_ui_picture.png", "network_top_menu.png");
}

// A four-member one-on-one room as its host sees it: the room header and columns, the
// four seats with names, levels, results, fighter, spectator, voice and training marks,
// the guest's ready mark and chat balloon, and the own name in green.
TEST_F(NetworkUIPicture, AFourMemberRoomShowsItsSeatsUnderTheRoomHeader) {
  kit::NamedHips roomImages;
  for (const auto& image : kit::NetworkImages())
    if (image.first.rfind("bow_", 0) != 0 && image.first.rfind("arrow", 0) != 0 &&
        image.first != "playermatch_1.hip" && image.first != "playermatch_4.hip" && image.first != "you.hip" &&
        image.first != "battle_rule_icon01.hip" && image.first != "battle_rule_icon02.hip")
      roomImages.push_back(image);
  Fill(GetResidentGroup("gr_network"), roomImages, {});
  // The device's texture budget: the icons, lines and window parts of "gr_johchu" only.
  const kit::NamedHips johchu = kit::SampleJohchuImages();
  Fill(GetResidentGroup_Johchu(), kit::NamedHips(johchu.begin(), johchu.begin() + 22), {});
  GAME_CNetworkSession* session = GAME_GetNetworkSession();
  session->Reinitialise();
  GAME_GetNetworkServer()->noticesEnabled = 0;
  GAME_CRoomBlock& room = session->room;
  room.state = GAME_CRoomBlock::kInRoom;
  std::strcpy(room.settings.name, "Evening Den");
  room.settings.memberMax = 4;
  room.settings.spectatorMax = 1;
  room.settings.rounds = 2;
  room.settings.roundTime = 99;
  room.settings.settingsFlags = 0x2000;
  room.settings.roomFlags = GAME_CNetworkSession::kPlayerMatchRoom;
  using S = GAME_CMemberState;
  const struct {
    const char* name;
    uint16_t flags, wins, losses;
    uint8_t level;
  } members[] = {{"alba", S::kHost | S::kPlayerSeat | S::kFighter, 3, 1, 12},
                 {"bram", S::kPlayerSeat | S::kFighter | S::kSide | S::kVoiceOn, 1, 3, 7},
                 {"cato", S::kPlayerSeat | S::kTrainingWait, 0, 0, 25},
                 {"dana", S::kSpectatorSeat, 0, 0, 3}};
  for (int n = 0; n < 4; ++n) {
    GAME_CMemberRecord& m = room.members[n];
    m.presence = GAME_CMemberRecord::kPresent;
    std::strcpy(m.profile.name, members[n].name);
    m.profile.joinByte = members[n].level;
    m.st.state = kMemberIdle;
    m.st.flags = members[n].flags;
    m.st.wins = members[n].wins;
    m.st.nonWins = members[n].losses;
  }
  room.members[1].st.signal = 3;  // a chat message: its balloon slides in
  room.memberCount = 4;
  room.spectatorSeats = 1;
  room.self = 0, room.host = 0, room.fighter[0] = 0, room.fighter[1] = 1;
  room.flagByte = GAME_CRoomBlock::kSide1Ready;
  session->roundTrip = 40;

  RunScene(NetworkUIState::kPlayerMatchBanner, NetworkUIState::kOpenRoomInnerMenu);
  Frame();
  session->Reinitialise();
  GAME_GetNetworkServer()->noticesEnabled = 1;

  ExpectScreenLike("network_room_picture.png", "network_room_four_members.png");
}

// Two ranked players as the guest sees them once the window is in: both cards (the own one
// marked and ready, the host's upload refused), the VS mark, the connection, the refusal
// mark and the seconds left.
TEST_F(NetworkUIPicture, ThePreBattleWindowShowsBothPlayersAndTheCountdown) {
  kit::NamedHips networkImages;
  for (const auto& image : kit::NetworkImages())
    if (image.first == "gamertag_2.hip" || image.first == "you.hip" || image.first == "akawaku.hip")
      networkImages.push_back(image);
  for (const auto& image : kit::RankedMatchImages()) networkImages.push_back(image);
  Fill(GetResidentGroup("gr_network"), networkImages, {});
  const kit::NamedHips johchu = kit::SampleJohchuImages();
  Fill(GetResidentGroup_Johchu(), kit::NamedHips(johchu.begin(), johchu.begin() + 22), {});
  GAME_CNetworkSession* session = GAME_GetNetworkSession();
  session->Reinitialise();
  GAME_GetNetworkServer()->noticesEnabled = 0;
  GAME_CRoomBlock& room = session->room;
  room.state = GAME_CRoomBlock::kInRoom;
  using S = GAME_CMemberState;
  const char* names[2] = {"alba", "bram"};
  for (int n = 0; n < 2; ++n) {
    GAME_CMemberRecord& m = room.members[n];
    m.presence = GAME_CMemberRecord::kPresent;
    std::strcpy(m.profile.name, names[n]);
    m.st.state = kMemberIdle;
    m.st.flags = uint16_t(S::kPlayerSeat | S::kFighter | (n == 0 ? S::kHost : S::kSide));
    room.profiles[n].transfer.state = GAME_CProfileTransfer::kValid;
  }
  room.memberCount = 2;
  room.self = 1, room.host = 0, room.fighter[0] = 0, room.fighter[1] = 1;
  room.flagByte = GAME_CRoomBlock::kSide1Ready | GAME_CRoomBlock::kSide0Option;
  session->roundTrip = 40;

  RunScene(NetworkUIState::kRankedMatchBanner, NetworkUIState::kOpenPreBattleWindow);
  Frame();
  EXPECT_EQ(GetRankedMatchPreBattleWindow()->SecondsLeft(), 20);
  session->Reinitialise();
  GAME_GetNetworkServer()->noticesEnabled = 1;

  ExpectScreenLike("network_prebattle_picture.png", "network_prebattle_window.png");
}

// A ranked result as side 0's fighter sees it once the panels have grown: each panel's
// rating lines ("PSR" and "Top PSR") with the fighter's and the best fighter's icons
// between the label and the rating, the risen rating yellow, the fallen one blue.
TEST_F(NetworkUIPicture, TheRankedResultDrawsTheRatingLinesWithTheFightersIcons) {
  struct QuietOnline : GAME_CMatchResultOnline {
    int Start(int) override { return 0; }
    int Poll(int) override { return 0; }
    int QueryAnswer() override { return kAnswerNone; }
    void RequestAutoSave() override {}
    bool IsSaveBusy() override { return false; }
    int PollMark() override { return 0; }
    void StartMark() override {}
  };
  const std::vector<std::string> wanted = {"tail_00.hip",     "ks15haikei.hip",         "ks15scrl.hip",
                                           "ks15scrl2.hip",   "ks15moya.hip",           "ks15miniwaku.hip",
                                           "ks15yokowakugurade.hip", "ks15yokowakumoyou.hip", "ks15monsho.hip",
                                           FighterColourIcon(3), FighterColourIcon(7),   FighterColourIcon(12)};
  kit::NamedHips johchu;
  for (const auto& image : kit::SampleJohchuImages())
    if (std::find(wanted.begin(), wanted.end(), image.first) != wanted.end()) johchu.push_back(image);
  ASSERT_EQ(johchu.size(), wanted.size());
  Fill(GetResidentGroup_Johchu(), johchu, {});
  GAME_CNetworkSession* session = GAME_GetNetworkSession();
  session->Reinitialise();
  GAME_CRoomBlock& room = session->room;
  room.state = GAME_CRoomBlock::kInRoom;
  room.settings.roomFlags = 1;  // ranked
  for (int n = 0; n < 2; ++n) {
    room.members[n].presence = GAME_CMemberRecord::kPresent;
    room.members[n].st.flags = uint16_t(GAME_CMemberState::kFighter | (n ? GAME_CMemberState::kSide : 0));
  }
  room.self = room.host = 0, room.fighter[0] = 0, room.fighter[1] = 1;
  SCENE_CMatchResult result;
  result.SetOnline(std::make_unique<QuietOnline>());
  result.Build();
  const struct {
    const char* name;
    uint32_t fighter, before, after, best, bestPsr;
  } sides[2] = {{"alba", 3, 1500, 1516, 7, 1720}, {"bram", 12, 1500, 1484, 12, 1500}};
  for (int n = 0; n < 2; ++n) {
    GAME_CMatchResultRecord& r = result.records[n];
    std::strcpy(r.playerName, sides[n].name);
    r.fighter = sides[n].fighter, r.psrBefore = sides[n].before, r.psrAfter = sides[n].after;
    r.bestFighter = sides[n].best, r.bestPsr = sides[n].bestPsr;
  }
  for (int i = 0; i < 20; ++i) {
    result.Frame();
    GetUIInputState()->UpdateFrontEnd();
    if (i + 1 < 20) Frame();
  }
  Frame();
  session->Reinitialise();

  const PngRegion ratingLines = {88, 476, 1100, 64};
  ExpectScreenLike("match_result_picture.png", "match_result_rating_lines.png", &ratingLines);
}

// Each roster fighter's icons, colour and mono, in both sets, look like no other fighter's
// in the set, and none is a plain square: the quick choice, the player cards, the team
// windows, the story slots and the fighter switches tell fighters apart by them. A set's
// second name for a fighter shows the same icon.
TEST(FighterIcons, EachFightersIconsAreItsOwnAndNotPlain) {
  const struct {
    const char *prefix, *form;
    uint32_t width;
    const char *iv, *alias;  // the set's name for the fighter with code IV, and its second name
  } sets[] = {{"icon2_", "_color.hip", 32, "iv", nullptr},
              {"icon2_", "_mono.hip", 32, "iv", "lq"},
              {"icon3_", "_color.hip", 64, "iv", "iw"},
              {"icon3_", "_mono.hip", 64, "iw", nullptr}};
  const kit::NamedHips johchu = kit::SampleJohchuImages();
  const auto image = [&johchu](const std::string& name) -> const kit::HipImage* {
    const auto found = std::find_if(johchu.begin(), johchu.end(), [&](const auto& named) { return named.first == name; });
    return found != johchu.end() ? &found->second : nullptr;
  };
  for (const auto& set : sets) {
    std::vector<std::vector<uint32_t>> seen;
    for (const char* upper : kit::kRosterCodes) {
      std::string code = {char(upper[0] - 'A' + 'a'), char(upper[1] - 'A' + 'a')};
      if (code == "iv") code = set.iv;
      const std::string name = set.prefix + code + set.form;
      const kit::HipImage* icon = image(name);
      ASSERT_NE(icon, nullptr) << name;
      EXPECT_EQ(icon->width, set.width) << name;
      EXPECT_EQ(icon->height, 32u) << name;
      std::vector<uint32_t> colours(icon->pixels);
      std::sort(colours.begin(), colours.end());
      EXPECT_GE(std::unique(colours.begin(), colours.end()) - colours.begin(), 3) << name << " is plain";
      EXPECT_EQ(std::find(seen.begin(), seen.end(), icon->pixels), seen.end()) << name << " looks like another fighter's";
      seen.push_back(icon->pixels);
    }
    if (set.alias) {
      const std::string name = set.prefix + std::string(set.alias) + set.form;
      const kit::HipImage *alias = image(name), *own = image(set.prefix + std::string("iv") + set.form);
      ASSERT_NE(alias, nullptr) << name;
      ASSERT_NE(own, nullptr);
      EXPECT_EQ(alias->pixels, own->pixels) << name << " is not the fighter IV's icon";
    }
  }
}

// The quick fighter choice once its window has slid in: each fighter's icon with its rating
// inside the box on its plate, the highest rating (three digits) as well as a single 0.
TEST_F(NetworkUIPicture, TheQuickChoiceShowsEachRatingInsideItsBox) {
  // The device's texture budget: the window's and the rows' images and the listed fighters'
  // icons (the key caps, and the icons past the budget, show the stand-in).
  std::vector<std::string> icons;
  for (int32_t fighter = 0; fighter < 14; ++fighter) {
    const std::string colour = FighterColourIcon(fighter);
    icons.push_back(colour);
    icons.push_back(colour.substr(0, colour.size() - std::strlen("_color.hip")) + "_mono.hip");
  }
  kit::NamedHips johchu;
  for (const auto& image : kit::SampleJohchuImages())
    if (image.first.rfind("ks15", 0) == 0 || image.first.find("carsol") != std::string::npos ||
        image.first == "tail_00.hip" || image.first == "shadow.hip" ||
        std::find(icons.begin(), icons.end(), image.first) != icons.end())
      johchu.push_back(image);
  Fill(GetResidentGroup_Johchu(), johchu, {});
  GAME_CNetworkSession* session = GAME_GetNetworkSession();
  session->Reinitialise();
  GAME_CPlayerProfile* own = session->OwnProfileBlock();
  own->SetRating(0, 2645.0f);  // the full rating over a hundred matches: 999
  own->SetCounters(0, 100, 60, 0);
  own->SetRating(1, 1500.0f);
  own->SetCounters(1, 100, 50, 0);
  ASSERT_EQ(own->GetCharacterPSR(0), 999);

  RunScene(NetworkUIState::kRankedMatchBanner, NetworkUIState::kOpenQuickCharSelect);
  Frame();
  session->Reinitialise();

  ExpectScreenLike("quick_choice_picture.png", "network_quick_choice.png");
}

// The room list with the room a bare hub client opened: the focused room's owner ("Owner :
// bram") on its half-transparent band below the list.
TEST_F(NetworkUIPicture, TheRoomListShowsTheFocusedRoomsOwnerOnItsBand) {
  hubtest::hub::Hub hub;
  ASSERT_NO_FATAL_FAILURE(hubtest::StartHubAndSignIn(&hub, "alba"));
  host::online::Client bram;
  std::string error;
  ASSERT_TRUE(bram.Connect(hubtest::TestClientOptions(hub.Port(), "bram", "keys-bram"), &error)) << error;
  hubtest::EventWaiter waiter(&bram);
  host::online::ClientEvent created;
  ASSERT_TRUE(waiter.Wait(host::online::ClientEvent::LobbyCreated, &created, bram.CreateLobby(2, 4)));
  const std::pair<const char*, const char*> data[] = {
      {"name", "Evening room"}, {"HOST_NAME", "bram"},   {"GAME_VERSION", "4096"}, {"MATCH_TYPE", "1"},
      {"MEMBER_MAX", "4"},      {"BTL_ROUNDS", "2"},     {"BTL_ROUNDTIME", "60"},  {"BTL_SPECTATOR_MAX", "1"},
      {"PRIVATE_MAX", "1"},     {"BTL_ROTATIONTYPE", "1"}};
  for (const auto& [key, value] : data) bram.SetLobbyData(created.lobby, key, value);
  GAME_CNetworkServer* server = GAME_GetNetworkServer();
  if (server->NodeCount() == 0) server->BuildResultNodes(20);
  server->Initialise();
  server->search = GAME_CNetworkServer::SearchConditions();
  server->search.gameVersion = GAME_kNetworkVersion;
  server->search.matchType = 1;
  ASSERT_TRUE(hubtest::WaitUntil([&] {
    if (server->IsSearching() == 0 && server->StartSearchRooms() != 0) return false;
    int polled = GAME_kServerPending;
    while ((polled = server->PollSearchRooms()) == GAME_kServerPending) host::online::RunCallbacks();
    // The lobby's data arrives one key at a time: search again until the last is in.
    return polled == 0 && server->ResultCount() == 1 && (server->Result(0)->Flags() & 0x3000) == 0x2000;
  }));
  Fill(GetResidentGroup("gr_network"), kit::NetworkImages(), {});
  const kit::NamedHips johchu = kit::SampleJohchuImages();
  Fill(GetResidentGroup_Johchu(), kit::NamedHips(johchu.begin(), johchu.begin() + 22), {});
  // A grey screen in place of the menus' backdrop, which the band darkens.
  r->SetClearColor(0xFF808080);
  RunScene(NetworkUIState::kPlayerMatchBanner, NetworkUIState::kOpenRoomListMenu);
  Frame();
  server->ClearResults();
  bram.Disconnect();
  host::online::ShutdownPlatform();

  const PngRegion ownerLine = {220, 640, 840, 56};
  ExpectScreenLike("network_room_list_picture.png", "network_room_list_owner.png", &ownerLine);
}

}  // namespace
